#pragma once
// A button that opens a popup by its id (the home screen's entries).
#include <string>

#include "engine/content/Fields.h"
#include "engine/scene/Component.h"

namespace game {

class PopupButton : public engine::Component {
public:
    std::string popupId;

    void visit(engine::Fields& f) override { f("popupId", popupId); }
    void Start() override;
};

}  // namespace game
