// The window's frame of events: kept apart from SdlEventPump.cpp so that the headless input tests link
// the event mapping without the window (and GL) behind it.
#include <SDL.h>

#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/SdlEventPump.hpp"
#include "engine/platform/Window.hpp"

namespace eng {

namespace {

void startControllers() {
    static bool tried = false;
    if (tried) return;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        logWarning("Game pads are off: SDL's controller subsystem does not start ({})", SDL_GetError());
    // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED events with the next pump.
}

// The cursor as the game wants it; a window without the focus leaves the system's cursor alone.
void applyCursor(InputSystem& in, SdlEventPump& pump, Window& window) {
    const bool relative = in.cursorLocked() && pump.focused();
    if (bool(SDL_GetRelativeMouseMode()) != relative) SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    const int shown = in.cursorVisible() && !relative ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != shown) SDL_ShowCursor(shown);
    Vec2 to;
    if (pump.takePointerWarp(to) && !relative && pump.focused()) {
        const float ppp = window.pixelsPerPoint();
        SDL_WarpMouseInWindow(window.sdlWindow(), int(to.x / ppp), int(to.y / ppp));
    }
}

}  // namespace

bool pumpSdlEvents(Application& app, Window& window) {
    startControllers();
    SdlEventPump& pump = SdlEventPump::of(app);
    InputSystem& in = InputSystem::of(app);
    // Relative mode must be in force before the motion of this frame is read.
    applyCursor(in, pump, window);

    bool running = true;
    SDL_Event event;
    const float ppp = window.pixelsPerPoint();
    while (SDL_PollEvent(&event)) {
        if (window.handleEvent(event)) continue;  // F11, Alt+Enter, F12
        if (!pump.handle(event, ppp)) running = false;
    }
    pump.endOfEvents(app.time().unscaledDeltaTime);
    applyCursor(in, pump, window);
    return running;
}

}  // namespace eng
