/*
 * Turns a pair of GLSL sources into a linked GL program and sets its uniforms by name. Build
 * compiles the vertex and then the fragment stage, links them and hands the program to a new
 * object; a failure at any step deletes the GL objects made so far, fills the error text and
 * yields null. Afterwards the setters find their locations through a map that Location fills on
 * first use. They write to whichever program is current, so Use must come before Set.
 */
#include "platform/sdl/GlShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace wl {

namespace {

// The length GL reports includes the closing zero, so 1 or less means an empty log. Trailing
// newlines and spaces are cut so that the text fits at the end of an error line.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "no message from the driver";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

#ifdef __EMSCRIPTEN__
// WebGL2 speaks GLSL ES 3.00: the sources' desktop version line becomes its
// own, with the precisions ES leaves to the shader.
std::string ForThisGl(const std::string& source) {
    static const std::string desktop = "#version 330 core\n";
    // Only a source that starts with exactly this line is changed; another passes through as it
    // is.
    if (source.rfind(desktop, 0) != 0) return source;
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n" +
           source.substr(desktop.size());
}
#else
const std::string& ForThisGl(const std::string& source) { return source; }
#endif

GLuint Compile(GLenum stage, const std::string& desktopSource, const std::string& name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // Binds to the caller's string, or keeps the converted temporary alive until the end of the
    // function, so the pointer taken from it stays valid for glShaderSource.
    const std::string& source = ForThisGl(desktopSource);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader '" + name + "': the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage failed to compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<GlShaderProgram> GlShaderProgram::Build(const std::string& name, const std::string& vertexSource,
                                                        const std::string& fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return nullptr;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached to a program is only marked for deletion, so both are detached first
    // and the deletes below free them at once, whether or not the link succeeded.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader '" + name + "' failed to link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlShaderProgram>(new GlShaderProgram(name, program));
}

GlShaderProgram::~GlShaderProgram() { glDeleteProgram(program_); }

// A missing uniform's -1 is cached too, so the driver is asked about each name once per program.
GLint GlShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, location);
    return location;
}

void GlShaderProgram::Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
void GlShaderProgram::Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
void GlShaderProgram::Set(const char* uniform, const Vector2& v) { glUniform2fv(Location(uniform), 1, glm::value_ptr(v)); }
void GlShaderProgram::Set(const char* uniform, const Vector3& v) { glUniform3fv(Location(uniform), 1, glm::value_ptr(v)); }
void GlShaderProgram::Set(const char* uniform, const Vector4& v) { glUniform4fv(Location(uniform), 1, glm::value_ptr(v)); }
void GlShaderProgram::Set(const char* uniform, const Matrix4& m) {
    // glm stores matrices by column, as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace wl
