#pragma once
// Easing curves: map the share of a tween's time (0..1) to the share of its change. Back and
// elastic curves overshoot outside 0..1 on purpose.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The names above in value order, for content fields:  f.enumeration("ease", ease, {FD_EASE_NAMES});
#define FD_EASE_NAMES                                                                                        \
    "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic",      \
        "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InExpo",    \
        "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",          \
        "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce"

constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased share at `t` (clamped to 0..1). Every curve gives 0 at 0 and 1 at 1.
float evaluate(Ease ease, float t);
const char* easeName(Ease ease);
// Answers false (and leaves `out`) for an unknown name.
bool easeFromName(std::string_view name, Ease& out);

}  // namespace engine
