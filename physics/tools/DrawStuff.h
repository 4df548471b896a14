#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "physics/tools/GVMesh.h"

namespace GV {

class IGVUtilsEditor;

/// The editor's builder of the demo scenes' display meshes: a basket (floor and walls), a bunny (smooth and
/// faceted), a large ground square, one triangle and a field of small pyramids, each stored as a mesh asset under
/// "assets/Gravelin/drawstuff/meshes/". Also converts right-handed Z-up data into the platform's axes. As a
/// component it only carries the mesh display in the editor.
class DrawStuff : public engine::Behaviour {
    ENGINE_COMPONENT(DrawStuff, engine::Behaviour)
public:
    DrawStuff() = default;
    DrawStuff(const DrawStuff&) = default;

    /// 486 unit normals as x, y, z triples, right-handed Z-up.
    static const std::vector<float> basket_normals;
    /// 486 positions as x, y, z triples, right-handed Z-up; x and y span -4 to 4, z spans -0.1 to 3.9.
    static const std::vector<float> basket_vertices;
    /// 162 triangles, each owning three consecutive vertices.
    static const std::vector<int> basket_indices;
    /// 453 positions, Y-up.
    static const std::vector<engine::Vector3> bunny_vertices;
    /// 902 triangles, a closed surface.
    static const std::vector<int> bunny_indices;
    static const std::vector<engine::Vector3> oneTriangle_vertices;
    static const std::vector<int> oneTriangle_indices;

    /// Submesh 0 the floor slab (every corner at most 0.1 high), submesh 1 the walls; normals from the table.
    static std::shared_ptr<GVMesh> CreateBasketGeom(IGVUtilsEditor& utilsEditor);
    /// Shared vertices: smooth shading.
    static std::shared_ptr<GVMesh> CreateSmoothMesh(const std::vector<engine::Vector3>& vertices,
                                                    const std::vector<int>& indices);
    /// Three vertices of its own per triangle: flat shading.
    static std::shared_ptr<GVMesh> CreateHardMesh(const std::vector<engine::Vector3>& vertices,
                                                  const std::vector<int>& indices);
    /// Stores "BunnySmooth" and then the faceted "Bunny".
    static void CreateBunny(IGVUtilsEditor& utilsEditor);
    /// (x, y, z) right-handed Z-up to (x, z, y) left-handed Y-up.
    static engine::Vector3 LH_YUP(const engine::Vector3& v);
    /// (heading, pitch, roll) in degrees to Euler angles in degrees of the Y-up frame.
    static engine::Vector3 Euler(const engine::Vector3& hpr);
    /// A 1000 by 1000 square at y 0 whose texture repeats once per world unit.
    static std::shared_ptr<GVMesh> CreateTerrainMesh(IGVUtilsEditor& utilsEditor);
    static std::shared_ptr<GVMesh> CreateOneTriangle(IGVUtilsEditor& utilsEditor);
    /// Appends the four side faces of a pyramid 0.06 wide and 0.03 high at `offset`.
    static void CreatePyramid(std::vector<engine::Vector3>& vertices, const engine::Vector3& offset,
                              std::vector<int>& triangles);
    /// Nine pyramids on a 3 by 3 grid, one unit apart; those at (1, 0, 0) and (0, 0, 1) in submeshes 1 and 2.
    static std::shared_ptr<GVMesh> CreatePyramids(IGVUtilsEditor& utilsEditor);

protected:
    /// The mesh display comes with the component.
    void OnCreate() override;
};

}  // namespace GV
