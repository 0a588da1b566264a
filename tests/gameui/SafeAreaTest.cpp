// A device with a notch and a home indicator (insets at the top and bottom of the screen): on
// every screen and popup, no control a player can press and no text shown lies in the insets.
// The elements and their rectangles come from the UI dump, as --dump-ui writes it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "support/FirstStart.h"
#include "support/ScreenWalk.h"

namespace {

constexpr float kTop = 120, kBottom = 90;  // --safe-area 0,120,0,90

// How opaque the element at `path` is drawn: its graphic's colour and every group above it.
float shownAlpha(engine::World& world, const std::string& path) {
    engine::GameObject* g = world.find(path);
    if (!g) return 0;
    float alpha = 1;
    if (auto* graphic = g->getComponent<engine::Graphic>()) alpha = graphic->color.a;
    for (engine::GameObject* up = g; up; up = up->parent())
        if (auto* group = up->getComponent<engine::CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}

}  // namespace

TEST(SafeArea, NoControlOrTextOfAnyScreenOrPopupLiesInTheInsets) {
    TempDataDir data;
    answerFirstStart(data.path);
    game::HeadlessSession session;
    session.world().input.safeInsets = {0, kTop, 0, kBottom};
    session.world().input.setScreenSize(session.world().input.screenSize);
    ASSERT_TRUE(session.loadMainScene());
    std::set<std::string> reported;
    int checked = 0;
    screenwalk::walk(session, [&](const std::string& stop) {
        for (const engine::Json& e : uidump::read(session.world())) {
            const std::string path = e["path"];
            const bool control = uidump::tappable(e);
            const bool text = e["type"] == "Text" && !e.value("text", std::string()).empty() && shownAlpha(session.world(), path) > 0.05f;
            if (!control && !text) continue;
            const float x = e["rect"][0], y = e["rect"][1], w = e["rect"][2], h = e["rect"][3];
            if (x + w <= 0 || x >= 1080 || y + h <= 0 || y >= 1920) continue;  // off the screen: not shown
            if (w >= 1080 && h >= 1920) continue;  // a backdrop over the whole screen (the tap area, a popup's dim)
            ++checked;
            const bool inTop = y + h > 1920 - kTop + 0.5f, inBottom = y < kBottom - 0.5f;
            if ((inTop || inBottom) && reported.insert(path).second)
                ADD_FAILURE() << stop << ": " << path << " " << e["rect"].dump() << " lies in the " << (inTop ? "top" : "bottom") << " inset";
        }
    });
    EXPECT_GT(checked, 100) << "the walk showed too few controls and texts";
    session.world().applicationQuit();
}
