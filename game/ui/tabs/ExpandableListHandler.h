/*
 * Shows a long list with just enough row objects to fill the view. Setup makes the placeholders,
 * LayoutNow positions them and UpdateList, run on scrolling and during animations, recycles rows
 * that left the view and fills the gaps from the pool. ExpandListItem and CollapseListItem animate
 * a placeholder's height together with the scroll offset, while a routine repeats the layout and
 * the fill each frame. The range topItemIndex to bottomItemIndex and the expanded index are shared
 * by these steps. Setup must run before the other list operations.
 */
#pragma once
// A virtualised, scrollable list over a list of data: one empty placeholder rectangle per entry,
// laid out top to bottom in the container; only the placeholders in view hold a row, taken from a
// pool and given back when it scrolls out. One row at a time can expand to a larger height; the
// list animates it while keeping it centred, and ignores further requests until that is done.
//
// The container is the scroll view's content, anchored at the top of its viewport: its anchored y
// is the scroll offset s (0 at the top, growing as the list scrolls down). Placeholder i sits at
// anchored y = -(heights above it) - h/2.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/RoutineStarter.h"
#include "game/pooling/ObjectPool.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/tabs/ExpandableListItem.h"

namespace game {

template <class T>
class ExpandableListHandler {
public:
    using Item = ExpandableListItem<T>;

    std::vector<T> dataObjects;
    engine::Ref<Item> listItemTemplate;
    engine::Ref<engine::RectTransform> listContainer;
    engine::Ref<engine::ScrollRect> listScrollRect;
    float expandAnimDuration = 0.3f;
    std::unique_ptr<ObjectPool> listItemPool;
    // Same order as dataObjects, one for each entry present when Setup ran.
    std::vector<engine::Ref<engine::RectTransform>> listItemPlaceholders;
    // Ends of the range of indices that hold rows, both inclusive.
    int topItemIndex = 0;
    int bottomItemIndex = 0;
    // -1 when no row is expanded; expandedHeight has a meaning only while this is not -1.
    int expandedItemIndex = -1;
    float expandedHeight = 0;
    std::function<void(Item&)> OnItemCreated;
    // Set from the start of an expand or collapse until its animation ends; it also keeps
    // RefreshWhileAnimating going.
    bool IsExpandingOrCollapsing = false;

    ExpandableListHandler(std::vector<T> data, Item& itemTemplate, engine::RectTransform& container, engine::ScrollRect& scrollRect,
                          float animDuration)
        : dataObjects(std::move(data)), listItemTemplate(&itemTemplate), listContainer(&container), listScrollRect(&scrollRect),
          expandAnimDuration(animDuration) {
        engine::GameObject* pool = ObjectPool::CreatePoolContainer(container.gameObject(), "pool_container");
        listItemPool = std::make_unique<ObjectPool>(itemTemplate.gameObject(), 0, pool);
    }
    ~ExpandableListHandler() {
        // The listener captures `this`, so it has to go with the handler. An id of 0 means Setup
        // has not added one.
        if (listScrollRect && scrollListener_) listScrollRect->onValueChanged.removeListener(scrollListener_);
    }
    // The scroll listener, the animation callbacks and the rows' listHandler hold this object's
    // address, which a copy would not take over.
    ExpandableListHandler(const ExpandableListHandler&) = delete;
    ExpandableListHandler& operator=(const ExpandableListHandler&) = delete;

    // The collapsed row size: the template's.
    engine::Vec2 ListItemSize() const { return listItemTemplate ? listItemTemplate->RectT()->sizeDelta() : engine::Vec2(0, 0); }
    // Counts placeholders, not data, so it is 0 until Setup has run.
    int Count() const { return static_cast<int>(listItemPlaceholders.size()); }

    // Meant to be called once: a second call would append another placeholder for each entry and
    // add another scroll listener.
    void Setup() {
        scrollListener_ = listScrollRect->onValueChanged.addListener([this](engine::Vec2) { UpdateList(false); });
        for (size_t i = 0; i < dataObjects.size(); ++i) {
            engine::GameObject* g = engine::World::current().createObject("list_item", listContainer->gameObject());
            engine::RectTransform& rt = engine::RectTransform::of(*g);
            // Stretched across the container's width and fixed to its top. With the pivot in the
            // centre, the anchored y is the row's middle, which LayoutNow and IsVisible count on.
            rt.setAnchors({0, 1}, {1, 1});
            rt.setPivot({0.5f, 0.5f});
            rt.setSizeDelta({0, ListItemSize().y});
            listItemPlaceholders.push_back(&rt);
        }
        LayoutNow();
        Reset();
    }

