#include "engine/render/gl/TextLayoutCache.h"

namespace engine {
namespace {

constexpr long long kIdlePasses = 600;  // layouts of texts unseen this long are dropped

}  // namespace

const TextBlock& TextLayoutCache::layout(const Graphic* owner, const std::vector<Text::Run>& runs, const Settings& settings,
                                         GlyphAtlas& atlas) {
    Entry& e = entries_[owner];
    e.lastUsed = pass_;
    if (e.atlasRestarts == atlas.restarts() && e.settings == settings && e.runs == runs) return e.block;
    if (e.runs != runs) e.runs = runs;
    e.settings = settings;
    TextLayout::layout(e.block, atlas, settings.font, runs, settings.box, settings.align, settings.wrap, settings.lineSpacing);
    // Read after laying out: a layout that filled the atlas is done again once it has started over.
    e.atlasRestarts = atlas.restarts();
    return e.block;
}

void TextLayoutCache::endPass() {
    ++pass_;
    if (pass_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (pass_ - it->second.lastUsed > kIdlePasses) it = entries_.erase(it);
        else ++it;
    }
}

}  // namespace engine
