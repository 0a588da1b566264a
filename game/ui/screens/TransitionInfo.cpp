/*
 * Binds the transition settings to their names in content.
 */
#include "game/ui/screens/TransitionInfo.h"

namespace game {

void TransitionInfo::visit(engine::Fields& f) {
    f("animate", animate);
    // The names follow the order of the enum values: Fade is 0 and Swipe is 1.
    f.enumeration("animationType", animationType, {"Fade", "Swipe"});
    f("animationDuration", animationDuration);
    f.enumeration("animationStyle", animationStyle, {"Linear", "EaseIn", "EaseOut", "Custom"});
    f("animationCurve", animationCurve);
    f("onTransition", onTransition);
}

}  // namespace game
