#pragma once
// The tags content may give objects: the usual built-in ones ("Untagged", "MainCamera", "Player",
// "Respawn", "Finish", "EditorOnly", "GameController") and those content/tags.json lists
// ({"tags": ["Obstacle", ...]}), read on first use. Tags stay free strings; the list lets content
// checks catch a misspelt one.
#include <string>

namespace engine {

class Tags {
public:
    static bool isKnown(const std::string& tag);
    static void add(const std::string& tag);
};

}  // namespace engine
