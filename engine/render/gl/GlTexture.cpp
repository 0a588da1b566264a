/*
 * Owns one GL texture object. create() makes the id on its first call and keeps it when called
 * again with new storage; update() relies on the format stored there, so it must come later. Both
 * leave the texture bound to whichever unit is active, while bind() selects the unit first.
 */
#include "engine/render/gl/GlTexture.h"

#include <epoxy/gl.h>

namespace engine {
namespace {
void formatOf(GlTexture::Format f, GLenum& internal, GLenum& format) {
    internal = f == GlTexture::Format::R8 ? GL_R8 : GL_RGBA8;
    format = f == GlTexture::Format::R8 ? GL_RED : GL_RGBA;
}
}  // namespace

GlTexture::~GlTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void GlTexture::create(int width, int height, Format format, const void* pixels, bool repeat, bool mipmaps) {
    if (!texture_) glGenTextures(1, &texture_);
    width_ = width;
    height_ = height;
    format_ = format;
    GLenum internal, fmt;
    formatOf(format, internal, fmt);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed tightly. With GL's default alignment of 4, a 5 pixel wide R8 row would be
    // read as 8 bytes and shear the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, fmt, GL_UNSIGNED_BYTE, pixels);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without pixels there is nothing to build mips from, and a mipmap filter over missing levels
    // would make the texture incomplete.
    if (mipmaps && pixels) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

void GlTexture::update(int x, int y, int width, int height, const void* pixels) {
    GLenum internal, fmt;
    formatOf(format_, internal, fmt);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, fmt, GL_UNSIGNED_BYTE, pixels);
}

void GlTexture::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine
