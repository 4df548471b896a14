/*
 * One list of plain pointers serves the whole program, in order of enabling: adding a collider
 * twice leaves a single entry, and removing an absent one does nothing.
 */
#include "engine/physics/Colliders2D.h"

#include <algorithm>

namespace engine::detail {
namespace {

std::vector<Collider2D*>& List() {
    static std::vector<Collider2D*> list;
    return list;
}

}  // namespace

void Colliders2D::Add(Collider2D* c) {
    if (std::find(List().begin(), List().end(), c) == List().end()) List().push_back(c);
}

void Colliders2D::Remove(Collider2D* c) { std::erase(List(), c); }

const std::vector<Collider2D*>& Colliders2D::all() { return List(); }

}  // namespace engine::detail
