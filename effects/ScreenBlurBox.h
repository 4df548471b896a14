#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

/// An image effect on a camera that blurs the rendered image at one eighth of its size. Enabling it fades the
/// blur strength "_BlurScale" of `material` in from 0 to 0.5, one frame time per end of frame; OnReduce fades it
/// out again and then switches the component off.
class ScreenBlurBox : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenBlurBox, engine::Behaviour)
public:
    ScreenBlurBox() = default;
    ScreenBlurBox(const ScreenBlurBox& source);

    /// 0 turns the effect into a plain copy; any other value blurs.
    float BlurSize = 0.5f;
    /// The four-tap material of every blur pass; carries "_BlurScale". May be null: the passes still run.
    std::shared_ptr<engine::Material> material;
    engine::RoutineHandle Cr_SlowAdd;
    engine::RoutineHandle Cr_SlowReduce;
    /// Current blur strength, mirrored into "_BlurScale".
    float SA = 0.0f;
    /// The one end-of-frame wait both fades reuse.
    engine::EndOfFrame WFE;

    /// Starts the fade-out from the strength reached, ending a fade that is still running.
    void OnReduce();
    engine::Routine SlowAdd();
    engine::Routine SlowReduce();
    void DownSample4x(engine::RenderTexture* source, engine::RenderTexture* dest);
    void FourTapCone(engine::RenderTexture* source, engine::RenderTexture* dest, int iteration);

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool hasImageRendered() const override { return true; }
    void OnImageRendered(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    static void DeclareMethods(engine::MethodTable<ScreenBlurBox>& m) {
        m.Add("OnReduce", &ScreenBlurBox::OnReduce);
        m.Add("SlowAdd", &ScreenBlurBox::SlowAdd);
        m.Add("SlowReduce", &ScreenBlurBox::SlowReduce);
    }

private:
    void SetStrength(float value);
    void StopFades();
};
