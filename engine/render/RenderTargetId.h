#pragma once
#include <memory>

#include "engine/render/RenderTexture.h"

namespace engine {

enum class BuiltinTarget {
    None,
    CurrentActive,  ///< the target being drawn when the command runs
    CameraTarget,   ///< the camera's own target (its target texture or the screen)
};

/// Names a render target inside a command buffer: a built-in target, a temporary taken by GetTemporaryRT under a
/// property id, or a texture.
struct RenderTargetId {
    BuiltinTarget builtin = BuiltinTarget::None;
    int nameID = -1;
    std::shared_ptr<Texture> texture;

    RenderTargetId() = default;
    RenderTargetId(BuiltinTarget type) : builtin(type) {}
    RenderTargetId(int propertyID) : nameID(propertyID) {}
    RenderTargetId(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
};

}  // namespace engine
