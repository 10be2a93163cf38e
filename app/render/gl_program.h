// Small GL helpers: shader programs with looked-up uniforms, and checked compilation.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2: the GLES 3 subset the renderer keeps to
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace sky::gfx {

class GlProgram {
public:
    /// Compiles and links; false with the driver's log in *error. `defines` (lines such as
    /// "#define SHADING 1\n") go in after each source's #version line, so one source can
    /// yield specialised variants: software GL runs both sides of a branch, so a variant
    /// without the branch costs less per pixel.
    bool build(const char* vertex, const char* fragment, std::string* error,
               const std::string& defines = {});
    void destroy();
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    /// Uniform location, looked up once per name (-1 when the shader does not use it).
    GLint at(const char* name);

    void set(const char* name, int v) { glUniform1i(at(name), v); }
    void set(const char* name, float v) { glUniform1f(at(name), v); }
    void set(const char* name, const glm::vec2& v) { glUniform2fv(at(name), 1, &v.x); }
    void set(const char* name, const glm::vec3& v) { glUniform3fv(at(name), 1, &v.x); }
    void set(const char* name, const glm::vec4& v) { glUniform4fv(at(name), 1, &v.x); }
    void set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(at(name), 1, GL_FALSE, &m[0][0]); }
    void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(at(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

/// Lets the driver free what it keeps for compiling shaders (Mesa: the GLSL built-in
/// function library, several MiB) once the programs of the moment are built; a later
/// build brings it back at the cost of a slower first compile.
void releaseShaderCompiler();

}  // namespace sky::gfx
