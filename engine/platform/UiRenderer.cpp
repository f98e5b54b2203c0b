/*
 * Draws the game's 2D layer through ImGui's background draw list: interface items, the
 * first-person overlay, the purchase sheet and the video ad's card. drawScreens runs once inside
 * an ImGui frame; it gathers flat lists of items and an overlay description, and hands them to
 * small drawing functions that share one Painter. What is drawn later covers what was drawn
 * before, so the order of calls is the stacking order. Fonts take a path of their own: they may be
 * rasterised early on a worker thread, added between frames, or queued for the start of the next
 * frame, and texts use ImGui's current font until they are there. The font-missing flag, the
 * pending atlas and the picture textures are kept for the whole process, not per run.
 */
#include "engine/platform/UiRenderer.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include <future>
#include <memory>

#include <fmt/format.h>

#include "engine/ads/AdCard.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/IconPainter.hpp"
#include "engine/platform/ModelPictureRenderer.hpp"
#include "engine/platform/ScreenLayer.hpp"
#include "engine/purchases/PurchaseCard.hpp"
#include "engine/purchases/PurchaseService.hpp"
#include "engine/render/FpsOverlay.hpp"
#include "engine/render/PointerClicks.hpp"
#include "engine/render/ScreenItems.hpp"

namespace eng {

namespace {

// --- fonts -------------------------------------------------------------------------------------------

// Each face is baked at a few sizes; a text takes the nearest one at or above its size, so glyphs are
// scaled down, never blown up.
constexpr std::array<float, 3> kBakedSizes{18, 36, 72};
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
// findFont recognises the faces by this name alone, so fonts that others put in the same atlas are
// never taken for ours.
constexpr const char* kFontTag = "screens:";  // prefix of our fonts' names in the atlas
// Marks our context hook, so that hookPending can tell it from hooks added elsewhere.
constexpr ImGuiID kHookOwner = 0x5C12EE45;

// Latin with its supplement, dashes and quotes, the ellipsis, arrows and the geometric shapes.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0};

// Both the adding and the finding of a face build its name here, so the two must agree: bold at 36
// is "screens:bold36".
std::string fontName(bool bold, float size) {
    return fmt::format("{}{}{}", kFontTag, bold ? "bold" : "regular", int(size));
}

// Walks the sizes upwards and stops at the first one that is large enough: 20 pixels takes the 36
// face. Past 72 the loop runs out and the largest face found is returned, the one case where
// glyphs are enlarged. Null when the atlas holds none of our faces.
ImFont* findFont(bool bold, float pixels) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* best = nullptr;
    for (float size : kBakedSizes) {
        const std::string name = fontName(bold, size);
        // A font without a config has no name to compare and is passed over. If one size is
        // absent, best keeps the smaller face found before it.
        for (ImFont* f : atlas->Fonts)
            if (f->ConfigData && name == f->ConfigData->Name) {
                best = f;
                break;
            }
        if (best && size >= pixels) return best;
    }
    return best;
}

// Looks at the regular face alone; addFonts checks both files before adding either, so one face
// stands for both.
bool haveFonts() { return findFont(false, 0) != nullptr; }

// Neither logs nor touches g_fontsMissing, so the worker thread can ask without sharing state with
// the main thread; addFonts does the reporting.
bool fontFilesPresent() {
    const std::filesystem::path dir(kScreenFontDir);
    return std::filesystem::exists(dir / kRegularFile) && std::filesystem::exists(dir / kBoldFile);
}

// ImGui's own font, then each face at each baked size.
void addFaces(ImFontAtlas& atlas) {
    const std::filesystem::path dir(kScreenFontDir);
    // ImGui takes the first font of an atlas as its default, so its own must go in before ours.
    if (atlas.Fonts.empty()) atlas.AddFontDefault();  // stays the default font of ImGui itself
    for (bool bold : {false, true})
        for (float size : kBakedSizes) {
            ImFontConfig config;
            const std::string name = fontName(bold, size);
            std::snprintf(config.Name, sizeof(config.Name), "%s", name.c_str());
            config.OversampleH = 2;
            config.OversampleV = 1;
            // ImGui keeps the pointer to the glyph ranges until the atlas is built, so they must
            // be an array that outlives this call, as the constant at file level does.
            atlas.AddFontFromFileTTF((dir / (bold ? kBoldFile : kRegularFile)).c_str(), size, &config, kGlyphRanges);
        }
}

// Adds the faces to ImGui's atlas; with `upload`, the backend's texture is made again from it. Returns
// false when the font files are missing (the texts then use ImGui's own font).
bool g_fontsMissing = false;

// A missing file is remembered for the rest of the process: later calls return false at once, so
// the error is logged a single time and the files are not looked for again in every frame.
bool addFonts(bool upload) {
    if (g_fontsMissing) return false;
    const std::filesystem::path dir(kScreenFontDir);
    for (bool bold : {false, true})
        if (!std::filesystem::exists(dir / (bold ? kBoldFile : kRegularFile))) {
            logError("the screens' font {} is missing: texts use the built-in font",
                     (dir / (bold ? kBoldFile : kRegularFile)).string());
            g_fontsMissing = true;
            return false;
        }
    addFaces(*ImGui::GetIO().Fonts);
    // Adding fonts changes the atlas's pixels and glyph positions, so a texture made earlier no
    // longer matches and must be replaced. When the backend has made none yet, it builds it from
    // the full atlas by itself.
    if (upload) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    return true;
}

// The atlas being rasterised on a worker thread since the run asked for it (startMakingScreenFonts).
std::future<std::unique_ptr<ImFontAtlas>>& fontsInTheMaking() {
    // One future shared by startMakingScreenFonts and takeScreenFonts. It comes from std::async,
    // so if nobody takes the result, its destructor at exit waits for the worker to finish.
    static std::future<std::unique_ptr<ImFontAtlas>> pending;
    return pending;
}

// Runs at the very start of ImGui's new frame, before the atlas is locked. It takes itself off
// first, so it works once; ImGui merely marks the hook for removal, which is why this is allowed
// while the hooks are being walked. The fonts are checked again because setUpScreens may have
// added them since the hook was queued.
void addFontsBeforeFrame(ImGuiContext* context, ImGuiContextHook* hook) {
    ImGui::RemoveContextHook(context, hook->HookId);
    if (!haveFonts()) addFonts(true);
}

// A hook that has run stays in the list until ImGui sweeps it out, so those marked for removal
// must not count as pending.
bool hookPending() {
    for (const ImGuiContextHook& h : GImGui->Hooks)
        if (h.Owner == kHookOwner && h.Type != ImGuiContextHookType_PendingRemoval_) return true;
    return false;
}

// Inside a frame the atlas is locked: the fonts are added at the start of the next one.
void addFontsNextFrame() {
    // drawScreens asks again in each frame without fonts; this keeps hooks from piling up and
    // stops the asking once the files are known to be missing.
    if (g_fontsMissing || hookPending()) return;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_NewFramePre;
    hook.Owner = kHookOwner;
    hook.Callback = addFontsBeforeFrame;
    ImGui::AddContextHook(GImGui, &hook);
}

struct ScreensRunState {
    bool setUp = false;
};

// Both setUpScreens and drawScreens call this, in either order, and the work happens once per run.
// The flag is set before the services are touched, so a call coming back here through them returns
// at once.
void setUpRun(Application& app) {
    ScreensRunState& state = app.runState<ScreensRunState>();
    if (state.setUp) return;
    state.setUp = true;
    PointerClicks::of(app);
    VideoAdService& ads = VideoAdService::of(app);
    // The drawing below knows how to show an AdCard and nothing else, so any other kind of
    // presenter is replaced; an AdCard already in place is kept with its state. The purchases
    // follow the same rule.
    if (!dynamic_cast<AdCard*>(&ads.presenter())) ads.setPresenter(std::make_unique<AdCard>());
    PurchaseService& purchases = PurchaseService::of(app);
    if (!dynamic_cast<PurchaseCard*>(&purchases.presenter())) purchases.setPresenter(std::make_unique<PurchaseCard>());
}

// --- drawing helpers ---------------------------------------------------------------------------------

ImU32 rgba(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(clamp01(r), clamp01(g), clamp01(b), clamp01(a)));
}
ImU32 rgba(const ui::Color& c) { return rgba(c.r, c.g, c.b, c.a); }
ImU32 rgba(const Vec4& c) { return rgba(c.x, c.y, c.z, c.w); }
ImVec2 im(Vec2 v) { return {v.x, v.y}; }

