#pragma once
// Finds the pairs of shapes whose bounds overlap, at least one of them moving, at a cost that
// grows with the number of moving shapes (and the pairs found), not with its square:
//   - static shapes are filed once in a static grid, rebuilt only when the owner asks;
//   - every step, the moving shapes (and static ones that changed since the last rebuild) are
//     filed in a step grid; pairs come from shared cells of the step grid and from looking each
//     moving shape up in the static grid;
//   - shapes spanning many cells (a ground plane) are kept aside and tested against the others
//     directly.
// A pair sharing several cells is reported once: by the cell holding the low corner of the
// overlap of the two boxes. Shapes are visited in spatial order, so the lookups read memory in
// order rather than at random.
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/SpatialHash.h"

namespace engine {

class BroadPhase {
public:
    // A shape as the pair search sees it; the exact shape travels along so that the caller's
    // test of a found pair reads nothing else. What that test reads comes first; two whole
    // cache lines each.
    struct alignas(64) Proxy {
        WorldShape shape;
        uint32_t slot = 0;  // the owner's name for the shape
        uint32_t id = 0;
        bool moving = false;
        bool trigger = false;
        const void* group = nullptr;  // shapes of one group (one body) never pair
        Aabb box;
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
    // date; never for two shapes of one group.
    template <class Pair> void findPairs(const std::vector<Proxy>& dynamic, Pair&& pair);

private:
    static constexpr long long kMaxCells = 64;  // more than this: kept aside, tested directly
    static constexpr uint32_t kNone = ~0u;
    bool owns(const Aabb& a, const Aabb& b, uint32_t cell) const {
        return stepGrid_.cellOf(glm::max(a.min, b.min)) == cell;
    }

    SpatialHash staticGrid_, stepGrid_;
    std::vector<Proxy> statics_;          // filed in staticGrid_ by index
    std::vector<uint32_t> filedAt_;       // slot -> index in statics_
    std::vector<uint8_t> retired_;        // by index in statics_: changed since filed (small, stays cached)
    std::vector<uint32_t> staticLarge_;   // indices into statics_ kept aside
    std::vector<uint32_t> dynamicLarge_;  // indices into the step's dynamic list kept aside
    struct Match {
        uint32_t moving, filed;  // indices into the step's sorted list and into statics_
    };
    std::vector<Match> batch_;
    std::vector<uint32_t> order_;  // the step's dynamic list in spatial order
    std::vector<Proxy> sorted_;    // ...and copied in that order, so every pass reads it in order
    std::vector<uint32_t> scratch_, keys_, keysScratch_, counts_;
    void spatialOrder(const std::vector<Proxy>& proxies, std::vector<uint32_t>& order);
    static bool apart(const Proxy& p, const Proxy& q) { return p.group && p.group == q.group; }
};

template <class Pair> void BroadPhase::findPairs(const std::vector<Proxy>& input, Pair&& pair) {
    // Visiting the shapes in spatial order makes the grid lookups read memory in order.
    spatialOrder(input, order_);
    sorted_.clear();
    for (size_t k = 0; k < order_.size(); ++k) {
        if (k + 16 < order_.size()) {
            __builtin_prefetch(&input[order_[k + 16]]);
            __builtin_prefetch(reinterpret_cast<const char*>(&input[order_[k + 16]]) + 64);
        }
        sorted_.push_back(input[order_[k]]);
    }
    const std::vector<Proxy>& dynamic = sorted_;
    stepGrid_.clear();
    dynamicLarge_.clear();
    for (uint32_t i = 0; i < dynamic.size(); ++i) {
        SpatialHash::CellRange r = stepGrid_.range(dynamic[i].box);
        if (r.count() > kMaxCells) {
            dynamicLarge_.push_back(i);
            continue;
        }
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) stepGrid_.add(x, y, z, i, dynamic[i].box);
    }
    stepGrid_.build();

    // Within the step grid.
    for (size_t b = 0; b < stepGrid_.bucketCount(); ++b) {
        const SpatialHash::Entry* begin = stepGrid_.bucketBegin(b);
        const SpatialHash::Entry* end = stepGrid_.bucketEnd(b);
        for (const SpatialHash::Entry* e = begin; e != end; ++e)
            for (const SpatialHash::Entry* f = e + 1; f != end; ++f) {
                if (e->cell != f->cell || !e->box.overlaps(f->box) || !owns(e->box, f->box, e->cell)) continue;
                const Proxy& p = dynamic[e->item];
                const Proxy& q = dynamic[f->item];
                if ((p.moving || q.moving) && !apart(p, q)) pair(p, q);
            }
    }

    // Moving shapes against the filed statics. Matches are gathered a few dozen at a time and
    // their statics asked for at once, so the exact tests do not wait on memory one by one.
    batch_.clear();
    auto flush = [&] {
        for (const Match& m : batch_) pair(dynamic[m.moving], statics_[m.filed]);
        batch_.clear();
    };
    for (uint32_t i = 0; i < dynamic.size(); ++i) {
        const Proxy& p = dynamic[i];
        if (!p.moving) continue;
        SpatialHash::CellRange r = stepGrid_.range(p.box);
        if (r.count() > kMaxCells) continue;  // handled with the large ones below
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                    uint32_t cell = SpatialHash::key(x, y, z);
                    staticGrid_.forEachInCell(x, y, z, [&](const SpatialHash::Entry& e) {
                        if (!p.box.overlaps(e.box) || !owns(p.box, e.box, cell) || retired_[e.item]) return;
                        __builtin_prefetch(&statics_[e.item]);
                        __builtin_prefetch(reinterpret_cast<const char*>(&statics_[e.item]) + 64);
                        batch_.push_back({i, e.item});
                    });
                }
        for (uint32_t s : staticLarge_) {
            const Proxy& q = statics_[s];
            if (p.box.overlaps(q.box) && !retired_[s]) batch_.push_back({i, s});
        }
        if (batch_.size() >= 32) flush();
    }
    flush();

    // Large dynamic shapes against everything else.
    for (size_t k = 0; k < dynamicLarge_.size(); ++k) {
        uint32_t i = dynamicLarge_[k];
        const Proxy& p = dynamic[i];
        for (uint32_t j = 0; j < dynamic.size(); ++j) {
            const Proxy& q = dynamic[j];
            if (j == i || !(p.moving || q.moving) || !p.box.overlaps(q.box) || apart(p, q)) continue;
            // Two large ones meet once, from the first of them.
            bool qLarge = stepGrid_.range(q.box).count() > kMaxCells;
            if (qLarge && j < i) continue;
            pair(p, q);
        }
        if (!p.moving) continue;
        for (uint32_t s = 0; s < statics_.size(); ++s)
            if (p.box.overlaps(statics_[s].box) && !retired_[s]) pair(p, statics_[s]);
    }
}

}  // namespace engine
