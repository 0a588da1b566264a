#pragma once
// Text layouts kept from frame to frame, one per text graphic: a text is laid out again only when
// its runs, font, raster size, box, alignment, wrapping or line spacing change, or when the glyph
// atlas has started over (its glyphs moved). A layout done again reuses the room of the last one,
// so texts that only change between sizes they had before (a pulsing label) allocate nothing.
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

class Graphic;

class TextLayoutCache {
public:
    struct Settings {
        int font = 0;
        int pixelSize = 0;
        Vec2 box{0};
        Vec2 align{0};
        bool wrap = true;
        float lineSpacing = 1;
        bool operator==(const Settings&) const = default;
    };

    // The layout of `runs` for the graphic `owner` with these settings.
    const TextBlock& layout(const Graphic* owner, const std::vector<Text::Run>& runs, const Settings& settings,
                            GlyphAtlas& atlas);
    // Once a pass over the texts is done: layouts of graphics not seen for a while are dropped.
    void endPass();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::vector<Text::Run> runs;
        Settings settings;
        int atlasRestarts = -1;
        TextBlock block;
        long long lastUsed = 0;
    };
    std::unordered_map<const Graphic*, Entry> entries_;
    long long pass_ = 0;
};

}  // namespace engine
