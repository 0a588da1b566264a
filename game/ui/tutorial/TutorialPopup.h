#pragma once
// The tutorial layer (popup "tutorial"): darkens the screen except for a hole shaped like the
// element a step points at, lifts that element above the dark layer, and shows a short message
// next to it, optionally with an arrow. A tap anywhere on the layer (or the close button) puts the
// element back and moves to the next step, or ends the run after the last one.
//
// Lifting: a copy of the target stays in its place (so layouts keep their shape) while the target
// itself becomes the popup's last child; putting back destroys the copy and returns the target to
// its former parent and sibling index.
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/tutorial/TutorialModel.h"

namespace engine {
class Button;
class Image;
class SoftMask;
class Text;
}  // namespace engine

namespace game {

class TutorialPopup : public Popup {
public:
    using onTutorialClicked = std::function<void(const TutorialModel&)>;

    onTutorialClicked tutorialClickedDelegate;
    std::optional<TutorialModel> currentModel;
    int currentIndex = 0;
    std::optional<std::vector<TutorialModel>> tutorialModels;
    engine::Ref<engine::Text> txt;
    engine::Ref<engine::Button> overBtn;
    engine::Ref<engine::GameObject> explanationContainer;
    engine::Ref<engine::Text> txtExplanation;
    engine::Ref<engine::GameObject> zeroCanvas;
    engine::Ref<engine::GameObject> messageContainer;
    engine::Ref<engine::Image> arrow;
    engine::Ref<engine::Button> btnClose;
    engine::SpritePtr arrowSpriteRight;
    engine::SpritePtr arrowSpriteLeft;
    engine::Ref<engine::SoftMask> mask;
    engine::Ref<engine::GameObject> cloneObject;
    engine::Vec2 messageContainerInitialPosition{0, 0};
    // Content: the step distances are in units of this many of the popup's own (reference) units,
    // so they mean the same on every screen size; 1 on a canvas of world units.
    float distanceUnit = 1;

    void play(std::vector<TutorialModel> steps);
    void play(const TutorialModel& step);
    void btnClick();
    void disable();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnShowing(const std::optional<PopupData>& inData) override;
    void OnHiding() override;

private:
    void positionArrow();
    void positionText();
    void moveModelToOriginalPoint();
    void endRun();
};

}  // namespace game
