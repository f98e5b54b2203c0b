#pragma once
// Paints the screens of a windowed frame through Dear ImGui's draw lists, in this order:
//   1. the world-space canvases (the enemies' health bars), facing the camera, farthest first;
//   2. the sniper scope's reticle and the black around its lens, over the canvases' full-window
//      tints and flashes (ScreenItem::veil), which then colour the lens alone;
//   3. the screen-space canvases (menus, pop-ups, the HUD, fades), lowest sorting order first;
//   4. a video ad's card, over everything.
// The other marks of the first-person overlay (crosshair, hit marker, status panel, minimap) go over
// the canvases while the cursor is locked (the player aims) and under them while it is free (a menu
// or a pop-up is up).
// Texts use DejaVu Sans (bold for bold texts) from the system's fonts.
//
// The window calls setUpScreens once, after its ImGui context exists and before its first frame, and
// drawScreens every frame between ImGui::NewFrame and ImGui::Render. drawScreens sets up on its own
// if nobody did: the fonts then arrive from the next frame on. Setting up also gives the run the
// player's pointer clicks (PointerClicks) and the ad card as the video-ad service's presenter.

#include <memory>

#include "engine/core/Application.hpp"
#include "engine/render/RenderView.hpp"

struct ImFontAtlas;

namespace eng {

void setUpScreens(Application& app);
void drawScreens(Application& app, const RenderView& view);

// Rasterising the fonts takes a good part of the first frame. startMakingScreenFonts starts making
// them on a worker thread (the launcher calls it before the window opens); the first ScreenLayer takes
// them with takeScreenFonts, waiting if need be. Null when they were never started, were taken
// already or the font files are missing: the fonts are then added as described above.
void startMakingScreenFonts();
std::unique_ptr<ImFontAtlas> takeScreenFonts();

// Where the screens' fonts are looked for.
inline constexpr const char* kScreenFontDir = "/usr/share/fonts/truetype/dejavu";

}  // namespace eng
