#pragma once
// Boxes filed under the integer grid cells they cover, built in one linear pass (a counting sort
// on the cell's bucket), so filing n boxes costs O(n) whatever their layout.
// Buckets are columns of cells (all heights at one x, z) laid out row by row over the ground the
// boxes cover, so lookups made in spatial order read memory in order. Boxes spread so thinly
// that such a table would be mostly empty are hashed into buckets instead.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

class SpatialHash {
public:
    // 32 bytes: two to a cache line.
    struct Entry {
        uint32_t cell;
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
    // Cells far apart may share a key (x and z wrap every 2048 cells, y every 1024). That only
    // costs a box test: every match is checked against the boxes themselves.
    static uint32_t key(int x, int y, int z) {
        return (static_cast<uint32_t>(x) & 0x7FF) | (static_cast<uint32_t>(y) & 0x3FF) << 11 | (static_cast<uint32_t>(z) & 0x7FF) << 21;
    }
    // The cell of a point (for telling which shared cell owns a pair).
    uint32_t cellOf(Vec3 p) const { return key(coordinate(p.x), coordinate(p.y), coordinate(p.z)); }

    void clear() {
        entries_.clear();
        columns_.clear();
    }
    void add(int x, int y, int z, uint32_t item, const Aabb& box) {
        entries_.push_back({key(x, y, z), item, box});
        columns_.push_back({x, z});
    }
    void build();
    size_t size() const { return sorted_.size(); }

    // Entries of one bucket: cells that share a bucket share it, so check `cell`.
    const Entry* bucketBegin(size_t b) const { return sorted_.data() + start_[b]; }
    const Entry* bucketEnd(size_t b) const { return sorted_.data() + start_[b + 1]; }
    size_t bucketCount() const { return start_.empty() ? 0 : start_.size() - 1; }

    template <class F> void forEachInCell(int x, int y, int z, F&& f) const {
        if (sorted_.empty()) return;
        uint32_t cell = key(x, y, z);
        size_t b = bucketOf(x, z);
        for (const Entry* e = bucketBegin(b); e != bucketEnd(b); ++e)
            if (e->cell == cell) f(*e);
    }

private:
    static constexpr int kLimit = 1 << 20;
    size_t bucketOf(int x, int z) const {
        if (!dense_) return (static_cast<uint32_t>(x) + static_cast<uint32_t>(z) * 0xD8163841u) & mask_;
        int dx = x - x0_, dz = z - z0_;
        if (dx < 0 || dz < 0 || dx >= nx_ || dz >= nz_) return empty_;
        return static_cast<size_t>(dz) * nx_ + dx;
    }
    struct Column {
        int x, z;
    };
    std::vector<Column> columns_;  // of each entry, while filing
    std::vector<uint32_t> bucket_;
    bool dense_ = false;
    int x0_ = 0, z0_ = 0, nx_ = 0, nz_ = 0;
    size_t empty_ = 0;  // a bucket that stays empty
    float cellSize_ = 1;
    float inverse_ = 1;
    std::vector<Entry> entries_, sorted_;
    std::vector<uint32_t> start_, fill_;
    uint32_t mask_ = 0;  // hashed buckets
};

}  // namespace engine
