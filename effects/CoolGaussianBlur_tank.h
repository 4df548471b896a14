#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

/// The shadow camera's set-up done once at the first frame: `c` renders with the small tank replacement shader
/// into a shadow texture of its own, `size` wide with the screen's aspect ratio, published as "shad" (with "dis"
/// and "shadowmask"); its image passes through `ScreenMat` on the way.
class CoolGaussianBlur_tank : public engine::Behaviour {
    ENGINE_COMPONENT(CoolGaussianBlur_tank, engine::Behaviour)
public:
    CoolGaussianBlur_tank() = default;
    CoolGaussianBlur_tank(const CoolGaussianBlur_tank& source);

    int size = 1024;
    engine::Handle<engine::Camera> c;
    std::shared_ptr<engine::Texture> shadowmask;
    float shadowdis = 0.001f;
    /// The shadow texture, owned until destruction.
    std::shared_ptr<engine::RenderTexture> tt;

    const std::shared_ptr<engine::Material>& ScreenMat() const { return screenMat; }
    void setScreenMat(std::shared_ptr<engine::Material> material) { screenMat = std::move(material); }

    void OnFirstFrame() override;
    void OnDestroy() override;
    bool hasImageRendered() const override { return true; }
    void OnImageRendered(engine::RenderTexture* source, engine::RenderTexture* destination) override;

private:
    std::shared_ptr<engine::Material> screenMat;
};
