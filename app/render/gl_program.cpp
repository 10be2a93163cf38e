/*
 * Compiles a vertex and a fragment shader from source, links them into one GL program and
 * remembers where its uniforms live. Building goes through compile() twice and then the link; a
 * failure at any step puts the driver's log in the caller's error string, which must not be null,
 * and leaves no shader or program of that attempt behind. Uniform locations are looked up on first
 * use and hold only for the current program, so they are dropped together with it.
 */
#include "app/render/gl_program.h"

#include <vector>

namespace sky::gfx {
namespace {

GLuint compile(GLenum type, const char* source, const std::string& defines,
               std::string* error) {
    // The #version line must stay first.
    const std::string text(source);
    // Without a newline, find() returns npos and adding 1 wraps to 0, which counts as having no
    // version line.
    const std::size_t firstLine = text.rfind("#version", 0) == 0 ? text.find('\n') + 1 : 0;
#ifdef __EMSCRIPTEN__
    // WebGL 2 takes GLSL ES 3.00; the sources keep to its feature set, so only the version
    // line changes.
    const std::string version = firstLine > 0 ? "#version 300 es\n" : "";
#else
    const std::string version = text.substr(0, firstLine);
#endif
    const std::string full = version + defines + text.substr(firstLine);
    const char* chars = full.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &chars, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte keeps log.data() a valid empty string when the driver gives no
        // log.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool GlProgram::build(const char* vertex, const char* fragment, std::string* error,
                      const std::string& defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them once the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        *error = std::string("link: ") + log.data();
        destroy();
        return false;
    }
    return true;
}

void GlProgram::destroy() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

void releaseShaderCompiler() { glReleaseShaderCompiler(); }

GLint GlProgram::at(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    // A location of -1 is stored too, so an unused name costs one driver query; GL ignores uniform
    // writes to -1.
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace sky::gfx
