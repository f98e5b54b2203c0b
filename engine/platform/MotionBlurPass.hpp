#pragma once
// The camera's motion blur in the window: after the scene is drawn (and before the screens), the last
// blurred picture is laid over the new one with `amount` of its weight, and the result is kept for the
// next frame. A frame without blur keeps nothing, so a blur that starts again starts from a clean
// picture. Needs a current GL 3.3 context.

#include <epoxy/gl.h>

#include "engine/platform/GlProgram.hpp"

namespace eng {

class MotionBlurPass {
public:
    // Compiles the shader; throws std::runtime_error when the driver refuses it.
    MotionBlurPass();
    ~MotionBlurPass();
    MotionBlurPass(const MotionBlurPass&) = delete;
    MotionBlurPass& operator=(const MotionBlurPass&) = delete;

    // Blends into `framebuffer` (`width` x `height` pixels, holding the scene just drawn) and leaves it
    // bound.
    void apply(GLuint framebuffer, int width, int height, float amount);

private:
    void allocate(int width, int height);
    void release();

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint historyFbo_ = 0, historyColor_ = 0;
    int width_ = 0, height_ = 0;
    bool hasHistory_ = false;
};

}  // namespace eng
