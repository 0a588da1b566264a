#pragma once
// The root of a UI tree. An overlay canvas covers the screen in pixels; a camera canvas sits
// planeDistance in front of its camera and fills its view; a world canvas is placed in the scene
// by its own transform. Overlay and camera canvases size their rectangle to the screen divided by
// the scale factor, which follows a 1080x1920 reference resolution by default.
//
// worldCamera is the camera scene object (its lens is read through CameraLens). A camera canvas
// without a camera behaves like an overlay one. Nested canvases belong to their parent's tree;
// with overrideSorting they draw (and take pointer hits) in their own sortingOrder.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CameraLens.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { Overlay, Camera, World };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::Overlay;
    Ref<GameObject> worldCamera;
    float planeDistance = 100;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the reference width, 1 its height, between blends the two (logarithmically).
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Off for canvases that only show things (floating labels in the world) and never take touches.
    bool receivesPointerEvents = true;

    // Canvas units to screen pixels. Nested canvases use their root's.
    float scaleFactor() const;
    // The factor used when scaleMode is ConstantPixelSize.
    void setScaleFactor(float f) { constantScaleFactor_ = f; }
    // The factor that the reference resolution gives on a screen of `screen` pixels.
    static float referenceScale(Vec2 screen, Vec2 reference, float match);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;
    // The sortingOrder this canvas draws with (its root's unless it overrides sorting).
    int effectiveSortingOrder() const;
    // The camera pointer positions are seen through: none for overlay canvases.
    GameObject* eventCamera() const;
    RenderMode effectiveRenderMode() const;

    // True when this canvas places and sizes its own rectangle (root overlay or camera canvas).
    bool drivesItsRectangle() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void visit(Fields& f) override;

private:
    friend class RectTransform;
    void driveRoot(RectTransform& rt);
    float constantScaleFactor_ = 1;
};

}  // namespace engine
