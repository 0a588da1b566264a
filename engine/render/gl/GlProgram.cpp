/*
 * Compiles and links a vertex and a fragment shader into one OpenGL program, and remembers its
 * uniform locations. Failures are logged under the program's name and leave no shader or program
 * behind. build() must succeed before use() and uniform() are of any use, and the GL context must
 * be current throughout.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

unsigned compile(const std::string& name, GLenum kind, const char* body) {
    // GLSL wants the version line first, so it is put in front here and the bodies must not bring
    // their own.
    const char* sources[] = {"#version 300 es\nprecision highp float;\nprecision mediump int;\n", body};
    unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        // The buffer starts zeroed and its last byte is never written, so the text always ends
        // properly.
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        Log::error("[GlProgram] " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    unsigned vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex shader failed, so one run logs the errors of both.
    unsigned fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program_, sizeof text - 1, nullptr, text);
        Log::error("[GlProgram] " + name + " does not link: " + text);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A name the program does not use gives -1, which is remembered as well; glUniform calls
    // ignore that location.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine
