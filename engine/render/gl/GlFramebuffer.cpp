/*
 * Owns an OpenGL framebuffer with a colour and a combined depth/stencil renderbuffer. resize()
 * builds all three together and release() frees them; the ids are zero whenever there is no
 * target. Both, and the destructor, need the GL context to be current.
 */
#include "engine/render/gl/GlFramebuffer.h"

#include <epoxy/gl.h>

namespace engine {

GlFramebuffer::~GlFramebuffer() { release(); }

void GlFramebuffer::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    // Zero ids make a second release() do nothing and make the next resize() build anew.
    fbo_ = colour_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

bool GlFramebuffer::resize(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    // The old target goes before the new one is tried, so after a failure there is none at all.
    release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the default framebuffer bound, so a caller must bind id() before drawing into the
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace engine
