/*
 * Plays a counting text that rises and fades, and turns it with the camera when it stands in the
 * scene. TxtNumAnimation starts two routines side by side: IncreaseNumber changes the digits while
 * ActiveAnimation moves and fades the same text. Both rely on the references Awake finds.
 */
#include "game/runner/NumTxtSystem.h"

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/runner/MainCamera.h"

namespace game {

FD_COMPONENT(NumTxtSystem);

void NumTxtSystem::visit(engine::Fields& f) {
    f("txtColor", txtColor);
    f("counter", counter);
}

void NumTxtSystem::Awake() {
    txt = gameObject()->getComponentInChildren<engine::Text>(true);
    if (engine::Text* t = txt.get()) {
        txtPos = t->gameObject()->getComponent<engine::RectTransform>();
        if (engine::RectTransform* r = txtPos.get()) {
            // Only x comes from the layout. y starts at -1, and ActiveAnimation raises it to 0 and
            // then to 1.
            const engine::Vec2 at = r->anchoredPosition();
            startPos = engine::Vec3(at.x, -1, 0);
        }
    }
}

void NumTxtSystem::Update() {
    // Only a text standing in the 3D scene turns; an overlay faces the screen already.
    const engine::Canvas* canvas = gameObject()->getComponentInParent<engine::Canvas>(true);
    const bool inWorld = !canvas || canvas->renderMode == engine::Canvas::RenderMode::World;
    if (engine::Camera* cam = inWorld ? mainCamera() : nullptr) {
        const engine::Vec3 away = transform().position() - cam->transform().position();
        // With the camera at the same spot there is no direction to look in, so the old rotation
        // stays.
        if (glm::dot(away, away) > 1e-8f) transform().setRotation(engine::math::lookRotation(away));
    }
    if (engine::App::isDevelopmentBuild() && engine::Input::keyUp(engine::Key::E)) TxtNumAnimation(1, 10);
}

void NumTxtSystem::TxtNumAnimation(float animationTime, int increaseAmount, engine::Color color) {
    // Set before the routines start, because ActiveAnimation copies txtColor to the text.
    txtColor = color;
    TxtNumAnimation(animationTime, increaseAmount);
}

void NumTxtSystem::TxtNumAnimation(float animationTime, int increaseAmount) {
    startRoutine(IncreaseNumber(animationTime, increaseAmount));
    startRoutine(ActiveAnimation(animationTime));
}

// With a time of 1 and an amount of 10 it shows "+0" to "+90" in ten steps of 0.1 s. The counter
// ends at 100, which is not shown, since the text is set before the addition.
engine::Routine NumTxtSystem::IncreaseNumber(float animationTime, int increaseAmount) {
    counter = 0;
    for (int i = 0; i < animationTime * 10; ++i) {
        if (engine::Text* t = txt.get()) t->setText("+" + std::to_string(counter));
        counter += increaseAmount;
        co_await engine::WaitForSeconds(0.1f);
    }
}

void NumTxtSystem::fadeTo(float alpha, float duration) {
    engine::Text* t = txt.get();
    if (!t) return;
    // Stored for the next run as well: after a fade-out txtColor has alpha 0, so a replay in the
    // same colour starts invisible.
    txtColor.a = alpha;
    engine::Tween::fade(engine::Ref<engine::Object>(t), [t] { return t->color; }, [t](engine::Color c) { t->color = c; },
                        alpha, duration);
}

engine::Routine NumTxtSystem::ActiveAnimation(float animationTime) {
    engine::RectTransform* r = txtPos.get();
    engine::Text* t = txt.get();
    if (!r || !t) co_return;
    const float half = animationTime * 0.5f;
    auto get = [r] { return r->anchoredPosition(); };
    auto set = [r](engine::Vec2 v) { r->setAnchoredPosition(v); };
    r->setAnchoredPosition(engine::Vec2(startPos.x, startPos.y));
    engine::Tween::anchorPosY(engine::Ref<engine::Object>(r), get, set, 0, half);
    t->color = txtColor;
    fadeTo(1, half);
    // The extra 0.1 s lets the first rise and fade end before new tweens take over the same
    // values. For a time of 1 the second half starts at about 0.6 s.
    co_await engine::WaitForSeconds(half + 0.1f);
    // The text may have been destroyed during the wait, so the references are checked again before
    // the raw pointers from above are used.
    if (!txtPos || !txt) co_return;
    engine::Tween::anchorPosY(engine::Ref<engine::Object>(r), get, set, 1, half);
    fadeTo(0, half);
}

}  // namespace game
