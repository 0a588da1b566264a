/*
 * Plays tweens on one shared timeline. The building calls all go through adopt, which fixes each
 * child's start time, keeps items_ sorted by it and updates length_, the latest end; this is
 * possible only until the sequence starts. On each step seekLoop converts the sequence's time to
 * each child's local time and seeks it there, in list order going forwards and in reverse going
 * back. A child's pos_ below 0 means it has not been reached yet. Kills and target checks are
 * passed down to the children.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

Sequence::Ptr Sequence::create() { return start(make<Sequence>()); }

bool Sequence::adopt(const Tween::Ptr& tween, double at) {
    if (!tween || tween.get() == this) return false;
    if (started_) {
        Log::warning("[Tween] A sequence cannot take tweens once it has started");
        return false;
    }
    if (tween->inSequence_ || tween->started_ || tween->pos_ >= 0) {
        Log::warning("[Tween] A tween already playing or in a sequence cannot join another sequence");
        return false;
    }
    // An endless child would have no end after which append could place the next one.
    if (tween->loops_ < 0) {
        Log::warning("[Tween] An endless tween inside a sequence plays once");
        tween->loops_ = 1;
    }
    tween->inSequence_ = true;
    tween->parent_ = weak_from_this();
    at = std::max(at, 0.0);
    // Equal starts keep the order in which they were added: with starts 0, 1 and 1, another at 1
    // goes last.
    auto it = std::upper_bound(items_.begin(), items_.end(), at, [](double t, const Item& i) { return t < i.start; });
    items_.insert(it, Item{tween, at});
    // join reads this, so it lines up with the latest tween taken, even one placed by insert.
    lastStart_ = at;
    recalc();
    return true;
}

void Sequence::recalc() {
    length_ = 0;
    for (auto& i : items_) length_ = std::max(length_, i.start + i.tween->totalDuration());
}

Sequence::Ptr Sequence::append(const Tween::Ptr& tween) {
    adopt(tween, length_);
    return self();
}

Sequence::Ptr Sequence::join(const Tween::Ptr& tween) {
    adopt(tween, lastStart_);
    return self();
}

Sequence::Ptr Sequence::insert(float at, const Tween::Ptr& tween) {
    adopt(tween, at);
    return self();
}

Sequence::Ptr Sequence::appendInterval(float seconds) { return append(Tween::delay(seconds)); }

// A tween of no length carries the callback, so the timeline does not grow.
Sequence::Ptr Sequence::appendCallback(std::function<void()> callback) {
    return append(Tween::delay(0)->onComplete(std::move(callback)));
}

Sequence::Ptr Sequence::insertCallback(float at, std::function<void()> callback) {
    return insert(at, Tween::delay(0)->onComplete(std::move(callback)));
}

// Children may have changed their length since they were adopted; their start times stay as set.
void Sequence::begin() { recalc(); }

void Sequence::seekLoop(double from, double to) {
    // Easing bends the timeline as a whole. Back and elastic curves leave 0..1, hence the clamp to
    // the sequence's length.
    if (ease_ != Ease::Linear || curve_) {
        from = std::clamp(length_ * easeShare(from), 0.0, length_);
        to = std::clamp(length_ * easeShare(to), 0.0, length_);
    }
    if (to >= from) {
        // A child's callback may kill this sequence, so killed_ is tested before each item.
        for (size_t i = 0; i < items_.size() && !killed_; ++i) {
            Item& item = items_[i];
            if (item.start > to) break;
            Tween& c = *item.tween;
            if (c.killed_) continue;
            // A step that jumps past a child's end still lands exactly on it: a child covering
            // 1..1.5 gets 0.5 when `to` is 2. One not yet reached has a negative pos_, so even a
            // callback of no length gets its seek.
            double local = std::min(to - item.start, c.totalDuration());
            if (c.pos_ == local) continue;
            c.seekTo(local);
        }
    } else {
        // Later children are undone first, so where two drive the same value, the earlier one has
        // the last word.
        for (size_t i = items_.size(); i-- > 0 && !killed_;) {
            Item& item = items_[i];
            Tween& c = *item.tween;
            if (c.killed_ || c.pos_ < 0) continue;
            double local = std::clamp(to - item.start, 0.0, c.totalDuration());
            if (c.pos_ != local) c.seekTo(local);
            // Rewound to (or before) its start: it is reached again, callbacks and all.
            if (to <= item.start) {
                c.pos_ = -1;
                c.completed_ = false;
            }
        }
    }
}

bool Sequence::hasTargets() const {
    for (auto& i : items_) {
        const Tween& c = *i.tween;
        if (c.hasTarget_ || c.link_) return true;
        if (auto* s = dynamic_cast<const Sequence*>(&c); s && s->hasTargets()) return true;
    }
    return false;
}

// One child with a living target is enough to go on. A sequence of only delays and callbacks has
// no target to lose, so it stays alive.
bool Sequence::alive() const {
    if (!Tween::alive()) return false;
    bool targeted = false;
    for (auto& i : items_) {
        const Tween& c = *i.tween;
        auto* s = dynamic_cast<const Sequence*>(&c);
        if (!(c.hasTarget_ || c.link_ || (s && s->hasTargets()))) continue;
        targeted = true;
        if (!c.killed_ && c.alive()) return true;
    }
    return !targeted;
}

void Sequence::releaseCallbacks() {
    Tween::releaseCallbacks();
    for (auto& i : items_) i.tween->releaseCallbacks();
}

// A match on the sequence itself kills it whole and counts as 1. Otherwise matching children are
// killed singly and the rest play on.
int Sequence::killTarget(const Object* target, bool complete) {
    if (killed_) return 0;
    if (Tween::killTarget(target, complete)) return 1;
    int n = 0;
    for (auto& i : items_) n += i.tween->killTarget(target, complete);
    return n;
}

void Sequence::killed() {
    for (auto& i : items_) {
        Tween& c = *i.tween;
        if (c.killed_) continue;
        // Set before the hook runs, so the child already counts as killed while it takes back what
        // it applied.
        c.killed_ = true;
        c.killed();
    }
}

}  // namespace engine
