#pragma once
// One linked OpenGL program built from GLSL sources, with its uniform
// locations looked up once. A stage that fails to compile or a program that
// fails to link is reported with the shader's name and the driver's message.
#include "platform/sdl/GlApi.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace wl {

class GlShaderProgram {
public:
    // Null with `error` set on failure.
    static std::unique_ptr<GlShaderProgram> Build(const std::string& name, const std::string& vertexSource,
                                                  const std::string& fragmentSource, std::string& error);
    ~GlShaderProgram();
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    const std::string& name() const { return name_; }
    GLuint handle() const { return program_; }
    void Use() const { glUseProgram(program_); }

    // -1 when the program has no such uniform (the setters then do nothing).
    GLint Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, const Vector2& v);
    void Set(const char* uniform, const Vector3& v);
    void Set(const char* uniform, const Vector4& v);
    void Set(const char* uniform, const Color& c) { Set(uniform, c.ToVector4()); }
    void Set(const char* uniform, const Matrix4& m);

private:
    GlShaderProgram(std::string name, GLuint program) : name_(std::move(name)), program_(program) {}

    std::string name_;
    GLuint program_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace wl
