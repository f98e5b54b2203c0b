/*
 * Draws each frame offscreen and copies the result to the window. begin binds the target and makes
 * its buffers when the size has changed; finishAndShow resolves multisampled drawing into a plain
 * picture texture and blits that to framebuffer 0. In between, keepScene can save the picture so
 * far, and showKeptScene can bring it back in a later frame instead of drawing it again.
 * onPicture_ records that drawing has moved from the multisampled buffer to the picture.
 * Everything, the constructor and destructor included, needs a current GL context.
 */
#include "engine/platform/FrameTarget.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/GlProgram.hpp"

namespace eng {

FrameTarget::FrameTarget(int samples) : samples_(supported(samples)) {}

// Returns the sample count to really use, with 0 for no multisampling: a request for 8 where the
// driver allows 4 gives 4, and a request for 1 gives 0.
int FrameTarget::supported(int samples) {
    if (samples < 2) return 0;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(samples, int(most));
    return samples < 2 ? 0 : samples;
}

void FrameTarget::setSamples(int samples) {
    const int wanted = supported(samples);
    // Compared after clamping, so asking for more than the driver's limit twice does not rebuild
    // the buffers.
    if (wanted == samples_) return;
    samples_ = wanted;
    release();  // made again at the next begin()
}

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
    if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
    if (pictureFbo_) glDeleteFramebuffers(1, &pictureFbo_);
    if (pictureColor_) glDeleteTextures(1, &pictureColor_);
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    if (keptColor_) glDeleteRenderbuffers(1, &keptColor_);
    drawFbo_ = drawColor_ = drawDepth_ = pictureFbo_ = pictureColor_ = keptFbo_ = keptColor_ = 0;
    // No real size matches 0, so the next begin allocates again.
    width_ = height_ = 0;
    // The finished picture and the kept scene went with their buffers, so nothing may be shown or
    // read from them.
    finished_ = sceneKept_ = false;
}

void FrameTarget::allocate(int width, int height) {
    release();
    width_ = width;
    height_ = height;

    pictureColor_ = makePictureTexture(width, height, GL_LINEAR);
    pictureFbo_ = makePictureFramebuffer(pictureColor_);

    // Without multisampling the picture is drawn into directly, with a depth buffer of its own.
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    if (samples_ > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glGenRenderbuffers(1, &drawColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        // This branch binds no framebuffer itself: it relies on makePictureFramebuffer having left
        // the picture's bound.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Released before throwing, so a later begin tries again instead of drawing into a broken
        // target.
        release();
        throw std::runtime_error("the driver cannot make the frame's offscreen framebuffer");
    }
}

// The kept scene's buffer is made on first use: most scenes never keep theirs.
void FrameTarget::keepScene() {
    if (!keptFbo_) {
        glGenRenderbuffers(1, &keptColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glGenFramebuffers(1, &keptFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
    }
    // Resolves the samples first; the kept buffer is then filled from the picture, which holds the
    // scene either way.
    if (samples_ > 0) copy(drawFbo_, pictureFbo_);
    copy(pictureFbo_, keptFbo_);
    // copy leaves the read and draw bindings apart; this joins them again so that drawing goes on
    // over the picture.
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    sceneKept_ = onPicture_ = true;
}

bool FrameTarget::showKeptScene() {
    // A kept scene outlasts begin and is lost only when the buffers are released, as on a change
    // of size or samples.
    if (!sceneKept_) return false;
    copy(keptFbo_, pictureFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    onPicture_ = true;
    return true;
}

// Goes on from the last finished picture without copying anything. Like showKeptScene it belongs
// after begin, which would otherwise bind the drawing target again.
bool FrameTarget::showPictureAgain() {
    if (!sceneKept_ || !finished_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    onPicture_ = true;
    return true;
}

// Copies colour only. The rectangles are equal, so nothing is filtered, and a multisampled source
// is resolved on the way. Changes both framebuffer bindings, which callers set again afterwards.
void FrameTarget::copy(GLuint from, GLuint to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::begin(Vec2 size) {
    // Fractions are cut off, and a size of 0 becomes 1 because a framebuffer cannot be complete
    // with empty attachments.
    const int w = std::max(int(size.x), 1), h = std::max(int(size.y), 1);
    if (w != width_ || h != height_) allocate(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? drawFbo_ : pictureFbo_);
    glViewport(0, 0, w, h);
    onPicture_ = false;
}

void FrameTarget::finishAndShow() {
    // Once drawing has moved to the picture, resolving again would overwrite it with the older
    // multisampled content.
    if (samples_ > 0 && !onPicture_) copy(drawFbo_, pictureFbo_);
    copy(pictureFbo_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    finished_ = true;
}

Image FrameTarget::readPicture() const {
    Image image;
    // Before the first finished frame the caller gets an empty image.
    if (!finished_) return image;
    image.width = width_;
    image.height = height_;
    // Widened before multiplying, so the byte count is not computed in int; 1920 x 1080 takes
    // 8,294,400 bytes.
    image.rgba.resize(size_t(width_) * size_t(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL returns the bottom row first.
    flipRows(image);
    // The picture is opaque whatever the screens left in its alpha.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace eng
