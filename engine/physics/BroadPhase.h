#pragma once
// Finds the pairs of shapes whose bounds overlap, at least one of them moving, at a cost that
// grows with the number of moving shapes (and the pairs found), not with its square:
//   - static shapes are filed once in a static grid, rebuilt only when the owner asks;
//   - every step, the moving shapes (and static ones that changed since the last rebuild) are
//     filed in a step grid and pairs come from its shared cells. When every shape of the step
//     belongs to one group (one body and its parts, the usual case of a runner and what it
//     carries), none of them can pair with another and the step grid is not filed at all;
//   - each moving shape keeps the filed statics whose boxes meet a room around its own box (its
//     candidates) and looks itself up in the static grid again only when it leaves that room,
//     which reaches further the way the shape has been going: most steps it only tests the
//     boxes of its candidates against its own;
//   - shapes spanning many cells (a ground plane) are kept aside and tested against the others
//     directly.
// A pair sharing several cells is reported once: by the cell holding the low corner of the
// overlap of the two cell ranges, which is the cell that is the first one of either box on each
// axis (every filed entry notes on which axes its cell is its box's first). The step grid is
// filled in spatial order, so its lookups read memory in order rather than at random.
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
        ++epoch_;  // cells of another size: every shape's candidates are found again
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
    static constexpr float kRoom = 0.25f;       // a moving shape's room around its box, in cells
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
    Aabb filedBounds_{Vec3(1), Vec3(-1)};  // around the statics filed in the grid (min > max: none)
    std::vector<uint32_t> dynamicLarge_;  // indices into the step's dynamic list kept aside
    // By index into the step's dynamic list: kept aside (large), or not, with candidates still
    // good (kept) or to be found (small).
    enum Size : uint8_t { kSmall, kKept, kLarge };
    std::vector<Size> large_;  // (not bytes: stores to it then alias nothing else)
    struct Match {
        uint32_t moving, filed;  // indices into the step's list and into statics_
    };
    std::vector<Match> batch_;
    std::vector<uint32_t> order_;  // the step's dynamic list in spatial order
    std::vector<Proxy> sorted_;    // ...and copied in that order, so the pair pass reads it in order
    std::vector<uint32_t> scratch_, keys_, keysScratch_, counts_;
    void spatialOrder(const std::vector<Proxy>& proxies, std::vector<uint32_t>& order);
    // True when the rows (z) of these ranges already run one way, up or down: the shapes are in
    // spatial order as far as the lookups care.
    static bool rowsInOrder(const std::vector<SpatialHash::CellRange>& ranges);
    std::vector<SpatialHash::CellRange> ranges_;  // of the step's shapes, for the step grid
    // Pairs among the shapes of the step, from the cells they share.
    template <class Pair> void pairsInStepGrid(const std::vector<Proxy>& dynamic, Pair& pair);

    // A moving shape's candidates: every filed static whose box meets a room around its box,
    // each listed once (by the cell where both cell ranges start). They stay the same while its
    // box stays in that room and the filing does not change; whether one is retired, or the two
    // boxes overlap, is asked every step.
    struct Candidate {
        Aabb box;
        uint32_t filed;  // index into statics_
        uint32_t id;     // listed by id, so a shape's pairs come out in the order of their keys
    };
    struct Candidates {
        uint32_t id = 0;     // the shape they were found for (a slot is reused by another shape)
        uint32_t epoch = 0;  // of pool_ they were found in (0: never)
        Aabb room;           // the shape's box when they were found, grown by a margin
        Vec3 foundAt{0, 0, 0};  // the low corner of that box
        uint32_t begin = 0, count = 0;  // in pool_
    };
    // Every comparison made, without a branch for each (which one fails is hard to predict).
    static bool inside(const Aabb& b, const Aabb& room) {
        return (b.min.x >= room.min.x) & (b.min.y >= room.min.y) & (b.min.z >= room.min.z) & (b.max.x <= room.max.x) &
               (b.max.y <= room.max.y) & (b.max.z <= room.max.z);
    }
    // Would cover more cells than are worth filing (a bound, from its size alone).
    bool spansManyCells(const Aabb& b) const {
        const float inverse = 1.0f / stepGrid_.cellSize();
        const float cells = ((b.max.x - b.min.x) * inverse + 2) * ((b.max.y - b.min.y) * inverse + 2) * ((b.max.z - b.min.z) * inverse + 2);
        return !(cells <= static_cast<float>(kMaxCells));  // NaN too
    }
    // Finds this moving shape's candidates for a room around its box.
    const Candidates& findCandidates(const Proxy& p);
    // Drops the candidates of shapes not in this step's list, once they are most of the pool.
    void compactCandidates(const std::vector<Proxy>& dynamic);
    std::vector<Candidates> candidates_;     // by slot
    std::vector<Candidate> pool_, poolScratch_;
    uint32_t epoch_ = 1;  // changes when the filing or the pool's layout does
    static bool apart(const Proxy& p, const Proxy& q) { return p.group && p.group == q.group; }
};

