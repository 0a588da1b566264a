#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void BroadPhase::buildStatic(std::vector<Proxy>&& statics) {
    // Filed in spatial order, so that neighbours in space are neighbours in memory.
    spatialOrder(statics, order_);
    statics_.clear();
    statics_.reserve(statics.size());
    for (uint32_t i : order_) statics_.push_back(statics[i]);
    retired_.assign(statics_.size(), 0);
    filedAt_.assign(filedAt_.size(), kNone);
    for (uint32_t i = 0; i < statics_.size(); ++i) {
        uint32_t slot = statics_[i].slot;
        if (slot >= filedAt_.size()) filedAt_.resize(slot + 1, kNone);
        filedAt_[slot] = i;
    }
    staticLarge_.clear();
    staticGrid_.clear();
    filedBounds_ = {Vec3(std::numeric_limits<float>::infinity()), Vec3(-std::numeric_limits<float>::infinity())};
    for (uint32_t i = 0; i < statics_.size(); ++i) {
        const Aabb& box = statics_[i].box;
        SpatialHash::CellRange r = staticGrid_.range(box);
        if (r.count() > kMaxCells) {
            staticLarge_.push_back(i);
            continue;
        }
        file(staticGrid_, r, i, box);
        filedBounds_ = {glm::min(filedBounds_.min, box.min), glm::max(filedBounds_.max, box.max)};
    }
    staticGrid_.build();
    // Every moving shape's candidates are found again in the new filing.
    ++epoch_;
    pool_.clear();
}

const BroadPhase::Candidates& BroadPhase::findCandidates(const Proxy& p) {
    if (p.slot >= candidates_.size()) candidates_.resize(p.slot + 1);
    Candidates& c = candidates_[p.slot];
    // Room to move a little each way before they are found again, and more the way it went since
    // they last were (up to a cell), as a shape moving steadily soon leaves a room on that side.
    const float cell = staticGrid_.cellSize();
    Vec3 behind(cell * kRoom), ahead(cell * kRoom);
    if (c.id == p.id && c.epoch != 0) {
        const Vec3 went = p.box.min - c.foundAt;
        for (int k = 0; k < 3; ++k) {
            const float more = std::min(std::fabs(went[k]), cell);  // NaN: none
            (went[k] > 0 ? ahead : behind)[k] += more > 0 ? more : 0;
        }
    }
    c.id = p.id;
    c.epoch = epoch_;
    c.foundAt = p.box.min;
    const size_t begin = pool_.size();
    c.begin = static_cast<uint32_t>(begin);
    c.count = 0;
    // Wholly past the filed statics on one side (a runner beyond the end of its level): it meets
    // none of them while it stays past them, however far it goes, so its room reaches that far.
    constexpr float kFar = std::numeric_limits<float>::infinity();
    if (filedBounds_.min.x > filedBounds_.max.x) {  // none filed in the grid
        c.room = {Vec3(-kFar), Vec3(kFar)};
        return c;
    }
    for (int k = 0; k < 3; ++k) {
        if (p.box.min[k] > filedBounds_.max[k]) {
            c.room = {Vec3(-kFar), Vec3(kFar)};
            c.room.min[k] = std::nextafter(filedBounds_.max[k], kFar);
            return c;
        }
        if (p.box.max[k] < filedBounds_.min[k]) {
            c.room = {Vec3(-kFar), Vec3(kFar)};
            c.room.max[k] = std::nextafter(filedBounds_.min[k], -kFar);
            return c;
        }
    }
    c.room = {p.box.min - behind, p.box.max + ahead};
    const SpatialHash::CellRange r = staticGrid_.range(c.room);
    const Aabb room = c.room;
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                const uint32_t mine = firsts(r, x, y, z);
                staticGrid_.forEachInCell(x, y, z, [&](const SpatialHash::Entry& e) {
                    if (((mine | e.item) & kFirstAll) != kFirstAll || !room.overlaps(e.box)) return;
                    const uint32_t s = e.item & kIndex;
                    pool_.push_back({e.box, s, statics_[s].id});
                });
            }
    const size_t end = pool_.size();
    c.count = static_cast<uint32_t>(end - begin);
    // A handful each: sorted by insertion.
    Candidate* list = pool_.data();
    for (size_t i = begin + 1; i < end; ++i)
        for (size_t j = i; j > begin && list[j - 1].id > list[j].id; --j) std::swap(list[j - 1], list[j]);
    return c;
}

