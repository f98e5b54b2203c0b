#pragma once
// Playing in a window. One frame, in this order:
//   1. events: hooks.pumpEvents(app, window) (SDL events into the game's input; it hands every event to
//      Window::handleEvent first) — false ends the loop (the player closed the window or quit);
//   2. app.setScreenSize(window.drawableSize());
//   3. app.frame(dt), dt the real time since the previous frame;
//   4. the screens: ImGui::NewFrame, hooks.drawScreens(app, view) (every canvas, the HUD, the scope,
//      world-space canvases placed with view.worldToScreen), ImGui::Render;
//   5. the 3D scene from the scene's camera (SceneRenderer) into the frame's offscreen picture (a camera
//      with redrawEvery > 1 has it drawn every few frames and the kept drawing put back in between),
//      then the screens' draw data over it. A frame that would put back the kept scene under screens
//      that draw the same as the frame before would draw the last picture again: that is shown as it is;
//   6. the picture is shown; an F12 screenshot is written under the data directory;
//   7. swap, then the frame cap (Window::waitForFrameCap).
// Scripts in a window run the same drawing at the end of each frame the runner runs (the game's input
// then comes from the script alone; the window still follows resizes, F11 and F12).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/render/RenderView.hpp"
#include "engine/platform/SceneRenderer.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/platform/Window.hpp"

namespace longshot {

// The parts of a windowed frame that other modules bring. An unset hook falls back to: events, the
// window's own handling only (Window::pumpWindowEventsOnly, a close quits the game); screens, none.
struct WindowHooks {
    std::function<bool(eng::Application&, eng::Window&)> pumpEvents;
    // Once, after the screen layer (the ImGui context and its GL backend) exists and before its first
    // frame: fonts are added to the atlas here.
    std::function<void(eng::Application&)> setUpScreens;
    // Between ImGui::NewFrame and ImGui::Render, every frame. ImGui's display size is the drawable
    // size in pixels (view.windowSize).
    std::function<void(eng::Application&, const eng::RenderView&)> drawScreens;
};

// The hooks of this build: the SDL event pump of engine/input and the screens of engine/render, where
// the build has them.
WindowHooks defaultWindowHooks();

// Draws and shows the frames of one run in one window.
class WindowFrames {
public:
    // `dataDir` is where F12 screenshots go (dataDir/screenshots/).
    WindowFrames(eng::Application& app, eng::Window& window, WindowHooks hooks, std::filesystem::path dataDir);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    eng::Window& window() const { return window_; }
    const WindowHooks& hooks() const { return hooks_; }

    // Steps 2..7 for the frame the game has just run; `realSeconds` is that frame's real time (the
    // screens' animation clock).
    void present(float realSeconds);
    // The picture of the last presented frame (empty before the first).
    eng::Image lastPicture() const;
    // Writes lastPicture() as a PNG; false when there is none or the file cannot be written.
    bool writeScreenshot(const std::filesystem::path& file) const;
    // The view the last frame was drawn from.
    const eng::RenderView& lastView() const { return lastView_; }
    long presentedFrames() const { return presented_; }
    // What the last frame's 3D scene held.
    const eng::SceneDrawStats& sceneStats() const;
    // Frames whose 3D scene was the kept drawing of an earlier frame (fps::PlayerCamera::redrawEvery).
    long reusedScenes() const { return reusedScenes_; }
    // Of those, frames whose screens drew the same as the frame before: the last picture was shown again.
    long unchangedPictures() const { return unchangedPictures_; }
    // Frames whose screens were laid over from their kept layer (eng::ScreenLayer).
    long keptScreens() const;

private:
    bool sceneMayBeShownAgain() const;
    void drawScene();

    struct Gpu;
    eng::Application& app_;
    eng::Window& window_;
    WindowHooks hooks_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Gpu> gpu_;
    eng::RenderView lastView_;
    long presented_ = 0;
    // The scene drawing kept for the next frames: where it was drawn from, in which scene, how long ago.
    eng::RenderView keptView_;
    std::string keptSceneName_;
    int framesSinceKept_ = 0;
    long reusedScenes_ = 0;
    long unchangedPictures_ = 0;
};

// Plays until the game quits, the window is closed or a stop signal (SIGINT, SIGTERM) arrives, which
// quits the game as a player would. Returns the number of frames run.
long runWindowed(eng::Application& app, WindowFrames& frames);

// Makes every frame the application runs from now on (the automation runner's) end with
// frames.present(): the window's own events are pumped, and a closed window quits the game. Lasts
// while `frames` lives.
void presentEveryFrame(eng::Application& app, WindowFrames& frames);

// The window frames of this run, when it has a window (the `screenshot` command finds them here).
struct WindowRunState {
    WindowFrames* frames = nullptr;
};

}  // namespace longshot
