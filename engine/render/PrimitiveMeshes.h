#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Meshes of the simple shapes scenes are built from, centred on the origin, with normals and texture
/// coordinates. Each call makes a new mesh.
class PrimitiveMeshes {
public:
    /// A box of `size`, 24 vertices (4 a face).
    static std::shared_ptr<Mesh> Cube(Vector3 size = Vector3::one);
    /// A 1 x 1 square in the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad();
    /// A sphere of `radius` from `rings` bands of latitude and 2 * rings of longitude (rings at least 3).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 8);
    /// A capsule's display along z: a sphere of diameter 1 cut at its equator, with two blend shapes that move
    /// the +z half (shape 0) and the -z half (shape 1) outwards by one unit each, stretching the cut into a
    /// cylinder.
    static std::shared_ptr<Mesh> CapsuleDisplay(int rings = 8);
};

}  // namespace engine
