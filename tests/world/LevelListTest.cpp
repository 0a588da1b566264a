/*
 * Opens the level list popup in a small game world, presses its buttons and checks which level
 * starts and how progress changes. ListWorld builds the popup hierarchy by hand and links the
 * list, its button template and the game controller before switching the root on. The test then
 * goes through the popup manager to show the list and through the buttons to start levels,
 * advancing simulated time after each step so that the effects can take place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "engine/ui/Ui.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/popups/PopupManager.h"
#include "game/world/LevelList.h"

namespace {

// The game core with a level list whose list holds level templates, one of them twice.
struct ListWorld {
    CoreWorld core{options()};
    game::LevelList* list = nullptr;
    game::PopupManager* popups = nullptr;

    static CoreOptions options() {
        CoreOptions o;
        // Four templates give the names Level0 to Level3, so the fifth entry can only be a repeat.
        o.levels = 4;
        return o;
    }
    ListWorld() {
        // Lists [L0, L1, L2, L3, L1]: the fifth entry repeats the second.
        core.controller->levels.push_back(core.controller->levels[1]);
        engine::GameObject* root = core.t.make("Popups");
        // The root stays off while the hierarchy is built, so the components have their references
        // by the time it is switched on.
        root->setActive(false);
        root->addComponent<engine::Canvas>();
        engine::GameObject* g = core.t.make("level_list", root);
        engine::RectTransform::of(*g).stretchToParent();
        engine::GameObject* panel = core.t.make("Panel", g);
        engine::GameObject* templ = core.t.make("ButtonTemplate", panel);
        templ->addComponent<engine::Image>();
        templ->addComponent<engine::Button>();
        core.t.make("Text", templ)->addComponent<engine::Text>();
        templ->setActive(false);
        list = g->addComponent<game::LevelList>();
        list->animContainer = &engine::RectTransform::of(*panel);
        list->buttonTemplate = templ->getComponent<engine::Button>();
        list->gameController = core.controller;
        popups = root->addComponent<game::PopupManager>();
        popups->popupContainer = root;
        root->setActive(true);
    }
    // The switched-off template sits in the same panel as the buttons made from it, so the
    // activeSelf check is what keeps it out of the result.
    std::vector<engine::Button*> buttons() const {
        std::vector<engine::Button*> out;
        engine::GameObject* panel = list->animContainer->gameObject();
        for (int i = 0; i < panel->childCount(); ++i)
            if (panel->child(i)->activeSelf())
                if (auto* b = panel->child(i)->getComponent<engine::Button>()) out.push_back(b);
        return out;
    }
};

}  // namespace

TEST(LevelList, OneNumberedButtonPerListedLevelStartsThatLevelAndAReplayChangesNoProgress) {
    ListWorld w;
    // Progress stands at index 2, so replaying an earlier level can be told from completing the
    // next one, index 3.
    w.core.manager->LastCompletedLevel = 2;
    w.core.seconds(0.5);
    w.popups->Show("level_list");
    w.core.frames(2);
    std::vector<engine::Button*> buttons = w.buttons();
    ASSERT_EQ(buttons.size(), 5u);
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->gameObject()->getComponentInChildren<engine::Text>()->text, std::to_string(i + 1));

    struct Case {
        size_t button;
        int startsIndex;
        const char* template_;
    } cases[] = {{1, 1, "Level1"}, {4, 1, "Level1"}, {3, 3, "Level3"}, {0, 0, "Level0"}};
    // The fifth button (position 4) starts index 1, because its entry repeats the second one and
    // the first match counts. Starting a level closes the list, so the next round has to show it
    // again, yet it presses the buttons collected before the loop: the list must keep the same
    // button objects when it reopens.
    for (const Case& c : cases) {
        if (!w.list->gameObject()->activeSelf()) {
            w.popups->Show("level_list");
            w.core.frames(2);
        }
        buttons[c.button]->press();
        w.core.seconds(0.6);
        EXPECT_EQ(w.core.controller->currentLevel, c.startsIndex) << "button " << c.button + 1;
        EXPECT_EQ(w.core.levelName(), c.template_) << "button " << c.button + 1;
        EXPECT_FALSE(w.list->gameObject()->activeSelf()) << "the list closes on the level it started";
    }
    // Level index 0 replayed and completed: the progress stays at level 3 done.
    EXPECT_FALSE(w.core.manager->LevelCompleted(0));
    EXPECT_EQ(w.core.manager->LastCompletedLevel, 2);
    // The next level in order counts.
    EXPECT_TRUE(w.core.manager->LevelCompleted(3));
    // Index 3 directly follows the stored 2, so this completion moves the progress on.
    EXPECT_EQ(w.core.manager->LastCompletedLevel, 3);
}
