#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;

namespace {

Vec2 lowerLeftOnScreen(GameObject* g) { return Vec2(RectTransform::of(*g).worldCorners()[0]); }

struct Grid {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    RectTransform* panel = &uitest::element(t, canvas->gameObject(), "Panel", {0, 0}, {0, 0}, {0, 0}, {500, 1000}, {0, 0});
    GridLayoutGroup* grid = panel->gameObject()->addComponent<GridLayoutGroup>();
    std::vector<GameObject*> cells;
    Grid() {
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->padding = {5, 0, 15, 0};
    }
    GameObject* add() {
        GameObject* c = t.make("Cell" + std::to_string(cells.size()), panel->gameObject());
        RectTransform::of(*c);
        cells.push_back(c);
        return c;
    }
};

}  // namespace

TEST(GridLayoutGroup, FlexibleGridFillsRowsFromTheUpperLeft) {
    Grid g;
    for (int i = 0; i < 5; ++i) g.add();
    g.t.frames(1);
    // (500 - 5 + 10) / 110 = 4 columns.
    EXPECT_EQ(g.grid->columns(), 4);
    EXPECT_EQ(g.grid->rows(), 2);
    EXPECT_EQ(lowerLeftOnScreen(g.cells[0]), Vec2(5, 1000 - 15 - 50));
    EXPECT_EQ(lowerLeftOnScreen(g.cells[3]), Vec2(5 + 3 * 110, 1000 - 15 - 50));
    EXPECT_EQ(lowerLeftOnScreen(g.cells[4]), Vec2(5, 1000 - 15 - 50 - 70));
    EXPECT_EQ(RectTransform::of(*g.cells[4]).rect().size(), Vec2(100, 50));
}

TEST(GridLayoutGroup, FixedColumnsAlignmentAndFittedHeight) {
    Grid g;
    g.grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.grid->constraintCount = 2;
    g.grid->childAlignment = GridLayoutGroup::Alignment::UpperCenter;
    g.grid->fitHeight = true;
    for (int i = 0; i < 3; ++i) g.add();
    g.t.frames(1);
    // Block 210 wide in 495 of room: 142.5 to its left after the padding.
    // The panel grows to 135 high from its lower edge: the first row's cells end 15 below its top.
    EXPECT_EQ(lowerLeftOnScreen(g.cells[1]), Vec2(5 + 142.5f + 110, 135 - 15 - 50));
    EXPECT_EQ(lowerLeftOnScreen(g.cells[2]), Vec2(5 + 142.5f, 135 - 15 - 50 - 70));
    EXPECT_FLOAT_EQ(g.panel->rect().height, 15 + 50 + 20 + 50);
}

TEST(GridLayoutGroup, RelaysWhenChildrenChangeOnlyWhileOn) {
    Grid g;
    GameObject* a = g.add();
    GameObject* b = g.add();
    g.t.frames(1);
    EXPECT_EQ(lowerLeftOnScreen(b).x, 5 + 110);
    // Switching the first child off moves the second into its place.
    a->setActive(false);
    g.t.frames(1);
    EXPECT_EQ(lowerLeftOnScreen(b).x, 5);
    // Reordering is a change too.
    a->setActive(true);
    b->setAsFirstSibling();
    g.t.frames(1);
    EXPECT_EQ(lowerLeftOnScreen(b).x, 5);
    EXPECT_EQ(lowerLeftOnScreen(a).x, 5 + 110);
    // Switched off, the grid leaves its children alone; on again, it lays them out at once.
    g.grid->setEnabled(false);
    b->setActive(false);
    g.t.frames(1);
    EXPECT_EQ(lowerLeftOnScreen(a).x, 5 + 110);
    g.grid->setEnabled(true);
    EXPECT_EQ(lowerLeftOnScreen(a).x, 5);
    // A removed child leaves a gap that the next layout closes.
    GameObject* c = g.add();
    b->setActive(true);
    g.t.frames(1);
    EXPECT_EQ(lowerLeftOnScreen(c).x, 5 + 220);
    destroy(b);
    g.t.frames(2);
    EXPECT_EQ(lowerLeftOnScreen(c).x, 5 + 110);
}
