#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// Draws the object's mesh with its material.
class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
};

}  // namespace engine
