#include "engine/physics/SpatialHash.h"

#include <algorithm>

namespace engine {

void SpatialHash::build() {
    size_t n = entries_.size();
    // A table of columns over the covered ground when it is not much larger than the entries.
    dense_ = false;
    if (n > 0) {
        int xlo = columns_[0].x, xhi = xlo, zlo = columns_[0].z, zhi = zlo;
        for (const Column& c : columns_) {
            xlo = std::min(xlo, c.x);
            xhi = std::max(xhi, c.x);
            zlo = std::min(zlo, c.z);
            zhi = std::max(zhi, c.z);
        }
        long long cells = static_cast<long long>(xhi - xlo + 1) * (zhi - zlo + 1);
        if (cells <= 2 * static_cast<long long>(n) + 1024) {
            dense_ = true;
            x0_ = xlo;
            z0_ = zlo;
            nx_ = xhi - xlo + 1;
            nz_ = zhi - zlo + 1;
        }
    }
    size_t buckets;
    if (dense_) {
        buckets = static_cast<size_t>(nx_) * nz_ + 1;
    } else {
        // About as many buckets as entries keeps buckets short and the table small.
        buckets = 16;
        while (buckets < n) buckets *= 2;
        mask_ = static_cast<uint32_t>(buckets - 1);
        ++buckets;
    }
    empty_ = buckets - 1;  // the last bucket: nothing is filed there
    bucket_.resize(n);
    start_.assign(buckets + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        bucket_[i] = static_cast<uint32_t>(bucketOf(columns_[i].x, columns_[i].z));
        ++start_[bucket_[i] + 1];
    }
    for (size_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    sorted_.resize(n);
    fill_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < n; ++i) sorted_[fill_[bucket_[i]]++] = entries_[i];
}

}  // namespace engine
