/*
 * Opens an OpenGL ES context through EGL with no surface at all, or reports why it cannot.
 * Creation goes step by step from display to API, config, context and making it current, and each
 * failure sets the reason and returns null. A build without EGL keeps the same interface and
 * always answers null.
 */
#include "engine/window/EglContext.h"

#if FD_HAVE_EGL
#include <epoxy/egl.h>
#endif
#include <epoxy/gl.h>

namespace engine {

#if FD_HAVE_EGL

std::unique_ptr<EglContext> EglContext::create(std::string& why) {
    // Client extensions are asked for without a display, and the answer is null where EGL does not
    // support that query.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
        why = "EGL has no surfaceless platform";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        why = "EGL cannot open platform displays";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        why = "EGL surfaceless display does not initialise";
        return nullptr;
    }
    // Owned from here on, so the early returns below clean up through the destructor.
    std::unique_ptr<EglContext> c(new EglContext());
    c->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "EGL has no OpenGL ES";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // Surfaceless contexts need no config where EGL_KHR_no_config_context is offered.
    c->context_ = eglCreateContext(display, count > 0 ? config : EGLConfig(nullptr), EGL_NO_CONTEXT, contextAttributes);
    // Stored as a plain null so that the destructor's test skips destroying a context that was
    // never made.
    if (c->context_ == EGL_NO_CONTEXT) {
        c->context_ = nullptr;
        why = "EGL cannot create an OpenGL ES 3.0 context";
        return nullptr;
    }
    // Must come before the version check below, which reads the version from the current context.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, c->context_)) {
        why = "EGL cannot make a surfaceless context current";
        return nullptr;
    }
    // The version is major times ten plus minor, so 30 means 3.0; a desktop context is refused
    // whatever its version.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        why = "the EGL context is not OpenGL ES 3.0";
        return nullptr;
    }
    return c;
}

EglContext::~EglContext() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: the next context reuses it, and terminating unloads the
    // driver, stranding allocations it never frees.
}

#else

std::unique_ptr<EglContext> EglContext::create(std::string& why) {
    why = "built without EGL";
    return nullptr;
}

EglContext::~EglContext() = default;

#endif

}  // namespace engine
