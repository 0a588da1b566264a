#pragma once
// The tabs and panels of a tab control: tab i belongs to panel i.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/scene/Ref.h"
#include "game/ui/tabs/TabberUseParent.h"

namespace engine {
class Button;
}

namespace game {

struct TabberPanels {
    TabberUseParent usePanelParent;
    TabberUseParent useTabParent;
    std::vector<engine::Ref<engine::Button>> tabs;
    std::vector<engine::Ref<engine::GameObject>> panels;

    void visit(engine::Fields& f);
};

}  // namespace game
