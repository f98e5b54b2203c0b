#pragma once
// A linked GL shader program and the few GL helpers the renderers share (pictures to draw into). Needs
// a current context.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    // Compiles and links; throws std::runtime_error with the driver's log when that fails.
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    GLint location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
    void set(const char* uniform, float v) const { glUniform1f(location(uniform), v); }
    void set(const char* uniform, int v) const { glUniform1i(location(uniform), v); }
    void set(const char* uniform, const Vec2& v) const { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, const Vec3& v) const { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const Vec4& v) const { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const Mat4& m) const;

private:
    GLuint id_ = 0;
};

// A plain RGBA8 picture of `width` x `height` pixels (edges clamped), left unbound.
GLuint makePictureTexture(int width, int height, GLint filter);
// A framebuffer drawing into the picture `texture`, left bound.
GLuint makePictureFramebuffer(GLuint texture);

}  // namespace eng
