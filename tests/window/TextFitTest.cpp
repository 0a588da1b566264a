// Every text the game shows, in each language, laid out with the real font in its own rectangle at
// the size the renderer draws it (shrunk to fit where the text asks for that): no word is broken
// across lines and nothing runs out of the rectangle. The texts come from a walk of every screen
// and popup.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "core/TempDataDir.h"
#include "engine/platform/App.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/TextFit.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/FirstStart.h"
#include "support/ScreenWalk.h"

using namespace engine;

namespace {

std::string fontPath(const Text& t) {
    if (t.font.empty()) return GlyphAtlas::defaultFontPath();
    return t.font[0] == '/' ? t.font : App::contentDir() + "/" + t.font;
}

// The path of names from the scene root.
std::string pathOf(const GameObject& g) {
    std::string p = g.name;
    for (const GameObject* up = g.parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

}  // namespace

TEST(TextFit, EveryTextFitsItsRectangleInEveryLanguage) {
    GlyphAtlas atlas(2048);
    ASSERT_NE(atlas.font(GlyphAtlas::defaultFontPath(), 40), 0) << "no font";
    for (const char* language : {"English", "Turkish", "Spanish"}) {
        SCOPED_TRACE(language);
        TempDataDir data;
        answerFirstStart(data.path);
        Localization::reset();
        ASSERT_TRUE(Localization::chooseLanguage(language));
        game::HeadlessSession session;
        ASSERT_TRUE(session.loadMainScene());
        std::set<std::string> reported;  // one failure per text and place
        screenwalk::walk(session, [&](const std::string& stop) {
            for (Text* t : session.world().findObjectsOfType<Text>()) {
                const std::string plain = t->plainText();
                if (plain.empty() || !t->enabled()) continue;
                const RectTransform* rt = t->gameObject()->getComponent<RectTransform>();
                if (!rt) continue;
                const Vec2 box = rt->size();
                if (box.x <= 0 || box.y <= 0) continue;
                const float size = TextFit::fittedSize(atlas, fontPath(*t), *t, t->runs(), box);
                const int font = atlas.font(fontPath(*t), static_cast<int>(std::lround(size)));
                ASSERT_NE(font, 0);
                const float scale = std::lround(size) / size;
                if (TextFit::fits(atlas, font, t->runs(), box * scale, t->wrap, t->lineSpacing)) continue;
                const std::string where = pathOf(*t->gameObject()) + " \"" + plain + "\"";
                if (reported.insert(where).second)
                    ADD_FAILURE() << stop << ": " << where << " does not fit " << box.x << "x" << box.y << " at size " << size
                                  << (t->bestFit ? " (shrunk)" : " (bestFit off)");
            }
        });
        session.world().applicationQuit();
    }
    Localization::reset();
}

TEST(TextFit, ShrinksOnlyTextsThatAskAndDoNotFit) {
    GlyphAtlas atlas(1024);
    const std::string font = GlyphAtlas::defaultFontPath();
    ASSERT_NE(atlas.font(font, 40), 0) << "no font";
    struct Case {
        const char* text;
        Vec2 box;
        bool bestFit, wrap;
        float minSize;
        const char* expect;  // "same", "smaller", "floor"
    } cases[] = {
        {"OK", {300, 100}, true, true, 16, "same"},               // fits as it is
        {"KAPALI", {100, 84}, true, true, 16, "smaller"},         // one word wider than the switch
        {"HAYIR, TEŞEKKÜRLER", {400, 70}, true, true, 16, "smaller"},  // two lines taller than the button
        {"A LONG LABEL ON ONE LINE", {420, 200}, true, false, 16, "smaller"},
        {"KAPALI", {100, 84}, false, true, 16, "same"},           // not asked to shrink
        {"WWWWWWWWWWWWWWWW", {40, 40}, true, true, 20, "floor"},  // never below its smallest size
    };
    for (const Case& c : cases) {
        Text t;
        t.text = c.text;
        t.fontSize = 40;
        t.bestFit = c.bestFit;
        t.wrap = c.wrap;
        t.bestFitMinSize = c.minSize;
        const float size = TextFit::fittedSize(atlas, font, t, t.runs(), c.box);
        const std::string expect = c.expect;
        if (expect == "same") EXPECT_EQ(size, 40) << c.text;
        if (expect == "floor") EXPECT_EQ(size, c.minSize) << c.text;
        if (expect == "smaller") {
            EXPECT_LT(size, 40) << c.text;
            EXPECT_GE(size, c.minSize) << c.text;
            const int f = atlas.font(font, static_cast<int>(std::lround(size)));
            EXPECT_TRUE(TextFit::fits(atlas, f, t.runs(), c.box * (std::lround(size) / size), t.wrap, 1)) << c.text;
            // The largest size that fits: one step up does not.
            const float up = size / 0.95f;
            const int g = atlas.font(font, static_cast<int>(std::lround(up)));
            EXPECT_FALSE(TextFit::fits(atlas, g, t.runs(), c.box * (std::lround(up) / up) * 0.97f, t.wrap, 1)) << c.text;
        }
        // Asked again with the same string and rectangle: the remembered size.
        EXPECT_EQ(TextFit::fittedSize(atlas, font, t, t.runs(), c.box), size) << c.text;
    }
}
