#include "game/runner/InputManager.h"

#include "engine/content/ComponentRegistry.h"
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/MainCamera.h"

namespace game {

FD_COMPONENT(InputManager);

void InputManager::Awake() {
    // This override hides the base Awake, so the singleton's own setup has to be called by name.
    SingletonComponent<InputManager>::Awake();
    canvas = getComponent<engine::Canvas>();
}

void InputManager::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &InputManager::onLevelStarted);
    startRoutine(clearAtEndOfFrames());
}

void InputManager::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &InputManager::onLevelStarted);
}

engine::Routine InputManager::clearAtEndOfFrames() {
    // After every frame's work, so readers in Update and LateUpdate all see this frame's flags.
    for (;;) {
        // _isDrag and _deltaPos are left out of the reset below because a drag lasts over many
        // frames.
        co_await engine::WaitForEndOfFrame();
        _isPointerDown = false;
        _isPointerUp = false;
        _isPointerClick = false;
        _isBeginDrag = false;
        _isEndDrag = false;
    }
}

void InputManager::onLevelStarted(EventParam&) {
    // A new level's runner starts from the finger's next movement, not from a drag of the last one.
    _dragX = 0;
    engine::Canvas* layer = canvas.get();
    if (!layer) return;
    layer->renderMode = engine::Canvas::RenderMode::Camera;
    engine::Camera* main = mainCamera();
    layer->worldCamera = main ? main->gameObject() : nullptr;
}

void InputManager::onPointerDown(engine::PointerEventData&) { _isPointerDown = true; }
void InputManager::onPointerUp(engine::PointerEventData&) { _isPointerUp = true; }
void InputManager::onPointerClick(engine::PointerEventData&) { _isPointerClick = true; }
void InputManager::onBeginDrag(engine::PointerEventData&) { _isBeginDrag = true; }

void InputManager::onDrag(engine::PointerEventData& e) {
    _isDrag = true;
    // In pixels of the 1080x1920 reference screen, so a drag steers alike in every window and on
    // every device, with a mouse or a finger.
    dragBy(e.delta / std::max(referenceScale(), 1e-6f));
}

void InputManager::dragBy(engine::Vec2 delta) {
    _isDrag = true;
    _deltaPos = engine::Vec3(delta.x, delta.y, 0);
    _dragX += delta.x;
}

float InputManager::takeDragX(float limit) {
    const float bound = std::fabs(limit);
    const float taken = std::clamp(_dragX, -bound, bound);
    _dragX -= taken;
    return taken;
}

float InputManager::referenceScale() const {
    if (const engine::Canvas* layer = canvas.get()) return layer->scaleFactor();
    return engine::Canvas::referenceScale(engine::Screen::size(), engine::Vec2(1080, 1920), 0);
}

// The delta keeps its last value here, so readers need to check isDrag() before they use it.
void InputManager::onEndDrag(engine::PointerEventData&) {
    _isDrag = false;
    _isEndDrag = true;
}

}  // namespace game
