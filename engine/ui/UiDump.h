#pragma once
// The UI as it stands, for scripted UI tests, tools and bug reports: one JSON line per active UI
// element (an object with a layout rectangle under a canvas), parents before children:
//   {"path":"Menus/Screens/main/TapArea","name":"TapArea","type":"Button","rect":[0,0,1080,1920],
//    "interactable":true,"raycast":true,"text":""}
// rect is x, y, width, height in pixels of a 1080x1920 screen with the origin at the bottom left
// (the convention of input scripts), so a control is tapped at its centre. type is the element's
// control (Button, Toggle, Slider, InputField, ScrollRect), else its graphic (Text, Image...), else
// its first other component (Canvas, MainScreen, Popup...), else "RectTransform". raycast: a press on it would land on it; interactable: its control
// (or, without one, its groups) takes input. text: its own text, or a control's first label below.
#include <ostream>
#include <string>

namespace engine {

class World;

class UiDump {
public:
    static void write(const World& world, std::ostream& out);
    // Answers false when the file cannot be written.
    static bool writeFile(const World& world, const std::string& path);
};

}  // namespace engine
