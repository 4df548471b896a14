#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

/// One element of a vertex-coloured light chase: colours every vertex of its own copy of its object's mesh.
class KwoMeshColor : public engine::Behaviour {
    ENGINE_COMPONENT(KwoMeshColor, engine::Behaviour)
public:
    KwoMeshColor() = default;
    /// A copy makes its own mesh copy at its creation.
    KwoMeshColor(const KwoMeshColor& source) : Behaviour(source) {}

    /// This object's own copy of its mesh; null without a mesh filter.
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> vertices;
    /// One colour per vertex.
    std::vector<engine::Color> colors;

    void OnCreate() override;
    /// Gives every vertex `color`.
    virtual void SetColor(engine::Color color);
};
