#pragma once
// Tweens on one timeline:
//
//   auto s = engine::Sequence::create();
//   s->append(Tween::scale(t, 1.2f, 0.5f))->append(Tween::scale(t, 1.0f, 0.5f))->setLoops(-1);
//
// append: after everything so far; join: together with the last one added; insert: at a time.
// A tween handed to a sequence leaves the top level and plays only as part of it. Children are
// added before the sequence's first update. A sequence with targeted children stops quietly
// once none of those targets is left.
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    using Ptr = std::shared_ptr<Sequence>;
    static Ptr create();

    Ptr append(const Tween::Ptr& tween);
    Ptr join(const Tween::Ptr& tween);
    Ptr insert(float at, const Tween::Ptr& tween);
    Ptr appendInterval(float seconds);
    Ptr appendCallback(std::function<void()> callback);
    Ptr insertCallback(float at, std::function<void()> callback);

    // The settings of Tween, answering the sequence.
    Ptr setEase(Ease e) { Tween::setEase(e); return self(); }
    Ptr setEase(const AnimationCurve& c) { Tween::setEase(c); return self(); }
    Ptr setDelay(float s) { Tween::setDelay(s); return self(); }
    Ptr setLoops(int loops, LoopType type = LoopType::Restart) { Tween::setLoops(loops, type); return self(); }
    Ptr onComplete(std::function<void()> f) { Tween::onComplete(std::move(f)); return self(); }
    Ptr onUpdate(std::function<void()> f) { Tween::onUpdate(std::move(f)); return self(); }
    Ptr setRealtime(bool r = true) { Tween::setRealtime(r); return self(); }
    Ptr setLink(Ref<Object> target) { Tween::setLink(target); return self(); }

    size_t childCount() const { return items_.size(); }

    Sequence() { ease_ = Ease::Linear; }

protected:
    void begin() override;
    void seekLoop(double from, double to) override;
    double loopDuration() const override { return length_; }
    bool alive() const override;
    void releaseCallbacks() override;
    int killTarget(const Object* target, bool complete) override;
    void killed() override;

private:
    struct Item {
        Tween::Ptr tween;
        double start;
    };
    Ptr self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    bool adopt(const Tween::Ptr& tween, double at);
    bool hasTargets() const;
    void recalc();

    std::vector<Item> items_;  // sorted by start; insertion order among equal starts
    double length_ = 0;
    double lastStart_ = 0;
};

}  // namespace engine