// Lives for one drawScreens call and holds the frame's draw list by reference, so it must not be
// kept. Coordinates are window pixels with y growing downwards.
struct Painter {
    ImDrawList& dl;
    float scale;  // reference units to pixels, for line widths
    const ModelPictures* pictures = nullptr;

    void rect(float x0, float y0, float x1, float y1, ImU32 col, float rounding = 0) {
        // Empty and inverted rectangles are dropped here, so callers can pass a bar of zero width,
        // such as a slider at 0, without a check of their own.
        if (x1 > x0 && y1 > y0) dl.AddRectFilled({x0, y0}, {x1, y1}, col, rounding);
    }
    void rect(const ui::Rect& r, ImU32 col) { rect(r.x, r.y, r.x + r.width, r.y + r.height, col); }

    // A filled circle sector clockwise from the top, clipped to the rectangle (a radial fill).
    void radialFill(const ui::Rect& r, float amount, ImU32 col) {
        const ImVec2 c{r.x + r.width / 2, r.y + r.height / 2};
        // Half the diagonal plus a pixel, so the sector reaches past the corners and the clip
        // rectangle trims it: a 60 by 80 image gets a radius of 51.
        const float radius = std::hypot(r.width, r.height) / 2 + 1;
        dl.PushClipRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, true);
        // With y growing downwards, minus a quarter turn points up and growing angles run
        // clockwise.
        const float start = -IM_PI / 2;
        const float end = start + 2 * IM_PI * std::clamp(amount, 0.f, 1.f);
        // Convex pieces of at most a quarter turn each.
        for (float a = start; a < end - 1e-4f; a += IM_PI / 2) {
            // PathFillConvex needs convex shapes, and a sector of more than half a turn is not
            // one. An amount of 0.6 makes 216 degrees, drawn as pieces of 90, 90 and 36. The small
            // margin in the loop's test keeps rounding from adding a sliver at the end.
            const float b = std::min(end, a + IM_PI / 2);
            dl.PathLineTo(c);
            dl.PathArcTo(c, radius, a, b, 12);
            dl.PathFillConvex(col);
        }
        dl.PopClipRect();
    }

    // The band between two circles: the scope's black around its lens.
    void ring(ImVec2 c, float inner, float outer, ImU32 col, int segments = 160) {
        // The white pixel inside the font texture lets plain coloured triangles share that texture
        // with the text.
        const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
        // The space reserved must match what the loop writes exactly: four vertices and six
        // indices a segment, so 640 and 960 for 160 segments. Change the loop and this line
        // together.
        dl.PrimReserve(segments * 6, segments * 4);
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * IM_PI * float(i) / float(segments), a1 = 2 * IM_PI * float(i + 1) / float(segments);
            const ImVec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
            // Taken after PrimReserve, which may start a new vertex range and reset this counter,
            // and before the segment's own vertices, each of which moves it on.
            const auto base = ImDrawIdx(dl._VtxCurrentIdx);
            dl.PrimWriteVtx({c.x + d0.x * inner, c.y + d0.y * inner}, uv, col);
            dl.PrimWriteVtx({c.x + d0.x * outer, c.y + d0.y * outer}, uv, col);
            dl.PrimWriteVtx({c.x + d1.x * outer, c.y + d1.y * outer}, uv, col);
            dl.PrimWriteVtx({c.x + d1.x * inner, c.y + d1.y * inner}, uv, col);
            // Two triangles, 0-1-2 and 0-2-3, make up the segment's quad; the vertices run inner,
            // outer, outer, inner.
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(ImDrawIdx(base + 1));
            dl.PrimWriteIdx(ImDrawIdx(base + 2));
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(ImDrawIdx(base + 2));
            dl.PrimWriteIdx(ImDrawIdx(base + 3));
        }
    }

    // The edges of a rectangle in `col`, fading to clear towards its middle (a flash or a wound that
    // leaves the view open).
    void vignette(const ui::Rect& r, ImU32 col, int segments = 96) {
        const ImVec2 c{r.x + r.width / 2, r.y + r.height / 2};
        const float outer = std::hypot(r.width, r.height) / 2 + 1;
        const float inner = 0.3f * std::min(r.width, r.height);
        // Same colour with no alpha, so the blend between the circles changes the opacity alone
        // and does not drift towards black.
        const ImU32 clear = col & ~IM_COL32_A_MASK;
        const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
        // An ellipse of the rectangle's proportions, so the open middle follows the window's shape.
        const float shorter = std::max(std::min(r.width, r.height), 1.f);
        // For a 1600 by 900 window the clear middle has half-axes of 480 and 270 pixels. Full
        // colour lies beyond the window's edge: the corners reach about 56 percent of the given
        // alpha. The lower bound of 1 on the shorter side avoids a division by zero.
        const float sx = r.width / shorter, sy = r.height / shorter;
        // The clip must be pushed before PrimReserve, as changing it can start a new draw command,
        // and the reserved triangles have to belong to the clipped one.
        dl.PushClipRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, true);
        dl.PrimReserve(segments * 6, segments * 4);
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * IM_PI * float(i) / float(segments), a1 = 2 * IM_PI * float(i + 1) / float(segments);
            const ImVec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
            const auto base = ImDrawIdx(dl._VtxCurrentIdx);
            dl.PrimWriteVtx({c.x + d0.x * inner * sx, c.y + d0.y * inner * sy}, uv, clear);
            dl.PrimWriteVtx({c.x + d0.x * outer * sx, c.y + d0.y * outer * sy}, uv, col);
            dl.PrimWriteVtx({c.x + d1.x * outer * sx, c.y + d1.y * outer * sy}, uv, col);
            dl.PrimWriteVtx({c.x + d1.x * inner * sx, c.y + d1.y * inner * sy}, uv, clear);
            for (int k : {0, 1, 2, 0, 2, 3}) dl.PrimWriteIdx(ImDrawIdx(base + k));
        }
        dl.PopClipRect();
    }

    void line(ImVec2 a, ImVec2 b, ImU32 col, float thickness) { dl.AddLine(a, b, col, thickness); }

    // A line of a dark outline under a light stroke, readable over sky and ground alike.
    void outlinedLine(ImVec2 a, ImVec2 b, ImU32 col, float thickness) {
        // The outline takes the stroke's own alpha, so both fade together. It shows one scaled
        // unit on either side: at scale 1 a stroke of 2 lies on an outline of 4.
        const float alpha = float((col >> IM_COL32_A_SHIFT) & 0xFF) / 255.f;
        dl.AddLine(a, b, rgba(0, 0, 0, 0.6f * alpha), thickness + 2 * scale);
        dl.AddLine(a, b, col, thickness);
    }

    // Text laid out in a rectangle: wrapped at its width, aligned as asked, overflowing downwards
    // and sideways when it does not fit (as the widget layer's texts do).
    void text(std::string_view s, const ui::Rect& r, float pixels, ui::TextAlign align, bool bold, ImU32 col) {
        if (s.empty() || pixels <= 0) return;
        ImFont* font = findFont(bold, pixels);
        // Covers the frames before our faces are added, and runs where the font files are missing.
        if (!font) font = ImGui::GetFont();
        // Word wrapping wants a scale and measuring wants a pixel size: 24 pixel text on the 36
        // face wraps with a scale of 0.667.
        const float fontScale = pixels / font->FontSize;
        struct Line {
            const char* begin;
            const char* end;
            float width;
        };
        std::vector<Line> lines;
        const char* p = s.data();
        const char* const end = s.data() + s.size();
        // The test includes the end itself, so a closing line break gives one more, empty line:
        // "a\n" counts as two lines in the height. The inner loop runs at least once, which gives
        // an empty paragraph its line too.
        while (p <= end) {
            const char* paragraphEnd = std::find(p, end, '\n');
            const char* q = p;
            do {
                const char* cut =
                    r.width > 0 ? font->CalcWordWrapPositionA(fontScale, q, paragraphEnd, r.width) : paragraphEnd;
                // This also keeps the loop moving: with the cut still at q, nothing would advance
                // and the loop would not end.
                if (cut == q && q < paragraphEnd) cut = q + 1;  // a glyph wider than the box still shows
                // Spaces at the break are left out of the measured width, or centred and
                // right-aligned lines would look shifted. Those after the break are skipped below,
                // while a paragraph's own leading spaces stay.
                const char* lineEnd = cut;
                while (lineEnd > q && lineEnd[-1] == ' ') --lineEnd;
                lines.push_back({q, lineEnd, font->CalcTextSizeA(pixels, FLT_MAX, 0, q, lineEnd).x});
                q = cut;
                while (q < paragraphEnd && *q == ' ') ++q;
            } while (q < paragraphEnd);
            if (paragraphEnd == end) break;
            p = paragraphEnd + 1;
        }
        const float height = pixels * float(lines.size());
        // Relies on TextAlign being numbered three to a row, left to right and top to bottom:
        // value 5 gives column 2 and row 1, the right edge at middle height. Reordering that enum
        // would break every text.
        const int column = int(align) % 3, row = int(align) / 3;
        // A block taller than its box starts above it when centred or set at the bottom: three
        // lines of 20 pixels centred in a box of 40 start 10 pixels higher than the box.
        float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - height) / 2 : r.y + r.height - height;
        for (const Line& l : lines) {
            const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - l.width) / 2 : r.x + r.width - l.width;
            dl.AddText(font, pixels, {std::round(x), std::round(y)}, col, l.begin, l.end);
            y += pixels;
        }
    }
};