    void Reset() {
        listContainer->setAnchoredPosition({0, 0});
        // Rows are handed back one by one first, so that each gets its Removed call.
        for (auto& ph : listItemPlaceholders) RemoveListItem(*ph);
        listItemPool->ReturnAllObjectsToPool();
        for (auto& ph : listItemPlaceholders) ph->setSizeDelta({0, ListItemSize().y});
        LayoutNow();
        // Cleared before the fill, because AddListItem would otherwise give that row its expanded
        // height again.
        expandedItemIndex = -1;
        UpdateList(true);
    }

    // Binds the rows in view to their data again after entries have changed in place. It adds no
    // placeholders, and dataObjects must still have an entry for each index in view.
    void Refresh() {
        for (int i = topItemIndex; i <= bottomItemIndex && i < Count(); ++i)
            if (Item* row = RowAt(i)) {
                row->IsExpanded = i == expandedItemIndex;
                row->Setup(dataObjects[i], row->IsExpanded);
            }
    }

    // The row a placeholder holds, or none.
    Item* RowAt(int index) const {
        if (index < 0 || index >= Count()) return nullptr;
        engine::GameObject* ph = listItemPlaceholders[index]->gameObject();
        for (int c = 0; c < ph->childCount(); ++c)
            if (Item* row = ph->child(c)->template getComponent<Item>()) return row;
        return nullptr;
    }

    bool IsVisible(int index) const {
        const engine::RectTransform& ph = *listItemPlaceholders[index];
        float y = ph.anchoredPosition().y, h = ph.sizeDelta().y;
        float s = listContainer->anchoredPosition().y, v = ViewportHeight();
        // The row's top edge must lie above the view's bottom and its bottom edge below the view's
        // top. With rows 100 high, row 3 spans 300 to 400: it is visible at s = 399 but not at s =
        // 400, since touching an edge does not count.
        return -h / 2 - y < s + v && h / 2 - y > s;
    }

    void ExpandListItem(int index, float extraHeight) {
        if (IsExpandingOrCollapsing || index < 0 || index >= Count()) return;
        // Has to come before the flag is set, since CollapseListItem refuses to run while it is.
        if (expandedItemIndex != -1 && expandedItemIndex != index) CollapseListItem(expandedItemIndex, true);
        IsExpandingOrCollapsing = true;
        float h = ListItemSize().y + extraHeight;
        engine::RectTransform& ph = *listItemPlaceholders[index];
        // Called while expandedItemIndex and expandedHeight still describe the previously expanded
        // row, whose shrinking the scroll target allows for.
        ScrollToMiddle(ph, h, index);
        expandedItemIndex = index;
        expandedHeight = h;
        listScrollRect->stopMovement();
        listScrollRect->setEnabled(false);
        UIAnimation* a = UIAnimation::Height(ph, h, expandAnimDuration);
        a->style = UIAnimation::Style::EaseOut;
        a->startOnFirstFrame = true;
        // The animation can outlive the handler; the token expires with alive_, so the callback
        // returns before touching `this`.
        auto token = std::weak_ptr<int>(alive_);
        a->OnAnimationFinished([this, token](engine::GameObject&) {
            if (token.expired()) return;
            if (listScrollRect) listScrollRect->setEnabled(true);
            // Clearing the flag also ends RefreshWhileAnimating, which then makes one last layout.
            IsExpandingOrCollapsing = false;
        });
        a->Play();
        RoutineStarter::Run(RefreshWhileAnimating(this, alive_));
        if (Item* row = RowAt(index)) row->IsExpanded = true;
    }

