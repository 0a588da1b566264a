#pragma once
// The input receiver: a full-screen UI layer that takes the engine's pointer events and keeps them
// as flags and a drag delta any gameplay object can read. The one-frame flags are cleared at the
// end of every frame; the drag flag and the delta stay until the drag ends (the delta for good).
// It also adds up the movement of every drag event until a physics step takes it, so the runner
// slides the head exactly as far as the finger went, at any pace of drag events.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "game/foundation/EventParam.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class InputManager : public SingletonComponent<InputManager>,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    bool _isBeginDrag = false;
    bool _isDrag = false;
    bool _isEndDrag = false;
    bool _isPointerDown = false;
    bool _isPointerClick = false;
    bool _isPointerUp = false;
    engine::Vec3 _deltaPos{0, 0, 0};
    // The sideways movement (reference pixels) of the drag events not yet taken by a physics step.
    float _dragX = 0;
    engine::Ref<engine::Canvas> canvas;

    bool isBeginDrag() const { return _isBeginDrag; }
    bool isDrag() const { return _isDrag; }
    bool isEndDrag() const { return _isEndDrag; }
    bool isPointerDown() const { return _isPointerDown; }
    bool isPointerUp() const { return _isPointerUp; }
    bool isPointerClick() const { return _isPointerClick; }
    // The latest drag event's movement in pixels of the 1080x1920 reference screen (floats).
    engine::Vec3 deltaPos() const { return _deltaPos; }
    // The sideways drag movement not yet taken, in reference pixels.
    float pendingDragX() const { return _dragX; }
    // Takes the sideways drag movement since the last call, at most `limit` pixels either way;
    // the rest stays for the next call (so nothing is lost, nothing counted twice).
    float takeDragX(float limit);
    // What a drag event of `delta` reference pixels does: the last delta, and movement to take.
    void dragBy(engine::Vec2 delta);
    // Screen pixels per reference pixel: the input layer's scale factor.
    float referenceScale() const;

    void onLevelStarted(EventParam& param);

    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void onPointerClick(engine::PointerEventData& e) override;
    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onEndDrag(engine::PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine clearAtEndOfFrames();
};

}  // namespace game
