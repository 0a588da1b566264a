#include "engine/physics/BroadPhase.h"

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
    for (uint32_t i = 0; i < statics_.size(); ++i) {
        SpatialHash::CellRange r = staticGrid_.range(statics_[i].box);
        if (r.count() > kMaxCells) {
            staticLarge_.push_back(i);
            continue;
        }
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) staticGrid_.add(x, y, z, i, statics_[i].box);
    }
    staticGrid_.build();
}

void BroadPhase::spatialOrder(const std::vector<Proxy>& proxies, std::vector<uint32_t>& order) {
    // Radix sort (byte-wide passes, linear) on the z and x cells of each box's low corner; a
    // byte that every key shares needs no pass.
    size_t n = proxies.size();
    order.resize(n);
    scratch_.resize(n);
    keys_.resize(n);
    keysScratch_.resize(n);
    uint32_t differ = 0;
    for (uint32_t i = 0; i < n; ++i) {
        order[i] = i;
        uint32_t z = static_cast<uint32_t>(stepGrid_.coordinate(proxies[i].box.min.z) + (1 << 15)) & 0xFFFF;
        uint32_t x = static_cast<uint32_t>(stepGrid_.coordinate(proxies[i].box.min.x) + (1 << 15)) & 0xFFFF;
        keys_[i] = z << 16 | x;
        differ |= keys_[i] ^ keys_[0];
    }
    for (int shift = 0; shift < 32; shift += 8) {
        if (((differ >> shift) & 0xFF) == 0) continue;
        uint32_t count[257] = {};
        for (size_t i = 0; i < n; ++i) ++count[((keys_[i] >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (size_t i = 0; i < n; ++i) {
            uint32_t at = count[(keys_[i] >> shift) & 0xFF]++;
            scratch_[at] = order[i];
            keysScratch_[at] = keys_[i];
        }
        order.swap(scratch_);
        keys_.swap(keysScratch_);
    }
}

}  // namespace engine