    void CollapseListItem(int index, bool isExpandingNewItem) {
        if (IsExpandingOrCollapsing || index != expandedItemIndex || index < 0 || index >= Count()) return;
        IsExpandingOrCollapsing = true;
        engine::RectTransform& ph = *listItemPlaceholders[index];
        UIAnimation* a = UIAnimation::Height(ph, ListItemSize().y, expandAnimDuration);
        auto token = std::weak_ptr<int>(alive_);
        // On a plain collapse this method does the scrolling, the lock on the scroll view and the
        // refresh routine itself. When another row is about to expand, ExpandListItem does those,
        // so the callback here just tells the old row it has collapsed.
        if (!isExpandingNewItem) {
            ScrollToMiddle(ph, ListItemSize().y, index);
            expandedItemIndex = -1;
            listScrollRect->stopMovement();
            listScrollRect->setEnabled(false);
            a->OnAnimationFinished([this, token, index](engine::GameObject&) {
                if (token.expired()) return;
                // The row may have scrolled out by now; then no Collapsed call is made.
                if (Item* row = RowAt(index)) row->Collapsed();
                if (listScrollRect) listScrollRect->setEnabled(true);
                IsExpandingOrCollapsing = false;
            });
            RoutineStarter::Run(RefreshWhileAnimating(this, alive_));
        } else {
            a->OnAnimationFinished([this, token, index](engine::GameObject&) {
                if (token.expired()) return;
                if (Item* row = RowAt(index)) row->Collapsed();
            });
        }
        a->style = UIAnimation::Style::EaseOut;
        a->startOnFirstFrame = true;
        a->Play();
        if (Item* row = RowAt(index)) row->IsExpanded = false;
    }

    void UpdateList(bool reset) {
        if (reset) {
            topItemIndex = 0;
            bottomItemIndex = FillList(0, +1);
            return;
        }
        // Recycling comes first, so that the range starts from rows still in view. It then grows
        // upwards and downwards from its two ends.
        RecycleList();
        topItemIndex = FillList(topItemIndex, -1);
        bottomItemIndex = FillList(bottomItemIndex, +1);
    }

    // Places the placeholders top to bottom and sizes the container to hold them.
    void LayoutNow() {
        float top = 0;
        for (auto& ph : listItemPlaceholders) {
            float h = ph->sizeDelta().y;
            ph->setAnchoredPosition({0, -(top + h / 2)});
            top += h;
        }
        listContainer->setSizeDelta({listContainer->sizeDelta().x, top});
    }

private:
    float ViewportHeight() const {
        engine::RectTransform* view = listScrollRect->viewport.get();
        if (!view) view = listScrollRect->gameObject()->template getComponent<engine::RectTransform>();
        return view ? view->rect().height : 0;
    }

    // Walks from `start` until a placeholder is out of view, adding rows where they are missing.
    // Returns the last index in view, or `start` itself when that one is not visible, as with an
    // empty list.
    int FillList(int start, int step) {
        int last = start;
        for (int i = start; i >= 0 && i < Count(); i += step) {
            if (!IsVisible(i)) break;
            if (!RowAt(i)) AddListItem(i, *listItemPlaceholders[i], step == -1);
            last = i;
        }
        return last;
    }

    void RecycleList() {
        while (topItemIndex < Count() && topItemIndex <= bottomItemIndex && !IsVisible(topItemIndex)) {
            RemoveListItem(*listItemPlaceholders[topItemIndex]);
            ++topItemIndex;
        }
        // Stops at topItemIndex, so when no row stays in view the range ends up empty, with top
        // one past bottom.
        while (bottomItemIndex >= 0 && bottomItemIndex >= topItemIndex && bottomItemIndex < Count() && !IsVisible(bottomItemIndex)) {
            RemoveListItem(*listItemPlaceholders[bottomItemIndex]);
            --bottomItemIndex;
        }
        if (topItemIndex <= bottomItemIndex || Count() == 0) return;
        // The list jumped past every row it held: start again from the nearest placeholder in view.
        int from = std::clamp(topItemIndex < Count() ? topItemIndex : bottomItemIndex, 0, Count() - 1);
        // Rows 100 high with 0 to 2 held, view 300 high, scrolled at once to 1000: top becomes 3,
        // whose middle is at 350, so the search goes down. It stops at row 10, and UpdateList then
        // fills 10 to 12.
        int step = listContainer->anchoredPosition().y > -listItemPlaceholders[from]->anchoredPosition().y ? +1 : -1;
        for (int i = from; i >= 0 && i < Count(); i += step)
            if (IsVisible(i)) {
                topItemIndex = bottomItemIndex = i;
                return;
            }
    }

