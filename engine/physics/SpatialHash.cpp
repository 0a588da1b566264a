#include "engine/physics/SpatialHash.h"

namespace engine {

void SpatialHash::build() {
    // About two buckets per entry keeps buckets short; a power of two lets the hash pick one.
    int bits = 4;
    while ((size_t(1) << bits) < entries_.size() * 2 && bits < 30) ++bits;
    shift_ = 64 - bits;
    size_t buckets = size_t(1) << bits;
    start_.assign(buckets + 1, 0);
    for (const Entry& e : entries_) ++start_[bucketOf(e.cell) + 1];
    for (size_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    sorted_.resize(entries_.size());
    std::vector<uint32_t>& fill = fill_;
    fill.assign(start_.begin(), start_.end() - 1);
    for (const Entry& e : entries_) sorted_[fill[bucketOf(e.cell)]++] = e;
}

}  // namespace engine
