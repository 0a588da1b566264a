/*
 * Looks up a texture's GPU copy by id, uploading on first use or when the version differs, and
 * stamps it with the caller's frame number. evict() destroys copies idle too long, so a reference
 * from get() must not be kept past it.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>

namespace engine {

GlTextureCache::GlTextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_.create(1, 1, GlTexture::Format::Rgba8, white);
}

const GlTexture& GlTextureCache::get(const Texture* t, long long frame) {
    // Guards the upload from reading past the pixels: a 2 by 2 image needs 16 bytes.
    if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < static_cast<size_t>(t->width) * t->height * 4)
        return white_;
    Entry& e = textures_[t->id()];
    e.lastUsed = frame;
    if (!e.texture || e.version != t->version()) {
        if (!e.texture) e.texture = std::make_unique<GlTexture>();
        // Rows run bottom to top, as GL expects: row 0 is v = 0.
        e.texture->create(t->width, t->height, GlTexture::Format::Rgba8, t->pixels.data(), t->repeat, t->smooth);
        if (!t->smooth) {
            // These calls reach the right texture because create() leaves it bound.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        e.version = t->version();
    }
    return *e.texture;
}

void GlTextureCache::evict(long long frame, long long idleFrames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > idleFrames) it = textures_.erase(it);
        else ++it;
    }
}

}  // namespace engine
