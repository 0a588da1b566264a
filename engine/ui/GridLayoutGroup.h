#pragma once
// Lays the active children out in a grid of equal cells, row by row from the upper left. It lays
// them out when switched on and whenever its children change (added, removed, reordered,
// switched on or off); switched off, it leaves them where they are. With fitHeight the element's
// height follows the rows (a scroll view's content).
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GridLayoutGroup : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Alignment childAlignment = Alignment::UpperLeft;
    bool fitHeight = false;

    // Columns and rows the current children take.
    int columns() const;
    int rows() const;
    // Height of all rows with padding and spacing.
    float preferredHeight() const;

    // Lays out now; setLayoutDirty lays out at the end of this frame's late work.
    void layoutNow();
    void setLayoutDirty() { dirty_ = true; }

    void Awake() override;
    void OnEnable() override { layoutNow(); }
    void LateUpdate() override;
    void visit(Fields& f) override;

private:
    std::vector<GameObject*> layoutChildren() const;
    // The children and whether each takes part, as of the last layout; compared in place, so
    // that a frame without changes allocates nothing.
    void takeSignature();
    bool signatureChanged() const;
    int columnsFor(int count) const;
    std::vector<std::pair<const GameObject*, bool>> laidOut_;
    Vec4 laidOutSettings_{0};
    bool dirty_ = true;
};

}  // namespace engine
