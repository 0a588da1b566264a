/*
 * Keeps one process-wide set of tag names, built on the first call from a fixed list plus the
 * strings in tags.json, and answers lookups and insertions against it.
 */
#include "engine/scene/Tags.h"

#include <set>

#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
std::set<std::string>& known() {
    static std::set<std::string> tags = [] {
        std::set<std::string> t = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
        std::string text, problem;
        const FileRead::Status status = FileRead::read(App::contentDir() + "/tags.json", FileRead::kContentFileBytes, text, problem);
        // A missing file is an ordinary case and logs nothing: the built-in names alone make up
        // the set.
        if (status == FileRead::Status::Missing) return t;
        Json j;
        if (status == FileRead::Status::Refused) Log::error("[Tags] " + problem);
        else json::parse(text, j);
        if (!j.is_object() || !j.contains("tags") || !j["tags"].is_array()) {
            Log::error("[Tags] tags.json: expected {\"tags\": [\"<tag>\", ...]}");
            return t;
        }
        // Entries that are not strings are skipped without a message, and a repeated name is kept
        // once.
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
