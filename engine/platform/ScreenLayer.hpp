#pragma once
// The layer the screens are drawn on: the Dear ImGui context and its OpenGL 3 backend. Display size
// is the drawable size in pixels; ImGui's own windows, settings file and cursor handling are not used
// (the screens draw through draw lists, input comes from the game's pump). Needs a current GL context.
// Fonts are the screens' own: they add them to the atlas before the first begin(), unless they were
// made ahead (startMakingScreenFonts), which the first layer then shares. The layer also keeps
// the textures of the model pictures (ModelPictureRenderer), which the screens reach through
// `pictures()` while a frame is under way.

#include <memory>

#include "engine/core/Math.hpp"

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
    // ImGui::Render and the draw data into the bound framebuffer.
    void end();

    // The pictures of the layer whose frame is under way (between begin and end), or null.
    static ModelPictureRenderer* pictures();

private:
    std::unique_ptr<ImFontAtlas> fonts_;  // made ahead (takeScreenFonts), or null: the context's own
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ModelPictureRenderer> pictures_;
};

}  // namespace eng