// --- widgets -----------------------------------------------------------------------------------------

// A turned rectangle about its centre.
void turnedRect(Painter& p, const ui::Rect& r, float degrees, ImU32 col) {
    const ImVec2 c{r.x + r.width / 2, r.y + r.height / 2};
    // The sign is turned because y grows downwards: positive degrees turn counter-clockwise on
    // screen, so at 90 the middle of the right side ends up on top.
    const float a = -degrees * IM_PI / 180, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float dx, float dy) { return ImVec2{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs}; };
    const float hw = r.width / 2, hh = r.height / 2;
    // The corners go round clockwise, the order ImGui expects of filled shapes for its smoothed
    // edges.
    p.dl.AddQuadFilled(at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh), col);
}

// The sprite's name over its image, dark on light colours and light on dark ones, as large as fits.
void drawSpriteCaption(Painter& p, const ScreenItem& item) {
    const ui::Color& c = item.color;
    // The usual brightness weights, with green counting most; they add up to 1, so 0.5 is the
    // middle of the scale.
    const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const ImU32 ink = light > 0.5f ? rgba(0.1f, 0.1f, 0.12f, c.a * 0.85f) : rgba(1, 1, 1, c.a * 0.85f);
    // Allows 0.62 of the font size for each byte of the name: ten letters in an image 124 pixels
    // wide give 20 pixels. The smallest of this, the height's share and the cap wins, and below 6
    // pixels the caption is left out.
    const float byWidth = item.rect.width / (0.62f * float(std::max<size_t>(item.sprite.size(), 1)));
    const float pixels = std::min({item.rect.height * 0.4f, byWidth, 48 * p.scale});
    if (pixels < 6) return;
    p.text(item.sprite, item.rect, pixels, ui::TextAlign::MiddleCenter, true, ink);
}

