/*
 * Drives toggles by taps and by calls from code, then checks which ones are on and what their
 * listeners were told. Row builds three toggles in one group and runs a frame, in which the group
 * settles its starting state; the tests then tap by index and compare all three states at once.
 * The last test uses a single toggle without a group.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using uitest::Finger;

namespace {

// Three toggles in a row under one group, 100x100 each at x = 0, 200, 400.
struct Row {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    ToggleGroup* group;
    std::vector<Toggle*> toggles;
    // Three empty lists, one for each toggle: 3 does not convert implicitly to a vector of bool,
    // so the braces pick the size constructor.
    std::vector<std::vector<bool>> reports{3};
    Finger finger{t};
    explicit Row(bool allowSwitchOff, std::vector<bool> initial = {false, false, false}) {
        group = canvas->gameObject()->addComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            Image* bg = uitest::box(t, canvas->gameObject(), "T" + std::to_string(i), {i * 200.0f, 0}, {100, 100});
            Image* check = uitest::box(t, bg->gameObject(), "Check", {0, 0}, {100, 100});
            auto* tg = bg->gameObject()->addComponent<Toggle>();
            tg->graphic = check;
            // Set silently and before the listener is added, so the starting state itself leaves
            // no entry in reports.
            tg->setIsOnWithoutNotify(initial[i]);
            tg->setGroup(group);
            // The listener keeps a pointer to this Row, so a Row must stay where it was built.
            tg->onValueChanged.addListener([this, i](bool on) { reports[i].push_back(on); });
            toggles.push_back(tg);
        }
        t.frames(1);  // the group's start
    }
    std::vector<bool> states() const { return {toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; }
    void tap(int i) { finger.tap({i * 200.0f + 50, 50}); }
};

}  // namespace

TEST(ToggleGroup, AtMostOneIsOn) {
    Row r(false);
    EXPECT_EQ(r.states(), std::vector<bool>({true, false, false}));  // a group that must have one starts with the first
    r.tap(2);
    EXPECT_EQ(r.states(), std::vector<bool>({false, false, true}));
    // Only the last report is compared, since the group switched the first toggle on at its start
    // and earlier entries may exist.
    EXPECT_EQ(r.reports[0].back(), false);
    EXPECT_EQ(r.reports[2].back(), true);
    r.toggles[1]->setIsOn(true);
    EXPECT_EQ(r.states(), std::vector<bool>({false, true, false}));
    // The one that is on cannot be clicked off.
    r.tap(1);
    EXPECT_EQ(r.states(), std::vector<bool>({false, true, false}));
    EXPECT_TRUE(r.toggles[1]->graphic->enabled());
    EXPECT_FALSE(r.toggles[2]->graphic->enabled());
}

TEST(ToggleGroup, AllowSwitchOffLetsTheLastOneGo) {
    Row r(true);
    EXPECT_EQ(r.states(), std::vector<bool>({false, false, false}));
    r.tap(0);
    r.tap(0);
    EXPECT_EQ(r.states(), std::vector<bool>({false, false, false}));
    // Nothing was on at the start here, so the whole list can be compared: one tap on, one tap
    // off.
    EXPECT_EQ(r.reports[0], std::vector<bool>({true, false}));
    r.tap(1);
    r.tap(2);
    EXPECT_EQ(r.states(), std::vector<bool>({false, false, true}));
    r.group->setAllTogglesOff();
    EXPECT_FALSE(r.group->anyTogglesOn());
}

TEST(ToggleGroup, SeveralOnAtStartKeepOnlyOne) {
    Row r(false, {false, true, true});
    // Two toggles start on and one remains; which of them stays is left open.
    EXPECT_EQ(r.group->activeToggles().size(), 1u);
    // A toggle that leaves the group no longer switches the others off.
    r.toggles[0]->setGroup(nullptr);
    r.toggles[0]->setIsOn(true);
    EXPECT_TRUE(r.toggles[0]->isOn());
    EXPECT_EQ(r.group->activeToggles().size(), 1u);
}

TEST(Toggle, WithoutGroupFlipsOnEveryClick) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* bg = uitest::box(t, canvas->gameObject(), "T", {0, 0}, {100, 100});
    auto* tg = bg->gameObject()->addComponent<Toggle>();
    std::vector<bool> seen;
    tg->onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    Finger f{t};
    f.tap({50, 50});
    f.tap({50, 50});
    tg->setIsOn(false);  // no change: no report
    // The two taps gave true and then false, so setIsOn(false) found the toggle off already and
    // added no third entry.
    EXPECT_EQ(seen, std::vector<bool>({true, false}));
    tg->interactable = false;
    f.tap({50, 50});
    EXPECT_FALSE(tg->isOn());
}
