// The UI options of the command line: simulated device insets and the UI dump at the end of a run.
#include <cstdio>
#include <sstream>

#include "app/UiOptions.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"
#include "engine/ui/UiDump.h"

// Collects the numbers in `v` and fills `insets` only once every check has passed.
bool parseSafeArea(const std::string& text, engine::Vec4& insets) {
    std::istringstream in(text);
    float v[4];
    char comma;
    for (int i = 0; i < 4; ++i) {
        if (!(in >> v[i]) || v[i] < 0) return false;
        // >> skips white space, so "0, 120, 0, 60" is accepted as well.
        if (i < 3 && (!(in >> comma) || comma != ',')) return false;
    }
    in >> std::ws;
    // Anything left over, such as a fifth value, is refused.
    if (!in.eof()) return false;
    // Opposite insets are added up: "540,0,540,0" is refused because 540 + 540 leaves no width.
    if (v[0] + v[2] >= 1080 || v[1] + v[3] >= 1920) return false;
    insets = {v[0], v[1], v[2], v[3]};
    return true;
}

int UiOptions::apply(const Options& o, engine::InputState& input) {
    if (!o.safeArea.empty()) {
        engine::Vec4 insets;
        // parseOptions() makes the same check, so this catches only Options filled in some other
        // way.
        if (!parseSafeArea(o.safeArea, insets)) {
            std::fprintf(stderr, "--safe-area expects L,T,R,B: four insets in pixels of a 1080x1920 screen, like 0,120,0,60\n");
            return 2;
        }
        input.safeInsets = insets;
    }
    input.setScreenSize(input.screenSize);
    return 0;
}

int UiOptions::finish(const Options& o, const engine::World& world) {
    if (o.dumpUi.empty()) return 0;
    if (!engine::UiDump::writeFile(world, o.dumpUi)) {
        engine::Log::error("Cannot write the UI dump " + o.dumpUi);
        return 1;
    }
    return 0;
}
