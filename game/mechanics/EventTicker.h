#pragma once
// Shows the last few raises of chosen events on a text, newest first, with their payload
// ("BOMB_EXPLODED_NEARBY Crate2 DAMAGE=25 ..."), so a scene can show what its mechanics report.
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventParam.h"

namespace game {

class EventTicker : public engine::Component {
public:
    std::vector<std::string> eventNames;
    engine::Ref<engine::Text> label;
    int lines = 5;

    // One line for a raise: the name, then what the payload carries.
    static std::string describe(const std::string& eventName, const EventParam& param);

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void heard(const std::string& eventName, const EventParam& param);
    std::deque<std::string> shown_;
};

}  // namespace game
