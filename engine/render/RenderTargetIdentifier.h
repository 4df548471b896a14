#pragma once
#include <memory>

#include "engine/render/RenderTexture.h"

namespace engine {

enum class BuiltinRenderTextureType {
    None,
    CurrentActive,  ///< the target being drawn when the command runs
    CameraTarget,   ///< the camera's own target (its target texture or the screen)
};

/// Names a render target inside a command buffer: a built-in target, a temporary taken by GetTemporaryRT under a
/// property id, or a texture.
struct RenderTargetIdentifier {
    BuiltinRenderTextureType builtin = BuiltinRenderTextureType::None;
    int nameID = -1;
    std::shared_ptr<Texture> texture;

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(BuiltinRenderTextureType type) : builtin(type) {}
    RenderTargetIdentifier(int propertyID) : nameID(propertyID) {}
    RenderTargetIdentifier(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
};

}  // namespace engine
