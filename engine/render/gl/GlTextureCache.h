#pragma once
// GPU copies of render textures by id, uploaded again when a texture's version moves on.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

class GlTextureCache {
public:
    GlTextureCache();
    // The texture on the GPU; a white one for none or an empty texture.
    const GlTexture& get(const Texture* texture, long long frame);
    const GlTexture& white() const { return white_; }
    void evict(long long frame, long long idleFrames);
    size_t size() const { return textures_.size(); }

private:
    struct Entry {
        std::unique_ptr<GlTexture> texture;
        uint32_t version = 0;
        long long lastUsed = 0;
    };
    std::unordered_map<uint64_t, Entry> textures_;
    GlTexture white_;
};

}  // namespace engine