// Run-time pictures as GL textures, made when a picture first shows and again when it changes. The
// names belong to one ImGui (and GL) context; a new context starts a new cache.
struct PictureTextures {
    struct Entry {
        GLuint id = 0;
        uint64_t revision = 0;
    };
    ImGuiContext* context = nullptr;
    std::map<std::string, Entry> entries;

    GLuint textureOf(const std::string& name, const ui::Picture& picture, uint64_t revision) {
        // Texture names from another GL context mean nothing in this one, so they are forgotten,
        // not deleted; deleting them here could hit unrelated textures with the same numbers.
        if (context != ImGui::GetCurrentContext()) {
            context = ImGui::GetCurrentContext();
            entries.clear();  // the old context's textures went with it
        }
        // The sprite's name is the key, and the draw list keeps just the texture's number until it
        // is rendered. One name must therefore mean one picture within a frame.
        Entry& e = entries[name];
        // A fresh entry has revision 0, which may also be the picture's first revision; the id of
        // 0 is what shows that nothing was uploaded yet.
        if (e.id != 0 && e.revision == revision) return e.id;
        if (e.id == 0) glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Specifies the whole image again, so a new revision may have another size and still keep
        // its texture name. The picture must hold four bytes per pixel, rows packed without gaps.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.rgba.data());
        e.revision = revision;
        return e.id;
    }
};

PictureTextures g_pictures;

// The model the sprite names, drawn to fit the image, tinted by the image's alpha.
void drawModelPicture(Painter& p, const ScreenItem& item) {
    ModelPictureRenderer* renderer = ScreenLayer::pictures();
    const ModelPicture* picture = p.pictures ? p.pictures->find(item.sprite) : nullptr;
    if (!renderer || !picture) return;
    const ui::Rect& r = item.rect;
    // The texture is asked for at the image's size in whole pixels, so it is shown about one to
    // one.
    const GLuint texture = renderer->texture(item.sprite, *picture, int(std::lround(r.width)), int(std::lround(r.height)));
    if (!texture) return;
    // The v coordinates run from 1 to 0 because GL puts the first row of a rendered texture at the
    // bottom; run-time pictures in drawImage come top row first and are not flipped.
    p.dl.AddImage(ImTextureID(intptr_t(texture)), {r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 1}, {1, 0},
                  rgba(1, 1, 1, item.color.a));
}

// The first match decides: icon, run-time picture, whole shape, then partial fill. Icons and
// pictures return early, so fill and rotation do not affect them.
void drawImage(Painter& p, const ScreenItem& item) {
    const ImU32 col = rgba(item.color);
    const ui::Rect& r = item.rect;
    if (isIconSprite(item.sprite)) {
        drawIcon(p.dl, std::string_view(item.sprite).substr(kIconSpritePrefix.size()), r, col);
        return;
    }
    // A picture without any size is treated as absent, and the image falls through to its plain
    // colour.
    if (item.picture && item.picture->width > 0 && item.picture->height > 0) {
        // The picture itself, faded with its widget but not tinted by the widget's plain colour.
        const GLuint texture = g_pictures.textureOf(item.sprite, *item.picture, item.pictureRevision);
        p.dl.AddImage(ImTextureID(intptr_t(texture)), {r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1},
                      rgba(1, 1, 1, item.color.a));
        return;
    }
    // A filled image at 1 or more is drawn as a whole one. Below that, the vignette, rotation,
    // caption and model are passed over and the bare rectangle is cut.
    if (item.imageType != ui::ImageType::Filled || item.fillAmount >= 1) {
        if (item.sprite == kVignetteSprite)
            p.vignette(r, col);
        else if (std::abs(item.rotation) > 0.01f)
            turnedRect(p, r, item.rotation, col);
        else
            p.rect(r, col);
        if (item.spriteCaption) drawSpriteCaption(p, item);
        if (item.modelPicture) drawModelPicture(p, item);
        return;
    }
    // An image 200 wide at 0.25 shows its left 50 pixels; one 100 tall at 0.25 shows its bottom
    // 25.
    switch (item.fillMethod) {
        case ui::FillMethod::Horizontal:  // from the left
            p.rect(r.x, r.y, r.x + r.width * item.fillAmount, r.y + r.height, col);
            break;
        case ui::FillMethod::Vertical:  // from the bottom
            p.rect(r.x, r.y + r.height * (1 - item.fillAmount), r.x + r.width, r.y + r.height, col);
            break;
        case ui::FillMethod::Radial360: p.radialFill(r, item.fillAmount, col); break;
    }
}

