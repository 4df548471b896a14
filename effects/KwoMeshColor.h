#pragma once
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

/// One element of a vertex-coloured light chase: colours every vertex of its own copy of its object's mesh.
class KwoMeshColor : public engine::MonoBehaviour {
    ENGINE_COMPONENT(KwoMeshColor, engine::MonoBehaviour)
public:
    KwoMeshColor() = default;
    /// A copy makes its own mesh copy at its creation.
    KwoMeshColor(const KwoMeshColor& source) : MonoBehaviour(source) {}

    /// This object's own copy of its mesh; null without a mesh filter.
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> vertices;
    /// One colour per vertex.
    std::vector<engine::Color> colors;

    void Awake() override;
    /// Gives every vertex `color`.
    virtual void SetColor(engine::Color color);
};