template <class Pair, class Ahead> void BroadPhase::findPairs(const std::vector<Proxy>& dynamic, Pair&& pair, Ahead&& ahead) {
    const uint32_t n = static_cast<uint32_t>(dynamic.size());
    large_.resize(n);
    dynamicLarge_.clear();
    const void* const firstGroup = n > 0 ? dynamic[0].group : nullptr;
    bool oneGroup = n == 0 || firstGroup != nullptr;
    for (uint32_t i = 0; i < n; ++i) oneGroup &= dynamic[i].moving & (dynamic[i].group == firstGroup);
    const uint32_t epoch = epoch_;
    auto classify = [&](uint32_t i) {
        const Proxy& p = dynamic[i];
        // A shape still in the room of its candidates is small enough to have some.
        if (p.moving && p.slot < candidates_.size()) {
            const Candidates& c = candidates_[p.slot];
            if ((c.epoch == epoch) & (c.id == p.id) && inside(p.box, c.room)) return large_[i] = kKept;
        }
        if (!spansManyCells(p.box)) return large_[i] = kSmall;
        dynamicLarge_.push_back(i);
        return large_[i] = kLarge;
    };

    // Within the step grid, which needs to know the large shapes first. Shapes of one group
    // cannot pair with each other: then each one is sized as the statics are looked up below.
    const bool sizedBelow = oneGroup && !statics_.empty();
    if (!sizedBelow)
        for (uint32_t i = 0; i < n; ++i) classify(i);
    if (!oneGroup) pairsInStepGrid(dynamic, pair);

    // Moving shapes against the filed statics, from each one's candidates (found again only when
    // it leaves the room they were found for). Matches are gathered a few dozen at a time and
    // what their tests read asked for at once, so the exact tests do not wait on memory one by one.
    batch_.clear();
    auto flush = [&] {
        for (const Match& m : batch_) ahead(statics_[m.filed]);
        for (const Match& m : batch_) pair(dynamic[m.moving], statics_[m.filed]);
        batch_.clear();
    };
    if (!statics_.empty()) {
        size_t live = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const Proxy& p = dynamic[i];
            const Size size = sizedBelow ? classify(i) : large_[i];
            if (!p.moving || size == kLarge) continue;  // large ones are handled below
            const Candidates& c = size == kKept ? candidates_[p.slot] : findCandidates(p);
            live += c.count;
            for (const Candidate *k = pool_.data() + c.begin, *end = k + c.count; k != end; ++k)
                if (p.box.overlaps(k->box) && !retired_[k->filed]) {
                    __builtin_prefetch(&statics_[k->filed]);
                    batch_.push_back({i, k->filed});
                }
            for (uint32_t s : staticLarge_) {
                const Proxy& q = statics_[s];
                if (p.box.overlaps(q.box) && !retired_[s]) batch_.push_back({i, s});
            }
            if (batch_.size() >= 32) flush();
        }
        flush();
        if (pool_.size() > 2 * live + 1024) compactCandidates(dynamic);
    }

    // Large dynamic shapes against everything else.
    for (size_t k = 0; k < dynamicLarge_.size(); ++k) {
        uint32_t i = dynamicLarge_[k];
        const Proxy& p = dynamic[i];
        for (uint32_t j = 0; j < n; ++j) {
            const Proxy& q = dynamic[j];
            if (j == i || !(p.moving || q.moving) || !p.box.overlaps(q.box) || apart(p, q)) continue;
            if (large_[j] == kLarge && j < i) continue;  // two large ones meet once, from the first of them
            pair(p, q);
        }
        if (!p.moving) continue;
        for (uint32_t s = 0; s < statics_.size(); ++s)
            if (p.box.overlaps(statics_[s].box) && !retired_[s]) pair(p, statics_[s]);
    }
}

template <class Pair> void BroadPhase::pairsInStepGrid(const std::vector<Proxy>& input, Pair& pair) {
    ranges_.resize(input.size());
    for (size_t i = 0; i < input.size(); ++i) ranges_[i] = stepGrid_.range(input[i].box);
    // Visiting the shapes in spatial order makes the grid lookups read memory in order.
    stepGrid_.clear();
    auto fileOne = [&](uint32_t k, uint32_t at) {
        if (large_[k] != kLarge) file(stepGrid_, ranges_[k], at, input[k].box);
    };
    const std::vector<Proxy>* list = &input;
    if (rowsInOrder(ranges_)) {
        for (uint32_t i = 0; i < input.size(); ++i) fileOne(i, i);
    } else {
        spatialOrder(input, order_);
        sorted_.clear();
        for (uint32_t k : order_) {
            fileOne(k, static_cast<uint32_t>(sorted_.size()));
            sorted_.push_back(input[k]);
        }
        list = &sorted_;
    }
    const std::vector<Proxy>& dynamic = *list;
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

}  // namespace engine