void drawToggleMark(Painter& p, const ScreenItem& item) {
    const ui::Rect& r = item.rect;
    // The box follows the row's height but gives way in narrow rows: 300 by 40 makes a box of 20
    // pixels, 10 from the left and centred in height.
    const float side = std::min(r.height * 0.5f, r.width * 0.3f);
    const ImVec2 min{r.x + std::min(r.height * 0.25f, r.width * 0.1f), r.y + (r.height - side) / 2};
    const ImVec2 max{min.x + side, min.y + side};
    const float a = item.color.a;
    p.dl.AddRectFilled(min, max, rgba(0, 0, 0, 0.35f * a), side * 0.12f);
    p.dl.AddRect(min, max, rgba(1, 1, 1, 0.9f * a), side * 0.12f, 0, std::max(1.5f, side * 0.08f));
    if (!item.on) return;
    const float t = std::max(2.f, side * 0.14f);
    const ImU32 tick = rgba(0.45f, 0.95f, 0.4f, a);
    // Both strokes of the tick are placed in shares of the box's side, so it grows with the box;
    // the first ends where the second begins.
    p.line({min.x + side * 0.2f, min.y + side * 0.52f}, {min.x + side * 0.42f, min.y + side * 0.75f}, tick, t);
    p.line({min.x + side * 0.42f, min.y + side * 0.75f}, {min.x + side * 0.82f, min.y + side * 0.25f}, tick, t);
}

void drawSliderBar(Painter& p, const ScreenItem& item) {
    const ui::Rect& r = item.rect;
    const float inset = r.height * 0.22f;
    const float a = item.color.a;
    // The track stops short of both ends by the inset, which equals half the handle's width from a
    // height of about 18 pixels up. The handle then stays inside the rectangle at 0 and at 1: in a
    // row 300 by 40 it is 17.6 wide and travels between 8.8 and 291.2.
    const float x0 = r.x + inset, x1 = r.x + r.width - inset;
    const float at = x0 + (x1 - x0) * std::clamp(item.value, 0.f, 1.f);
    p.rect(x0, r.y + inset, at, r.y + r.height - inset, rgba(0.95f, 0.72f, 0.2f, a));
    const float half = std::max(4.f, r.height * 0.22f);
    p.rect(at - half, r.y, at + half, r.y + r.height, rgba(1, 1, 1, a));
}

// The list is taken as it comes, so its order is the stacking order: an item covers those before
// it.
void drawItems(Painter& p, const std::vector<ScreenItem>& items) {
    for (const ScreenItem& item : items) {
        switch (item.kind) {
            case ScreenItem::Kind::Image: drawImage(p, item); break;
            case ScreenItem::Kind::Text:
                p.text(item.text, item.rect, item.fontPixels, item.alignment, item.bold, rgba(item.color));
                break;
            case ScreenItem::Kind::ToggleMark: drawToggleMark(p, item); break;
            case ScreenItem::Kind::SliderBar: drawSliderBar(p, item); break;
        }
    }
}

// --- the first-person overlay ------------------------------------------------------------------------

void drawScope(Painter& p, const FpsOverlay& o) {
    const ImVec2 c = im(o.centre);
    const float r = o.lensRadius, s = o.scale;
    // The window's whole diagonal, so the black reaches every corner even when the lens is not in
    // the middle: 1920 by 1080 gives about 2207 pixels.
    const float farthest = std::hypot(o.windowSize.x, o.windowSize.y) + 4;
    p.ring(c, r, farthest, IM_COL32(0, 0, 0, 255));
    p.dl.AddCircle(c, r, IM_COL32(20, 20, 20, 255), 160, 6 * s);
    const ImU32 ink = IM_COL32(8, 8, 8, 235);
    // Thick posts from the rim, a fine cross in the middle, and a dot every tenth of the lens.
    const float post = 0.55f * r;
    p.line({c.x - r, c.y}, {c.x - post, c.y}, ink, 5 * s);
    p.line({c.x + post, c.y}, {c.x + r, c.y}, ink, 5 * s);
    p.line({c.x, c.y + post}, {c.x, c.y + r}, ink, 5 * s);
    p.line({c.x, c.y - r}, {c.x, c.y - post}, ink, 5 * s);
    p.line({c.x - post, c.y}, {c.x + post, c.y}, ink, 1.5f * s);
    p.line({c.x, c.y - post}, {c.x, c.y + post}, ink, 1.5f * s);
    for (int i = 1; i <= 4; ++i) {
        // Splits the stretch from the centre to the post into fifths: a lens of 400 has posts
        // starting at 220 and dots at 44, 88, 132 and 176. The fifth would fall on the post's end,
        // so the loop stops at four.
        const float d = post * float(i) / 5;
        for (ImVec2 at : {ImVec2{c.x - d, c.y}, ImVec2{c.x + d, c.y}, ImVec2{c.x, c.y - d}, ImVec2{c.x, c.y + d}})
            p.dl.AddCircleFilled(at, 2.2f * s, ink);
    }
    p.dl.AddCircleFilled(c, 2.5f * s, IM_COL32(230, 30, 20, 255));

    // The zoom, in the black beside the lens: the magnification and a pip per level.
    const ui::Rect label{c.x + r + 20 * s, c.y + r * 0.55f, 200 * s, 40 * s};
    p.text(fmt::format("x{:.1f}", o.magnification), label, 30 * s, ui::TextAlign::MiddleLeft, true,
           IM_COL32(235, 235, 225, 255));
    for (int i = 0; i < o.zoomLevelCount; ++i) {
        // Levels count from 0 and sit 20 scaled units apart; the current one is filled, the others
        // are outlines.
        const ImVec2 at{label.x + 8 * s + float(i) * 20 * s, label.y + label.height + 14 * s};
        if (i == o.zoomLevel)
            p.dl.AddCircleFilled(at, 6 * s, IM_COL32(235, 235, 225, 255));
        else
            p.dl.AddCircle(at, 6 * s, IM_COL32(235, 235, 225, 200), 16, 1.5f * s);
    }
}