    void AddListItem(int index, engine::RectTransform& placeholder, bool addingOnTop) {
        bool instantiated = false;
        engine::GameObject* obj = listItemPool->GetObject(placeholder.gameObject(), instantiated);
        Item* row = obj ? obj->template getComponent<Item>() : nullptr;
        if (!row) return;
        SetPlaceholderSize(index, placeholder, addingOnTop);
        engine::RectTransform::of(*obj).stretchToParent();
        // Index and handler are set before the calls below, so that OnItemCreated, Initialize and
        // Setup can use them.
        row->Index = index;
        row->listHandler = this;
        // A reused row skips this and is bound to its new entry by Setup alone.
        if (instantiated) {
            if (OnItemCreated) OnItemCreated(*row);
            row->Initialize(dataObjects[index]);
        }
        row->IsExpanded = index == expandedItemIndex;
        row->Setup(dataObjects[index], row->IsExpanded);
    }

    void SetPlaceholderSize(int index, engine::RectTransform& placeholder, bool addingOnTop) {
        float h = index == expandedItemIndex ? expandedHeight : ListItemSize().y;
        if (addingOnTop) {
            // Rows in view stay where they are when one above them changes height.
            engine::Vec2 p = listContainer->anchoredPosition();
            // A row above the view growing from 100 to 250 pushes the rest down by 150, so the
            // offset grows by 150 as well.
            listContainer->setAnchoredPosition({p.x, p.y + (h - placeholder.sizeDelta().y)});
        }
        placeholder.setSizeDelta({placeholder.sizeDelta().x, h});
        LayoutNow();
    }

    void RemoveListItem(engine::RectTransform& placeholder) {
        engine::GameObject* ph = placeholder.gameObject();
        // Backwards, so that a row leaving the placeholder does not shift the children still to be
        // checked.
        for (int c = ph->childCount() - 1; c >= 0; --c)
            if (Item* row = ph->child(c)->template getComponent<Item>()) {
                listItemPool->ReturnObjectToPool(*row->gameObject());
                row->Removed();
            }
    }

    // Scrolls so that the row, once at height h, is centred. With ten rows of 100, a view of 300
    // and s = 0, expanding row 4 to 200 puts its middle at d = 500. Then g = 500 - 150 = 350,
    // within the limit of 800, and the view ends at 350 to 650 around the row's 400 to 600.
    void ScrollToMiddle(engine::RectTransform& placeholder, float h, int index) {
        float s = listContainer->anchoredPosition().y, v = ViewportHeight();
        float y = placeholder.anchoredPosition().y, cur = placeholder.sizeDelta().y;
        float d = h / 2 - (y + cur / 2);
        // An expanded row above is going to shrink, which moves this one up by the difference.
        if (expandedItemIndex != -1 && expandedItemIndex < index) d -= expandedHeight - ListItemSize().y;
        float g = d - (s + v / 2);
        // A row taller than the view is aligned by its top edge instead of its middle.
        if (h > v) g -= (h - v) / 2;
        if (g > 0) {
            float limit = listContainer->sizeDelta().y + (expandedItemIndex == -1 ? h - ListItemSize().y : 0) - s - v;
            g = std::min(g, limit);
        } else if (g < 0 && s < std::fabs(g)) {
            g = -s;
        }
        // A list shorter than its viewport stays at the top.
        float target = std::max(0.0f, s + g);
        UIAnimation* a = UIAnimation::PositionY(*listContainer, target, expandAnimDuration);
        a->style = UIAnimation::Style::EaseOut;
        a->startOnFirstFrame = true;
        a->Play();
    }

    // Once a frame while a row animates: lay the placeholders out again and fill the view.
    static engine::Routine RefreshWhileAnimating(ExpandableListHandler* self, std::weak_ptr<int> token) {
        // `self` is a plain pointer and the handler may go away during either wait, so the token
        // is tested after each one before `self` is used.
        while (!token.expired() && self->IsExpandingOrCollapsing) {
            self->LayoutNow();
            co_await engine::WaitForEndOfFrame();
            if (token.expired()) break;
            self->UpdateList(false);
            co_await engine::NextFrame();
        }
        // The loop can end before the final heights have been laid out, so one more pass settles
        // the list.
        if (!token.expired()) {
            self->LayoutNow();
            self->UpdateList(false);
        }
    }

    // The value is unused; what counts is its lifetime, which weak pointers in callbacks and
    // routines watch.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int scrollListener_ = 0;
};

}  // namespace game
