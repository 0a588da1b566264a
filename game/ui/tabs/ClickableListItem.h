#pragma once
// A list row that reports a click of its button with its index and data.
#include <any>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace game {

class ClickableListItem : public engine::Component {
public:
    using ListItemClicked = std::function<void(int index, const std::any& data)>;

    // The row's button; when not set, the one on the row's own object (taken on first use).
    engine::Ref<engine::Button> uiButton;
    int Index = 0;
    std::any Data;
    ListItemClicked OnListItemClicked;

    engine::Button* Button();
    virtual void OnButtonClicked();

    void Start() override;
    void visit(engine::Fields& f) override;
};

}  // namespace game
