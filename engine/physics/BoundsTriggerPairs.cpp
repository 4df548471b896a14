#include "engine/physics/BoundsTriggerPairs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/SimulationState.h"

namespace engine::detail {
namespace {

// A cell key packs three coordinates of 21 bits, x the highest. Coordinates are kept off both ends of their range,
// so that a neighbour's key is the key plus a constant: far-off boxes share the edge cells, which only costs tests.
constexpr int kBits = 21;
constexpr double kLowest = 1.0, kHighest = (1 << kBits) - 2, kMiddle = 1 << (kBits - 1);

/// In double: boxes that meet are less than a cell apart, which must hold in their cells' numbers too.
uint64_t Coordinate(float at, double inverseSize) {
    const double c = std::floor(static_cast<double>(at) * inverseSize) + kMiddle;
    // Written so that a NaN lands on the lower edge.
    return static_cast<uint64_t>(!(c >= kLowest) ? kLowest : c > kHighest ? kHighest : c);
}

constexpr int64_t Offset(int64_t dx, int64_t dy, int64_t dz) {
    return dx * (int64_t{1} << (2 * kBits)) + dy * (int64_t{1} << kBits) + dz;
}

// Boxes no larger than a cell, filed by their lower corners, meet only within a cell or between neighbours. The
// neighbours that follow a cell in key order: the next one along z, and three each in these rows (x, y) ahead,
// from z - 1 to z + 1.
constexpr std::array<int64_t, 4> kRowsAhead = {Offset(0, 1, -1), Offset(1, -1, -1), Offset(1, 0, -1),
                                               Offset(1, 1, -1)};

// More boxes larger than a cell than this, each tested against all, and the cells are made twice as large.
constexpr size_t kMostLarge = 32;

float Extent(const btVector3& min, const btVector3& max) {
    const btVector3 size = max - min;
    return std::max(size.x(), std::max(size.y(), size.z()));
}

}  // namespace

void BoundsTriggerPairs::Place(ColliderState& c) {
    if (c.boundsSlot < 0) {
        c.boundsSlot = static_cast<int>(members_.size());
        members_.emplace_back();
        extents_.emplace_back();
        memberCells_.emplace_back();
        membersChanged_ = true;
    }
    const auto slot = static_cast<size_t>(c.boundsSlot);
    members_[slot] = {c.boundsMin, c.boundsMax, &c};
    extents_[slot] = Extent(c.boundsMin, c.boundsMax);
    memberCells_[slot] = CellOf(slot);
}

void BoundsTriggerPairs::Remove(ColliderState& c) {
    if (c.boundsSlot < 0) return;
    const auto slot = static_cast<size_t>(c.boundsSlot);
    members_[slot] = members_.back();
    extents_[slot] = extents_.back();
    memberCells_[slot] = memberCells_.back();
    members_[slot].collider->boundsSlot = c.boundsSlot;
    members_.pop_back();
    extents_.pop_back();
    memberCells_.pop_back();
    c.boundsSlot = -1;
    membersChanged_ = true;
}

uint64_t BoundsTriggerPairs::CellOf(size_t slot) const {
    if (!(extents_[slot] <= cellSize_)) return kLarge;
    const btVector3& at = members_[slot].min;
    return Coordinate(at.x(), inverseCell_) << (2 * kBits) | Coordinate(at.y(), inverseCell_) << kBits |
           Coordinate(at.z(), inverseCell_);
}

void BoundsTriggerPairs::Search(Visitor& visitor) {
    if (membersChanged_) {
        membersChanged_ = false;
        entries_.clear();
        for (uint32_t i = 0; i < members_.size(); ++i) entries_.push_back({0, i});
    }
    if (entries_.size() < 2) return;
    Sort();
    if (SearchCells(visitor)) SearchLarge(visitor);
}

float BoundsTriggerPairs::CellSize() const {
    // As large as the largest box not much above the mean size, so that a cell holds about one box of a pile of
    // like boxes and a few large ones (a floor) do not make the cells large.
    double sum = 0.0;
    for (float extent : extents_) sum += extent;
    const float limit = static_cast<float>(2.0 * sum / static_cast<double>(extents_.size()));
    float size = 0.0f;
    size_t large = 0;
    for (float extent : extents_) {
        if (extent <= limit)
            size = std::max(size, extent);
        else
            ++large;
    }
    if (!(size > 0.0f)) size = 1.0f;
    while (large > kMostLarge) {
        size *= 2.0f;
        large = 0;
        for (float extent : extents_) large += extent > size ? 1 : 0;
    }
    return size;
}

void BoundsTriggerPairs::Sort() {
    // A member's cell is worked out when it is placed, with the size of the last search; only a new size takes
    // them all again.
    const float size = CellSize();
    if (size != cellSize_) {
        cellSize_ = size;
        // The cells a little larger than the boxes they hold, against rounding.
        inverseCell_ = 1.0 / (1.01 * static_cast<double>(size));
        for (size_t i = 0; i < members_.size(); ++i) memberCells_[i] = CellOf(i);
    }
    for (Entry& e : entries_) e.cell = memberCells_[e.member];
    // Boxes mostly stay in their cells from one step to the next: an insertion sort from the last order costs
    // little, unless too much has moved.
    const size_t budget = 8 * entries_.size();
    size_t moves = 0;
    for (size_t i = 1; i < entries_.size() && moves <= budget; ++i) {
        Entry e = entries_[i];
        size_t j = i;
        for (; j > 0 && entries_[j - 1].cell > e.cell; --j) entries_[j] = entries_[j - 1];
        entries_[j] = e;
        moves += i - j;
    }
    if (moves > budget)
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
    cells_.clear();
    for (uint32_t i = 0; i < entries_.size() && entries_[i].cell != kLarge;) {
        uint32_t end = i + 1;
        while (end < entries_.size() && entries_[end].cell == entries_[i].cell) ++end;
        cells_.push_back({entries_[i].cell, i, end});
        i = end;
    }
}

bool BoundsTriggerPairs::SearchCells(Visitor& visitor) {
    auto meet = [&](const Entry& x, const Entry& y) {
        const Member& a = members_[x.member];
        const Member& b = members_[y.member];
        return !TestAabbAgainstAabb2(a.min, a.max, b.min, b.max) || visitor.Meet(*a.collider, *b.collider);
    };
    auto meetCells = [&](const Cell& a, const Cell& b) {
        for (uint32_t i = a.begin; i < a.end; ++i)
            for (uint32_t j = b.begin; j < b.end; ++j)
                if (!meet(entries_[i], entries_[j])) return false;
        return true;
    };
    const size_t count = cells_.size();
    std::array<size_t, kRowsAhead.size()> next{};
    for (size_t k = 0; k < count; ++k) {
        const Cell& cell = cells_[k];
        for (uint32_t i = cell.begin; i < cell.end; ++i)
            for (uint32_t j = i + 1; j < cell.end; ++j)
                if (!meet(entries_[i], entries_[j])) return false;
        if (k + 1 < count && cells_[k + 1].key == cell.key + 1 && !meetCells(cell, cells_[k + 1])) return false;
        // A row's first key grows with the cell's: each row is found by a walk forward.
        for (size_t n = 0; n < kRowsAhead.size(); ++n) {
            const uint64_t first = cell.key + static_cast<uint64_t>(kRowsAhead[n]);
            size_t& at = next[n];
            while (at < count && cells_[at].key < first) ++at;
            for (size_t o = at; o < count && cells_[o].key <= first + 2; ++o)
                if (!meetCells(cell, cells_[o])) return false;
        }
    }
    return true;
}

bool BoundsTriggerPairs::SearchLarge(Visitor& visitor) {
    // The large boxes sort last; each is tested against every box before it.
    for (size_t i = entries_.size(); i-- > 0 && entries_[i].cell == kLarge;)
        for (size_t j = 0; j < i; ++j) {
            const Member& a = members_[entries_[i].member];
            const Member& b = members_[entries_[j].member];
            if (TestAabbAgainstAabb2(a.min, a.max, b.min, b.max) && !visitor.Meet(*a.collider, *b.collider))
                return false;
        }
    return true;
}

}  // namespace engine::detail
