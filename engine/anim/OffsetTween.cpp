/*
 * Adds only the change of an offset to a transform, keeping in applied_ how much is already there,
 * so steps in either direction and kills need no stored start value.
 */
#include "engine/anim/OffsetTween.h"

#include "engine/scene/GameObject.h"

namespace engine {

OffsetTween::OffsetTween(Transform& t, Channel channel, float duration) : transform_(&t), channel_(channel) {
    setTarget(&t.gameObject());
    duration_ = duration > 0 ? duration : 0;
    ease_ = Ease::Linear;
}

void OffsetTween::seekLoop(double, double to) {
    // transform_ is a raw pointer, so the target is checked before it is used.
    if (targetGone()) return;
    apply(offsetAt(easeShare(to)));
}

void OffsetTween::killed() {
    if (!targetGone()) apply(Vec3(0));
}

void OffsetTween::apply(const Vec3& offset) {
    // With 0.3 applied and a new offset of 0.1, the transform moves by -0.2.
    Vec3 delta = offset - applied_;
    applied_ = offset;
    switch (channel_) {
        case Channel::Position: transform_->setPosition(transform_->position() + delta); break;
        case Channel::LocalPosition: transform_->setLocalPosition(transform_->localPosition() + delta); break;
        case Channel::Scale: transform_->setLocalScale(transform_->localScale() + delta); break;
    }
}

}  // namespace engine
