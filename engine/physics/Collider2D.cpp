/*
 * Enabling a shape enters it in the shared list of 2D colliders, and disabling withdraws it.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Colliders2D.h"

namespace engine {

void Collider2D::OnEnable() { detail::Colliders2D::Add(this); }

void Collider2D::OnDisable() { detail::Colliders2D::Remove(this); }

}  // namespace engine
