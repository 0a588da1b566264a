#pragma once
// Items filed under integer grid cells, built in one linear pass (a counting sort on the cell's
// hash), so filing n items costs O(n) whatever their layout.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

class SpatialHash {
public:
    struct Entry {
        uint64_t cell;
        uint32_t item;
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

    int coordinate(float v) const {
        float c = std::floor(v * inverse_);
        if (!(c > -kLimit)) return -kLimit;  // also catches NaN
        return c < kLimit ? static_cast<int>(c) : kLimit;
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
        auto part = [](int v) { return static_cast<uint64_t>(v + (1 << 20)) & 0x1FFFFF; };
        return part(x) | part(y) << 21 | part(z) << 42;
    }
    // The cell of a point (for telling which shared cell owns a pair).
    uint64_t cellOf(Vec3 p) const { return key(coordinate(p.x), coordinate(p.y), coordinate(p.z)); }

    void clear() { entries_.clear(); }
    void add(uint64_t cell, uint32_t item) { entries_.push_back({cell, item}); }
    void build();
    size_t size() const { return sorted_.size(); }

    // Entries filed in one bucket: cells that share a hash share a bucket, so check `cell`.
    const Entry* bucketBegin(size_t b) const { return sorted_.data() + start_[b]; }
    const Entry* bucketEnd(size_t b) const { return sorted_.data() + start_[b + 1]; }
    size_t bucketCount() const { return start_.empty() ? 0 : start_.size() - 1; }
    size_t bucketOf(uint64_t cell) const { return static_cast<size_t>((cell * 0x9E3779B97F4A7C15ull) >> shift_); }

    template <class F> void forEachInCell(uint64_t cell, F&& f) const {
        if (sorted_.empty()) return;
        size_t b = bucketOf(cell);
        for (const Entry* e = bucketBegin(b); e != bucketEnd(b); ++e)
            if (e->cell == cell) f(e->item);
    }

private:
    static constexpr int kLimit = 1 << 20;
    float cellSize_ = 1;
    float inverse_ = 1;
    std::vector<Entry> entries_, sorted_;
    std::vector<uint32_t> start_, fill_;
    int shift_ = 60;
};

}  // namespace engine
