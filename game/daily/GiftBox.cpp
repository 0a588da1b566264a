/*
 * Runs the opening of a gift box as one routine that starts tweens and waits on some of them. The
 * lid must be gone before the gift appears, while the gift's rise overlaps the body's fade. Each
 * part is optional: a missing reference skips its step and the routine goes on.
 */
#include "game/daily/GiftBox.h"

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

FD_COMPONENT(GiftBox);

void GiftBox::visit(engine::Fields& f) {
    f("giftBase", giftBase);
    f("giftTop", giftTop);
    f("giftContainer", giftContainer);
    f("giftImage", giftImage);
    f("giftAmountText", giftAmountText);
}

engine::GameObject* GiftBox::CoinMarker() const {
    engine::Image* image = giftImage.get();
    return image ? image->gameObject() : nullptr;
}

namespace {

// Fading needs a CanvasGroup; an object without one gets it on first use, so the content need not
// provide it.
engine::CanvasGroup& groupOf(engine::GameObject& g) {
    if (auto* group = g.getComponent<engine::CanvasGroup>()) return *group;
    return *g.addComponent<engine::CanvasGroup>();
}

// y is the anchored height to end at, not a distance to travel.
engine::Tween::Ptr moveY(engine::GameObject& g, float y, float duration) {
    engine::RectTransform* rt = &engine::RectTransform::of(g);
    return engine::Tween::anchorPosY(rt, [rt] { return rt->anchoredPosition(); }, [rt](engine::Vec2 v) { rt->setAnchoredPosition(v); }, y,
                                     duration)
        ->setEase(engine::Ease::OutQuad);
}

engine::Tween::Ptr fade(engine::GameObject& g, float from, float to, float duration) {
    // Alpha jumps to the start value at once, whatever an earlier fade left behind.
    engine::CanvasGroup* group = &groupOf(g);
    group->alpha = from;
    return engine::Tween::to<float>(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration)
        ->setEase(engine::Ease::OutQuad);
}

}  // namespace

engine::Routine GiftBox::PlayOpenAnimation(engine::SpritePtr sprite, int amount) {
    if (engine::Image* image = giftImage.get()) image->sprite = std::move(sprite);
    if (engine::Text* text = giftAmountText.get()) text->text = "x" + std::to_string(amount);

    if (engine::GameObject* lid = giftTop.get()) {
        moveY(*lid, 100, 0.5f);
        // The callback runs later, when the lid may be gone, so it holds a Ref and looks it up
        // again.
        engine::Ref<engine::GameObject> lidRef(lid);
        auto gone = fade(*lid, 1, 0, 0.5f)->onComplete([lidRef] {
            if (engine::GameObject* l = lidRef.get()) l->setActive(false);
        });
        co_await gone->waitForCompletion();
    }
    if (engine::GameObject* gift = giftContainer.get()) {
        gift->setActive(true);
        // Neither gift tween is awaited, which lets the body start to fade while the gift is still
        // rising.
        moveY(*gift, 300, 0.5f);
        fade(*gift, 0, 1, 0.5f);
    }
    co_await engine::WaitForSeconds(0.15f);
    if (engine::GameObject* body = giftBase.get()) {
        engine::Ref<engine::GameObject> bodyRef(body);
        auto gone = fade(*body, 1, 0, 0.5f)->onComplete([bodyRef] {
            if (engine::GameObject* b = bodyRef.get()) b->setActive(false);
        });
        co_await gone->waitForCompletion();
    }
}

}  // namespace game
