/*
 * Runs the frames of one Dear ImGui context, which it makes current in each begin, so that drawing
 * and then end work on it. The picture renderer travels in the context's UserData, where the
 * static pictures() finds it through whichever context is current.
 */
#include "engine/platform/ScreenLayer.hpp"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <stdexcept>

#include "engine/platform/ModelPictureRenderer.hpp"
#include "engine/platform/UiRenderer.hpp"

namespace eng {

ScreenLayer::ScreenLayer() {
    IMGUI_CHECKVERSION();
    fonts_ = takeScreenFonts();
    context_ = ImGui::CreateContext(fonts_.get());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // The destructor does not run when a constructor throws, so the context is destroyed by
        // hand.
        ImGui::DestroyContext(context_);
        throw std::runtime_error("cannot start the screens' OpenGL backend");
    }
    pictures_ = std::make_unique<ModelPictureRenderer>();
    io.UserData = pictures_.get();
}

ScreenLayer::~ScreenLayer() {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().UserData = nullptr;
    pictures_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    // fonts_ is a member and is freed after this body, once the context borrowing the atlas is
    // gone.
    ImGui::DestroyContext(context_);
}

void ScreenLayer::begin(Vec2 size, float seconds) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(size.x, 1.f), std::max(size.y, 1.f));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = seconds > 0 ? seconds : 1.f / 60.f;
    ImGui::NewFrame();
}

ModelPictureRenderer* ScreenLayer::pictures() {
    return ImGui::GetCurrentContext() ? static_cast<ModelPictureRenderer*>(ImGui::GetIO().UserData) : nullptr;
}

void ScreenLayer::end() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng
