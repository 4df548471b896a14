#pragma once
// Internal to engine/physics: the pairs of triggers by bounds whose own boxes meet, searched afresh at each step on
// a grid instead of by the broad phase. The broad phase looks up each pair a re-inserted box meets in its table and
// keeps it there, to be passed over at every step; a chain of a thousand links that meet nothing spent a third of
// its step on that. The search needs no box grown ahead of the motion; it keeps each trigger's box and cell, and
// the order of its last sort.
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

    /// Takes a trigger by bounds into the search, or takes its box again: boundsMin and boundsMax.
    void Place(ColliderState& c);
    void Remove(ColliderState& c);
    int size() const { return static_cast<int>(members_.size()); }
    /// Calls `visitor` once for each pair of members whose boxes meet (bounds included).
    void Search(Visitor& visitor);

private:
    /// A trigger's box, kept here to be read without a visit to the trigger.
    struct Member {
        btVector3 min, max;
        ColliderState* collider;
    };
    struct Entry {
        uint64_t cell;  ///< the grid cell of the box's lower corner, or kLarge
        uint32_t member;
    };
    struct Cell {
        uint64_t key;
        uint32_t begin, end;  ///< its entries
    };
    static constexpr uint64_t kLarge = ~uint64_t{0};

    /// The grid's cell size: boxes larger than it take no cell and are tested against every other.
    float CellSize() const;
    uint64_t CellOf(size_t slot) const;
    void Sort();
    bool SearchCells(Visitor& visitor);
    bool SearchLarge(Visitor& visitor);

    std::vector<Member> members_;
    std::vector<float> extents_;        ///< by member: the box's largest side
    std::vector<uint64_t> memberCells_;  ///< by member: its cell at cellSize_
    float cellSize_ = 0.0f;
    double inverseCell_ = 0.0;
    /// The members by cell, in the last step's order (which the next sort mostly keeps).
    std::vector<Entry> entries_;
    std::vector<Cell> cells_;
    bool membersChanged_ = false;
};

}  // namespace engine::detail
