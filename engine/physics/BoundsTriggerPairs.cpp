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

// The neighbours that follow a cell in key order. Boxes no larger than a cell, filed by their lower corners, meet
// only within a cell or between neighbours.
constexpr std::array<int64_t, 13> kForward = {
    Offset(0, 0, 1),   Offset(0, 1, -1), Offset(0, 1, 0),  Offset(0, 1, 1),  Offset(1, -1, -1),
    Offset(1, -1, 0),  Offset(1, -1, 1), Offset(1, 0, -1), Offset(1, 0, 0),  Offset(1, 0, 1),
    Offset(1, 1, -1),  Offset(1, 1, 0),  Offset(1, 1, 1),
};

// More boxes larger than a cell than this, each tested against all, and the cells are made twice as large.
constexpr size_t kMostLarge = 32;

float Extent(const btVector3& min, const btVector3& max) {
    const btVector3 size = max - min;
    return std::max(size.x(), std::max(size.y(), size.z()));
}

bool Meets(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

}  // namespace

void BoundsTriggerPairs::Add(ColliderState& c) {
    if (c.boundsSlot >= 0) return;
    c.boundsSlot = static_cast<int>(members_.size());
    members_.push_back(&c);
    membersChanged_ = true;
}

void BoundsTriggerPairs::Remove(ColliderState& c) {
    if (c.boundsSlot < 0) return;
    ColliderState* last = members_.back();
    members_[static_cast<size_t>(c.boundsSlot)] = last;
    last->boundsSlot = c.boundsSlot;
    members_.pop_back();
    c.boundsSlot = -1;
    membersChanged_ = true;
}

void BoundsTriggerPairs::Search(Visitor& visitor) {
    if (membersChanged_) {
        membersChanged_ = false;
        entries_.clear();
        for (ColliderState* c : members_) entries_.push_back({0, c, {}, {}});
    }
    if (entries_.size() < 2) return;
    for (Entry& e : entries_) {
        e.min = e.collider->boundsMin;
        e.max = e.collider->boundsMax;
    }
    Sort();
    if (SearchCells(visitor)) SearchLarge(visitor);
}

float BoundsTriggerPairs::CellSize() const {
    // As large as the largest box not much above the mean size, so that a cell holds about one box of a pile of
    // like boxes and a few large ones (a floor) do not make the cells large.
    double sum = 0.0;
    for (const Entry& e : entries_) sum += Extent(e.min, e.max);
    const float limit = static_cast<float>(2.0 * sum / static_cast<double>(entries_.size()));
    float size = 0.0f;
    for (const Entry& e : entries_) {
        const float extent = Extent(e.min, e.max);
        if (extent <= limit) size = std::max(size, extent);
    }
    if (!(size > 0.0f)) size = 1.0f;
    for (;;) {
        size_t large = 0;
        for (const Entry& e : entries_) large += Extent(e.min, e.max) > size ? 1 : 0;
        if (large <= kMostLarge) return size;
        size *= 2.0f;
    }
}

void BoundsTriggerPairs::Sort() {
    const float size = CellSize();
    // The cells a little larger than the boxes they hold, against rounding.
    const double inverse = 1.0 / (1.01 * static_cast<double>(size));
    for (Entry& e : entries_) {
        e.cell = Extent(e.min, e.max) > size
                     ? kLarge
                     : Coordinate(e.min.x(), inverse) << (2 * kBits) | Coordinate(e.min.y(), inverse) << kBits |
                           Coordinate(e.min.z(), inverse);
    }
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
    auto meet = [&](Entry& a, Entry& b) {
        return !Meets(a.min, a.max, b.min, b.max) || visitor.Meet(*a.collider, *b.collider);
    };
    std::array<size_t, kForward.size()> next{};
    for (size_t k = 0; k < cells_.size(); ++k) {
        const Cell& cell = cells_[k];
        for (uint32_t i = cell.begin; i < cell.end; ++i)
            for (uint32_t j = i + 1; j < cell.end; ++j)
                if (!meet(entries_[i], entries_[j])) return false;
        // Each neighbour's key grows with the cell's: every neighbour is found by a walk forward.
        for (size_t n = 0; n < kForward.size(); ++n) {
            const uint64_t key = cell.key + static_cast<uint64_t>(kForward[n]);
            size_t& at = next[n];
            while (at < cells_.size() && cells_[at].key < key) ++at;
            if (at == cells_.size() || cells_[at].key != key) continue;
            const Cell& other = cells_[at];
            for (uint32_t i = cell.begin; i < cell.end; ++i)
                for (uint32_t j = other.begin; j < other.end; ++j)
                    if (!meet(entries_[i], entries_[j])) return false;
        }
    }
    return true;
}

bool BoundsTriggerPairs::SearchLarge(Visitor& visitor) {
    // The large boxes sort last; each is tested against every box before it.
    for (size_t i = entries_.size(); i-- > 0 && entries_[i].cell == kLarge;)
        for (size_t j = 0; j < i; ++j) {
            Entry& a = entries_[i];
            Entry& b = entries_[j];
            if (Meets(a.min, a.max, b.min, b.max) && !visitor.Meet(*a.collider, *b.collider)) return false;
        }
    return true;
}

}  // namespace engine::detail
