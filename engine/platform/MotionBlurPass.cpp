/*
 * Blurs motion by mixing the previous result into the current frame. Each call of apply blends the
 * history texture over the given framebuffer, then copies the outcome back into the history, so
 * older frames fade out step by step. The first call after a start, a size change or an amount of
 * zero has no history to blend and only records one. GL state the blend changes is saved and put
 * back around it, and without a usable history framebuffer the frame stays as it was.
 */
#include "engine/platform/MotionBlurPass.hpp"

#include <algorithm>

#include "engine/render/MotionBlur.hpp"

namespace eng {
namespace {

// One triangle over the whole picture, made from the vertex index alone.
constexpr const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The alpha written here does not set the blend's weight; that comes from the constant blend
// colour.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPrevious;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPrevious, vUv).rgb, 1.0); }
)";

// The GL state the pass changes, put back afterwards for the screens' renderer.
struct SavedState {
    GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    GLboolean blend = glIsEnabled(GL_BLEND);
    GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint program = 0, vao = 0, texture = 0, activeTexture = 0;
    GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0;
    GLfloat blendColor[4] = {0, 0, 0, 0};
    GLboolean depthMask = GL_TRUE;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // Texture bindings belong to a unit and the pass samples unit 0, so that unit's binding is
        // the one to save. The caller's active unit has to be read before this.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glGetFloatv(GL_BLEND_COLOR, blendColor);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_DEPTH_TEST, depthTest);
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cullFace);
        set(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
        glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
        glBlendColor(blendColor[0], blendColor[1], blendColor[2], blendColor[3]);
        // Unit 0 is still active here, so its texture goes back first and the caller's unit is
        // selected after.
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glActiveTexture(GLenum(activeTexture));
        glBindVertexArray(GLuint(vao));
        glUseProgram(GLuint(program));
    }
};

}  // namespace

MotionBlurPass::MotionBlurPass() : program_("motion blur", kVertex, kFragment) { glGenVertexArrays(1, &vao_); }

MotionBlurPass::~MotionBlurPass() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Zeroing the names and size makes a second call harmless and makes the next `apply` allocate
// again.
void MotionBlurPass::release() {
    if (historyFbo_) glDeleteFramebuffers(1, &historyFbo_);
    if (historyColor_) glDeleteTextures(1, &historyColor_);
    historyFbo_ = historyColor_ = 0;
    width_ = height_ = 0;
    hasHistory_ = false;
}

// The new texture's contents are undefined; `release` has cleared `hasHistory_`, so it is not
// blended before a frame has been copied in.
void MotionBlurPass::allocate(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    historyColor_ = makePictureTexture(width, height, GL_NEAREST);
    historyFbo_ = makePictureFramebuffer(historyColor_);
    // A driver that cannot make it leaves the picture unblurred.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) release();
}

void MotionBlurPass::apply(GLuint framebuffer, int width, int height, float amount) {
    if (amount <= 0) {
        // Forgets the history, so that blur turned on again later does not start from an old
        // picture.
        hasHistory_ = false;
        return;
    }
    if (width != width_ || height != height_ || !historyFbo_) allocate(width, height);
    // `allocate` leaves another framebuffer, or none, bound, so the caller's is bound after it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!historyFbo_) return;

    if (hasHistory_) {
        // Its destructor restores the state at the end of this block, before the copy below.
        SavedState saved;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendColor(0, 0, 0, std::min(amount, MotionBlur::kMostKept));
        // The result is previous * a + current * (1 - a). With a = 0.25, a pixel that was 200 and
        // is now 100 shows 125. The history holds blended frames, so a picture two frames back
        // still counts for 0.0625.
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        program_.use();
        program_.set("uPrevious", 0);
        glBindTexture(GL_TEXTURE_2D, historyColor_);
        // The core profile draws nothing without a vertex array, even one with no attributes.
        glBindVertexArray(vao_);
        // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), a triangle that covers the
        // whole view.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // What this frame shows is what the next one blends with.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, historyFbo_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    hasHistory_ = true;
}

}  // namespace eng
