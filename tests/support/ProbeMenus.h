/*
 * Copies the current content folder to a temporary one, edits the copy's JSON and then points the
 * app at it for as long as the object lives. The static helpers build the JSON trees, and the
 * constructor writes the new popup and screen files, then links them into the scene and the home
 * screen. The destructor puts the previous folder back and deletes the copy. The content folder
 * and the loader's templates are shared by the whole process, so nested instances must end in
 * reverse order.
 */
#pragma once
// A copy of the game's content with probe menus added the way a feature adds its own: two popups
// ("probe_a", which can open "probe_b"), a swiping screen ("probe") and two home-screen entries that
// open them, each one line in the scene or the home screen file. For tests that drive the menus
// through the shipped scene; the copy is removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/platform/App.h"
#include "engine/platform/Json.h"

struct ProbeMenus {
    std::string dir;
    std::string previous;

    static engine::Json read(const std::string& path) {
        std::ifstream in(path);
        return engine::Json::parse(in);
    }
    // Replaces the file's contents. The stream closes when the call returns, so each file is
    // complete before the app is pointed at the folder.
    static void write(const std::string& path, const engine::Json& j) {
        std::ofstream out(path);
        out << j.dump(1);
    }
    // One anchor serves as both minimum and maximum, which pins a 160x160 button to a single point
    // of its parent: {0.8, 0.8} is 80% across and 80% up. The label stretches over the button and
    // has its raycast target off, so the press belongs to the button.
    static engine::Json button(const std::string& name, engine::Json anchor, engine::Json onClick, const std::string& label) {
        return {{"name", name},
                {"components",
                 {{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"sizeDelta", {160, 160}}},
                  {{"type", "Image"}, {"color", "#E8A0C8"}},
                  {{"type", "Button"}, {"onClick", onClick}}}},
                {"children",
                 {{{"name", "Label"},
                   {"components",
                    {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                     {{"type", "Text"}, {"text", label}, {"fontSize", 40}, {"raycastTarget", false}}}}}}}};
    }
    // The animated container is addressed as root + "/Box", so the child's name below and that
    // path must change together. The buttons become children of the box, not of the full-screen
    // root.
    static engine::Json popup(const std::string& root, engine::Json buttons) {
        return {{"objects",
                 {{{"name", root},
                   {"components",
                    {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                     {{"type", "Image"}, {"color", "#00000099"}},
                     {{"type", "Popup"}, {"animDuration", 0.3}, {"animContainer", root + "/Box"}}}},
                   {"children",
                    {{{"name", "Box"},
                      {"components",
                       {{{"type", "RectTransform"}, {"sizeDelta", {800, 600}}}, {{"type", "Image"}, {"color", "#FFFFFF"}}}},
                      {"children", buttons}}}}}}}};
    }

    // `swipeSeconds`: how long the probe screen takes to swipe in or out.
    explicit ProbeMenus(float swipeSeconds = 0.4f) {
        // The process id separates test processes running side by side, the counter separates
        // instances within one: process 4242 gets fd-probe-4242-0, then fd-probe-4242-1.
        static std::atomic<int> counter{0};
        dir = (std::filesystem::temp_directory_path() / ("fd-probe-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
        previous = engine::App::contentDir();
        // A folder left by an earlier process with the same id goes first, since the copy below
        // does not overwrite existing files and would throw on them.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(previous, dir, std::filesystem::copy_options::recursive);

        engine::Json close = button("BtnClose", {0.8, 0.8}, engine::Json::array(), "X");
        close["components"].push_back({{"type", "PopupCloseButton"}});
        // The argument "probe_b" has to equal the name given to the second popup's instance in the
        // scene below.
        engine::Json openB = button("BtnOpenB", {0.3, 0.3},
                                    {{{"target", "ProbeA"}, {"call", "PopupManager.Show"}, {"args", {"probe_b"}}}}, "B");
        write(dir + "/ui/popups/ProbeA.json", popup("ProbeA", {close, openB}));
        write(dir + "/ui/popups/ProbeB.json", popup("ProbeB", {close}));

        // Used for both showing and hiding, so each direction takes swipeSeconds.
        engine::Json swipe = {{"animate", true}, {"animationType", "Swipe"}, {"animationDuration", swipeSeconds}, {"animationStyle", "EaseOut"}};
        write(dir + "/ui/screens/ProbeScreen.json",
              {{"objects",
                {{{"name", "Probe"},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                    {{"type", "Image"}, {"color", "#3050C0"}},
                    {{"type", "Screen"}, {"id", "probe"}, {"showTransition", swipe}, {"hideTransition", swipe}}}}}}}});

        engine::Json scene = read(dir + "/scenes/MainScene.json");
        // Taken by reference, so the additions land in the scene that is written back; a copy of
        // each root would lose them.
        for (auto& root : scene["objects"]) {
            if (root.value("name", "") == "Popups") {
                root["children"].push_back({{"instance", "ui/popups/ProbeA"}, {"name", "probe_a"}});
                root["children"].push_back({{"instance", "ui/popups/ProbeB"}, {"name", "probe_b"}});
            }
            // Screens sits one level below the Menus root, hence the inner loop. This instance
            // gets no name of its own; the home button asks for the screen by its id, "probe".
            if (root.value("name", "") == "Menus")
                for (auto& child : root["children"])
                    if (child.value("name", "") == "Screens") child["children"].push_back({{"instance", "ui/screens/ProbeScreen"}});
        }
        write(dir + "/scenes/MainScene.json", scene);

        engine::Json home = read(dir + "/ui/screens/MainScreen.json");
        for (auto& child : home["objects"][0]["children"])
            if (child.value("name", "") == "Entries") {
                // Entries may be listed without children, so it gets an empty array before the two
                // buttons are appended.
                if (!child.contains("children")) child["children"] = engine::Json::array();
                child["children"].push_back(button("BtnProbePopup", {0.5, 0.5},
                                                   {{{"target", "main"}, {"call", "PopupManager.Show"}, {"args", {"probe_a"}}}}, "A"));
                child["children"].push_back(button("BtnProbeScreen", {0.5, 0.5},
                                                   {{{"target", "main"}, {"call", "ScreenManager.Show"}, {"args", {"probe"}}}}, "S"));
            }
        write(dir + "/ui/screens/MainScreen.json", home);
        // Switched only after all files are written: if a step above throws, the app still points
        // at the previous folder.
        engine::App::setContentDir(dir);
        engine::ContentLoader::clearTemplates();  // templates read from the other folder
    }
    ~ProbeMenus() {
        engine::App::setContentDir(previous);
        engine::ContentLoader::clearTemplates();
        // With an error code a failed delete is ignored; an exception leaving the destructor would
        // end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
