#include "engine/physics/SpatialHash.h"

namespace engine {

void SpatialHash::build() {
    // About as many buckets as entries keeps buckets short and the table small.
    size_t buckets = 16;
    while (buckets < entries_.size()) buckets *= 2;
    mask_ = static_cast<uint32_t>(buckets - 1);
    start_.assign(buckets + 1, 0);
    for (const Entry& e : entries_) ++start_[bucketOf(e.cell) + 1];
    for (size_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    sorted_.resize(entries_.size());
    fill_.assign(start_.begin(), start_.end() - 1);
    for (const Entry& e : entries_) sorted_[fill_[bucketOf(e.cell)]++] = e;
}

}  // namespace engine
