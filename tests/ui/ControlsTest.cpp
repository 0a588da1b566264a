/*
 * Drives sliders and input fields in a small test world, with a simulated finger, queued text and
 * direct calls, and checks both the resulting state and the change reports. SliderRig and Field
 * each build one control with its parts and record what its listeners hear, so a test can tell a
 * silent change from a reported one. Finger and text input is queued and takes effect when a frame
 * runs. The last test parses coloured text without any world.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using uitest::Finger;

namespace {

// A 400-wide slider at (100, 100) from 0 to 10, with a fill area and a handle area spanning it.
struct SliderRig {
    // Must stay the first member: the canvas, the box and the finger are initialised from it in
    // order of declaration.
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* bg = uitest::box(t, canvas->gameObject(), "Slider", {100, 100}, {400, 40});
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> seen;
    Finger finger{t};
    SliderRig() {
        GameObject* fillArea = t.make("FillArea", bg->gameObject());
        RectTransform::of(*fillArea).stretchToParent();
        fill = &RectTransform::of(*t.make("Fill", fillArea));
        // The fill has no size of its own, so its width shows what the slider gave it.
        fill->setSizeDelta({0, 0});
        GameObject* handleArea = t.make("HandleArea", bg->gameObject());
        RectTransform::of(*handleArea).stretchToParent();
        handle = &RectTransform::of(*t.make("Handle", handleArea));
        handle->setSizeDelta({20, 0});
        slider = bg->gameObject()->addComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        // Set before the listener is added, so the setup cannot appear among the recorded values.
        slider->maxValue = 10;
        // The listener keeps a pointer to this rig, so the rig must not be copied or moved.
        slider->onValueChanged.addListener([this](float v) { seen.push_back(v); });
    }
    // The left edge plus half of the handle's width of 20.
    float handleCentreX() { return Vec2(handle->worldCorners()[0]).x + 10; }
};

}  // namespace

TEST(Slider, PressAndDragSetTheValueAndPlaceFillAndHandle) {
    SliderRig r;
    r.finger.down({200, 120});  // a quarter along
    r.t.frames(1);
    // The track runs from x = 100 to 500, so a press at 200 gives (200 - 100) / 400 * 10 = 2.5,
    // and the fill is a quarter of 400 wide.
    EXPECT_FLOAT_EQ(r.slider->value(), 2.5f);
    EXPECT_NEAR(r.handleCentreX(), 200, 1e-3f);
    EXPECT_NEAR(r.fill->rect().width, 100, 1e-3f);
    r.finger.move({400, 125});
    r.t.frames(1);
    EXPECT_FLOAT_EQ(r.slider->value(), 7.5f);
    r.finger.move({900, 125});  // past the end
    r.finger.up({900, 125});
    r.t.frames(1);
    // The drag goes on beyond the track and the value stops at the maximum. The release at the
    // same point adds no second report of 10.
    EXPECT_FLOAT_EQ(r.slider->value(), 10);
    EXPECT_EQ(r.seen, std::vector<float>({2.5f, 7.5f, 10}));
}

TEST(Slider, CodeValuesAreClampedRoundedAndReportedOnChange) {
    SliderRig r;
    r.slider->wholeNumbers = true;
    r.slider->setValue(3.6f);
    EXPECT_FLOAT_EQ(r.slider->value(), 4);
    r.slider->setValue(4.2f);  // rounds to the same value: no report
    r.slider->setValue(-5);
    r.slider->setValueWithoutNotify(8);
    EXPECT_FLOAT_EQ(r.slider->normalizedValue(), 0.8f);
    // Neither the repeated 4 nor the quiet 8 is in the list, and -5 arrives as the clamped 0.
    EXPECT_EQ(r.seen, std::vector<float>({4, 0}));
    r.slider->direction = Slider::Direction::RightToLeft;
    r.slider->setValue(10);
    EXPECT_NEAR(Vec2(r.fill->worldCorners()[0]).x, 100, 1e-3f);
    r.slider->setValue(2);
    // From right to left the fill is attached to the right end: a value of 2 covers 80 of the 400
    // units, from 420 to 500.
    EXPECT_NEAR(Vec2(r.fill->worldCorners()[0]).x, 100 + 400 * 0.8f, 1e-3f);
}

namespace {

struct Field {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* bg = uitest::box(t, canvas->gameObject(), "Field", {100, 100}, {400, 80});
    Text* label;
    Text* hint;
    InputField* field;
    std::vector<std::string> changes, ends;
    Finger finger{t};
    Field() {
        label = uitest::box(t, bg->gameObject(), "Text", {0, 0}, {400, 80})->gameObject()->addComponent<Text>();
        hint = t.make("Placeholder", bg->gameObject())->addComponent<Text>();
        field = bg->gameObject()->addComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.addListener([this](const std::string& s) { ends.push_back(s); });
    }
    // Backspace and return go in as the characters \b and \n within the text.
    void type(const std::string& s) {
        t.world.input.queueText(s);
        t.frames(1);
    }
};

}  // namespace

TEST(InputField, TakesTypedTextOnlyWhileFocused) {
    Field f;
    f.type("ignored");
    EXPECT_EQ(f.field->text(), "");
    f.finger.tap({200, 140});
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_EQ(EventSystem::current().selectedGameObject(), f.bg->gameObject());
    f.type("Hi");
    f.type(" there\b\b");
    EXPECT_EQ(f.field->text(), "Hi the");
    EXPECT_EQ(f.label->text, "Hi the");
    EXPECT_FALSE(f.hint->enabled());
    // One batch of text makes one report, after its backspaces are applied: the intermediate "Hi
    // there" is not heard.
    EXPECT_EQ(f.changes, std::vector<std::string>({"Hi", "Hi the"}));
    // A press elsewhere ends the edit.
    f.finger.tap({900, 900});
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ends, std::vector<std::string>({"Hi the"}));
    f.type("x");
    EXPECT_EQ(f.field->text(), "Hi the");
}

TEST(InputField, LimitCountsCharactersAndReturnEndsTheEdit) {
    Field f;
    f.field->characterLimit = 4;
    f.field->activate();
    // Each e-acute is two bytes in UTF-8, so the limit of four characters keeps six bytes. The
    // escapes need care when edited: a hex digit straight after one would become part of it.
    f.type("ab\xC3\xA9\xC3\xA9xyz");  // two letters and two e-acute, then more
    EXPECT_EQ(f.field->text(), "ab\xC3\xA9\xC3\xA9");
    f.type("\b");
    // Backspace removes a whole character, here both bytes of the last e-acute.
    EXPECT_EQ(f.field->text(), "ab\xC3\xA9");
    // The q fills the last free place, the newline ends the edit, and the rest is dropped.
    f.type("q\nmore");
    EXPECT_EQ(f.field->text(), "ab\xC3\xA9q");
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ends.size(), 1u);
    f.field->setText("too long here");
    // The limit holds for text set by code too, and the space counts as the fourth character.
    EXPECT_EQ(f.field->text(), "too ");
    f.field->setText("");
    EXPECT_TRUE(f.hint->enabled());
    // Not interactable: a click does not focus.
    f.field->interactable = false;
    f.finger.tap({200, 140});
    EXPECT_FALSE(f.field->isFocused());
}

TEST(Text, RichTextColourRuns) {
    // Closing a tag returns to the colour around it, which the nested case shows. Six digits mean
    // full opacity; with eight, the last two are alpha, so 80 is 128 / 255.
    const Color base = Color::white();
    struct Case { const char* source; std::vector<Text::Run> want; };
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"a<color=#FF0000FF>red</color>b", {{"a", base}, {"red", Color(1, 0, 0, 1)}, {"b", base}}},
        {"<color=#00FF00>g<color=#0000FF80>b</color>g</color>", {{"g", Color(0, 1, 0, 1)}, {"b", Color(0, 0, 1, 128 / 255.0f)}, {"g", Color(0, 1, 0, 1)}}},
        {"x</color>y", {{"x</color>y", base}}},         // a stray close tag is text
        {"<color=nope>z</color>", {{"<color=nope>z</color>", base}}},
        {"<b>bold</b>", {{"<b>bold</b>", base}}},     // other tags are shown as written
        {"<color=#FF0000>open", {{"open", Color(1, 0, 0, 1)}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        auto runs = Text::parseRichText(c.source, base);
        // Stops the test on a different number of runs, because the loop below indexes both lists
        // together.
        ASSERT_EQ(runs.size(), c.want.size()) << c.source;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.want[i].text) << c.source;
            EXPECT_NEAR(runs[i].color.a, c.want[i].color.a, 1e-4f) << c.source;
            EXPECT_NEAR(runs[i].color.g, c.want[i].color.g, 1e-4f) << c.source;
        }
    }
    Text t;
    t.richText = false;
    t.setText("<color=#FF0000>x</color>");
    EXPECT_EQ(t.plainText(), "<color=#FF0000>x</color>");
}
