#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

/// The quality settings object, kept across scene loads: it switches the global shader keywords of the
/// projected shadows and of the underwater look (always one keyword of each pair on), the scene's shadow
/// camera, and applies the quality and vertical-sync sliders. On mobile platforms it caps the frame rate at 30.
/// Every scene holding one applies its own shadow and underwater choice when it loads; the first one stays and
/// answers its sliders, a later duplicate hands over its shadow camera when the kept one lost its own and goes.
class KwoQuality : public engine::Behaviour {
    ENGINE_COMPONENT(KwoQuality, engine::Behaviour)
public:
    KwoQuality() = default;
    KwoQuality(const KwoQuality&) = default;

    static void DeclareMethods(engine::MethodTable<KwoQuality>& methods);

    /// The kept instance; null before one exists.
    static KwoQuality* Instance() { return instance.get(); }

    std::string sh_on = "MEBOSHAWDOWS_ON";
    std::string sh_off = "MEBOSHAWDOWS_OFF";
    std::string uw_on = "UNDERWATER_ON";
    std::string uw_off = "UNDERWATER_OFF";
    /// The underwater look wanted in this scene.
    bool cs = false;
    /// Values 0 to 2 select the low, medium and high tier.
    engine::Handle<engine::Slider> QuilySlider;
    /// Values 0 to 2 select the vertical-sync count.
    engine::Handle<engine::Slider> VsyncSlider;
    engine::Handle<engine::SceneObject> ShadowCam;
    /// Shadows wanted when the scene loads.
    bool Shadowkey = true;

    /// Applies the quality tier of a slider value; a negative value changes nothing.
    void QulitySet(float Setting);
    /// Applies the vertical-sync count of a slider value; a negative value changes nothing.
    void VsyncSet(float Setting);
    /// Switches the underwater keywords.
    void OnCS(bool key);
    /// Switches the shadow camera and the shadow keywords.
    void OnValueChange(bool key);

    void OnCreate() override;

private:
    void SetShadowKeywords(bool on);
    void SetShadowCamera(bool on);

    static inline engine::Handle<KwoQuality> instance;
};
