#pragma once
// The layer the screens are drawn on: the Dear ImGui context and its OpenGL 3 backend. Display size
// is the drawable size in pixels; ImGui's own windows, settings file and cursor handling are not used
// (the screens draw through draw lists, input comes from the game's pump). Needs a current GL context.
// Fonts are the screens' own: they add them to the atlas before the first begin(), unless they were
// made ahead (startMakingScreenFonts), which the first layer then shares. The layer also keeps
// the textures of the model pictures (ModelPictureRenderer), which the screens reach through
// `pictures()` while a frame is under way.
//
// Menus cover the picture with large see-through panels (a dimmed backdrop under each pop-up) that stay
// the same for many frames, and every covered pixel costs a software rasteriser as much as a 3D layer.
// Screens that drew the same as the frame before and cover more than kKeptCover pictures' worth of
// pixels are therefore drawn once into a kept layer (premultiplied: the same blend as drawing them
// straight) and laid over the frame in one pass until they change. The HUD over a mission, which
// changes every frame and covers little, is drawn straight.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/platform/GlProgram.hpp"

struct ImGuiContext;
struct ImFontAtlas;

namespace eng {

class ModelPictureRenderer;

class ScreenLayer {
public:
    // Throws std::runtime_error when the backend cannot start.
    ScreenLayer();
    ~ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;

    // ImGui::NewFrame for a drawable of `size` pixels; `seconds` since the previous frame.
    void begin(Vec2 size, float seconds);
    // ImGui::Render: what the screens drew this frame, ready for draw().
    void finish();
    // Whether the finished frame's screens draw exactly what the last frame's drew (the same draw lists
    // at the same size, no texture of theirs changed in between).
    bool sameAsLastFrame() const { return signature_ == lastSignature_; }
    // The finished frame's screens into the bound framebuffer.
    void draw();
    // finish() and draw().
    void end();

    // A texture the screens draw from got new content (a run-time picture, the fonts): no frame drawn
    // before counts as the same as one drawn after.
    static void texturesChanged();

    // How much of the picture the screens may cover, in pictures' worth of pixels, before they are kept.
    static constexpr float kKeptCover = 1.5f;
    // Frames whose screens were laid over from the kept layer (for tests and the frame-time benchmark).
    long keptFrames() const { return keptFrames_; }

    // The pictures of the layer whose frame is under way (between begin and end), or null.
    static ModelPictureRenderer* pictures();

private:
    void drawKept();
    void releaseKept();

    std::unique_ptr<ImFontAtlas> fonts_;  // made ahead (takeScreenFonts), or null: the context's own
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ModelPictureRenderer> pictures_;
    uint64_t signature_ = 0, lastSignature_ = 1;
    float cover_ = 0;  // the finished screens' triangles' area over the picture's
    GlProgram overlay_;
    GLuint emptyVao_ = 0;
    GLuint keptFbo_ = 0, keptColor_ = 0;
    int keptWidth_ = 0, keptHeight_ = 0;
    uint64_t keptSignature_ = 0;
    bool keptValid_ = false;
    long keptFrames_ = 0;
};

}  // namespace eng
