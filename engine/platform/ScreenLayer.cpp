#include "engine/platform/ScreenLayer.hpp"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/platform/ModelPictureRenderer.hpp"
#include "engine/platform/UiRenderer.hpp"

namespace eng {
namespace {

// Bumped whenever a texture the screens draw from gets new content.
uint64_t g_textureRevision = 0;

// One triangle over the whole frame, showing the kept layer pixel for pixel.
constexpr const char* kOverlayVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kOverlayFragment = R"(#version 330 core
uniform sampler2D uLayer;
out vec4 fragColor;
void main() { fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0); }
)";

uint64_t mixIn(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

template <class T>
uint64_t mixValue(uint64_t h, const T& value) {
    return mixIn(h, &value, sizeof value);
}

// The area of the triangles of one command, in pixels.
float commandArea(const ImDrawList& list, const ImDrawCmd& cmd) {
    float area = 0;
    for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImVec2& a = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(cmd.IdxOffset + i)])].pos;
        const ImVec2& b = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(cmd.IdxOffset + i + 1)])].pos;
        const ImVec2& c = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(cmd.IdxOffset + i + 2)])].pos;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace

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
        ImGui::DestroyContext(context_);
        throw std::runtime_error("cannot start the screens' OpenGL backend");
    }
    pictures_ = std::make_unique<ModelPictureRenderer>();
    io.UserData = pictures_.get();
}

ScreenLayer::~ScreenLayer() {
    releaseKept();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().UserData = nullptr;
    pictures_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void ScreenLayer::texturesChanged() { ++g_textureRevision; }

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

// The signature covers everything the backend draws from: the size, the lists' vertices and indices,
// each command's clip, texture and range, and the textures' revision. A command with a callback draws
// something no signature can see: such a frame is never the same as another.
void ScreenLayer::finish() {
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    lastSignature_ = signature_;
    uint64_t h = mixValue(0xcbf29ce484222325ull, g_textureRevision);
    h = mixValue(h, data->DisplaySize);
    h = mixValue(h, data->FramebufferScale);
    float area = 0;
    bool callback = false;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList& list = *data->CmdLists[i];
        h = mixIn(h, list.VtxBuffer.Data, size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        h = mixIn(h, list.IdxBuffer.Data, size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            callback = callback || cmd.UserCallback;
            h = mixValue(h, cmd.ClipRect);
            h = mixValue(h, cmd.TextureId);
            h = mixValue(h, cmd.VtxOffset);
            h = mixValue(h, cmd.IdxOffset);
            h = mixValue(h, cmd.ElemCount);
            area += commandArea(list, cmd);
        }
    }
    static uint64_t unique = 0;
    signature_ = callback ? ++unique * 0x9e3779b97f4a7c15ull : h;
    cover_ = area / std::max(data->DisplaySize.x * data->DisplaySize.y, 1.f);
}

void ScreenLayer::draw() {
    // Screens seen in the frame before (or already kept) and covering much: from the kept layer.
    const bool kept = keptValid_ && keptSignature_ == signature_;
    if (cover_ > kKeptCover && (kept || sameAsLastFrame()))
        drawKept();
    else
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ScreenLayer::end() {
    finish();
    draw();
}

void ScreenLayer::drawKept() {
    ImDrawData* data = ImGui::GetDrawData();
    const int width = int(data->DisplaySize.x * data->FramebufferScale.x);
    const int height = int(data->DisplaySize.y * data->FramebufferScale.y);
    glDisable(GL_SCISSOR_TEST);
    if (!keptValid_ || keptSignature_ != signature_ || width != keptWidth_ || height != keptHeight_) {
        GLint target = 0;  // before the layer is made: that binds its framebuffer
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        if (!emptyVao_) {  // made on first use: most runs never keep their screens
            overlay_ = GlProgram("screens' overlay", kOverlayVertex, kOverlayFragment);
            glGenVertexArrays(1, &emptyVao_);
        }
        if (width != keptWidth_ || height != keptHeight_) {
            releaseKept();
            keptColor_ = makePictureTexture(width, height, GL_NEAREST);
            keptFbo_ = makePictureFramebuffer(keptColor_);
            keptWidth_ = width;
            keptHeight_ = height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The backend blends colour by the source's alpha and adds alpha over one minus it: drawn on a
        // clear layer that leaves the colour premultiplied, which is laid over with (1, 1 - alpha).
        ImGui_ImplOpenGL3_RenderDrawData(data);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        keptSignature_ = signature_;
        keptValid_ = true;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlay_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, keptColor_);
    overlay_.set("uLayer", 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    ++keptFrames_;
}

void ScreenLayer::releaseKept() {
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    if (keptColor_) glDeleteTextures(1, &keptColor_);
    keptFbo_ = keptColor_ = 0;
    keptWidth_ = keptHeight_ = 0;
    keptValid_ = false;
}

}  // namespace eng
