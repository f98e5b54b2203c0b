// The window's frame of events in a real (hidden) window: SDL's queue goes through the window's own keys
// first and then into the game's input, the cursor lock reaches SDL, and a quit ends the loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Application.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/SdlEventPump.hpp"
#include "engine/platform/Window.hpp"

namespace {

eng::WindowSettings hiddenWindow() {
    eng::WindowSettings s;
    s.width = 320;
    s.height = 180;
    s.visible = false;
    s.frameCap = 0;
    s.vSyncCount = 0;
    s.samples = 0;
    return s;
}

void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class WindowInput : public ::testing::Test {
protected:
    eng::Application app;
    eng::Window window{hiddenWindow()};
    eng::InputSystem& in = eng::InputSystem::of(app);
};

TEST_F(WindowInput, TheQueueReachesTheGameAfterTheWindowsOwnKeys) {
    ASSERT_TRUE(eng::pumpSdlEvents(app, window));  // whatever the window said when it opened
    app.frame();
    pushKey(SDL_SCANCODE_R, true);
    pushKey(SDL_SCANCODE_F12, true);
    EXPECT_TRUE(eng::pumpSdlEvents(app, window));
    EXPECT_TRUE(app.input().getButtonDown("Reload"));
    EXPECT_FALSE(app.input().getKey("F12")) << "the screenshot key is the window's";
    EXPECT_TRUE(window.takeScreenshotRequest());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "game pads are listened for";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(eng::pumpSdlEvents(app, window));
}

TEST_F(WindowInput, TheCursorTheGameAsksForIsTheCursorSdlShows) {
    in.setCursorLocked(false);
    in.setCursorVisible(true);
    eng::pumpSdlEvents(app, window);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    in.setCursorVisible(false);
    eng::pumpSdlEvents(app, window);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    in.setCursorVisible(true);
    eng::pumpSdlEvents(app, window);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // Locked: relative mouse mode, and no cursor whatever the visibility asks.
    in.setCursorLocked(true);
    eng::pumpSdlEvents(app, window);
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Another program has the focus: the system's cursor is left alone.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    eng::pumpSdlEvents(app, window);
    eng::pumpSdlEvents(app, window);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

}  // namespace