void drawCrosshair(Painter& p, const FpsOverlay& o) {
    const ImVec2 c = im(o.centre);
    // The gap is used as it comes, in pixels, while the arm and the width are scaled here. With a
    // gap of 12 and a scale of 1.5, each arm runs from 12 to 27 pixels off the centre.
    const float gap = o.crosshairGap, arm = 10 * o.scale, t = 2 * o.scale;
    const ImU32 col = IM_COL32(245, 245, 240, 230);
    p.outlinedLine({c.x - gap - arm, c.y}, {c.x - gap, c.y}, col, t);
    p.outlinedLine({c.x + gap, c.y}, {c.x + gap + arm, c.y}, col, t);
    p.outlinedLine({c.x, c.y - gap - arm}, {c.x, c.y - gap}, col, t);
    p.outlinedLine({c.x, c.y + gap}, {c.x, c.y + gap + arm}, col, t);
}

void drawHitMarker(Painter& p, const FpsOverlay& o) {
    const ImVec2 c = im(o.centre);
    const float inner = 8 * o.scale, outer = 18 * o.scale, t = 2.5f * o.scale;
    const ImU32 col = IM_COL32(255, 255, 255, 240);
    for (ImVec2 d : {ImVec2{1, 1}, ImVec2{1, -1}, ImVec2{-1, 1}, ImVec2{-1, -1}}) {
        // Brings the diagonal directions to length 1, so inner and outer are true distances: 8
        // from the centre is about 5.7 along each axis.
        const float k = 0.7071f;
        p.outlinedLine({c.x + d.x * inner * k, c.y + d.y * inner * k}, {c.x + d.x * outer * k, c.y + d.y * outer * k},
                       col, t);
    }
}

// Health, the drawn weapon and its rounds, at the bottom centre.
void drawStatus(Painter& p, const FpsOverlay& o) {
    const float s = o.scale;
    const float w = 360 * s, h = 64 * s;
    const float x = o.centre.x - w / 2, y = o.windowSize.y - h - 16 * s;
    p.rect(x, y, x + w, y + h, IM_COL32(0, 0, 0, 110), 6 * s);
    const ImU32 text = IM_COL32(242, 242, 235, 255);
    p.text(o.weaponName, {x + 14 * s, y + 6 * s, w * 0.5f, 30 * s}, 22 * s, ui::TextAlign::MiddleLeft, true, text);
    // Without a weapon the line is empty and text() draws nothing; during a reload the word takes
    // the place of the counts.
    const std::string rounds = o.weaponName.empty() ? std::string()
                               : o.reloading        ? std::string("RELOADING")
                                                    : fmt::format("{} / {}", o.ammoInClip, o.reserveAmmo);
    p.text(rounds, {x + w * 0.45f, y + 6 * s, w * 0.55f - 14 * s, 30 * s}, 24 * s, ui::TextAlign::MiddleRight, true,
           text);
    // Guards the division below; with no maximum, the panel shows without its bar.
    if (o.maxHealth > 0) {
        const float share = std::clamp(o.health / o.maxHealth, 0.f, 1.f);
        const float bx = x + 14 * s, by = y + h - 20 * s, bw = w - 28 * s, bh = 10 * s;
        p.rect(bx, by, bx + bw, by + bh, IM_COL32(40, 40, 40, 200));
        // The colour goes from red to green with the share: full health is 0.35 red and 0.8 green,
        // half is 0.6 and 0.5.
        p.rect(bx, by, bx + bw * share, by + bh, rgba(0.85f - 0.5f * share, 0.2f + 0.6f * share, 0.15f, 1));
    }
}

// Each recent hit as a red arc on a ring around the centre, on the side it came from, with a point
// outwards: ahead is up, a hit from the right is on the right.
void drawDamageMarks(Painter& p, const FpsOverlay& o) {
    const ImVec2 c = im(o.centre);
    const float r = o.damageRingRadius, s = o.scale;
    constexpr float kHalfArc = 22 * IM_PI / 180;
    for (const FpsOverlay::DamageMark& m : o.damageMarks) {
        // A bearing of 0 becomes -90 degrees, up the screen, and 90 becomes 0, the right.
        const float a = (m.bearing - 90) * IM_PI / 180;  // screen angle: 0 is right, y grows down
        const ImU32 red = rgba(0.95f, 0.12f, 0.08f, 0.9f * m.alpha);
        const ImU32 shadow = rgba(0, 0, 0, 0.45f * m.alpha);
        p.dl.PathArcTo(c, r, a - kHalfArc, a + kHalfArc, 24);
        p.dl.PathStroke(shadow, 0, 14 * s);
        // PathStroke empties the path, so the arc is laid out again for the second stroke. The
        // wider dark one goes first and shows 2.5 scaled units on either side of the red.
        p.dl.PathArcTo(c, r, a - kHalfArc, a + kHalfArc, 24);
        p.dl.PathStroke(red, 0, 9 * s);
        const ImVec2 d{std::cos(a), std::sin(a)}, side{-d.y, d.x};
        const ImVec2 tip{c.x + d.x * (r + 26 * s), c.y + d.y * (r + 26 * s)};
        const ImVec2 base{c.x + d.x * (r + 7 * s), c.y + d.y * (r + 7 * s)};
        p.dl.AddTriangleFilled(tip, {base.x + side.x * 13 * s, base.y + side.y * 13 * s},
                               {base.x - side.x * 13 * s, base.y - side.y * 13 * s}, red);
    }
}

void drawMinimap(Painter& p, const FpsOverlay& o) {
    const ImVec2 c = im(o.minimapCentre);
    const float r = o.minimapRadius, s = o.scale;
    p.dl.AddCircleFilled(c, r, IM_COL32(10, 14, 18, 150), 64);
    // What the player faces: a pale wedge up the map; a ring at half the range.
    constexpr float kHalfView = 32 * IM_PI / 180;
    p.dl.PathLineTo(c);
    // The wedge spans 64 degrees around straight up and stops just inside the rim.
    p.dl.PathArcTo(c, r * 0.96f, -IM_PI / 2 - kHalfView, -IM_PI / 2 + kHalfView, 12);
    p.dl.PathFillConvex(IM_COL32(230, 230, 200, 38));
    p.dl.AddCircle(c, r * 0.5f, IM_COL32(230, 230, 220, 60), 48, 1 * s);
    p.dl.AddCircle(c, r, IM_COL32(230, 230, 220, 160), 64, 2 * s);
    // Blips arrive as finished window positions, already limited to the map where needed; atEdge
    // merely adds a dark ring. The player's arrow is drawn after them, so a blip at the centre
    // cannot hide it.
    for (const FpsOverlay::Blip& b : o.blips) {
        p.dl.AddCircleFilled(im(b.pixel), b.radius, rgba(b.color), 16);
        if (b.atEdge) p.dl.AddCircle(im(b.pixel), b.radius + 1.5f * s, IM_COL32(0, 0, 0, 160), 16, 1.5f * s);
    }
    // The player at the centre, facing up the map.
    const float k = 7 * s;
    p.dl.AddTriangleFilled({c.x, c.y - k * 1.3f}, {c.x + k, c.y + k}, {c.x - k, c.y + k}, IM_COL32(250, 250, 245, 255));
}

