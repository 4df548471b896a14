#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

/// The shadow camera's set-up, on the shadow camera. At every enable `c` renders with the shadow replacement
/// shader, and 0.01 s later into a temporary shadow texture `size` x `size` published as the global texture
/// "shad" (with "dis" and "shadowmask"); its image passes through the blur material `ScreenMat` on the way.
class CoolGaussianBlur : public engine::Behaviour {
    ENGINE_COMPONENT(CoolGaussianBlur, engine::Behaviour)
public:
    CoolGaussianBlur() = default;
    CoolGaussianBlur(const CoolGaussianBlur& source);

    /// Side of the shadow texture in pixels; also sent as "_Resolution".
    int size = 1024;
    /// The shadow camera.
    engine::Handle<engine::Camera> c;
    /// Picks the smaller replacement shader.
    bool smallkey = false;
    /// Published as the global texture "shadowmask".
    std::shared_ptr<engine::Texture> shadowmask;
    /// Published as the global float "dis".
    float shadowdis = 0.001f;
    /// The shadow texture held; null before the first set-up.
    std::shared_ptr<engine::RenderTexture> tt;

    /// The blur material applied to the camera's image (a scene setting).
    const std::shared_ptr<engine::Material>& ScreenMat() const { return screenMat; }
    void setScreenMat(std::shared_ptr<engine::Material> material) { screenMat = std::move(material); }

    /// Takes the shadow texture (giving back the one held) and publishes the globals.
    void SetRTCamera();

    /// "dis", "shad" and "shadowmask" for a shadow texture.
    static void PublishGlobals(const std::shared_ptr<engine::RenderTexture>& shadow, float distance,
                               const std::shared_ptr<engine::Texture>& mask);

    void OnEnable() override;
    void OnDestroy() override;
    bool hasImageRendered() const override { return true; }
    void OnImageRendered(engine::RenderTexture* source, engine::RenderTexture* destination) override;

    static void DeclareMethods(engine::MethodTable<CoolGaussianBlur>& m) {
        m.Add("SetRTCamera", &CoolGaussianBlur::SetRTCamera);
    }

private:
    std::shared_ptr<engine::Material> screenMat;
};
