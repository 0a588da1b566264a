#pragma once
// Finds the pairs of shapes whose bounds overlap, at least one of them moving, at a cost that
// grows with the number of moving shapes (and the pairs found), not with its square:
//   - static shapes are filed once in a static grid, rebuilt only when the owner asks;
//   - every step, the moving shapes (and static ones that changed since the last rebuild) are
//     filed in a step grid; pairs come from shared cells of the step grid and from looking each
//     moving shape up in the static grid. When every shape of the step belongs to one group
//     (one body and its parts, the usual case of a runner and what it carries), none of them can
//     pair with another and the step grid is not filed at all;
//   - shapes spanning many cells (a ground plane) are kept aside and tested against the others
//     directly.
// A pair sharing several cells is reported once: by the cell holding the low corner of the
// overlap of the two boxes, which is the cell that is the first one of either box on each axis
// (every filed entry notes on which axes its cell is its box's first). Shapes are visited in
// spatial order, so the lookups read memory in order rather than at random.
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/SpatialHash.h"

namespace engine {

class BroadPhase {
public:
    // A shape as the pair search sees it: its bounds and its names. The caller's test of a
    // found pair reads the exact shape from its own tables by `slot`.
    struct Proxy {
        Aabb box;
        uint32_t slot = 0;  // the owner's name for the shape
        uint32_t id = 0;
        const void* group = nullptr;  // shapes of one group (one body) never pair
        bool moving = false;
        bool trigger = false;
    };

    float cellSize() const { return stepGrid_.cellSize(); }
    void setCellSize(float size) {
        stepGrid_.setCellSize(size);
        staticGrid_.setCellSize(size);
    }
    size_t staticCount() const { return statics_.size(); }

    // Files the static shapes; call again whenever the owner wants them refiled.
    void buildStatic(std::vector<Proxy>&& statics);
    // The filed copy of this slot's shape is out of date (the shape changed, started moving or
    // went away): it takes no part until the next filing. Harmless for slots not filed.
    void retire(uint32_t slot) {
        if (slot < filedAt_.size() && filedAt_[slot] != kNone) retired_[filedAt_[slot]] = 1;
    }

    // Calls pair(proxyA, proxyB) once for each overlapping pair with at least one moving shape
    // among `dynamic`, and between the moving ones of `dynamic` and the filed statics still in
    // date; never for two shapes of one group. Matches with filed statics are gathered a few
    // dozen at a time: ahead(staticProxy) is called for each of them before their pair() calls,
    // so the caller can ask for what its test will read.
    template <class Pair, class Ahead> void findPairs(const std::vector<Proxy>& dynamic, Pair&& pair, Ahead&& ahead);

private:
    static constexpr long long kMaxCells = 64;  // more than this: kept aside, tested directly
    static constexpr uint32_t kNone = ~0u;
    // Filed entries carry the index of their shape and, in the top bits, on which axes their
    // cell is the first cell of the shape's box.
    static constexpr uint32_t kFirstX = 1u << 31, kFirstY = 1u << 30, kFirstZ = 1u << 29;
    static constexpr uint32_t kFirstAll = kFirstX | kFirstY | kFirstZ, kIndex = kFirstZ - 1;
    static uint32_t firsts(const SpatialHash::CellRange& r, int x, int y, int z) {
        return (x == r.lo[0] ? kFirstX : 0) | (y == r.lo[1] ? kFirstY : 0) | (z == r.lo[2] ? kFirstZ : 0);
    }
    // Files every cell of `r` under `index`.
    static void file(SpatialHash& grid, const SpatialHash::CellRange& r, uint32_t index, const Aabb& box);

