// Private to the renderer: a compiled GLSL ES 3.00 program with its uniform locations cached by name.
#pragma once

#include <string>
#include <unordered_map>

namespace es {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; `defines` is inserted after the #version line ("#define LIT 1\n"); the
    // fragment shader also gets ES_FRAGMENT defined before it.
    // A failure is logged with `name` and the driver's info log, and leaves the program unusable.
    bool Build(const std::string& name, const char* vertex, const char* fragment,
               const std::string& defines = "");
    bool Valid() const { return _program != 0; }
    unsigned Handle() const { return _program; }
    const std::string& Name() const { return _name; }
    // -1 when the program has no such active uniform.
    int Uniform(const char* uniformName);

    // The last build's info log (empty on success).
    const std::string& InfoLog() const { return _log; }

private:
    std::string _name;
    std::string _log;
    unsigned _program = 0;
    unsigned _generation = 0;
    std::unordered_map<std::string, int> _uniforms;
};

} // namespace es
