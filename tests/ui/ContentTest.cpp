/*
 * Writes a throwaway content folder, loads a UI scene from it into a World, and checks the
 * controls and sprites that come out, through to a tap that fires the scene's button reaction. The
 * content directory and the sprite cache are shared by the whole process, so TempContent switches
 * both for one test and puts them back at its end. It has to exist before anything is loaded. The
 * last test draws shapes in code and needs no folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "UiTestSupport.h"
#include "support/LogCapture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content folder of its own with one scene and one 3x2 PNG.
struct TempContent {
    fs::path dir;
    // Read before the constructor body changes the setting, so the destructor can restore the
    // folder that was in use.
    std::string saved = App::contentDir();
    explicit TempContent(const std::string& scene) {
        // The process id keeps test processes running at the same time apart. Within one process
        // the name repeats, so two of these must not be alive together.
        dir = fs::temp_directory_path() / ("fd_ui_content_" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "ui");
        std::ofstream(dir / "scenes" / "UiScene.json") << scene;
        const unsigned char px[3 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                             255, 255, 255, 128, 0, 0, 0, 0, 10, 20, 30, 40};
        // The last argument is the bytes per row: 3 pixels of 4 channels make 12.
        stbi_write_png((dir / "ui" / "dots.png").c_str(), 3, 2, 4, px, 3 * 4);
        std::ofstream(dir / "ui" / "broken.png") << "not a png";
        // The files are written first, then the folder is switched, and the cache is emptied last
        // so that no sprite loaded under the old folder answers for a path in this one.
        App::setContentDir(dir.string());
        Sprite::clearCache();
    }
    ~TempContent() {
        App::setContentDir(saved);
        Sprite::clearCache();
        fs::remove_all(dir);
    }
};

// The label stretches over the whole button but is no raycast target, so a tap on it falls through
// to the button's image. A and B both ask to start on in the toggle group that sits on the canvas
// object itself, a conflict the group has to settle.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 1}, {"type": "ToggleGroup"}],
   "children": [
    {"name": "Play", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 100], "sizeDelta": [300, 120]},
       {"type": "Image", "sprite": {"shape": "roundedRect", "size": [64, 64], "radius": 16}, "imageType": "Sliced", "color": "#FF8800"},
       {"type": "Button", "onClick": [{"target": "Canvas/Play", "call": "Count"}]}],
     "children": [
       {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                        {"type": "Text", "text": "<color=#FFFFFFFF>PLAY</color>", "fontSize": 60, "alignment": "MiddleCenter", "raycastTarget": false}]}]},
    {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "ui/dots.png", "preserveAspect": true}]},
    {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "group": "Canvas", "isOn": true}]},
    {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "group": "Canvas", "isOn": true}]}
   ]}
]})";

}  // namespace

TEST(UiContent, ScenesBuildCanvasesControlsAndSprites) {
    // Declared before the world, so the folder is deleted after the world is destroyed.
    TempContent content(kScene);
    int counted = 0;
    ReactionList::define("Count", [&](GameObject&, const Json&) { ++counted; });
    World w;
    ASSERT_TRUE(w.scenes.loadScene("UiScene"));
    w.frame(1.0f / 60);
    GameObject* play = w.find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    auto& rt = *play->getComponent<RectTransform>();
    EXPECT_EQ(play->getComponents<RectTransform>().size(), 1u);  // the image did not add a second one
    auto corners = rt.worldCorners();
    // The anchor and pivot are both at the bottom centre of the 1080 wide screen, so the 300 wide
    // button starts at 540 - 150 = 390.
    EXPECT_NEAR(corners[0].x, 540 - 150, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100, 1e-3f);
    auto* img = play->getComponent<Image>();
    EXPECT_EQ(img->type, Image::Type::Sliced);
    ASSERT_TRUE(img->sprite);
    // The border comes from the shape's radius of 16, which keeps the corners whole when the image
    // is sliced.
    EXPECT_EQ(img->sprite->border, Vec4(16));
    EXPECT_EQ(img->sprite, Sprite::roundedRect(64, 64, 16));  // shapes are shared
    EXPECT_EQ(w.find("Canvas/Play/Label")->getComponent<Text>()->plainText(), "PLAY");

    // A tap on the label reaches the button under it.
    w.input.queuePointer(PointerEvent::Kind::Down, {540, 160});
    w.frame(1.0f / 60);
    // Press and release each get a frame. Both are at the button's centre: its bottom edge is at
    // 100 and half its height is 60, giving y = 160.
    w.input.queuePointer(PointerEvent::Kind::Up, {540, 160});
    w.frame(1.0f / 60);
    EXPECT_EQ(counted, 1);

    const Sprite& dots = *w.find("Canvas/Icon")->getComponent<Image>()->sprite;
    EXPECT_EQ(dots.width, 3);
    EXPECT_EQ(dots.height, 2);
    EXPECT_EQ(dots.pixels[4 * 3 + 3], 128);  // first pixel of the second row
    // The name without its extension finds the same cached object, hence the comparison by
    // address.
    EXPECT_EQ(Sprite::load("ui/dots").get(), &dots);

    // Both toggles started on; the group keeps one.
    auto* a = w.find("Canvas/A")->getComponent<Toggle>();
    auto* b = w.find("Canvas/B")->getComponent<Toggle>();
    EXPECT_NE(a->isOn(), b->isOn());
}

TEST(UiContent, CopiesKeepLayoutAndPointInsideThemselves) {
    TempContent content(kScene);
    // The scene's button names this reaction, but no tap is sent here, so an empty body is enough.
    ReactionList::define("Count", [](GameObject&, const Json&) {});
    World w;
    ASSERT_TRUE(w.scenes.loadScene("UiScene"));
    GameObject* play = w.find("Canvas/Play");
    // Moved before copying, so the copy must take the current layout and not the one in the scene
    // file: its left edge is 540 - 200 - 150 = 190.
    play->getComponent<RectTransform>()->setAnchoredPosition({-200, 300});
    GameObject* copy = w.instantiate(*play, play->parent());
    auto& rt = *copy->getComponent<RectTransform>();
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-200, 300));
    EXPECT_EQ(rt.sizeDelta(), Vec2(300, 120));
    EXPECT_NEAR(rt.worldCorners()[0].x, 540 - 200 - 150, 1e-3f);
    EXPECT_EQ(copy->getComponent<Image>()->sprite, play->getComponent<Image>()->sprite);
    // A reference to a component inside the copied object must lead to the copy's own image, or
    // the copied button would act on the original's.
    EXPECT_EQ(copy->getComponent<Button>()->targetGraphic.get(), copy->getComponent<Image>());
}

TEST(UiContent, SpriteErrorsAreLoggedAndRefused) {
    TempContent content(R"({"objects": []})");
    // Capturing has to start before the loads whose messages are checked.
    LogCapture log;
    EXPECT_EQ(Sprite::load("ui/missing.png"), nullptr);
    // This file exists but does not decode, a different failure from the missing one with the same
    // null result.
    EXPECT_EQ(Sprite::load("ui/broken.png"), nullptr);
    EXPECT_EQ(Sprite::load("../outside.png"), nullptr);
    EXPECT_EQ(Sprite::load("/etc/passwd"), nullptr);
    EXPECT_TRUE(log.contains("[Sprite] Cannot read"));
    EXPECT_TRUE(log.contains("[Sprite] Refusing sprite path outside the content folder: ../outside.png"));
}

TEST(Sprite, ProceduralShapesHaveSmoothEdges) {
    // Pixels are stored row by row with four bytes each and alpha last: (16, 0) in a 32 wide
    // sprite reads byte 16 * 4 + 3 = 67.
    auto alpha = [](const Sprite& s, int x, int y) { return s.pixels[(static_cast<size_t>(y) * s.width + x) * 4 + 3]; };
    auto c = Sprite::circle(32);
    EXPECT_EQ(alpha(*c, 16, 16), 255);
    EXPECT_EQ(alpha(*c, 0, 0), 0);
    int edge = alpha(*c, 16, 0);  // the topmost pixel row straddles the edge
    EXPECT_GT(edge, 0);
    EXPECT_LE(edge, 255);
    auto r = Sprite::ring(32, 4);
    EXPECT_EQ(alpha(*r, 16, 16), 0);  // hollow
    // This pixel lies about 13.5 from the centre, between the inner radius 12 and the outer radius
    // 16.
    EXPECT_EQ(alpha(*r, 16, 2), 255);
    auto rr = Sprite::roundedRect(40, 20, 8);
    EXPECT_EQ(alpha(*rr, 0, 0), 0);    // cut corner
    EXPECT_EQ(alpha(*rr, 20, 0), 255); // straight edge
    EXPECT_EQ(rr->border, Vec4(8));
    EXPECT_NE(c->id, r->id);
    // Asking for the same shape again gives the same id, while different shapes have different
    // ones.
    EXPECT_EQ(Sprite::circle(32)->id, c->id);
    EXPECT_EQ(Sprite::solid()->pixels.size(), 4u * 4 * 4);
}
