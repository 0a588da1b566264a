/*
 * Exercises a tab control, a clickable list row and an expandable list that builds row objects
 * just for what is in view. The tab fixture hands over parents whose children become tabs and
 * panels, then runs a frame so that the control can start. The list fixture uses round sizes, rows
 * of 100 in a view of 450, so visible rows and scroll positions can be worked out by hand. List
 * tests move the container or expand a row, let the list update, and read back which rows exist,
 * how high their placeholders are and where the scroll stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Ui.h"
#include "game/ui/tabs/ClickableListItem.h"
#include "game/ui/tabs/ExpandableListHandler.h"
#include "game/ui/tabs/Tabber.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::Tabber;

namespace {

// Three tabs (buttons under one parent) and three panels (children of another), made before the
// tab control starts.
struct TabWorld {
    TestWorld t;
    Tabber* tabber;
    std::vector<engine::Button*> tabs;
    std::vector<engine::GameObject*> panels;
    std::vector<int> selected;

    explicit TabWorld(int panelCount = 3) {
        auto* canvas = t.make("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* tabRow = t.make("Tabs", canvas);
        auto* panelRoot = t.make("Panels", canvas);
        for (int i = 0; i < 3; ++i) {
            auto* tab = t.make("Tab" + std::to_string(i), tabRow);
            tab->addComponent<engine::Image>();
            tabs.push_back(tab->addComponent<engine::Button>());
        }
        for (int i = 0; i < panelCount; ++i) panels.push_back(t.make("Panel" + std::to_string(i), panelRoot));
        auto* g = t.make("Tabber", canvas);
        tabber = g->addComponent<Tabber>();
        // The flag makes the control gather its tabs from the children of tabRow. This, like the
        // handler below, has to be set before the first frame, in which the control starts and
        // reports panel 0.
        tabber->tabberPanels.useTabParent = {true, tabRow};
        tabber->tabberPanels.usePanelParent = {true, panelRoot};
        tabber->delegate_selected = [this](int p) { selected.push_back(p); };
        t.frames(1);
    }
    // Gives the index of the one active panel. If several are active it gives their number
    // negated, for example -2 for two, which matches no panel index and so fails the comparison.
    int shown() const {
        int n = -1, count = 0;
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->activeSelf()) n = static_cast<int>(i), ++count;
        return count == 1 ? n : -count;
    }
};

// Counts the calls the list makes to its row hooks, so tests can tell that a row was bound or told
// about a collapse.
struct RowItem : game::ExpandableListItem<int> {
    int initialized = 0, setups = 0, collapsed = 0, removed = 0;
    void Initialize(const int&) override { ++initialized; }
    void Setup(const int&, bool) override { ++setups; }
    void Collapsed() override { ++collapsed; }
    void Removed() override { ++removed; }
};
FD_COMPONENT(RowItem);

// A scroll view 450 high over rows 100 high.
struct ListWorld {
    TestWorld t;
    engine::ScrollRect* scroll;
    engine::RectTransform* container;
    RowItem* rowTemplate;
    // Declared last and so destroyed first, while the world holding the template, container and
    // scroll view it was built on still exists.
    std::unique_ptr<game::ExpandableListHandler<int>> list;

    explicit ListWorld(int entries) {
        auto* canvas = t.make("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* view = t.make("Scroll", canvas);
        engine::RectTransform::of(*view).setSizeDelta({600, 450});
        view->addComponent<engine::Image>();
        auto* content = t.make("Content", view);
        container = &engine::RectTransform::of(*content);
        // Anchored and pivoted at the top, the content hangs down from the view's upper edge, and
        // a positive y position is the distance scrolled down.
        container->setAnchors({0, 1}, {1, 1});
        container->setPivot({0.5f, 1});
        container->setSizeDelta({0, 0});
        scroll = view->addComponent<engine::ScrollRect>();
        scroll->content = container;
        scroll->horizontal = false;
        // The template sits under an inactive object, so it does not act as a row itself.
        auto* holder = t.make("Templates");
        holder->setActive(false);
        auto* row = t.make("Row", holder);
        engine::RectTransform::of(*row).setSizeDelta({600, 100});
        rowTemplate = row->addComponent<RowItem>();
        std::vector<int> data(entries);
        for (int i = 0; i < entries; ++i) data[i] = i;
        // The last argument is the length of the expand and collapse animation in seconds.
        list = std::make_unique<game::ExpandableListHandler<int>>(data, *rowTemplate, *container, *scroll, 0.3f);
        list->Setup();
    }
    // Ten frames are 0.5 s, enough to finish an animation of 0.3 s.
    void frames(int n) { t.frames(n, 0.05); }
    // Collects the indices that have a row object at the moment; RowAt gives null for the others.
    std::vector<int> rows() const {
        std::vector<int> out;
        for (int i = 0; i < list->Count(); ++i)
            if (list->RowAt(i)) out.push_back(i);
        return out;
    }
    // Read from the placeholder, which exists for an entry even while its row is out of view.
    float heightOf(int i) const { return list->listItemPlaceholders[i]->sizeDelta().y; }
    float scrollY() const { return container->anchoredPosition().y; }
};

}  // namespace

TEST(Tabber, StartsOnTheFirstPanelAndCyclesWithWrapAndClamp) {
    TabWorld w;
    EXPECT_EQ(w.shown(), 0);
    EXPECT_FALSE(w.tabs[0]->interactable);
    EXPECT_TRUE(w.tabs[1]->interactable);
    EXPECT_EQ(w.selected, std::vector<int>{0});

    // The steps build on each other. CycleTo clamps, so 3 becomes 2 and -1 becomes 0, while the
    // forwards and backwards steps wrap, from 2 to 0 and from 0 to 2.
    struct Step { const char* what; int arg; int expected; } steps[] = {
        {"to", 3, 2}, {"forwards", 0, 0}, {"backwards", 0, 2}, {"to", -1, 0}, {"backwards", 0, 2}, {"to", 1, 1},
    };
    for (auto& s : steps) {
        std::string what = s.what;
        if (what == "to") w.tabber->CycleTo(s.arg);
        else if (what == "forwards") w.tabber->CyclePanelForwards();
        else w.tabber->CyclePanelBackwards();
        EXPECT_EQ(w.shown(), s.expected) << what << " " << s.arg;
        EXPECT_EQ(w.tabber->activePanel, s.expected) << what << " " << s.arg;
        // The tab of the active panel cannot be pressed; the other two can.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w.tabs[i]->interactable, i != s.expected) << what << " tab " << i;
    }
    w.tabs[2]->press();
    EXPECT_EQ(w.shown(), 2);
    EXPECT_EQ(w.selected.back(), 2);
}

TEST(Tabber, DisablingGoesBackToTheFirstPanelUnlessTheTabIsRetained) {
    for (bool retain : {false, true}) {
        TabWorld w;
        w.tabber->retainPageWhenDisabled = retain;
        w.tabber->CycleTo(2);
        // Drops the calls made by starting and by CycleTo, leaving just what disabling causes.
        w.selected.clear();
        w.tabber->setEnabled(false);
        EXPECT_EQ(w.shown(), retain ? 2 : 0) << retain;
        EXPECT_EQ(w.selected, retain ? std::vector<int>{} : std::vector<int>{0}) << retain;
    }
}

TEST(Tabber, WithoutPanelsItSaysSoInDebugModeAndCallsNoHandler) {
    LogCapture log;
    TestWorld t;
    auto* g = t.make("Tabber");
    // Inactive while it is set up, so that debug mode is already on when the control first looks
    // for tabs and panels.
    g->setActive(false);
    auto* tabber = g->addComponent<Tabber>();
    tabber->debugMode = true;
    auto* tabRow = t.make("Tabs", g);
    t.make("NotATab", tabRow);
    tabber->tabberPanels.useTabParent = {true, tabRow};
    int calls = 0;
    tabber->delegate_selected = [&](int) { ++calls; };
    g->setActive(true);
    t.frames(1);
    EXPECT_TRUE(log.has("Children of tabParent must have a Button component."));
    EXPECT_TRUE(log.has("Unable to set any panel as active. Have you added anything to 'Panels'?"));
    tabber->CycleTo(1);
    EXPECT_TRUE(log.has("There are no panels. Canceling cycle."));
    EXPECT_EQ(calls, 0);
}

TEST(ClickableListItem, ReportsItsIndexAndDataOrWarnsWithoutAHandler) {
    LogCapture log;
    TestWorld t;
    auto* canvas = t.make("Canvas");
    canvas->addComponent<engine::Canvas>();
    auto* row = t.make("Row7", canvas);
    row->addComponent<engine::Image>();
    auto* button = row->addComponent<engine::Button>();
    auto* item = row->addComponent<game::ClickableListItem>();
    item->Index = 7;
    // Stored as a std::string on purpose: the handler below casts to exactly that type, and a
    // plain literal would make std::any_cast throw.
    item->Data = std::string("pink");
    t.frames(1);
    // No handler is set yet, so the press must end in a warning and not in a call of an empty
    // std::function, which would throw.
    button->press();
    EXPECT_TRUE(log.has("[ClickableListItem] OnListItemClicked has not been set on object Row7"));
    int index = -1;
    std::string data;
    // Assigned after the row has started, which shows that the handler is looked up at the press.
    item->OnListItemClicked = [&](int i, const std::any& d) {
        index = i;
        data = std::any_cast<std::string>(d);
    };
    button->press();
    EXPECT_EQ(index, 7);
    EXPECT_EQ(data, "pink");

    auto* bare = t.make("Bare", canvas);
    bare->addComponent<game::ClickableListItem>();
    t.frames(1);
    EXPECT_TRUE(log.contains("[ClickableListItem] Bare has no Button"));
}

TEST(ExpandableList, AListWithoutDataHasNoPlaceholdersAndNoRows) {
    ListWorld empty(0);
    EXPECT_TRUE(empty.rows().empty());
    EXPECT_EQ(empty.list->Count(), 0);
    EXPECT_EQ(empty.list->listItemPool->size(), 0);
}

TEST(ExpandableList, OnlyTheRowsInViewExistAndScrollingReusesThem) {
    ListWorld w(20);
    // 450 / 100 is 4.5, so the fifth row is half visible and still needs an object.
    EXPECT_EQ(w.rows(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(w.list->listItemPool->size(), 5);
    EXPECT_FLOAT_EQ(w.container->sizeDelta().y, 2000);
    EXPECT_EQ(w.list->RowAt(3)->Index, 3);

    w.container->setAnchoredPosition({0, 1000});  // a jump far down the list
    w.list->UpdateList(false);
    // The view now spans 1000 to 1450, which shares no row with the old range, so all five objects
    // change hands and the pool does not grow.
    EXPECT_EQ(w.rows(), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(w.list->listItemPool->size(), 5);
    EXPECT_EQ(w.rowTemplate->initialized, 0);  // the template itself is never bound
    w.container->setAnchoredPosition({0, 1060});
    w.list->UpdateList(false);
    // At 1060 to 1510 the end of row 10 and the start of row 15 both show, so six rows are needed.
    EXPECT_EQ(w.rows(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    w.container->setAnchoredPosition({0, 950});  // back up: a row is added on top
    w.list->UpdateList(false);
    EXPECT_EQ(w.rows().front(), 9);
    // The view spans 950 to 1400. Row 14 begins exactly at 1400, and touching the edge does not
    // count as being in view.
    EXPECT_EQ(w.rows().back(), 13);
}

TEST(ExpandableList, ExpandingAnotherRowCollapsesTheFirstAndCentresTheNewOne) {
    ListWorld w(20);
    // The second argument is added to the row's height: 100 + 200 = 300.
    w.list->ExpandListItem(2, 200);
    EXPECT_TRUE(w.list->IsExpandingOrCollapsing);
    // Scrolling is off during the animation, which moves the content itself.
    EXPECT_FALSE(w.scroll->enabled());
    w.list->ExpandListItem(4, 200);  // ignored while animating
    w.frames(10);
    EXPECT_FALSE(w.list->IsExpandingOrCollapsing);
    EXPECT_TRUE(w.scroll->enabled());
    EXPECT_FLOAT_EQ(w.heightOf(2), 300);
    EXPECT_EQ(w.list->expandedItemIndex, 2);
    // Row 2 spans 200 to 500, and half the view is 225: 350 - 225 = 125.
    EXPECT_NEAR(w.scrollY(), 125, 1e-3f);  // the row's centre (350) in the middle of the view
    EXPECT_TRUE(w.list->RowAt(2)->IsExpanded);

    w.list->ExpandListItem(5, 200);
    w.frames(10);
    EXPECT_FLOAT_EQ(w.heightOf(2), 100);
    EXPECT_FLOAT_EQ(w.heightOf(5), 300);
    EXPECT_EQ(w.list->expandedItemIndex, 5);
    // The target has to allow for row 2 shrinking. Row 5 then spans 500 to 800, and 650 - 225 =
    // 425.
    EXPECT_NEAR(w.scrollY(), 425, 1e-3f);  // centre of row 5 (650) once row 2 is small again
    EXPECT_EQ(w.list->RowAt(2), nullptr);  // scrolled out of view: back in the pool
    EXPECT_EQ(w.rows(), (std::vector<int>{4, 5, 6}));  // 400..900 overlaps the view 425..875

    auto* row5 = w.list->RowAt(5);
    ASSERT_NE(row5, nullptr);
    // Collapsing is asked of the row here, and it has to reach the list, which resets its expanded
    // index to -1.
    row5->Collapse();
    w.frames(10);
    EXPECT_FLOAT_EQ(w.heightOf(5), 100);
    EXPECT_EQ(w.list->expandedItemIndex, -1);
    EXPECT_EQ(static_cast<RowItem*>(w.list->RowAt(5))->collapsed, 1);
    // Back at 100 high, row 5 spans 500 to 600, so its centre gives 550 - 225 = 325.
    EXPECT_NEAR(w.scrollY(), 325, 1e-3f);
}
