#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (functions through libepoxy). Any
// size, windowed or full screen (F11 or Alt+Enter switch), vertical sync and a frame-rate cap as
// settings. F12 asks for a screenshot, which the frame loop writes after the frame is drawn.
//
// Events: whoever pumps SDL events hands every event to handleEvent() first; it returns true for the
// window's own keys (F11, Alt+Enter, F12), which the game must not see. Size changes are followed
// here; the frame loop passes drawableSize() to Application::setScreenSize each frame.
//
// Only the window's frame loop creates a Window; headless runs never do.

#include <chrono>
#include <string>

#include "engine/core/Math.hpp"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct WindowSettings {
    std::string title = "Longshot";
    int width = 1280;   // window points; the drawable may hold more pixels on a high-density screen
    int height = 720;
    bool fullScreen = false;
    int vSyncCount = 1;  // 0: present at once; 1 or more: wait for the display's refresh
    int frameCap = 60;   // frames per second at most, whatever the vertical sync; 0: no cap
    bool visible = true; // false opens it hidden (benchmarks)
    int samples = 4;     // multisampling of the drawn frame; 0 or 1: none
};

class Window {
public:
    // Opens the window and its GL context. Throws std::runtime_error naming what failed (no display,
    // no OpenGL 3.3).
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

    // Pixels of the drawable area: what the GL viewport, the screens and screenshots use.
    Vec2 drawableSize() const;
    // The window's size in SDL's points (mouse events come in these); pixelsPerPoint() converts.
    Vec2 windowSize() const;
    float pixelsPerPoint() const;

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);

    // What the game asked for, and what the driver gives (a driver may refuse vertical sync).
    int vSyncRequested() const { return vSyncRequested_; }
    int vSyncCount() const { return vSyncCount_; }
    // Adaptive sync is tried for -1; a driver that refuses vertical sync leaves it off (logged).
    void setVSync(int count);
    int samples() const { return samples_; }
    int frameCap() const { return frameCap_; }
    void setFrameCap(int framesPerSecond) { frameCap_ = framesPerSecond < 0 ? 0 : framesPerSecond; }

    // The window's part of an SDL event. Returns true when the event was the window's own (F11,
    // Alt+Enter, F12): the game must not see it. Resizes and the close button return false (the game's
    // pump decides what a close means) but are followed here.
    bool handleEvent(const SDL_Event& event);
    // Pumps the SDL queue with nothing but the window's own handling (scripts in a window, where the
    // game's input comes from the script). Returns false when the window was closed.
    bool pumpWindowEventsOnly();

    bool closeRequested() const { return closeRequested_; }
    // Whether F12 was pressed since the last call.
    bool takeScreenshotRequest();

    void swap();
    // Sleeps until 1 / frameCap s after the end of the previous wait, so no more than frameCap frames
    // run each second; a frame that ran late starts the count afresh. Returns the real seconds since
    // the previous call (the next frame's delta time).
    double waitForFrameCap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    int vSyncCount_ = 1;
    int vSyncRequested_ = 1;
    int frameCap_ = 60;
    int samples_ = 4;
    bool closeRequested_ = false;
    bool screenshotRequested_ = false;
    bool firstWait_ = true;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace eng
