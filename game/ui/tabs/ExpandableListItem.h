#pragma once
// Base of the rows of an ExpandableListHandler over data of type T. A row object is made once (then
// Initialize) and bound to an index every time it comes into view (Setup); it may ask its handler to
// expand it by some extra height or to collapse it again.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

template <class T> class ExpandableListHandler;

template <class T>
class ExpandableListItem : public engine::Component {
public:
    int Index = 0;
    ExpandableListHandler<T>* listHandler = nullptr;
    bool IsExpanded = false;

    engine::RectTransform* RectT() const { return gameObject()->template getComponent<engine::RectTransform>(); }

    virtual void Initialize(const T& dataObject) {}
    virtual void Setup(const T& dataObject, bool isExpanded) {}
    virtual void Collapsed() {}
    virtual void Removed() {}

    void Expand(float extraHeight) {
        if (listHandler) listHandler->ExpandListItem(Index, extraHeight);
    }
    void Collapse() {
        if (listHandler) listHandler->CollapseListItem(Index, false);
    }
};

}  // namespace game