// The marks over the view: the crosshair, the hit marker, the status panel and the minimap.
void drawMarks(Painter& p, const FpsOverlay& o) {
    // The minimap has its own flag and does not depend on the rest of the overlay being present.
    if (o.present) {
        if (o.crosshair) drawCrosshair(p, o);
        if (o.hitMarker) drawHitMarker(p, o);
        drawDamageMarks(p, o);
        if (o.status) drawStatus(p, o);
    }
    if (o.minimap) drawMinimap(p, o);
}

// --- the video ad's card -----------------------------------------------------------------------------

void drawAdCard(Painter& p, const AdCard& ad, Vec2 window) {
    const AdCardLayout l = adCardLayout(window);
    const float s = l.scale;
    p.rect(0, 0, window.x, window.y, IM_COL32(0, 0, 0, 235));
    p.dl.AddRectFilledMultiColor(im(l.cardMin), im(l.cardMax), IM_COL32(28, 48, 92, 255), IM_COL32(70, 30, 96, 255),
                                 IM_COL32(120, 40, 60, 255), IM_COL32(20, 70, 90, 255));
    const ImU32 text = IM_COL32(245, 245, 240, 255);
    const ui::Rect card{l.cardMin.x, l.cardMin.y, l.cardMax.x - l.cardMin.x, l.cardMax.y - l.cardMin.y};
    p.text("ADVERTISEMENT", {card.x + 24 * s, card.y + 20 * s, card.width / 2, 30 * s}, 20 * s,
           ui::TextAlign::MiddleLeft, true, IM_COL32(255, 255, 255, 170));
    // Rounded up, so 4.2 seconds reads as 5 and 0 appears when the time is really over.
    p.text(fmt::format("Ad ends in {}", int(std::ceil(ad.secondsLeft()))),
           {card.x + card.width / 2, card.y + 20 * s, card.width / 2 - 24 * s, 30 * s}, 20 * s,
           ui::TextAlign::MiddleRight, false, IM_COL32(255, 255, 255, 200));
    p.text("A video ad is playing", {card.x, card.y + card.height * 0.35f, card.width, 60 * s}, 48 * s,
           ui::TextAlign::MiddleCenter, true, text);
    p.text(ad.placement(), {card.x, card.y + card.height * 0.35f + 70 * s, card.width, 36 * s}, 26 * s,
           ui::TextAlign::MiddleCenter, false, IM_COL32(255, 255, 255, 190));

    const ui::Rect skip{l.skipMin.x, l.skipMin.y, l.skipMax.x - l.skipMin.x, l.skipMax.y - l.skipMin.y};
    if (ad.skippable()) {
        p.rect(skip.x, skip.y, skip.x + skip.width, skip.y + skip.height, IM_COL32(0, 0, 0, 170), 6 * s);
        p.dl.AddRect(im(l.skipMin), im(l.skipMax), IM_COL32(255, 255, 255, 230), 6 * s, 0, 2 * s);
        p.text("SKIP AD \xE2\x96\xB6", skip, 24 * s, ui::TextAlign::MiddleCenter, true, text);
    } else {
        p.rect(skip.x, skip.y, skip.x + skip.width, skip.y + skip.height, IM_COL32(0, 0, 0, 110), 6 * s);
        p.text(fmt::format("Skip in {}", int(std::ceil(ad.secondsUntilSkippable()))), skip, 22 * s,
               ui::TextAlign::MiddleCenter, false, IM_COL32(255, 255, 255, 170));
    }
    p.rect(l.progressMin.x, l.progressMin.y, l.progressMax.x, l.progressMax.y, IM_COL32(0, 0, 0, 140));
    // The progress is used as a plain share of the bar's width with no clamping here, so it has to
    // stay between 0 and 1.
    p.rect(l.progressMin.x, l.progressMin.y, l.progressMin.x + (l.progressMax.x - l.progressMin.x) * ad.progress(),
           l.progressMax.y, IM_COL32(250, 200, 40, 255));
}

// Looks without creating anything, and gives null when no ad service exists, when its presenter is
// not an AdCard, or when the card is not up.
const AdCard* showingCard(Application& app) {
    const VideoAdService* ads = app.system<VideoAdService>();
    if (!ads) return nullptr;
    const auto* card = dynamic_cast<const AdCard*>(&ads->presenter());
    return card && card->showing() ? card : nullptr;
}

// --- the store's purchase sheet ----------------------------------------------------------------------

void drawChoice(Painter& p, Vec2 lo, Vec2 hi, const char* label, ImU32 fill, float s) {
    p.rect(lo.x, lo.y, hi.x, hi.y, fill, 8 * s);
    p.text(label, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, 26 * s, ui::TextAlign::MiddleCenter, true,
           IM_COL32(255, 255, 255, 255));
}

