#pragma once
// The picture a frame is drawn into: an offscreen framebuffer (multisampled when asked) with a depth
// buffer, resolved into a plain colour picture that stays readable until the next frame, and copied
// to the window. Screenshots read that picture, so they can be taken at any time between frames.
// The 3D scene of a frame can be kept and put back into later frames in place of drawing it again
// (a backdrop that barely moves), so those frames cost only the screens drawn over it.

#include <epoxy/gl.h>

#include "engine/core/Math.hpp"
#include "engine/render/Screenshot.hpp"

namespace eng {

class FrameTarget {
public:
    explicit FrameTarget(int samples);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the drawing framebuffer at `size` pixels (reallocated when the size changed) and sets the
    // viewport to it.
    void begin(Vec2 size);
    // The framebuffer the frame is being drawn into (bound by `begin`).
    GLuint drawFramebuffer() const { return samples_ > 0 ? drawFbo_ : pictureFbo_; }
    // Resolves the drawing into the picture and copies the picture to the window's framebuffer.
    void finishAndShow();
    // Ends the frame's 3D scene: resolves it into the picture and keeps a copy for later frames. The
    // screens then draw on the picture itself, without multisampling (they smooth their own edges),
    // so frames that put the kept scene back never touch the multisampled buffers.
    void keepScene();
    // Puts the kept scene into the picture in place of drawing the scene again, for the screens to
    // draw on; false (nothing done) when none is kept at this size and sampling.
    bool showKeptScene();
    void forgetScene() { sceneKept_ = false; }
    // Shows the last frame's picture again as it stands, for a frame that would draw it exactly (the
    // kept scene under the same screens); false (nothing done) when the last picture was not made on
    // the kept scene at this size and sampling.
    bool showPictureAgain();
    // The picture of the last finished frame, rows top first; empty before the first.
    Image readPicture() const;
    Vec2 size() const { return {float(width_), float(height_)}; }
    // Samples per pixel from the next begin() on (the graphics quality changed); 0 or 1: none.
    void setSamples(int samples);
    int samples() const { return samples_; }

private:
    static int supported(int samples);
    void allocate(int width, int height);
    void release();
    void copy(GLuint from, GLuint to) const;  // the whole frame, pixel for pixel

    int samples_;
    int width_ = 0;
    int height_ = 0;
    bool finished_ = false;
    bool sceneKept_ = false;
    bool onPicture_ = false;  // this frame draws on the resolved picture (keepScene, showKeptScene)
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;  // multisampled renderbuffers
    GLuint pictureFbo_ = 0, pictureColor_ = 0;            // plain texture
    GLuint keptFbo_ = 0, keptColor_ = 0;                  // the kept scene, resolved
};

}  // namespace eng
