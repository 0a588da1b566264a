/*
 * Drives the on-screen feedback of a run and checks what a player would see at given frames:
 * progress bar, counter, pick-up texts, action texts, banner and sliding hint. Content is loaded
 * from JSON, then a component is called directly or woken by an event on the bus, and frames are
 * run until its animation should have reached a known point. Frames last 1/60 s, so half a second
 * is 30 frames. Checks near a deadline leave a frame or so on either side instead of naming the
 * exact one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/ActionFeedbackText.h"
#include "game/runner/Feedback.h"
#include "game/runner/NumTxtSystem.h"
#include "game/runner/PickupTextUI.h"
#include "game/runner/ProgressContainer.h"
#include "game/runner/SlideFeedback.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace {

struct FeedbackWorld : TestWorld {
    // The bus comes first, so it is already there when loaded components want to subscribe to it.
    FeedbackWorld() { make("EventManager")->addComponent<game::EventManager>(); }
    // Returns the first root of the loaded scene. The world keeps ownership, so pointers taken
    // from it must not outlive the world.
    engine::GameObject* load(const std::string& json) {
        auto scene = std::make_unique<engine::Scene>("Content");
        for (auto& root : engine::ContentLoader::buildObjects(engine::Json::parse(json), "hud.json")) scene->adopt(std::move(root));
        return world.scenes.addScene(std::move(scene), false).root(0);
    }
    // Without a parameter the event carries an empty one, which is enough for pick-ups; the action
    // text needs its string passed in.
    void raise(const char* event, game::EventParam p = {}) { game::EventManager::TriggerEvent(event, p); }
};

// The fill starts at 0.7 on purpose: a bar that did not empty itself at creation would show it.
const char* kBar = R"({"objects": [{"name": "Bar", "components": [
    {"type": "RectTransform"}, {"type": "ProgressContainer", "maskImage": "Bar/Fill", "txtProgress": "Bar/Label"}],
    "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0.7}]},
                 {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

}  // namespace

TEST(ProgressContainer, CountsUpInStepsOfFivePercentAndCallsBackAtTheNextStep) {
    FeedbackWorld w;
    engine::GameObject* root = w.load(kBar);
    auto* bar = root->getComponent<game::ProgressContainer>();
    auto* fill = root->find("Fill")->getComponent<engine::Image>();
    auto* label = root->find("Label")->getComponent<engine::Text>();
    EXPECT_EQ(fill->fillAmount, 0) << "empty at creation";

    LogCapture log;
    int called = 0;
    // The first step is taken inside the call, so the label reads 5% before any frame has run.
    // Progress goes 0.05, 0.10, 0.15 and stops at the first step that reaches 0.12, so the bar
    // ends above the value asked for.
    bar->updateProgress(0.12f, [&] { ++called; });
    EXPECT_TRUE(log.has("current progress = 0"));
    EXPECT_TRUE(log.has("new progress = 0.12"));
    std::vector<std::string> labels{label->text};
    // Two frames bring 10% and 15%. The remaining two leave room for the callback and show that
    // the bar does not go on counting.
    for (int i = 0; i < 4; ++i) {
        w.frames(1);
        labels.push_back(label->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"5%", "10%", "15%", "15%", "15%"}));
    EXPECT_NEAR(bar->currentProgress, 0.15f, 1e-5f);
    EXPECT_NEAR(fill->fillAmount, 0.15f, 1e-5f);
    EXPECT_EQ(called, 1);

    // Not above what is shown: the callback at once, the fill refreshed, no step.
    fill->fillAmount = 0.9f;
    // 0.1 lies below the 0.15 already shown, so the bar neither moves back nor animates. The
    // callback still has to come, or a caller waiting for it would hang.
    bar->updateProgress(0.1f, [&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_NEAR(fill->fillAmount, 0.15f, 1e-5f);
    // This path clears the label instead of writing 15% again.
    EXPECT_EQ(label->text, "");

    // Only the stored progress goes back to zero; the picture keeps its 0.15.
    bar->Restart();
    EXPECT_EQ(bar->currentProgress, 0);
    EXPECT_NEAR(fill->fillAmount, 0.15f, 1e-5f) << "a restart leaves the fill";
}

// 0.625 and 0.375 are exact in binary, so they give true halves: 62.5 goes down to 62 and 37.5 up
// to 38, the even neighbour each time. 1.05 would be 105% and is held at 100.
TEST(ProgressContainer, LabelsRoundHalvesToEvenAndStopAtOneHundred) {
    struct Case {
        float value;
        const char* label;
    } cases[] = {{0, "0%"}, {0.625f, "62%"}, {0.375f, "38%"}, {0.999f, "100%"}, {1.05f, "100%"}, {0.5f, "50%"}};
    for (const Case& c : cases) EXPECT_EQ(game::ProgressContainer::label(c.value), c.label) << c.value;
}

TEST(NumTxtSystem, CountsBehindAPlusSignWhileRisingInAndOut) {
    FeedbackWorld w;
    engine::GameObject* root = w.load(R"({"objects": [{"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "NumTxtSystem"}],
        "children": [{"name": "Text", "components": [{"type": "RectTransform", "anchoredPosition": [30, 5]}, {"type": "Text", "color": "#FFFFFF00"}]}]}]})");
    auto* counter = root->getComponent<game::NumTxtSystem>();
    auto* text = root->find("Text")->getComponent<engine::Text>();
    auto* rect = root->find("Text")->getComponent<engine::RectTransform>();
    // x is taken from the text's place in the content, while y starts at -1 whatever the content
    // says, here 5.
    EXPECT_EQ(counter->startPos, engine::Vec3(30, -1, 0));
    counter->TxtNumAnimation(1, 10, engine::Color(1, 0.5f, 0, 1));
    std::vector<std::string> shown;
    for (int i = 0; i < 80; ++i) {
        // Keeps a label only when it differs from the one before, so the list shows the sequence
        // and not how long each value stood. It is read before the frame runs, which is how the
        // initial +0 gets in.
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        // Half a second in, the text has risen from -1 to 0 and is fully visible. By the end it
        // has risen on to 1 and faded out again.
        if (i == 30) {
            EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-4f) << "risen into place";
            EXPECT_NEAR(text->color.a, 1, 1e-4f);
        }
        w.frames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+0", "+10", "+20", "+30", "+40", "+50", "+60", "+70", "+80", "+90"}));
    EXPECT_NEAR(rect->anchoredPosition().y, 1, 1e-4f);
    EXPECT_NEAR(text->color.a, 0, 1e-4f);
    EXPECT_EQ(counter->txtColor.a, 0) << "the fade is kept in the colour";
    // The fade touches alpha alone; the colour passed in is otherwise kept.
    EXPECT_EQ(text->color.g, 0.5f);
}

TEST(PickupTextUI, EveryPickUpShowsAPooledTextForHalfASecond) {
    FeedbackWorld w;
    engine::GameObject* root = w.load(R"({"objects": [{"name": "Pickups", "components": [{"type": "RectTransform"}, {"type": "PickupTextUI", "poolSize": 2}],
        "children": [{"name": "Text", "position": [0, 40, 0], "components": [{"type": "RectTransform"}, {"type": "Text", "text": "+1"}]}]}]})");
    auto* texts = root->getComponent<game::PickupTextUI>();
    const char* pickup = game::GameConstants::GameEvents::COLLECTIBLE_PICKUP;
    // Three pick-ups with a pool of two: the third must get a text as well, so the pool size is a
    // starting number and not a limit.
    for (int i = 0; i < 3; ++i) {
        w.raise(pickup);
        w.frames(6);  // 0.1 s apart
    }
    EXPECT_EQ(texts->shownCount(), 3);
    const engine::Vec3 templatePlace = root->child(0)->transform().localPosition();
    int shownThere = 0;
    // Child 0 is the template, so the copies start at index 1. Without a spread they all stand
    // exactly on the template's place.
    for (int i = 1; i < root->childCount(); ++i) {
        engine::GameObject* c = root->child(i);
        if (c->activeSelf() && glm::distance(c->transform().localPosition(), templatePlace) < 1e-4f) ++shownThere;
    }
    EXPECT_EQ(shownThere, 3);
    EXPECT_FALSE(root->child(0)->activeSelf()) << "the template is never shown";
    // The three texts are now 31, 25 and 19 frames old. Only the first has passed its 30 frames.
    w.frames(13);  // 0.52 s after the first
    EXPECT_EQ(texts->shownCount(), 2);
    // Ages are now 43, 37 and 31 frames, so the last text has gone too.
    w.frames(12);
    EXPECT_EQ(texts->shownCount(), 0);
    const int copies = root->childCount();
    w.raise(pickup);
    w.frames(1);
    EXPECT_EQ(texts->shownCount(), 1);
    EXPECT_EQ(root->childCount(), copies) << "a later pick-up reuses a copy";
}

// Quick pick-ups with a spread: the texts shown together stand side by side, none on another.
TEST(PickupTextUI, TextsShownTogetherStepAsideByTheSpread) {
    FeedbackWorld w;
    engine::GameObject* root = w.load(R"({"objects": [{"name": "Pickups", "components": [{"type": "RectTransform"}, {"type": "PickupTextUI", "spread": 120}],
        "children": [{"name": "Text", "position": [0, 40, 0], "components": [{"type": "RectTransform"}, {"type": "Text", "text": "+1"}]}]}]})");
    // The three pick-ups take 9 frames together, well under the half second a text lives, so all
    // three are on screen at once and need separate places.
    for (int i = 0; i < 3; ++i) {
        w.raise(game::GameConstants::GameEvents::COLLECTIBLE_PICKUP);
        w.frames(3);
    }
    std::vector<float> xs;
    for (int i = 1; i < root->childCount(); ++i)
        if (root->child(i)->activeSelf()) xs.push_back(root->child(i)->transform().localPosition().x);
    // Sorted because the test fixes the set of places, not which text steps to which side.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-120, 0, 120}));
    w.frames(40);  // all gone: the next one is at the centre again
    w.raise(game::GameConstants::GameEvents::COLLECTIBLE_PICKUP);
    // The offset depends on the texts still showing: with none left, the new one takes the
    // template's place and not a fourth position further out.
    w.frames(1);
    for (int i = 1; i < root->childCount(); ++i)
        if (root->child(i)->activeSelf()) EXPECT_EQ(root->child(i)->transform().localPosition(), root->child(0)->transform().localPosition());
}

TEST(ActionFeedbackText, ShowsTheEventsStringUnderItsParent) {
    FeedbackWorld w;
    engine::GameObject* root = w.load(R"({"objects": [{"name": "Actions", "components": [{"type": "RectTransform"},
        {"type": "ActionFeedbackText", "textParent": "Actions", "textTemplate": "Actions/Template"}],
        "children": [{"name": "Template", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
    // The string in the event becomes the text. The copy is added after the inactive template, so
    // it is child 1, and it has to be switched on because it was copied from an inactive object.
    w.raise(game::GameConstants::GameEvents::ACTION_FEEDBACK, game::EventParam(nullptr, nullptr, 0, "Nice!"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(1)->getComponent<engine::Text>()->text, "Nice!");
    EXPECT_TRUE(root->child(1)->activeSelf());
}

TEST(Feedback, SlidesUpFromWhereItWasCreatedAndBack) {
    FeedbackWorld w;
    engine::GameObject* panel = w.make("Banner");
    // Set before the component is added, because this is the hidden place that Hide must return
    // to.
    panel->transform().setLocalPosition({0, -150, 0});
    auto* banner = panel->addComponent<game::Feedback>();
    auto* text = w.make("Text", panel)->addComponent<engine::Text>();
    banner->txtFeedback = text;
    w.frames(1);
    banner->setText("LEVEL 3 COMPLETED");
    EXPECT_EQ(text->text, "LEVEL 3 COMPLETED");
    banner->Show();
    // 20 frames are enough for the slide up to y = 0, so Hide starts from a banner at rest.
    w.frames(20);
    EXPECT_NEAR(panel->transform().localPosition().y, 0, 1e-3f);
    bool hidden = false;
    banner->Hide([&] { hidden = true; });
    // The callback belongs to the end of the slide down: not yet after 10 frames, done after 20.
    w.frames(10);
    EXPECT_FALSE(hidden);
    w.frames(10);
    EXPECT_TRUE(hidden);
    EXPECT_NEAR(panel->transform().localPosition().y, -150, 1e-3f);
}

// A wait of 0 raises the event within the trigger call, a negative one waits for the length of the
// animation state, here about 60 frames, and 0.5 s is 30 frames.
TEST(SlideFeedback, RaisesTutorialCompletedAfterTheWaitOrTheStateLength) {
    struct Case {
        float waitDelay;
        int framesUntilRaised;  // after the event
    } cases[] = {{0, 0}, {-1, 60}, {0.5f, 30}};
    for (const Case& c : cases) {
        FeedbackWorld w;
        engine::GameObject* root = w.load(R"({"objects": [{"name": "Hint", "components": [{"type": "RectTransform"},
            {"type": "Animator", "controller": "FeedbackPanel"},
            {"type": "SlideFeedback", "feedbackEventString": "COLLECTIBLE_PICKED"}]}]})");
        root->getComponent<game::SlideFeedback>()->waitDelay = c.waitDelay;
        int raised = 0, owner = 0;
        game::EventManager::StartListening("TUTORIAL_COMPLETED",
                                           game::EventListener(&owner, "t", [&](game::EventParam&) { ++raised; }));
        w.frames(2);
        w.raise(game::GameConstants::GameEvents::COLLECTIBLE_PICKED);
        if (c.framesUntilRaised == 0) {
            EXPECT_EQ(raised, 1) << "at once, without waiting for the animation";
            continue;
        }
        // Stops one frame before the expected moment to show that nothing came early. The two
        // frames after it reach one past that moment.
        w.frames(c.framesUntilRaised - 1);
        EXPECT_EQ(raised, 0) << c.waitDelay;
        w.frames(2);
        EXPECT_EQ(raised, 1) << c.waitDelay;
        // When the event has been raised, the hint's animator has moved on to its leaving state.
        EXPECT_EQ(root->getComponent<engine::Animator>()->currentStateName(), "Exit");
    }
}
