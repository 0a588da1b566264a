#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once.
#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; both sources start after the "#version 300 es" line this adds.
    // Answers false and logs the driver's message on failure.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void use() const;
    unsigned id() const { return program_; }
    // Location of a uniform, -1 when the program has none by that name (optimised out).
    int uniform(const char* name);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
