#pragma once

#include <string>

namespace engine {

/// A linked GLSL program whose vertex inputs sit at the RenderVertex
/// locations (0 position, 1 normal, 2 texture coordinate, 3 colour).
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// False with the compiler's or linker's message.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    /// -1 when the program has no such (active) uniform.
    int Uniform(const char* name) const;
    unsigned Id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
