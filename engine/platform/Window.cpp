/*
 * Opens an SDL window with its OpenGL context, keeps the window's settings in step with what SDL
 * accepted, and paces the frame loop. The constructor acquires the video subsystem, window and
 * context in that order, and the destructor releases them in reverse. Events either act at once,
 * as full screen does, or leave a flag that the frame loop polls later, as closing and screenshots
 * do. The frame wait works from two stored times: a deadline that sets the pace and the end of the
 * previous wait, from which the returned delta time is measured.
 */
#include "engine/platform/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.hpp"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

// Behind the cap by more than this (a stall, a breakpoint), the count starts afresh instead of running
// the missed frames back to back.
constexpr auto kMaxLag = std::chrono::milliseconds(250);

std::runtime_error sdlFailure(const char* what) { return std::runtime_error(fmt::format("{}: {}", what, SDL_GetError())); }

}  // namespace

// A throwing constructor never reaches the destructor, so each failure branch undoes the steps
// before it by hand. The GL attributes must precede SDL_CreateWindow, which picks the pixel format
// from them. The context must be current before glGetString and setVSync, as both act on the
// current context. A refused full screen or vertical sync is only logged, and the window still
// opens.
Window::Window(const WindowSettings& settings) : frameCap_(std::max(settings.frameCap, 0)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdlFailure("cannot start SDL video (is there a display?)");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The frame is drawn offscreen (multisampled there) and copied to the window, which needs neither
    // samples nor depth of its own beyond the default.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw sdlFailure("cannot open the window");
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw sdlFailure("cannot create an OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(window_, context_);
    logMessage("Window: OpenGL {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                           reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    samples_ = std::clamp(settings.samples, 0, 16);
    setVSync(settings.vSyncCount);
    if (settings.fullScreen) setFullScreen(true);
}

// The context goes before the window it was created for.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

// A 1280-point window with a 2560-pixel drawable gives 2; a zero width gives 1 instead of dividing
// by zero.
float Window::pixelsPerPoint() const {
    const Vec2 points = windowSize();
    return points.x > 0 ? drawableSize().x / points.x : 1.f;
}

void Window::setFullScreen(bool on) {
    // Desktop full screen: the display keeps its mode, so switching is instant and nothing is stretched.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("Window: cannot switch full screen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    // Reached only when SDL agreed, so the next toggle in handleEvent starts from the real state.
    fullScreen_ = on;
}

void Window::setVSync(int count) {
    vSyncRequested_ = count;
    // SDL takes only -1, 0 or 1 here, so a count of 2 becomes 1, while vSyncRequested_ keeps the
    // 2.
    int interval = std::clamp(count, -1, 1);
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval == -1) interval = SDL_GL_SetSwapInterval(1) == 0 ? 1 : 0;
    if (SDL_GL_GetSwapInterval() != interval && interval != 0) {
        logWarning("Window: the driver refuses vertical sync; frames are paced by the frame cap alone");
        SDL_GL_SetSwapInterval(0);
        interval = 0;
    }
    vSyncCount_ = interval;
}

bool Window::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        return false;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
            // Key repeats are swallowed but do nothing; otherwise holding the key would flip the
            // mode back and forth.
            if (!event.key.repeat) setFullScreen(!fullScreen_);
            return true;
        }
        if (key == SDLK_F12) {
            if (!event.key.repeat) screenshotRequested_ = true;
            return true;
        }
        return false;
    }
    case SDL_KEYUP: {
        const SDL_Keycode key = event.key.keysym.sym;
        return key == SDLK_F11 || key == SDLK_F12 ||
               ((event.key.keysym.mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
    }
    default:
        return false;
    }
}

bool Window::pumpWindowEventsOnly() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return !closeRequested_;
}

// Reading clears the flag, so several presses between two calls yield one screenshot.
bool Window::takeScreenshotRequest() {
    const bool requested = screenshotRequested_;
    screenshotRequested_ = false;
    return requested;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

double Window::waitForFrameCap() {
    const Clock::time_point now = Clock::now();
    if (firstWait_) {
        firstWait_ = false;
        // The first call has no earlier frame to measure, so it only starts both clocks and
        // returns 0.
        lastFrame_ = deadline_ = now;
        return 0;
    }
    if (frameCap_ > 0) {
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frameCap_));
        // Stepping from the old deadline, not from now, keeps sleep errors from adding up. With a
        // cap of 50 and a deadline of 1000 ms, arriving at 1012 sleeps until 1020. Arriving at
        // 1050 does not sleep, and the next deadline, 1040, lets later frames catch up. Arriving
        // at 1300 is 280 ms behind, so the deadline becomes 1300.
        deadline_ += frame;
        if (now - deadline_ > kMaxLag) deadline_ = now;
        std::this_thread::sleep_until(deadline_);
    }
    // Taken after the sleep, so the result covers both the frame's work and its wait.
    const Clock::time_point end = Clock::now();
    const double seconds = std::chrono::duration<double>(end - lastFrame_).count();
    lastFrame_ = end;
    return seconds;
}

}  // namespace eng
