/*
 * Compiles GLSL stages and links them into the one GL program the object owns. Build runs the
 * whole path and deletes both stages afterwards; a caller that shares a stage between programs
 * compiles it separately and calls Link. A failed compile or link leaves the driver's log in
 * `error` and the program held before untouched. A GL context must be current throughout, for the
 * destructor too.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <vector>

namespace engine {
namespace {

GLuint Compile(GLenum kind, std::initializer_list<const char*> pieces, std::string& error) {
    const std::vector<const char*> sources(pieces);
    GLuint shader = glCreateShader(kind);
    // With null lengths GL reads each piece up to its terminating zero. It copies the text, so the
    // pieces need only outlive this call.
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

unsigned ShaderProgram::CompileVertex(std::initializer_list<const char*> pieces, std::string& error) {
    return Compile(GL_VERTEX_SHADER, pieces, error);
}

unsigned ShaderProgram::CompileFragment(std::initializer_list<const char*> pieces, std::string& error) {
    return Compile(GL_FRAGMENT_SHADER, pieces, error);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = CompileVertex({vertexSource}, error);
    if (!vs) return false;
    GLuint fs = CompileFragment({fragmentSource}, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const bool linked = Link(vs, fs, error);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return linked;
}

bool ShaderProgram::Link(unsigned vertexShader, unsigned fragmentShader, std::string& error) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute locations take effect at the next link, so they must be bound before it. A name
    // the vertex stage lacks is ignored, which lets a shader with aPosition alone link here too.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    glLinkProgram(program);
    // Attached stages would live as long as the program; the caller decides when they go.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only once the new one has linked. Uniform locations taken from the old
    // one mean nothing afterwards.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine
