#pragma once
// The pairs of shapes now touching, kept sorted by key (the two shape ids). Each step's findings
// come nearly sorted (each moving shape's pairs in key order, the shapes roughly so), are put in
// order (by insertion when only a few are out of place, else a linear radix sort) and merged with
// the previous set in one sequential pass, which tells which pairs started and which ended, in key
// order, without a lookup per pair.
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

// Small, since every step sorts and copies them all.
struct ContactPair {
    uint64_t key = 0;
    uint32_t slotA = 0, slotB = 0;  // A has the lower id
    uint32_t contact = 0;           // solid pairs: where they met, in the owner's list of the step
    bool trigger = false;
    uint8_t told = 0;  // 1: A heard the enter, 2: B did
    bool ended = false;
};

class ContactPairs {
public:
    size_t size() const { return live_; }
    ContactPair* find(uint64_t key);
    const ContactPair* find(uint64_t key) const { return const_cast<ContactPairs*>(this)->find(key); }
    // The pair at a position of the list (stable until the next merge) if it still has this
    // key and goes on; a quick check for who already knows where it is.
    ContactPair* at(size_t index, uint64_t key) {
        return index < pairs_.size() && pairs_[index].key == key && !pairs_[index].ended ? &pairs_[index] : nullptr;
    }
    // Ends a pair between steps (a shape went away); copies it to `out`. False when there is none.
    bool end(uint64_t key, ContactPair& out);

    // Replaces the set by `found` (in any order; a key found twice counts once): calls
    // ended(pair, replaced) for every pair that is gone and started(pair, replacing, position)
    // for every new one, in key order; a pair whose kind (trigger or not) changed ends and starts
    // again, with `replaced`/`replacing` set. Pairs that go on keep what they were told.
    template <class Ended, class Started> void merge(std::vector<ContactPair>& found, Ended&& ended, Started&& started);

private:
    // Stable, as a key found twice keeps its first finding.
    void sortByKey(std::vector<ContactPair>& v);
    static constexpr size_t kFewDescents = 4;  // each costs at most one pass of moves
    std::vector<ContactPair> pairs_, next_, scratch_;
    size_t live_ = 0;
};

template <class Ended, class Started> void ContactPairs::merge(std::vector<ContactPair>& found, Ended&& ended, Started&& started) {
    sortByKey(found);
    next_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found.size()) {
        if (i < pairs_.size() && pairs_[i].ended) {
            ++i;
            continue;
        }
        bool takeOld = j == found.size() || (i < pairs_.size() && pairs_[i].key < found[j].key);
        bool takeNew = i == pairs_.size() || (j < found.size() && found[j].key < pairs_[i].key);
        if (!takeOld && !next_.empty() && next_.back().key == found[j].key) {
            ++j;  // found twice
            continue;
        }
        if (takeOld) {
            ended(pairs_[i++], false);
        } else if (takeNew) {
            next_.push_back(found[j++]);
            started(next_.back(), false, next_.size() - 1);
        } else {  // on both sides: it goes on
            ContactPair& now = found[j++];
            ContactPair& before = pairs_[i++];
            if (now.trigger != before.trigger) {
                ended(before, true);
                next_.push_back(now);
                started(next_.back(), true, next_.size() - 1);
            } else {
                now.told = before.told;
                next_.push_back(now);
            }
        }
    }
    pairs_.swap(next_);
    live_ = pairs_.size();
}

}  // namespace engine