    SpatialHash staticGrid_, stepGrid_;
    std::vector<Proxy> statics_;          // filed in staticGrid_ by index
    std::vector<uint32_t> filedAt_;       // slot -> index in statics_
    std::vector<uint8_t> retired_;        // by index in statics_: changed since filed (small, stays cached)
    std::vector<uint32_t> staticLarge_;   // indices into statics_ kept aside
    std::vector<uint32_t> dynamicLarge_;  // indices into the step's dynamic list kept aside
    struct Match {
        uint32_t moving, filed;  // indices into the step's list and into statics_
    };
    std::vector<Match> batch_;
    std::vector<uint32_t> order_;  // the step's dynamic list in spatial order
    std::vector<Proxy> sorted_;    // ...and copied in that order, so every pass reads it in order
    std::vector<uint32_t> scratch_, keys_, keysScratch_, counts_;
    void spatialOrder(const std::vector<Proxy>& proxies, std::vector<uint32_t>& order);
    // True when the step's rows (z, in ranges_) already run one way, up or down: the shapes are
    // in spatial order as far as the lookups care.
    bool rowsInOrder() const;
    std::vector<SpatialHash::CellRange> ranges_, sortedRanges_;  // of the step's shapes
    static bool apart(const Proxy& p, const Proxy& q) { return p.group && p.group == q.group; }
};

template <class Pair, class Ahead> void BroadPhase::findPairs(const std::vector<Proxy>& input, Pair&& pair, Ahead&& ahead) {
    // The cells each shape covers, worked out once.
    ranges_.resize(input.size());
    for (size_t i = 0; i < input.size(); ++i) ranges_[i] = stepGrid_.range(input[i].box);
    // Visiting the shapes in spatial order makes the grid lookups read memory in order.
    const std::vector<Proxy>* list = &input;
    if (!rowsInOrder()) {
        spatialOrder(input, order_);
        sorted_.clear();
        sortedRanges_.clear();
        for (uint32_t k : order_) {
            sorted_.push_back(input[k]);
            sortedRanges_.push_back(ranges_[k]);
        }
        list = &sorted_;
        ranges_.swap(sortedRanges_);
    }
    const std::vector<Proxy>& dynamic = *list;
    dynamicLarge_.clear();
    bool oneGroup = true;
    for (uint32_t i = 0; i < dynamic.size(); ++i) {
        const Proxy& p = dynamic[i];
        oneGroup = oneGroup && p.moving && p.group && p.group == dynamic[0].group;
        if (ranges_[i].count() > kMaxCells) dynamicLarge_.push_back(i);
    }

    // Within the step grid.
    if (!oneGroup) {
        stepGrid_.clear();
        size_t large = 0;
        for (uint32_t i = 0; i < dynamic.size(); ++i) {
            if (large < dynamicLarge_.size() && dynamicLarge_[large] == i) {
                ++large;
                continue;
            }
            file(stepGrid_, ranges_[i], i, dynamic[i].box);
        }
        stepGrid_.build();
        for (size_t b = 0; b < stepGrid_.bucketCount(); ++b) {
            const SpatialHash::Entry* begin = stepGrid_.bucketBegin(b);
            const SpatialHash::Entry* end = stepGrid_.bucketEnd(b);
            for (const SpatialHash::Entry* e = begin; e != end; ++e)
                for (const SpatialHash::Entry* f = e + 1; f != end; ++f) {
                    if (e->cell != f->cell || ((e->item | f->item) & kFirstAll) != kFirstAll || !e->box.overlaps(f->box)) continue;
                    const Proxy& p = dynamic[e->item & kIndex];
                    const Proxy& q = dynamic[f->item & kIndex];
                    if ((p.moving || q.moving) && !apart(p, q)) pair(p, q);
                }
        }
    }

    // Moving shapes against the filed statics. Matches are gathered a few dozen at a time and
    // what their tests read asked for at once, so the exact tests do not wait on memory one by one.
    batch_.clear();
    auto flush = [&] {
        for (const Match& m : batch_) ahead(statics_[m.filed]);
        for (const Match& m : batch_) pair(dynamic[m.moving], statics_[m.filed]);
        batch_.clear();
    };
    if (!statics_.empty()) {
        size_t large = 0;
        for (uint32_t i = 0; i < dynamic.size(); ++i) {
            if (large < dynamicLarge_.size() && dynamicLarge_[large] == i) {
                ++large;  // handled with the large ones below
                continue;
            }
            const Proxy& p = dynamic[i];
            if (!p.moving) continue;
            const SpatialHash::CellRange& r = ranges_[i];
            for (int z = r.lo[2]; z <= r.hi[2]; ++z)
                for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                    for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                        const uint32_t mine = firsts(r, x, y, z);
                        staticGrid_.forEachInCell(x, y, z, [&](const SpatialHash::Entry& e) {
                            const uint32_t s = e.item & kIndex;
                            if (((mine | e.item) & kFirstAll) != kFirstAll || !p.box.overlaps(e.box) || retired_[s]) return;
                            __builtin_prefetch(&statics_[s]);
                            batch_.push_back({i, s});
                        });
                    }
            for (uint32_t s : staticLarge_) {
                const Proxy& q = statics_[s];
                if (p.box.overlaps(q.box) && !retired_[s]) batch_.push_back({i, s});
            }
            if (batch_.size() >= 32) flush();
        }
        flush();
    }

    // Large dynamic shapes against everything else.
    for (size_t k = 0; k < dynamicLarge_.size(); ++k) {
        uint32_t i = dynamicLarge_[k];
        const Proxy& p = dynamic[i];
        for (uint32_t j = 0; j < dynamic.size(); ++j) {
            const Proxy& q = dynamic[j];
            if (j == i || !(p.moving || q.moving) || !p.box.overlaps(q.box) || apart(p, q)) continue;
            // Two large ones meet once, from the first of them.
            bool qLarge = ranges_[j].count() > kMaxCells;
            if (qLarge && j < i) continue;
            pair(p, q);
        }
        if (!p.moving) continue;
        for (uint32_t s = 0; s < statics_.size(); ++s)
            if (p.box.overlaps(statics_[s].box) && !retired_[s]) pair(p, statics_[s]);
    }
}

}  // namespace engine
