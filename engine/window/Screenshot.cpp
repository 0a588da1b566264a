#include "engine/window/Screenshot.h"

#include <epoxy/gl.h>
#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <cstdlib>
#include <cstring>

#include "engine/platform/Log.h"

// The browser build has no zlib (a page takes its screenshots through the browser): stb's own
// deflate writes its rare PNGs.
#ifndef __EMSCRIPTEN__
namespace {

// zlib's deflate at level 3 instead of stb's own: a 1080x1920 frame takes ~30 ms instead of ~200
// (with each row filtered by its left neighbour, below), in a file no larger.
unsigned char* deflateForPng(unsigned char* data, int length, int* outLength, int) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), 3) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateForPng
#endif

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

Bitmap Screenshot::capture(const RenderSurface& surface) {
    Bitmap img;
    PixelSize size = surface.drawableSize();
    img.width = size.width;
    img.height = size.height;
    img.rgba.resize(static_cast<size_t>(size.width) * size.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer());
    if (surface.framebuffer() == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom to top; image files run top to bottom.
    size_t row = static_cast<size_t>(size.width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < size.height / 2; ++y) {
        uint8_t* a = &img.rgba[y * row];
        uint8_t* b = &img.rgba[(size.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The frame is opaque on screen whatever alpha the blending left behind.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Screenshot::writePng(const std::string& path, const Bitmap& image) {
    // One filter for every row (Sub) rather than the best of five tried on each: five times less
    // work for a file a few percent larger.
    stbi_write_force_png_filter = 1;
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::error("[Screenshot] Cannot write " + path);
        return false;
    }
    Log::info("[Screenshot] Wrote " + path + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ")");
    return true;
}

}  // namespace engine
