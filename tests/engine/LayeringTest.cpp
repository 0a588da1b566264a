// The engine and the game read bottom-up: a folder of engine/ includes its own headers and those of
// the folders below it in kLayers, never one above it, and never the game; a folder of game/ includes
// its own headers, those of the folders below it in kGameLayers, and the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom first. Each folder may include the folders listed before it.
const std::vector<std::string> kLayers = {
    "math",      // vectors, rotations, colours, rays
    "platform",  // leaves: app info, log, JSON, wall clock, randomness
    "scene",     // objects, components, transforms, handles, tags and layers, scenes
    "content",   // field reflection, the component registry, the loader, reaction lists
    "input",     // pointer and key state, input scripts
    "time",      // the world: frame order, game time, routines, scene loading
    "services",  // what stands on the world: localisation, SDK layers, web requests, haptics
    "anim",      // tweens, animators, particles
    "audio",     // clips, sources, backends
    "ui",        // canvases, layout, controls, pointer events
    "render",    // cameras, meshes, materials, the GL backend (draws the UI too)
    "physics",   // shapes, contacts, queries (rays from cameras)
    "window",    // the SDL window, GL context, event pump
};

// Bottom first, as README.md's layout lists them. Each folder may include the folders listed before it.
const std::vector<std::string> kGameLayers = {
    "foundation",   // singletons, the event bus and its names, constants, base types, logging, dispatch
    "pooling",      // object pools, ring pools, shared effect pools
    "persistence",  // the save store and its document
    "services",     // sound, ads, analytics and SDK start-up, feedback store
    "runner",       // movement and input, the stack, gates, finish and judges, cameras, coins, texts
    "ui",           // UI animation, texts, popups, screens and the back stack, tabs, tutorial
    "core",         // game state, level lifecycle, level instance, splash
    "menus",        // the game's own menus: home screen, pause, settings, rate-us, contact
    "economy",      // shop, coin counter and flights, award popups, themes
    "levelend",     // the level-end panels
    "daily",        // the daily spin and the daily gift
    "world",        // the world progress row and the level list
    "mechanics",    // side action menus, aim cursor, bombs, fire, paint splats, small helpers
    "autoplay",     // the bot that plays the whole game
};

int layerOf(const std::vector<std::string>& layers, const std::string& folder) {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == folder) return static_cast<int>(i);
    return -1;
}
int layerOf(const std::string& folder) { return layerOf(kLayers, folder); }

struct Include {
    std::string file;  // relative to the source root
    int line;
    std::string target;
};

// Every quoted include of the sources under root/top ("engine" or "game").
std::vector<Include> includesUnder(const fs::path& root, const std::string& top) {
    std::vector<Include> out;
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                out.push_back({fs::relative(entry.path(), root).generic_string(), line, m[1].str()});
        }
    }
    return out;
}

std::vector<Include> engineIncludes(const fs::path& root) { return includesUnder(root, "engine"); }

// "engine/render/gl/GlMesh.h" -> "render"; "game/ui/popups/Popup.h" -> "ui"; "engine/Engine.h" -> "".
std::string folderOf(const std::string& path) {
    const auto first = path.find('/');
    const auto second = path.find('/', first + 1);
    if (first == std::string::npos || second == std::string::npos) return "";
    return path.substr(first + 1, second - first - 1);
}

}  // namespace

TEST(Layering, EveryEngineIncludeGoesDownOrSideways) {
    const fs::path root = FD_SOURCE_DIR;
    const auto includes = engineIncludes(root);
    ASSERT_GT(includes.size(), 100u) << "no engine sources found under " << root;
    for (const Include& inc : includes) {
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes \"" + inc.target + "\"";
        if (inc.target.rfind("game/", 0) == 0) ADD_FAILURE() << where << ": the engine never includes the game";
        if (inc.target.rfind("engine/", 0) != 0) continue;  // checked below
        const std::string from = folderOf(inc.file), to = folderOf(inc.target);
        if (from.empty()) continue;  // engine/Engine.h gathers every folder
        if (layerOf(from) < 0) ADD_FAILURE() << inc.file << ": folder \"" << from << "\" is not in the layer list";
        else if (layerOf(to) < 0) ADD_FAILURE() << where << ": folder \"" << to << "\" is not in the layer list";
        else if (layerOf(to) > layerOf(from)) ADD_FAILURE() << where << ": \"" << to << "\" is above \"" << from << "\"";
    }
}

TEST(Layering, EngineHeadersAreIncludedByTheirFullPath) {
    // A relative path ("../../game/...") would slip past the directions above.
    for (const Include& inc : engineIncludes(FD_SOURCE_DIR))
        if (inc.target.rfind("engine/", 0) != 0)
            ADD_FAILURE() << inc.file << ":" << inc.line << " includes \"" << inc.target
                          << "\": name engine headers as \"engine/<folder>/<file>\"";
}

TEST(Layering, EveryGameIncludeGoesDownOrSideways) {
    const fs::path root = FD_SOURCE_DIR;
    const auto includes = includesUnder(root, "game");
    ASSERT_GT(includes.size(), 100u) << "no game sources found under " << root;
    for (const Include& inc : includes) {
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes \"" + inc.target + "\"";
        const std::string from = folderOf(inc.file);
        if (layerOf(kGameLayers, from) < 0) {
            ADD_FAILURE() << inc.file << ": folder \"" << from << "\" is not in the game's layer list";
            continue;
        }
        if (inc.target.rfind("engine/", 0) == 0) continue;  // the engine lies below every game folder
        if (inc.target.rfind("game/", 0) != 0) {
            ADD_FAILURE() << where << ": name game headers as \"game/<folder>/<file>\" and engine headers as \"engine/<folder>/<file>\"";
            continue;
        }
        const std::string to = folderOf(inc.target);
        if (layerOf(kGameLayers, to) < 0) ADD_FAILURE() << where << ": folder \"" << to << "\" is not in the game's layer list";
        else if (layerOf(kGameLayers, to) > layerOf(kGameLayers, from))
            ADD_FAILURE() << where << ": \"" << to << "\" is above \"" << from << "\"";
    }
}
