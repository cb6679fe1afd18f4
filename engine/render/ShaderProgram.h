#pragma once

#include <initializer_list>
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

    /// One stage from the pieces of its source, joined in order: the shader's name, or 0 with the compiler's
    /// message. The caller deletes it (glDeleteShader) once linked.
    static unsigned CompileVertex(std::initializer_list<const char*> pieces, std::string& error);
    static unsigned CompileFragment(std::initializer_list<const char*> pieces, std::string& error);

    /// False with the compiler's or linker's message.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    /// Links stages compiled above, which stay the caller's (one vertex stage may serve many programs).
    bool Link(unsigned vertexShader, unsigned fragmentShader, std::string& error);
    void Use() const;
    /// -1 when the program has no such (active) uniform.
    int Uniform(const char* name) const;
    unsigned Id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
