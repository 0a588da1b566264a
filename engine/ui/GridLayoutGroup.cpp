/*
 * Places the active children in equal cells by rewriting their anchors, size and position.
 * LateUpdate compares the cell size, spacing and child list with what layoutNow last recorded, and
 * lays out again on a difference or when the dirty flag is set. Padding, constraint, alignment and
 * the element's own size are not compared, so a change to those from code takes effect after
 * setLayoutDirty or layoutNow. Layout and the public queries share columnsFor, which keeps their
 * column counts in step.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::visit(Fields& f) {
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("padding", padding);
    f.enumeration("constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
    f("constraintCount", constraintCount);
    f.enumeration("childAlignment", childAlignment,
                  {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    f("fitHeight", fitHeight);
    // Fields may just have been loaded, and not all of them are covered by the comparison in
    // LateUpdate.
    dirty_ = true;
}

void GridLayoutGroup::Awake() { RectTransform::of(*gameObject()); }

std::vector<GameObject*> GridLayoutGroup::layoutChildren() const {
    std::vector<GameObject*> out;
    GameObject* g = gameObject();
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->child(i);
        if (c->activeSelf() && !c->destroyPending() && c->getComponent<RectTransform>()) out.push_back(c);
    }
    return out;
}

// Records inactive children too, each with its flag, so that switching one on or off shows up as a
// difference even though the child list is the same.
void GridLayoutGroup::takeSignature() {
    GameObject* g = gameObject();
    laidOut_.clear();
    for (int i = 0; i < g->childCount(); ++i) laidOut_.emplace_back(g->child(i), g->child(i)->activeSelf() && !g->child(i)->destroyPending());
}

bool GridLayoutGroup::signatureChanged() const {
    GameObject* g = gameObject();
    if (static_cast<size_t>(g->childCount()) != laidOut_.size()) return true;
    for (int i = 0; i < g->childCount(); ++i)
        if (laidOut_[i] != std::pair<const GameObject*, bool>(g->child(i), g->child(i)->activeSelf() && !g->child(i)->destroyPending()))
            return true;
    return false;
}

int GridLayoutGroup::columnsFor(int count) const {
    int n = std::max(constraintCount, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount: return n;
        // Rounds up so that the children fit in n rows: 7 children in 3 rows give (7 + 2) / 3 = 3
        // columns.
        case Constraint::FixedRowCount: return std::max(1, (count + n - 1) / n);
        case Constraint::Flexible: {
            float width = RectTransform::of(*gameObject()).rect().width - padding.x - padding.y;
            float step = cellSize.x + spacing.x;
            // The last column needs no spacing after it, so one spacing is added to the width
            // first. With width 320, cells of 100 and spacing 10, 330 / 110 gives 3 columns, where
            // 320 / 110 would give 2. The 0.001 keeps rounding error from losing a column that
            // fits exactly.
            int fit = step > 0 ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
            return std::max(1, fit);
        }
    }
    return 1;
}

int GridLayoutGroup::columns() const {
    int count = static_cast<int>(layoutChildren().size());
    return std::min(columnsFor(count), std::max(count, 1));
}

int GridLayoutGroup::rows() const {
    int count = static_cast<int>(layoutChildren().size());
    int cols = columnsFor(count);
    // Fixed rows count even when there are too few children to fill them, so preferredHeight
    // reserves their space.
    if (constraint == Constraint::FixedRowCount) return std::max(constraintCount, 1);
    return (count + cols - 1) / cols;
}

float GridLayoutGroup::preferredHeight() const {
    int r = rows();
    return padding.z + padding.w + r * cellSize.y + std::max(r - 1, 0) * spacing.y;
}

void GridLayoutGroup::layoutNow() {
    dirty_ = false;
    takeSignature();
    laidOutSettings_ = {cellSize.x, cellSize.y, spacing.x, spacing.y};
    auto kids = layoutChildren();
    int count = static_cast<int>(kids.size());
    RectTransform& self = RectTransform::of(*gameObject());
    // Must come before self.rect() is read below, since the alignment uses the new height. It also
    // comes before the return for no children, so an empty grid without fixed rows shrinks to its
    // padding.
    if (fitHeight) self.setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
    if (count == 0) return;
    int cols = columnsFor(count);
    int usedCols = std::min(cols, count);
    int usedRows = constraint == Constraint::FixedRowCount ? std::max(constraintCount, 1) : (count + cols - 1) / cols;
    if (constraint == Constraint::FixedRowCount) usedRows = std::min(usedRows, count);
    Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Rect r = self.rect();
    Vec2 inner{r.width - padding.x - padding.y, r.height - padding.z - padding.w};
    int a = static_cast<int>(childAlignment);
    // Relies on the order of the Alignment values, three per row: MiddleRight is 5, which gives 5
    // % 3 = 2 and 5 / 3 = 1, so shares of 1 and 0.5.
    Vec2 align{(a % 3) * 0.5f, (a / 3) * 0.5f};  // share of the free space left of / above the block
    Vec2 start{padding.x + (inner.x - block.x) * align.x, padding.z + (inner.y - block.y) * align.y};
    for (int i = 0; i < count; ++i) {
        int col = i % cols, row = i / cols;
        RectTransform& rt = RectTransform::of(*kids[i]);
        Vec2 pivot = rt.pivot();
        float x = start.x + col * (cellSize.x + spacing.x);
        float y = start.y + row * (cellSize.y + spacing.y);
        rt.setAnchors({0, 1}, {0, 1});
        rt.setSizeDelta(cellSize);
        // x and y run right and down from the upper-left corner, while anchored positions run up,
        // hence the minus. A first-row cell 100 high with start.y 0 and pivot.y 0.5 lands at -50.
        rt.setAnchoredPosition({x + cellSize.x * pivot.x, -(y + cellSize.y * (1 - pivot.y))});
    }
}

void GridLayoutGroup::LateUpdate() {
    Vec4 settings{cellSize.x, cellSize.y, spacing.x, spacing.y};
    if (dirty_ || settings != laidOutSettings_ || signatureChanged()) layoutNow();
}

}  // namespace engine
