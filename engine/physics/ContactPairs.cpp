#include "engine/physics/ContactPairs.h"

#include <algorithm>

namespace engine {

ContactPair* ContactPairs::find(uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const ContactPair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key && !it->ended ? &*it : nullptr;
}

bool ContactPairs::end(uint64_t key, ContactPair& out) {
    ContactPair* p = find(key);
    if (!p) return false;
    p->ended = true;  // dropped at the next merge
    out = *p;
    --live_;
    return true;
}

void ContactPairs::sortByKey(std::vector<ContactPair>& v) {
    // The finder lists most pairs in key order already: a list out of order in only a few places
    // is sorted by insertion. Others take byte-wide passes, least significant first; bytes that
    // every key shares are skipped.
    if (v.size() < 2) return;
    uint64_t differ = 0;
    size_t descents = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        differ |= v[i].key ^ v[0].key;
        descents += v[i].key < v[i - 1].key;
    }
    if (descents == 0) return;
    if (descents <= kFewDescents) {
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i].key >= v[i - 1].key) continue;
            ContactPair moved = v[i];
            size_t j = i;
            for (; j > 0 && v[j - 1].key > moved.key; --j) v[j] = v[j - 1];
            v[j] = moved;
        }
        return;
    }
    scratch_.resize(v.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differ >> shift) & 0xFF) == 0) continue;
        uint32_t count[257] = {};
        for (const ContactPair& p : v) ++count[((p.key >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (const ContactPair& p : v) scratch_[count[(p.key >> shift) & 0xFF]++] = p;
        v.swap(scratch_);
    }
}

}  // namespace engine