void BroadPhase::compactCandidates(const std::vector<Proxy>& dynamic) {
    // The candidates of this step's moving shapes move to a fresh pool; any other shape's are
    // left behind and found again should it move once more.
    ++epoch_;
    poolScratch_.clear();
    for (const Proxy& p : dynamic) {
        if (!p.moving || p.slot >= candidates_.size()) continue;
        Candidates& c = candidates_[p.slot];
        if (c.epoch != epoch_ - 1 || c.id != p.id) continue;  // a large shape, which keeps none
        const uint32_t begin = static_cast<uint32_t>(poolScratch_.size());
        poolScratch_.insert(poolScratch_.end(), pool_.begin() + c.begin, pool_.begin() + c.begin + c.count);
        c.begin = begin;
        c.epoch = epoch_;
    }
    pool_.swap(poolScratch_);
}

void BroadPhase::file(SpatialHash& grid, const SpatialHash::CellRange& r, uint32_t index, const Aabb& box) {
    // A box over x cells 2 and 3 and a single y and z cell gets all three flags at x = 2, but only
    // the Y and Z flags at x = 3.
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int x = r.lo[0]; x <= r.hi[0]; ++x) grid.add(x, y, z, index | firsts(r, x, y, z), box);
}

bool BroadPhase::rowsInOrder(const std::vector<SpatialHash::CellRange>& ranges) {
    bool up = true, down = true;
    for (size_t i = 1; i < ranges.size() && (up || down); ++i) {
        up = up && ranges[i].lo[2] >= ranges[i - 1].lo[2];
        down = down && ranges[i].lo[2] <= ranges[i - 1].lo[2];
    }
    return up || down;
}

void BroadPhase::spatialOrder(const std::vector<Proxy>& proxies, std::vector<uint32_t>& order) {
    // The grids lay cells out row by row (z), cell by cell within a row (x): order the boxes by
    // the cell of their low corner the same way. Two counting passes (x, then z keeping that
    // order) when the rows and columns are few, otherwise a radix sort (byte-wide, linear) on
    // the row alone.
    size_t n = proxies.size();
    order.resize(n);
    keys_.resize(n);
    keysScratch_.resize(n);
    scratch_.resize(n);
    if (n == 0) return;
    int zlo = stepGrid_.coordinate(proxies[0].box.min.z), zhi = zlo;
    int xlo = stepGrid_.coordinate(proxies[0].box.min.x), xhi = xlo;
    for (size_t i = 0; i < n; ++i) {
        int z = stepGrid_.coordinate(proxies[i].box.min.z), x = stepGrid_.coordinate(proxies[i].box.min.x);
        keys_[i] = static_cast<uint32_t>(z);
        keysScratch_[i] = static_cast<uint32_t>(x);
        zlo = std::min(zlo, z);
        zhi = std::max(zhi, z);
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
    }
    size_t rows = static_cast<size_t>(zhi - zlo) + 1, columns = static_cast<size_t>(xhi - xlo) + 1;
    // The limit keeps the counter table linear in the number of shapes: 10 shapes allow up to 296
    // rows or columns.
    if (rows <= 4 * n + 256 && columns <= 4 * n + 256) {
        auto countingPass = [&](const std::vector<uint32_t>& key, int lo, size_t range, const std::vector<uint32_t>& in,
                                std::vector<uint32_t>& out) {
            counts_.assign(range + 1, 0);
            // Counting one place higher makes the running sum give each key's first output
            // position. Keys 5, 3, 5 with lo = 3 give starts 0, 1, 1 and the order 1, 0, 2.
            for (uint32_t i : in) ++counts_[static_cast<uint32_t>(static_cast<int>(key[i]) - lo) + 1];
            for (size_t r = 0; r < range; ++r) counts_[r + 1] += counts_[r];
            for (uint32_t i : in) out[counts_[static_cast<uint32_t>(static_cast<int>(key[i]) - lo)]++] = i;
        };
        for (uint32_t i = 0; i < n; ++i) order[i] = i;
        countingPass(keysScratch_, xlo, columns, order, scratch_);
        // The row pass must come last: it keeps equal rows in the x order the first pass gave
        // them.
        countingPass(keys_, zlo, rows, scratch_, order);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        order[i] = i;
        // Cell coordinates can be negative, so they are shifted to start at zero before their
        // bytes are compared as unsigned.
        keys_[i] = static_cast<uint32_t>(static_cast<int>(keys_[i]) - zlo);
    }
    for (int shift = 0; shift < 32; shift += 8) {
        // Stops once the higher bytes are zero for the whole range: a span of 300 rows takes two
        // passes.
        if ((static_cast<uint32_t>(zhi - zlo) >> shift) == 0) break;
        uint32_t count[257] = {};
        for (size_t i = 0; i < n; ++i) ++count[((keys_[i] >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (size_t i = 0; i < n; ++i) {
            uint32_t at = count[(keys_[i] >> shift) & 0xFF]++;
            scratch_[at] = order[i];
            keysScratch_[at] = keys_[i];
        }
        // Order and keys swap together, so the next byte reads matching pairs and the result ends
        // up in `order` after any number of passes.
        order.swap(scratch_);
        keys_.swap(keysScratch_);
    }
}

}  // namespace engine
