#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "physics/dynamics/GVContactGeom.h"

namespace GV {

class GVCollider;
class GVEngine;

/// The contact points of one collider pair in one step; pooled by the world. After the narrow phase col0 is the
/// collider that generated the points.
class GVCollision {
public:
    static constexpr size_t kReservedGeoms = 8;

    engine::Handle<GVCollider> col0;
    engine::Handle<GVCollider> col1;
    std::vector<GVContactGeom> contactGeoms;

    /// Room for a box pair's most points from the start: the list then lies next to its record, so the records
    /// and their points, filled in pool order each step, stay together in memory.
    GVCollision() { contactGeoms.reserve(kReservedGeoms); }

    void Set(GVCollider* c0, GVCollider* c1);
    /// Empties the record, keeping the list's storage.
    void Clear();
    /// Empties the point list at the end of a step but keeps the pair: the pooled record mostly serves the same
    /// pair again next step, and Set then leaves its handles as they are.
    void Recycle();
    /// Lets the collider that can handle the pair append its points (swapping col0 and col1 when the second one
    /// handles it); returns how many were appended.
    int GenerateContactGeoms_Managed();
    int Collide(GVCollider* c0, GVCollider* c1);
    /// Turns every point into a pooled contact joint linked into both bodies.
    void SetupContact(GVEngine& engine);
};

}  // namespace GV
