#pragma once
// Boxes filed under the integer grid cells they cover, built in one linear pass (a counting sort
// on the cell's bucket), so filing n boxes costs O(n) whatever their layout. Neighbouring cells
// along x land in neighbouring buckets, so lookups made in spatial order read memory in order.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

class SpatialHash {
public:
    struct Entry {
        uint64_t cell;
        uint32_t bucket;
        uint32_t item;
        Aabb box;  // kept with the entry: a lookup reads no other memory
    };
    struct CellRange {
        int lo[3], hi[3];
        long long count() const {
            return static_cast<long long>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
        }
    };

    void setCellSize(float size) {
        cellSize_ = size;
        inverse_ = 1.0f / size;
    }
    float cellSize() const { return cellSize_; }

    // Cell boundaries sit half a cell off the origin, so the many things placed around y = 0
    // (or x = 0) fall in one cell rather than straddling two.
    int coordinate(float v) const {
        float c = v * inverse_ + 0.5f;
        if (!(c > -kLimit)) return -kLimit;  // also catches NaN
        if (c >= kLimit) return kLimit;
        int i = static_cast<int>(c);  // rounds toward zero; step down for negatives (std::floor is a call here)
        return i - (c < static_cast<float>(i));
    }
    CellRange range(const Aabb& b) const {
        CellRange r;
        for (int k = 0; k < 3; ++k) {
            r.lo[k] = coordinate(b.min[k]);
            r.hi[k] = coordinate(b.max[k]);
        }
        return r;
    }
    static uint64_t key(int x, int y, int z) {
        auto part = [](int v) { return static_cast<uint64_t>(v + kLimit) & 0x1FFFFF; };
        return part(x) | part(y) << 21 | part(z) << 42;
    }
    // The cell of a point (for telling which shared cell owns a pair).
    uint64_t cellOf(Vec3 p) const { return key(coordinate(p.x), coordinate(p.y), coordinate(p.z)); }

    void clear() { entries_.clear(); }
    void add(int x, int y, int z, uint32_t item, const Aabb& box) {
        entries_.push_back({key(x, y, z), spread(x, y, z), item, box});
    }
    void build();
    size_t size() const { return sorted_.size(); }

    // Entries of one bucket: cells that share a bucket share it, so check `cell`.
    const Entry* bucketBegin(size_t b) const { return sorted_.data() + start_[b]; }
    const Entry* bucketEnd(size_t b) const { return sorted_.data() + start_[b + 1]; }
    size_t bucketCount() const { return start_.empty() ? 0 : start_.size() - 1; }

    template <class F> void forEachInCell(int x, int y, int z, F&& f) const {
        if (sorted_.empty()) return;
        uint64_t cell = key(x, y, z);
        size_t b = spread(x, y, z) & mask_;
        for (const Entry* e = bucketBegin(b); e != bucketEnd(b); ++e)
            if (e->cell == cell) f(*e);
    }

private:
    static constexpr int kLimit = 1 << 20;
    // x steps to the next bucket; y and z jump by large odd numbers.
    static uint32_t spread(int x, int y, int z) {
        return static_cast<uint32_t>(x) + static_cast<uint32_t>(y) * 0x8DA6B343u + static_cast<uint32_t>(z) * 0xD8163841u;
    }
    float cellSize_ = 1;
    float inverse_ = 1;
    std::vector<Entry> entries_, sorted_;
    std::vector<uint32_t> start_, fill_;
    uint32_t mask_ = 0;
};

}  // namespace engine
