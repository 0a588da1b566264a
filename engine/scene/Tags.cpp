/*
 * Keeps one process-wide set of tag names, filled by the first call to either method from a
 * built-in list plus the content folder's JSON file. Later edits to that file go unseen.
 */
#include "engine/scene/Tags.h"

#include <fstream>
#include <set>

#include "engine/platform/App.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
std::set<std::string>& known() {
    static std::set<std::string> tags = [] {
        std::set<std::string> t = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
        std::ifstream in(App::contentDir() + "/tags.json");
        if (!in) return t;
        // With exceptions off, malformed JSON gives a discarded value; that is not an object, so
        // it ends in the error below.
        Json j = Json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("tags") || !j["tags"].is_array()) {
            Log::error("[Tags] tags.json: expected {\"tags\": [\"<tag>\", ...]}");
            return t;
        }
        for (const Json& tag : j["tags"])
            if (tag.is_string()) t.insert(tag.get<std::string>());
        return t;
    }();
    return tags;
}
}  // namespace

bool Tags::isKnown(const std::string& tag) { return known().count(tag) > 0; }
void Tags::add(const std::string& tag) { known().insert(tag); }

}  // namespace engine
