#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/foundation/EventManager.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupCloseButton.h"
#include "game/ui/popups/PopupManager.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::Popup;
using game::PopupManager;

namespace {

// A bus, a canvas with two popups ("a" registered by its place in the container, "b" by an
// explicit entry) and their manager, made the way content makes them: everything before the
// manager's creation step.
struct PopupWorld {
    TestWorld t;
    PopupManager* manager;
    Popup* a;
    Popup* b;
    std::vector<std::string> closed;
    // Only its address is used, as the first argument of the listener; the number is never read.
    int probe = 0;

    // The outer object fills its parent and the 600 by 400 box inside is the part that scales, so
    // scale checks read the box while opacity checks read the popup's own group.
    Popup* makePopup(engine::GameObject* parent, const std::string& name) {
        auto* g = t.make(name, parent);
        engine::RectTransform::of(*g).stretchToParent();
        auto* box = t.make("Box", g);
        engine::RectTransform::of(*box).setSizeDelta({600, 400});
        box->addComponent<engine::Image>();
        auto* p = g->addComponent<Popup>();
        p->animDuration = 0.5f;
        p->animContainer = &engine::RectTransform::of(*box);
        return p;
    }

    PopupWorld() {
        t.make("EventManager")->addComponent<game::EventManager>();
        auto* root = t.make("Popups");
        // An inactive root holds back the creation steps of what is added below it until
        // setActive(true), by which time the container and the entry list are set.
        root->setActive(false);
        root->addComponent<engine::Canvas>();
        auto* container = t.make("Container", root);
        a = makePopup(container, "a");
        // The object is named B but registered as b, so an event carrying b shows that the
        // registered id is used and not the object's name.
        b = makePopup(root, "B");
        manager = root->addComponent<PopupManager>();
        manager->popupContainer = container;
        manager->popupInfos.push_back({"b", b});
        root->setActive(true);
        game::EventManager::StartListening(PopupManager::Events::POPUP_CLOSED,
                                           game::EventListener(&probe, "probe", [this](game::EventParam& e) {
                                               closed.push_back(e.paramStr ? *e.paramStr : "<none>");
                                           }));
    }
    void frames(int n) { t.frames(n, 0.1); }
    float scaleOf(Popup* p) { return p->animContainer->gameObject()->transform().localScale().x; }
};

}  // namespace

TEST(Popup, StartHiddenOpenWithFadeAndScaleThenShown) {
    PopupWorld w;
    for (Popup* p : {w.a, w.b}) {
        EXPECT_EQ(p->state, Popup::State::Hidden);
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->CG()->alpha, 0);
    }
    w.manager->Show("a");
    EXPECT_EQ(w.a->state, Popup::State::Showing);
    EXPECT_TRUE(w.a->gameObject()->activeSelf());
    // Show writes the starting scale itself, before a frame has run, so the box does not appear at
    // full size first.
    EXPECT_EQ(w.scaleOf(w.a), 0);
    w.frames(3);
    // 0.3 s of 0.5 s have passed, 60 percent of the opening; three more frames take it past the
    // end.
    EXPECT_GT(w.a->CG()->alpha, 0.5f);
    EXPECT_LT(w.scaleOf(w.a), 1);
    w.frames(3);
    EXPECT_EQ(w.a->state, Popup::State::Shown);
    EXPECT_FLOAT_EQ(w.a->CG()->alpha, 1);
    EXPECT_FLOAT_EQ(w.scaleOf(w.a), 1);
    ASSERT_EQ(w.manager->activePopups.size(), 1u);
}

