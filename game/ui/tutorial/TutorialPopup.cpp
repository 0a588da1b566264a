/*
 * Plays a list of tutorial steps one at a time. OnShowing gathers the steps from the popup data
 * and shows the first; each click goes to btnClick, which puts the lifted target back and then
 * shows the next step or hides the popup. currentIndex counts the steps already shown, so it is
 * also the index of the next one. currentModel is a copy of the step on screen that also records
 * where its target came from, which lets endRun return the target when the popup hides or is
 * disabled.
 */
#include "game/ui/tutorial/TutorialPopup.h"

#include <any>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/Text.h"

namespace game {

FD_COMPONENT(TutorialPopup);

namespace {
void setShown(engine::GameObject* g, bool on) {
    if (g) g->setActive(on);
}
// The exact float comparison works because an untouched distance holds this very constant. A step
// that sets 1.3f on purpose is treated as not given too.
float orZero(float distance) { return distance == TutorialModel::initialDistance ? 0.0f : distance; }
}  // namespace

void TutorialPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("txt", txt);
    f("overBtn", overBtn);
    f("explanationContainer", explanationContainer);
    f("txtExplanation", txtExplanation);
    f("zeroCanvas", zeroCanvas);
    f("messageContainer", messageContainer);
    f("arrow", arrow);
    f("btnClose", btnClose);
    f("arrowSpriteRight", arrowSpriteRight);
    f("arrowSpriteLeft", arrowSpriteLeft);
    f("mask", mask);
    f("distanceUnit", distanceUnit);
}

void TutorialPopup::Awake() {
    Popup::Awake();
    if (engine::GameObject* bubble = messageContainer.get()) {
        // Taken before positionText can move the bubble; steps with an arrow put it back at this
        // spot.
        engine::Vec3 p = bubble->transform().position();
        messageContainerInitialPosition = {p.x, p.y};
    }
}

void TutorialPopup::Start() {
    engine::Ref<TutorialPopup> self(this);
    for (engine::Button* b : {overBtn.get(), btnClose.get()})
        if (b) b->onClick.addListener([self] {
            if (TutorialPopup* p = self.get()) p->btnClick();
        });
}

// play only adds to the count, so a leftover value would make btnClick skip steps.
void TutorialPopup::OnEnable() { currentIndex = 0; }

void TutorialPopup::OnDisable() { endRun(); }

void TutorialPopup::OnShowing(const std::optional<PopupData>& inData) {
    Popup::OnShowing(inData);
    std::vector<TutorialModel> steps;
    if (inData)
        for (const std::any& value : *inData) {
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, so
            // values of other types are passed over. A step A followed by a list of B and C plays
            // as A, B, C.
            if (const auto* step = std::any_cast<TutorialModel>(&value)) steps.push_back(*step);
            else if (const auto* list = std::any_cast<std::vector<TutorialModel>>(&value))
                steps.insert(steps.end(), list->begin(), list->end());
        }
    play(std::move(steps));
}

void TutorialPopup::OnHiding() {
    Popup::OnHiding();
    endRun();
}

void TutorialPopup::play(std::vector<TutorialModel> steps) {
    tutorialModels = std::move(steps);
    // An empty list lays out no step; the next click finds 0 < 0 false and hides the popup.
    if (!tutorialModels->empty()) play(tutorialModels->front());
}

void TutorialPopup::play(const TutorialModel& step) {
    currentIndex += 1;
    if (engine::Text* t = txt.get()) t->text.clear();
    if (engine::Text* t = txtExplanation.get()) t->text.clear();
    // The lifting below writes into this copy, so the entry in tutorialModels keeps its original
    // values.
    currentModel = step;
    setShown(zeroCanvas.get(), false);
    engine::SoftMask* layer = mask.get();

    if (step.type == TutorialModel::Type::explain) {
        if (layer) layer->setSource(zeroCanvas.get());
        setShown(explanationContainer.get(), true);
        setShown(messageContainer.get(), false);
        if (engine::Text* t = txtExplanation.get()) t->text = step.text;
        if (engine::Image* a = arrow.get()) setShown(a->gameObject(), false);
        // An explain step leaves before the lifting, so there is no target to put back after it.
        return;
    }

    setShown(explanationContainer.get(), false);
    setShown(messageContainer.get(), true);
    if (engine::Image* a = arrow.get()) setShown(a->gameObject(), true);
    engine::GameObject* target = step.target.get();
    if (layer) layer->setSource(target);

    if (step.clickableObject && target && target->parent()) {
        engine::GameObject* parent = target->parent();
        const int index = target->siblingIndex();
        // The copy is made while the target is still in place and takes over its sibling index
        // before the target moves out.
        engine::GameObject* copy = engine::World::current().instantiate(*target, parent, false);
        copy->setSiblingIndex(index);
        cloneObject = copy;
        // A set originalParent also marks the target as lifted; moveModelToOriginalPoint does
        // nothing without it.
        currentModel->originalParent = parent;
        currentModel->originalSiblingPosition = index;
        target->setParent(gameObject(), true);
        target->setAsLastSibling();
    }

    if (engine::Text* t = txt.get()) t->text = step.text;

    if (step.showArrow) {
        // An earlier step without an arrow may have moved the bubble beside its own target. With
        // an arrow, the arrow goes beside the target and the bubble stays at its starting place.
        if (engine::GameObject* bubble = messageContainer.get())
            bubble->transform().setPosition({messageContainerInitialPosition.x, messageContainerInitialPosition.y, 0});
        if (engine::Image* a = arrow.get()) setShown(a->gameObject(), true);
        positionArrow();
    } else {
        if (engine::Image* a = arrow.get()) setShown(a->gameObject(), false);
        positionText();
    }
}

