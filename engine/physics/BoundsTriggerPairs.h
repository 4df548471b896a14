#pragma once
// Internal to engine/physics: the pairs of triggers by bounds whose own boxes meet, searched afresh at each step on
// a grid instead of by the broad phase. The broad phase looks up each pair a re-inserted box meets in its table and
// keeps it there, to be passed over at every step; a chain of a thousand links that meet nothing spent a third of
// its step on that. The search needs no box grown ahead of the motion and nothing kept between steps but the
// order of the last sort.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

struct ColliderState;

class BoundsTriggerPairs {
public:
    /// Told each pair of colliders whose boxes meet; returns false to end the search.
    class Visitor {
    public:
        virtual bool Meet(ColliderState& a, ColliderState& b) = 0;

    protected:
        ~Visitor() = default;
    };

    /// Takes a trigger by bounds into the search (once), with its box in boundsMin and boundsMax.
    void Add(ColliderState& c);
    void Remove(ColliderState& c);
    /// Calls `visitor` once for each pair of members whose boxes meet (bounds included).
    void Search(Visitor& visitor);

private:
    struct Entry {
        uint64_t cell;  ///< the grid cell of the box's lower corner, or kLarge
        ColliderState* collider;
        btVector3 min, max;
    };
    struct Cell {
        uint64_t key;
        uint32_t begin, end;  ///< its entries
    };
    static constexpr uint64_t kLarge = ~uint64_t{0};

    /// The grid's cell size: boxes larger than it take no cell and are tested against every other.
    float CellSize() const;
    void Sort();
    bool SearchCells(Visitor& visitor);
    bool SearchLarge(Visitor& visitor);

    std::vector<ColliderState*> members_;
    /// The members by cell, in the last step's order (which the next sort mostly keeps).
    std::vector<Entry> entries_;
    std::vector<Cell> cells_;
    bool membersChanged_ = false;
};

}  // namespace engine::detail