TEST(Popup, BackClosesTheNewestOnlyAndTheEventCarriesTheRegisteredId) {
    PopupWorld w;
    std::vector<std::pair<bool, bool>> calls;  // (cancelled, had out data)
    w.manager->Show("a", game::PopupData{1}, [&](bool cancelled, const std::optional<game::PopupData>& out) {
        calls.emplace_back(cancelled, out.has_value());
    });
    w.manager->Show("b");
    w.frames(6);
    EXPECT_TRUE(w.manager->CloseActivePopup());
    // The event goes out inside the close call, before the fade has run, which is why the state
    // beside it is still Hidding.
    EXPECT_EQ(w.closed, std::vector<std::string>{"b"});
    EXPECT_EQ(w.b->state, Popup::State::Hidding);
    EXPECT_EQ(w.a->state, Popup::State::Shown);
    w.frames(6);
    EXPECT_FALSE(w.b->gameObject()->activeSelf());
    EXPECT_EQ(w.b->state, Popup::State::Hidden);

    // A popup closing itself as done still announces its id.
    w.a->Hide(false, game::PopupData{std::string("chosen")});
    EXPECT_EQ(w.closed, (std::vector<std::string>{"b", "a"}));
    // The single entry means the callback ran once: false is the first argument of Hide, true the
    // data handed over with it.
    EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{false, true}}));
    // A popup leaves the stack when its closing begins, so nothing is left to close although a is
    // still fading.
    EXPECT_FALSE(w.manager->CloseActivePopup());
    w.a->Hide(true);  // already closing: ignored
    EXPECT_EQ(w.closed.size(), 2u);
}

TEST(Popup, RefusedWhileNotHidden) {
    PopupWorld w;
    int first = 0, second = 0;
    w.manager->Show("a", std::nullopt, [&](bool, const std::optional<game::PopupData>&) { ++first; });
    w.manager->Show("a", std::nullopt, [&](bool, const std::optional<game::PopupData>&) { ++second; });
    EXPECT_EQ(w.manager->activePopups.size(), 1u);  // not stacked twice
    w.manager->CloseActivePopup();
    EXPECT_EQ(first, 0);  // the refused call replaced the callback
    EXPECT_EQ(second, 1);
    // Reopening during the closing fade is refused too.
    EXPECT_FALSE(w.a->Show());
    w.manager->Show("a");
    // The first close emptied the stack at once, and a refused Show must not put the popup back on
    // it.
    EXPECT_TRUE(w.manager->activePopups.empty());
    w.frames(6);
    w.manager->Show("a");
    EXPECT_EQ(w.manager->activePopups.size(), 1u);
}

TEST(Popup, ClosingWhileOpeningKeepsTheBoxScaleAndTheNextOpeningStartsFromZero) {
    PopupWorld w;
    w.manager->Show("b");
    w.frames(2);
    float mid = w.scaleOf(w.b);
    ASSERT_GT(mid, 0);
    ASSERT_LT(mid, 1);
    w.manager->CloseActivePopup();
    w.frames(2);
    EXPECT_FLOAT_EQ(w.scaleOf(w.b), mid);
    // Two frames are 0.4 of the fade. Eased out that is 1 - 0.6^3 = 0.784, which leaves an opacity
    // of 0.216.
    EXPECT_FLOAT_EQ(w.b->CG()->alpha, 1 - (1 - 0.6f * 0.6f * 0.6f));  // fading out from 1
    w.frames(4);
    EXPECT_EQ(w.b->state, Popup::State::Hidden);
    w.manager->Show("b");
    // The scale left over from the interrupted opening is overwritten as soon as Show is called.
    EXPECT_EQ(w.scaleOf(w.b), 0);
}

