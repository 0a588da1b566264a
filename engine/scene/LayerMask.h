#pragma once
// Layer masks: 32 bits, one per layer (0..31). Masks are ints as content writes them; -1 is every layer.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class LayerMask {
public:
    // A layer is in a mask when mask OR (1 << layer) equals the mask. Layers outside 0..31 are in no mask.
    static bool contains(int mask, int layer) {
        if (layer < 0 || layer > 31) return false;
        uint32_t m = static_cast<uint32_t>(mask);
        return (m | (1u << layer)) == m;
    }
    static int everything() { return -1; }
    static int nothing() { return 0; }
    static int of(int layer) { return layer < 0 || layer > 31 ? 0 : static_cast<int>(1u << layer); }

    // Layer names. Layers 0, 1, 2, 4 and 5 have their usual names ("Default", "TransparentFX",
    // "Ignore Raycast", "Water", "UI"); content/layers.json names others ({"8": "Ground", ...}),
    // read on first use; setLayerName names one from code.
    static int nameToLayer(const std::string& name);  // -1 when unknown
    static std::string layerToName(int layer);         // "" when unnamed
    static void setLayerName(int layer, const std::string& name);
    // Mask of the named layers; unknown names are skipped.
    static int getMask(const std::vector<std::string>& names);
};

}  // namespace engine
