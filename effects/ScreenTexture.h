#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

/// While enabled, makes camera `c` render into a temporary target `pix` pixels wide with the screen's aspect
/// ratio, published to every shader as the global texture `texname`.
class ScreenTexture : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenTexture, engine::Behaviour)
public:
    ScreenTexture() = default;
    ScreenTexture(const ScreenTexture& source);

    engine::Handle<engine::Camera> c;
    std::string texname = "sc";
    int pix = 512;
    /// The target in use; null while disabled.
    std::shared_ptr<engine::RenderTexture> tt;

    void OnEnable() override;
    void OnDisable() override;
};