// An animation the content keeps on the popup for later (a pulse played by a button) is not
// running while the popup opens, so closing mid-opening leaves it in place.
TEST(Popup, ClosingWhileOpeningRemovesOnlyTheRunningAnimations) {
    PopupWorld w;
    auto* pulse = w.b->gameObject()->addComponent<game::UIAnimation>();
    pulse->id = "pulse";
    pulse->type = game::UIAnimation::Type::PositionX;
    auto* boxPulse = w.b->animContainer->gameObject()->addComponent<game::UIAnimation>();
    boxPulse->id = "pulse";
    boxPulse->type = game::UIAnimation::Type::RotationZ;
    w.manager->Show("b");
    w.frames(2);
    w.manager->CloseActivePopup();
    w.frames(1);
    EXPECT_EQ(game::UIAnimation::GetAnimationsById(*w.b->gameObject(), "pulse").size(), 1u);
    EXPECT_EQ(game::UIAnimation::GetAnimationsById(*w.b->animContainer->gameObject(), "pulse").size(), 1u);
    EXPECT_EQ(game::UIAnimation::GetAnimation(*w.b->animContainer->gameObject(), game::UIAnimation::Type::ScaleY), nullptr)
        << "the running opening scale stops";
    w.frames(6);
    EXPECT_EQ(w.b->state, Popup::State::Hidden);
}

TEST(Popup, UnknownIdsAndMissingPiecesAreLoggedAndChangeNothing) {
    PopupWorld w;
    LogCapture log;
    bool called = false;
    w.manager->Show("store", std::nullopt, [&](bool, const std::optional<game::PopupData>&) { called = true; });
    EXPECT_TRUE(log.has("[PopupController] Popup with id store does not exist"));
    EXPECT_TRUE(w.manager->activePopups.empty());
    EXPECT_FALSE(called);

    // A popup without its inner box opens by its fade alone.
    w.a->animContainer = nullptr;
    w.manager->Show("a");
    EXPECT_TRUE(log.contains("[Popup] a has no animContainer"));
    w.frames(6);
    EXPECT_EQ(w.a->state, Popup::State::Shown);
}

TEST(Popup, CloseButtonClosesTheNewestPopup) {
    PopupWorld w;
    auto* btn = w.t.make("Close", w.b->animContainer->gameObject());
    btn->addComponent<engine::Image>();
    auto* button = btn->addComponent<engine::Button>();
    btn->addComponent<game::PopupCloseButton>();
    w.manager->Show("a");
    w.manager->Show("b");
    w.frames(6);
    button->press();
    EXPECT_EQ(w.closed, std::vector<std::string>{"b"});
    EXPECT_EQ(w.manager->ActivePopup(), w.a);
}

// Popups opened in turn come one at a time in the order asked for; a reserved turn holds the ones
// behind it until it is filled or given up. A popup opened directly does not wait, but the turns
// wait for it.
TEST(PopupTurns, EachOpensOnceThePopupBeforeHasClosedAndAReservedTurnHoldsTheOnesBehindIt) {
    struct Step {
        const char* op;  // "turn", "reserve", "release", "close", "show"
        const char* id;
        const char* open;  // the newest open popup afterwards ("" none)
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"one after the other", {{"turn", "a", "a"}, {"turn", "b", "a"}, {"close", "", "b"}, {"close", "", ""}}},
        {"a reserved turn filled", {{"reserve", "a", ""}, {"turn", "b", ""}, {"turn", "a", "a"}, {"close", "", "b"}, {"close", "", ""}}},
        {"a reserved turn given up", {{"reserve", "a", ""}, {"turn", "b", ""}, {"release", "a", "b"}, {"close", "", ""}}},
        {"behind a popup opened directly", {{"show", "b", "b"}, {"turn", "a", "b"}, {"close", "", "a"}, {"close", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupWorld w;
        for (const Step& s : c.steps) {
            const std::string op = s.op;
            if (op == "turn") w.manager->ShowInTurn(s.id);
            else if (op == "reserve") w.manager->Reserve(s.id);
            else if (op == "release") w.manager->Release(s.id);
            else if (op == "show") w.manager->Show(s.id);
            else w.manager->CloseActivePopup();
            w.frames(10);  // open and close animations run to their end
            Popup* open = w.manager->ActivePopup();
            EXPECT_EQ(open ? w.manager->GetPopupId(*open).value_or("?") : "", s.open) << op << " " << s.id;
            EXPECT_LE(w.manager->activePopups.size(), 1u) << "never two at once";
        }
        EXPECT_FALSE(w.manager->TurnsWaiting());
    }
}