void drawPurchaseCard(Painter& p, const PurchaseCard& card, Vec2 window) {
    const PurchaseCardLayout l = purchaseCardLayout(window);
    const float s = l.scale;
    p.rect(0, 0, window.x, window.y, IM_COL32(0, 0, 0, 170));
    p.rect(l.cardMin.x, l.cardMin.y, l.cardMax.x, l.cardMax.y, IM_COL32(236, 238, 242, 255), 12 * s);
    const float w = l.cardMax.x - l.cardMin.x;
    const ImU32 ink = IM_COL32(30, 34, 40, 255);
    p.text("STORE", {l.cardMin.x + 24 * s, l.cardMin.y + 18 * s, w - 48 * s, 28 * s}, 18 * s,
           ui::TextAlign::MiddleLeft, true, IM_COL32(90, 96, 110, 255));
    p.text(card.offer().title, {l.cardMin.x, l.cardMin.y + 70 * s, w, 56 * s}, 40 * s, ui::TextAlign::MiddleCenter,
           true, ink);
    const std::string price = card.offer().price.empty() ? "Price not available" : card.offer().price;
    p.text(price, {l.cardMin.x, l.cardMin.y + 130 * s, w, 40 * s}, 30 * s, ui::TextAlign::MiddleCenter, false,
           IM_COL32(20, 120, 60, 255));
    // The sheet has two states: while it asks it shows both buttons and stops here; afterwards the
    // outcome takes their place.
    if (card.asking()) {
        drawChoice(p, l.cancelMin, l.cancelMax, "CANCEL", IM_COL32(120, 126, 136, 255), s);
        drawChoice(p, l.buyMin, l.buyMax, "BUY", IM_COL32(30, 150, 80, 255), s);
        return;
    }
    // A sheet that is no longer asking but carries no outcome is shown as failed.
    const PurchaseResult result = card.outcome().value_or(PurchaseResult::Failed);
    const char* word = result == PurchaseResult::Purchased   ? "Purchased"
                       : result == PurchaseResult::Cancelled ? "Cancelled"
                                                             : "Failed";
    const ImU32 tone = result == PurchaseResult::Purchased   ? IM_COL32(30, 150, 80, 255)
                       : result == PurchaseResult::Cancelled ? IM_COL32(110, 116, 126, 255)
                                                             : IM_COL32(190, 50, 40, 255);
    // The word spans the card's full width at the height of the cancel button, so the card keeps
    // its shape when the answer comes.
    p.text(word, {l.cardMin.x, l.cancelMin.y, w, l.cancelMax.y - l.cancelMin.y}, 34 * s,
           ui::TextAlign::MiddleCenter, true, tone);
}

const PurchaseCard* showingPurchase(Application& app) {
    const PurchaseService* purchases = app.system<PurchaseService>();
    if (!purchases) return nullptr;
    const auto* card = dynamic_cast<const PurchaseCard*>(&purchases->presenter());
    return card && card->showing() ? card : nullptr;
}

}  // namespace

void startMakingScreenFonts() {
    std::future<std::unique_ptr<ImFontAtlas>>& pending = fontsInTheMaking();
    // Calling again while an atlas is pending changes nothing. Once it has been taken the future
    // is empty, and a new call would start over.
    if (pending.valid()) return;
    // An atlas of its own needs no ImGui context: the glyphs are rasterised here, the texture is
    // uploaded by the first frame.
    pending = std::async(std::launch::async, []() -> std::unique_ptr<ImFontAtlas> {
        if (!fontFilesPresent()) return nullptr;  // the usual set-up reports it
        auto atlas = std::make_unique<ImFontAtlas>();
        addFaces(*atlas);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // This call does the actual rasterising, and the atlas keeps the pixels; the pointer and
        // sizes are not needed here. Without it the work would fall to whoever first asks for the
        // texture.
        atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
        return atlas;
    });
}

// Waits for the worker if it is still busy, then hands over ownership. Null when nothing was
// started, when the atlas was already taken or when font files are missing, so the caller must be
// ready to go on without one.
std::unique_ptr<ImFontAtlas> takeScreenFonts() {
    std::future<std::unique_ptr<ImFontAtlas>>& pending = fontsInTheMaking();
    return pending.valid() ? pending.get() : nullptr;
}

void setUpScreens(Application& app) {
    setUpRun(app);
    // Without an ImGui context the run's services are still set up and the fonts are left for
    // later. Inside a frame they have to wait for the next; outside one they go in now, with the
    // texture remade just when the backend already has one.
    if (ImGui::GetCurrentContext() && !haveFonts()) {
        if (ImGui::GetIO().Fonts->Locked)
            addFontsNextFrame();
        else
            addFonts(ImGui::GetIO().Fonts->TexID != ImTextureID{});
    }
}

void drawScreens(Application& app, const RenderView& view) {
    setUpRun(app);
    // This runs inside a frame, so fonts that are lacking now arrive with the next one, and this
    // frame's texts use the fallback.
    if (!haveFonts()) addFontsNextFrame();

    // The background list lies under all ImGui windows. The scale of 1 is a placeholder until the
    // overlay below supplies the real one, which must happen before anything is drawn.
    Painter p{*ImGui::GetBackgroundDrawList(), 1, &ModelPictures::of(app)};
    const FpsOverlay overlay = fpsOverlay(app, view);
    p.scale = overlay.scale;

    // Items placed in the world come first, so everything belonging to the screen covers them.
    drawItems(p, worldSpaceItems(app, view));
    std::vector<ScreenItem> screen = screenSpaceItems(app, pointerOf(app));
    if (overlay.present && overlay.scoped) {
        // The scope fills the eye: the window's tints and flashes colour the lens, not its black.
        std::vector<ScreenItem> veils;
        for (const ScreenItem& item : screen)
            if (item.veil) veils.push_back(item);
        // The veils must be copied out before they are erased, and erased so that they are not
        // drawn a second time over the scope with the rest.
        std::erase_if(screen, [](const ScreenItem& item) { return item.veil; });
        drawItems(p, veils);
        drawScope(p, overlay);
    }
    // While the player aims (the cursor is locked) the marks stay readable over the HUD's flashes and
    // veils; with a free cursor a menu or a pop-up is up, and it covers them.
    const bool aiming = app.input().cursorLocked;
    if (!aiming) drawMarks(p, overlay);
    drawItems(p, screen);
    if (aiming) drawMarks(p, overlay);
    // The sheet and the ad come last because each covers the whole window with a dark layer; if
    // both are up, the ad lies on top.
    if (const PurchaseCard* sheet = showingPurchase(app)) drawPurchaseCard(p, *sheet, view.windowSize);
    if (const AdCard* card = showingCard(app)) drawAdCard(p, *card, view.windowSize);
}

}  // namespace eng
