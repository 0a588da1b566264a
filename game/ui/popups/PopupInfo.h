#pragma once
// One entry of the popup registry: the id a popup is opened by and its element.
#include <string>

#include "engine/content/Fields.h"
#include "engine/scene/Ref.h"

namespace game {

class Popup;

struct PopupInfo {
    std::string popupId;
    engine::Ref<Popup> popup;

    void visit(engine::Fields& f);
};

}  // namespace game
