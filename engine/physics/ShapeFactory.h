#pragma once
// Internal to engine/physics: Bullet shapes for collider geometry.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/ShapeGeometry.h"

namespace engine::detail {

/// The Bullet shape of `g`, centred on the shape's frame; null for ShapeKind::None.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g);

}  // namespace engine::detail
