/*
 * Keeps one table of 32 layer names and turns names into layer numbers and masks. The table is
 * built by the first call that needs it, from the built-in names with the entries of layers.json
 * laid over them, and setLayerName edits that same table afterwards.
 */
#include "engine/scene/LayerMask.h"

#include <array>

#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        std::string text, problem;
        const FileRead::Status status = FileRead::read(App::contentDir() + "/layers.json", FileRead::kContentFileBytes, text, problem);
        if (status == FileRead::Status::Missing) return a;
        Json j;
        if (status == FileRead::Status::Refused) Log::error("[LayerMask] " + problem);
        else json::parse(text, j);
        if (!j.is_object()) {
            Log::error("[LayerMask] layers.json: expected {\"<layer number>\": \"<name>\", ...}");
            return a;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Stays -1 when the key is no number or too large for an int, so the range check below
            // rejects it with the other bad keys.
            int layer = -1;
            try {
                layer = std::stoi(it.key());
            } catch (...) {
            }
            if (layer < 0 || layer > 31 || !it.value().is_string()) {
                Log::error("[LayerMask] layers.json: bad entry \"" + it.key() + "\"");
                continue;
            }
            a[layer] = it.value().get<std::string>();
        }
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::nameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) { return layer < 0 || layer > 31 ? "" : names()[layer]; }

void LayerMask::setLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer <= 31) names()[layer] = name;
}

int LayerMask::getMask(const std::vector<std::string>& list) {
    uint32_t m = 0;
    // With the built-in names, Water and UI give 16 + 32 = 48.
    for (auto& s : list)
        if (int l = nameToLayer(s); l >= 0) m |= 1u << l;
    return static_cast<int>(m);
}

}  // namespace engine
