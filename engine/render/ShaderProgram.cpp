/*
 * Builds a GL program from two shader sources plus defines and looks up its uniforms. Build drops
 * the previous program and cache, compiles both stages, links them and stores the handle only when
 * all of that worked, so Valid is false after any failure. The handle is tied to its GL context by
 * a generation number, which Build and the destructor compare before deleting.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"

#include <vector>

namespace es {

using namespace gl;

namespace {
std::string ShaderLog(GLuint s) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> buf(size_t(n > 1 ? n : 1), '\0');
    if (n > 1) glGetShaderInfoLog(s, n, nullptr, buf.data());
    return buf.data();
}
std::string ProgramLog(GLuint p) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> buf(size_t(n > 1 ? n : 1), '\0');
    if (n > 1) glGetProgramInfoLog(p, n, nullptr, buf.data());
    return buf.data();
}

// Returns 0 on failure, with the driver's text in log. The defines have to end in a newline, or
// the body's first line would join the last of them.
GLuint Compile(GLenum type, const std::string& name, const char* body, const std::string& defines,
               std::string& log) {
    // Every shader is GLSL ES 3.00: the version line comes first, then the variant's defines.
    std::string src = std::string("#version 300 es\n") + defines + body;
    const char* text = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = ShaderLog(s);
        Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " failed to compile:\n" + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    // After a context change the old number may name another program, so it is deleted only in the
    // context that made it.
    if (_program && gl::IsLoaded() && _generation == gl::Generation()) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const std::string& name, const char* vertex, const char* fragment,
                          const std::string& defines) {
    _name = name;
    _log.clear();
    // Locations belong to one linked program; a kept entry could point at another uniform after a
    // rebuild.
    _uniforms.clear();
    if (_program && gl::IsLoaded() && _generation == gl::Generation()) glDeleteProgram(_program);
    _program = 0;
    if (!gl::IsLoaded()) return false;
    GLuint vs = Compile(GL_VERTEX_SHADER, name, vertex, defines, _log);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, name, fragment, "#define ES_FRAGMENT 1\n" + defines, _log);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders here and frees them with the program, so this can come before
    // the link check.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        _log = ProgramLog(p);
        Log::Error("Shader " + name + " failed to link:\n" + _log);
        glDeleteProgram(p);
        return false;
    }
    _program = p;
    _generation = gl::Generation();
    return true;
}

int ShaderProgram::Uniform(const char* uniformName) {
    auto it = _uniforms.find(uniformName);
    if (it != _uniforms.end()) return it->second;
    int loc = _program ? glGetUniformLocation(_program, uniformName) : -1;
    // A -1 is cached too, so a missing uniform costs at most one GL query per build.
    _uniforms.emplace(uniformName, loc);
    return loc;
}

} // namespace es
