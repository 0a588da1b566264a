#pragma once
// An OpenGL ES 3.0 context without any window or display server: EGL on Mesa's surfaceless
// platform. Renders only into framebuffer objects.
#include <memory>
#include <string>

namespace engine {

class EglContext {
public:
    // Creates the context and makes it current. Answers none (reason in `why`) where it cannot.
    static std::unique_ptr<EglContext> create(std::string& why);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
