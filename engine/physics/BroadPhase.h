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
// overlap of the two boxes.
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/SpatialHash.h"

namespace engine {

class BroadPhase {
public:
    struct Proxy {
        Aabb box;
        uint32_t slot;   // the owner's name for the shape
        bool moving;
    };

    float cellSize() const { return stepGrid_.cellSize(); }
    void setCellSize(float size) {
        stepGrid_.setCellSize(size);
        staticGrid_.setCellSize(size);
    }
    size_t staticCount() const { return statics_.size(); }

    // Files the static shapes; call again whenever the owner wants them refiled.
    void buildStatic(const std::vector<Proxy>& statics);

    // Calls pair(slotA, slotB) once for each overlapping pair with at least one moving shape among
    // `dynamic`, and between the moving ones of `dynamic` and the filed statics for which
    // live(slot) is true.
    template <class Live, class Pair> void findPairs(const std::vector<Proxy>& dynamic, Live&& live, Pair&& pair);

private:
    static constexpr long long kMaxCells = 64;  // more than this: kept aside, tested directly
    bool owns(const Aabb& a, const Aabb& b, uint64_t cell) const {
        return stepGrid_.cellOf(glm::max(a.min, b.min)) == cell;
    }

    SpatialHash staticGrid_, stepGrid_;
    std::vector<Proxy> statics_;          // filed in staticGrid_ by index
    std::vector<uint32_t> staticLarge_;   // indices into statics_ kept aside
    std::vector<uint32_t> dynamicLarge_;  // indices into the step's dynamic list kept aside
};

template <class Live, class Pair> void BroadPhase::findPairs(const std::vector<Proxy>& dynamic, Live&& live, Pair&& pair) {
    stepGrid_.clear();
    dynamicLarge_.clear();
    for (uint32_t i = 0; i < dynamic.size(); ++i) {
        SpatialHash::CellRange r = stepGrid_.range(dynamic[i].box);
        if (r.count() > kMaxCells) {
            dynamicLarge_.push_back(i);
            continue;
        }
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int z = r.lo[2]; z <= r.hi[2]; ++z) stepGrid_.add(SpatialHash::key(x, y, z), i);
    }
    stepGrid_.build();

    // Within the step grid.
    for (size_t b = 0; b < stepGrid_.bucketCount(); ++b) {
        const SpatialHash::Entry* begin = stepGrid_.bucketBegin(b);
        const SpatialHash::Entry* end = stepGrid_.bucketEnd(b);
        for (const SpatialHash::Entry* e = begin; e != end; ++e)
            for (const SpatialHash::Entry* f = e + 1; f != end; ++f) {
                if (e->cell != f->cell) continue;
                const Proxy& p = dynamic[e->item];
                const Proxy& q = dynamic[f->item];
                if (!(p.moving || q.moving) || !p.box.overlaps(q.box) || !owns(p.box, q.box, e->cell)) continue;
                pair(p.slot, q.slot);
            }
    }

    // Moving shapes against the filed statics.
    for (uint32_t i = 0; i < dynamic.size(); ++i) {
        const Proxy& p = dynamic[i];
        if (!p.moving) continue;
        SpatialHash::CellRange r = stepGrid_.range(p.box);
        if (r.count() > kMaxCells) continue;  // handled with the large ones below
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
                    uint64_t cell = SpatialHash::key(x, y, z);
                    staticGrid_.forEachInCell(cell, [&](uint32_t s) {
                        const Proxy& q = statics_[s];
                        if (p.box.overlaps(q.box) && owns(p.box, q.box, cell) && live(q.slot)) pair(p.slot, q.slot);
                    });
                }
        for (uint32_t s : staticLarge_) {
            const Proxy& q = statics_[s];
            if (p.box.overlaps(q.box) && live(q.slot)) pair(p.slot, q.slot);
        }
    }

    // Large dynamic shapes against everything else.
    for (size_t k = 0; k < dynamicLarge_.size(); ++k) {
        uint32_t i = dynamicLarge_[k];
        const Proxy& p = dynamic[i];
        for (uint32_t j = 0; j < dynamic.size(); ++j) {
            const Proxy& q = dynamic[j];
            if (j == i || !(p.moving || q.moving) || !p.box.overlaps(q.box)) continue;
            // Two large ones meet once, from the first of them.
            bool qLarge = stepGrid_.range(q.box).count() > kMaxCells;
            if (qLarge && j < i) continue;
            pair(p.slot, q.slot);
        }
        if (!p.moving) continue;
        for (const Proxy& q : statics_)
            if (p.box.overlaps(q.box) && live(q.slot)) pair(p.slot, q.slot);
    }
}

}  // namespace engine
