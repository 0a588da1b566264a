/*
 * Checks generated textures, texture sampling, the blending and cloning of materials, and
 * materials read from JSON or from content files. Textures are compared through their raw pixels,
 * and materials through their colour, named properties and texture pointer. Loaders report failure
 * with a null pointer and a message, so the failing cases look at both. Named materials are cached
 * in RenderAssets, which is cleared before the test that loads one.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// Packs the four bytes of each pixel into one number so that the set drops repeats; its size is
// then the number of different colours, 1 for a solid picture and 2 for a pattern without blended
// edges.
std::set<uint32_t> distinctPixels(const Texture& t) {
    std::set<uint32_t> out;
    for (size_t i = 0; i < t.pixels.size(); i += 4)
        out.insert(t.pixels[i] << 24 | t.pixels[i + 1] << 16 | t.pixels[i + 2] << 8 | t.pixels[i + 3]);
    return out;
}
}  // namespace

TEST(Texture, PatternsDifferFromEachOtherAndUseBothColours) {
    Color bg = Color::white(), ink = Color::black();
    auto solid = Texture::pattern(Texture::Pattern::Solid, bg, ink);
    auto stripes = Texture::pattern(Texture::Pattern::Stripes, bg, ink);
    auto dots = Texture::pattern(Texture::Pattern::Dots, bg, ink);
    auto check = Texture::pattern(Texture::Pattern::Check, bg, ink);
    EXPECT_EQ(distinctPixels(*solid).size(), 1u);
    for (auto* t : {stripes.get(), dots.get(), check.get()}) EXPECT_EQ(distinctPixels(*t).size(), 2u) << t->name;
    EXPECT_NE(stripes->pixels, dots->pixels);
    EXPECT_NE(dots->pixels, check->pixels);
    EXPECT_NE(stripes->pixels, check->pixels);
    // Dots leave most of the picture as background; a check board is half and half.
    auto share = [&](const Texture& t) {
        // Counts pixels that equal the ink colour exactly, then divides by the area to get the
        // ink's share of the picture.
        int inkCount = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) inkCount += t.pixel(x, y) == ink;
        return static_cast<float>(inkCount) / (t.width * t.height);
    };
    EXPECT_LT(share(*dots), 0.4f);
    EXPECT_NEAR(share(*check), 0.5f, 0.01f);
    EXPECT_NEAR(share(*stripes), 0.5f, 0.05f);
}

TEST(Texture, SamplingWrapsOrClamps) {
    Texture t(2, 1);
    t.setPixel(0, 0, Color::black());
    t.setPixel(1, 0, Color::white());
    EXPECT_EQ(t.sample({0.25f, 0.5f}), Color::black());
    EXPECT_EQ(t.sample({1.25f, 0.5f}), Color::black());  // wraps
    t.repeat = false;
    EXPECT_EQ(t.sample({1.25f, 0.5f}), Color::white());  // clamps to the edge
    EXPECT_EQ(t.pixel(5, 5), Color::clear());             // outside reads as nothing
}

TEST(Texture, MissingImageReportsThePath) {
    std::string error;
    EXPECT_EQ(Texture::load("/no/such/file.png", &error), nullptr);
    EXPECT_NE(error.find("/no/such/file.png"), std::string::npos);
}

TEST(Material, LerpBlendsColoursAndPropertiesAndSwitchesTextureHalfway) {
    Material a(Color(1, 0, 0, 1)), b(Color(0, 0, 1, 1));
    a.setFloat("_Glossiness", 0);
    b.setFloat("_Glossiness", 1);
    a.setFloat("_OnlyA", 5);
    b.setColor("_EmissionColor", Color(0, 1, 0, 1));
    b.texture = Texture::pattern(Texture::Pattern::Dots, Color::white(), Color::black());
    Material out;
    // At a quarter of the way red goes from 1 to 0.75 and blue from 0 to 0.25. A property that
    // only one side has is taken over whole instead of being blended from zero, while the texture
    // cannot be blended and changes over at exactly 0.5.
    out.lerp(a, b, 0.25f);
    EXPECT_NEAR(out.color.r, 0.75f, 1e-6f);
    EXPECT_NEAR(out.color.b, 0.25f, 1e-6f);
    EXPECT_NEAR(out.getFloat("_Glossiness"), 0.25f, 1e-6f);
    EXPECT_EQ(out.getFloat("_OnlyA"), 5);                              // only one side has it: kept
    EXPECT_EQ(out.getColor("_EmissionColor"), Color(0, 1, 0, 1));
    EXPECT_EQ(out.texture, nullptr);                                   // below half: the start's look
    out.lerp(a, b, 0.5f);
    EXPECT_EQ(out.texture, b.texture);
    // A factor of 7 acts as 1, so the result is exactly the end colour and does not overshoot.
    out.lerp(a, b, 7);                                                 // clamped
    EXPECT_EQ(out.color, b.color);
}

TEST(Material, CreepingBlendFromItselfApproachesTheTarget) {
    // The surface blends its own material toward the pattern's every frame.
    auto own = std::make_shared<Material>(Color(1, 1, 1, 1));
    Material target(Color(0, 0, 0, 1));
    float previous = 1;
    uint32_t version = own->version();
    for (int frame = 0; frame < 30; ++frame) {
        // The output is also the start of the blend, so lerp must cope with writing into its own
        // input. Each step keeps 90 percent of what is left, so after 30 frames red is 0.9 to the
        // power 30, about 0.042.
        own->lerp(*own, target, 0.1f);
        EXPECT_LT(own->color.r, previous);
        previous = own->color.r;
    }
    EXPECT_NEAR(own->color.r, std::pow(0.9f, 30), 1e-4f);
    EXPECT_GT(own->version(), version);  // a backend sees the change
}

// The clone shares the texture but has an id of its own, and recolouring it leaves the first
// material as it was.
TEST(Material, CloneIsANewResourceWithTheSameLook) {
    auto m = Material::withPattern(Texture::Pattern::Stripes, Color(1, 0.5f, 0.5f, 1));
    auto c = m->clone();
    EXPECT_NE(c->id(), m->id());
    EXPECT_EQ(c->color, m->color);
    EXPECT_EQ(c->texture, m->texture);
    c->color = Color::black();
    EXPECT_NE(m->color, Color::black());
}

TEST(Material, ContentDescriptionsAndNamedFiles) {
    RenderAssets::clear();
    std::string error;
    // The description gives no name, so the material takes that of its pattern. In the colour, the
    // green byte 0x88 is 136, which becomes 136 / 255, about 0.533. An emission colour of three
    // numbers gets an alpha of 1.
    auto m = RenderAssets::materialFromJson(Json::parse(R"({"color": "#FF88AA", "pattern": "dots", "ink": "#000000",
        "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": [0, 1, 0]}, "transparent": true})"), &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "dots");
    EXPECT_NEAR(m->color.g, 0x88 / 255.0f, 1e-6f);
    ASSERT_TRUE(m->texture);
    EXPECT_EQ(m->texture->name, "dots");
    EXPECT_EQ(m->getFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m->getColor("_EmissionColor"), Color(0, 1, 0, 1));
    EXPECT_TRUE(m->isTransparent());

    auto named = RenderAssets::material("materials/pink_stripes", &error);
    ASSERT_TRUE(named) << error;
    EXPECT_EQ(named->name, "pink_stripes");
    EXPECT_EQ(named->texture->name, "stripes");
    EXPECT_EQ(RenderAssets::material("materials/pink_stripes"), named);  // one shared material

    // A description is refused as a whole when one member is unknown or has a bad value; nothing
    // is skipped or defaulted. The message names the member, and a fault inside a nested texture
    // is prefixed with "texture:".
    struct Case {
        const char* json;
        const char* expected;
    } bad[] = {
        {R"({"colour": "#FFFFFF"})", "unknown material member \"colour\""},
        {R"({"color": "pink"})", "bad value for \"color\""},
        {R"({"pattern": "zigzag"})", "bad value for \"pattern\""},
        {R"({"floats": {"a": "b"}})", "bad value for \"floats\""},
        {R"({"texture": {"pattern": "dots", "size": 1}})", "texture: bad texture member \"size\""},
        {R"("red")", "a material is an object"},
    };
    for (const Case& c : bad) {
        std::string why;
        EXPECT_EQ(RenderAssets::materialFromJson(Json::parse(c.json), &why), nullptr) << c.json;
        EXPECT_NE(why.find(c.expected), std::string::npos) << c.json << ": " << why;
    }
    std::string why;
    EXPECT_EQ(RenderAssets::material("materials/nope", &why), nullptr);
    EXPECT_NE(why.find("cannot open"), std::string::npos);
}