namespace {
// The point beside the target for a side and two distances (see TutorialModel::initialDistance).
engine::Vec3 besideTarget(const TutorialModel& step, float distanceX, float distanceY, float unit) {
    engine::GameObject* target = step.target.get();
    engine::Vec3 p = target ? target->transform().position() : engine::Vec3(0);
    using Position = TutorialModel::TextPosition;
    // The distance along the chosen side always counts, the one across it only when given. With
    // unit 50 and a target at (100, 200), side top with textDistanceY 4 and the default
    // textDistanceX gives (100, 400).
    switch (step.position) {
        case Position::left: return {p.x - distanceX * unit, p.y + orZero(distanceY) * unit, 0};
        case Position::right: return {p.x + distanceX * unit, p.y + orZero(distanceY) * unit, 0};
        case Position::bottom: return {p.x + orZero(distanceX) * unit, p.y - distanceY * unit, 0};
        case Position::top: return {p.x + orZero(distanceX) * unit, p.y + distanceY * unit, 0};
    }
    return {p.x, p.y, 0};
}
}  // namespace

void TutorialPopup::positionArrow() {
    engine::Image* a = arrow.get();
    if (!a || !currentModel) return;
    // Left, top and bottom share this sprite; only the right side has its own.
    a->sprite = arrowSpriteLeft;
    if (currentModel->position == TutorialModel::TextPosition::right) a->sprite = arrowSpriteRight;
    // Brings the step distances to world size: distanceUnit 50 on a popup scaled by 2 gives 100,
    // so an arrow distance of 1.3 becomes 130.
    const float unit = distanceUnit * gameObject()->transform().lossyScale().x;
    a->gameObject()->transform().setPosition(besideTarget(*currentModel, currentModel->arrowDistanceX, currentModel->arrowDistanceY, unit));
}

void TutorialPopup::positionText() {
    engine::GameObject* bubble = messageContainer.get();
    if (!bubble || !currentModel) return;
    const float unit = distanceUnit * gameObject()->transform().lossyScale().x;
    bubble->transform().setPosition(besideTarget(*currentModel, currentModel->textDistanceX, currentModel->textDistanceY, unit));
}

void TutorialPopup::btnClick() {
    // Must come before play, which overwrites currentModel and with it the record of where the
    // target belongs.
    moveModelToOriginalPoint();
    // With 3 steps the count is 1 after the first, so the click plays entry 1; after the last it
    // is 3 and the run ends.
    if (tutorialModels && currentIndex < static_cast<int>(tutorialModels->size())) {
        play((*tutorialModels)[static_cast<size_t>(currentIndex)]);
        return;
    }
    // Runs once per finished run, with the last step, after its target is back in place.
    if (tutorialClickedDelegate && currentModel) tutorialClickedDelegate(*currentModel);
    Hide(true);
}

// Can be called repeatedly: btnClick and endRun both use it, and the cleared originalParent turns
// a second call into a no-op.
void TutorialPopup::moveModelToOriginalPoint() {
    if (!currentModel) return;
    engine::GameObject* parent = currentModel->originalParent.get();
    if (!parent) return;
    if (engine::GameObject* copy = cloneObject.get()) engine::World::current().destroy(copy);
    cloneObject = nullptr;
    if (engine::GameObject* target = currentModel->target.get()) {
        target->setParent(parent, true);
        // The index counts among the children of the former parent, so it is set after the move
        // back.
        target->setSiblingIndex(currentModel->originalSiblingPosition);
    }
    currentModel->originalParent = nullptr;
}

void TutorialPopup::endRun() {
    currentIndex = 0;
    tutorialModels.reset();
    moveModelToOriginalPoint();
}

// Returns the target before the popup goes inactive; a later endRun from OnDisable finds nothing
// left to put back.
void TutorialPopup::disable() {
    endRun();
    gameObject()->setActive(false);
}

}  // namespace game
