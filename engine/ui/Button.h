#pragma once
// A pressable control: a click (press and release on it without dragging) runs onClick when the
// button and its groups are interactable.
#include "engine/content/ReactionList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ReactionList onClick;

    void onPointerClick(PointerEventData& e) override;
    // Runs onClick as a click would (when interactable).
    void press();

    void visit(Fields& f) override;
};

}  // namespace engine
