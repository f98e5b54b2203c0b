// SDL's events, made by hand, through the window's event pump into the game's named input: keys,
// mouse, wheel, game pads and the window's focus. No window, no SDL video.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/SdlEventPump.hpp"

namespace {

using eng::InputSystem;
using eng::SdlEventPump;
using eng::Vec2;

// Feeds hand-made SDL events to the event pump and checks what the game would read from the
// application's input. Small builders make one event each, the fixture ties the pump, the input
// system and the readable state to one application, and the tests read that state back. Events act
// as soon as they are fed, while stick motion that depends on time waits for endOfEvents with the
// seconds passed. app.frame() then ends the frame and drops the down and up edges and the summed
// mouse motion. Whether the cursor is locked decides what many events mean, so tests set it before
// feeding.
constexpr SDL_JoystickID kPad = 7;

// Only the scancode is filled in and the key symbol stays zero, so these tests hold as long as the
// pump goes by a key's place on the board and not by its symbol.
SDL_Event keyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event mouseButtonEvent(uint8_t button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event motionEvent(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
// In SDL's flipped mode the sign of y is reversed, so a flipped -1 is the same turn of the wheel
// as a normal 1.
SDL_Event wheelEvent(int notches, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}
SDL_Event padButtonEvent(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = kPad) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = uint8_t(button);
    return e;
}
// Takes the deflection as a fraction and scales it to SDL's 16-bit range, cutting off the
// remainder: 0.55 becomes 18021 and -1 becomes -32767. Values must stay within -1 to 1 to fit.
SDL_Event padAxisEvent(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad = kPad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = uint8_t(axis);
    e.caxis.value = int16_t(value * 32767);
    return e;
}
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = uint8_t(id);
    return e;
}

// Records the application's focus and pause events.
class AppEvents : public eng::Component {
public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

// Members are initialised in the order they are declared, so app has to stay first: the three
// references below are taken from it. GoogleTest builds a new fixture for each test, so no held
// key or pad carries over from one test to the next.
class Pump : public ::testing::Test {
protected:
    eng::Application app;
    InputSystem& in = InputSystem::of(app);
    SdlEventPump& pump = SdlEventPump::of(app);
    const eng::Input& state = app.input();

    // Passes on the pump's answer, which is false when the event asks the loop to end. The scale
    // is the number of pixels per window point, 1 on an ordinary screen and 2 on a dense one.
    bool feed(const SDL_Event& e, float pixelsPerPoint = 1) { return pump.handle(e, pixelsPerPoint); }
    void lock(bool locked) { in.setCursorLocked(locked); }
};

// A press and its release.
struct Tap {
    SDL_Event down, up;
};
Tap keyTap(SDL_Scancode k) { return {keyEvent(k, true), keyEvent(k, false)}; }
Tap mouseTap(uint8_t button) { return {mouseButtonEvent(button, true), mouseButtonEvent(button, false)}; }
Tap padTap(SDL_GameControllerButton b) { return {padButtonEvent(b, true), padButtonEvent(b, false)}; }
// A trigger is an axis and not a button, so a full pull and a full return stand in for the press
// and the release.
Tap triggerTap(SDL_GameControllerAxis a) { return {padAxisEvent(a, 1), padAxisEvent(a, 0)}; }

TEST_F(Pump, EveryDeviceReachesTheNamedInputTheGameReads) {
    struct Case {
        const char* what;
        bool cursorLocked;
        Tap tap;
        const char* named;  // button or key the game reads
    };
    const std::vector<Case> cases = {
        {"R", true, keyTap(SDL_SCANCODE_R), "Reload"},
        {"G", true, keyTap(SDL_SCANCODE_G), "Grenade"},
        {"C", true, keyTap(SDL_SCANCODE_C), "Crouch"},
        {"Z", true, keyTap(SDL_SCANCODE_Z), "Zoom"},
        {"Tab", true, keyTap(SDL_SCANCODE_TAB), "Switch Weapon"},
        {"3", true, keyTap(SDL_SCANCODE_3), "3"},
        {"Escape", false, keyTap(SDL_SCANCODE_ESCAPE), "Escape"},
        {"PageDown", true, keyTap(SDL_SCANCODE_PAGEDOWN), "PageDown"},
        {"left button", true, mouseTap(SDL_BUTTON_LEFT), "Fire"},
        {"right button", true, mouseTap(SDL_BUTTON_RIGHT), "Zoom"},
        {"pad X", true, padTap(SDL_CONTROLLER_BUTTON_X), "Reload"},
        {"pad Y", true, padTap(SDL_CONTROLLER_BUTTON_Y), "Switch Weapon"},
        {"pad LB", true, padTap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "Switch Weapon"},
        {"pad RB", true, padTap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), "Grenade"},
        {"pad B in play", true, padTap(SDL_CONTROLLER_BUTTON_B), "Crouch"},
        {"pad B in a menu", false, padTap(SDL_CONTROLLER_BUTTON_B), "Escape"},
        {"pad A in a menu", false, padTap(SDL_CONTROLLER_BUTTON_A), "Mouse0"},
        {"pad Start", true, padTap(SDL_CONTROLLER_BUTTON_START), "Escape"},
        {"pad Back", false, padTap(SDL_CONTROLLER_BUTTON_BACK), "Escape"},
        {"pad d-pad", false, padTap(SDL_CONTROLLER_BUTTON_DPAD_UP), "UpArrow"},
        {"right trigger", true, triggerTap(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "Fire"},
        {"left trigger", true, triggerTap(SDL_CONTROLLER_AXIS_TRIGGERLEFT), "Zoom"},
    };
    // The lock comes first because it picks the meaning: pad B is Crouch with the cursor locked
    // and Escape with it free. The down edge is read before the frame ends and the hold after it,
    // which shows that the hold outlasts the edge. The closing frame clears the up edge, so a
    // later case with the same name, such as Zoom by Z and then by the right button, starts from
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lock(c.cursorLocked);
        feed(c.tap.down);
        EXPECT_TRUE(state.getButtonDown(c.named));
        app.frame();
        EXPECT_TRUE(state.getButton(c.named));
        feed(c.tap.up);
        EXPECT_TRUE(state.getButtonUp(c.named));
        EXPECT_FALSE(state.getButton(c.named));
        app.frame();
    }
}

// The release has to undo what the press did, not what the button would mean now. B goes down as
// Crouch and comes up when it would mean Escape; looking the meaning up again at the release would
// leave Crouch held for good.
TEST_F(Pump, APadButtonLetsGoOfWhatItPressedEvenIfTheCursorChangedMeanwhile) {
    lock(true);
    feed(padButtonEvent(SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_TRUE(state.getButton("Crouch"));
    lock(false);  // the pause menu opened while B was down
    feed(padButtonEvent(SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_FALSE(state.getButton("Crouch"));
    // An up edge here would mean the release had been sent to the menu's key, which was never
    // pressed.
    EXPECT_FALSE(state.getKeyUp("Escape"));

    // A press of A in play is nobody's: it neither clicks nor fires.
    lock(true);
    feed(padButtonEvent(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_FALSE(state.getKey("Mouse0"));
    EXPECT_FALSE(state.getButton("Fire"));
}

TEST_F(Pump, KeyRepeatsAndKeysWithoutANamePressNothing) {
    feed(keyEvent(SDL_SCANCODE_R, true));
    // Ends the frame of the real press, so that a down edge seen below could only come from the
    // repeat.
    app.frame();
    feed(keyEvent(SDL_SCANCODE_R, true, /*repeat=*/true));
    EXPECT_FALSE(state.getKeyDown("R"));
    EXPECT_TRUE(state.getKey("R"));
    feed(keyEvent(SDL_SCANCODE_UNKNOWN, true));
    // R is still held at this point, but a hold is not a new press; only an edge from the unknown
    // key could make this true.
    EXPECT_FALSE(state.anyKeyDown());
}

TEST_F(Pump, TheMouseTurnsTheViewOnlyWhileTheCursorIsLockedAndPointsInPixels) {
    // A free cursor: the pointer follows (window points x 2 on a dense screen), the view stays.
    lock(false);
    feed(motionEvent(100, 50, 30, -10), 2.f);
    EXPECT_EQ(state.pointer(), Vec2(200, 100));
    EXPECT_EQ(state.getAxis("Mouse X"), 0);
    feed(mouseButtonEvent(SDL_BUTTON_LEFT, true, 300, 40), 2.f);
    EXPECT_EQ(state.pointer(), Vec2(600, 80)) << "a click lands where it was made";

    // Locked: motion turns the view, 0.1 per point, up is +Y; the pointer stays at the centre.
    app.frame();
    lock(true);
    // Motion counts in points and is not multiplied by the screen's scale: 30 + 20 = 50 points
    // give 5.0 across, and -10 points, which is upward in SDL, gives +1.0. With the scale of 2
    // applied they would come out as 10 and 2.
    feed(motionEvent(10, 10, 30, -10), 2.f);
    feed(motionEvent(12, 10, 20, 0), 2.f);
    EXPECT_FLOAT_EQ(state.getAxis("Mouse X"), 5.f);
    EXPECT_FLOAT_EQ(state.getAxis("Mouse Y"), 1.f);
    EXPECT_EQ(state.pointer(), app.screenSize() * 0.5f);
}

TEST_F(Pump, WheelNotchesAwayFromThePlayerArePositiveWhateverTheSystemsScrollDirection) {
    feed(wheelEvent(2));
    EXPECT_FLOAT_EQ(state.getAxis("Mouse Scroll Wheel"), 0.2f);
    app.frame();
    // One notch is worth 0.1, and the flipped flag turns -1 back into +1, hence +0.1 and not -0.1.
    feed(wheelEvent(-1, /*flipped=*/true));
    EXPECT_FLOAT_EQ(state.getAxis("Mouse Scroll Wheel"), 0.1f);
    app.frame();
    feed(wheelEvent(0));
    EXPECT_EQ(state.getAxis("Mouse Scroll Wheel"), 0);
}

TEST_F(Pump, ATriggerPressesPastHalfWayAndLetsGoOnlyBelowAThird) {
    // The order of the values is the test, since the answer depends on what came before. 0.45 does
    // not press from rest, 0.55 does, 0.4 and 0.31 keep the hold, 0.25 ends it, and 0.45 again
    // does not press. The gap between the two limits keeps a finger resting near half-way from
    // firing in bursts.
    for (auto [value, held] : std::vector<std::pair<float, bool>>{
             {0.45f, false}, {0.55f, true}, {0.4f, true}, {0.31f, true}, {0.25f, false}, {0.45f, false}, {1.f, true}}) {
        feed(padAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, value));
        EXPECT_EQ(state.getButton("Fire"), held) << value;
    }
}

TEST_F(Pump, TheRightStickLooksInPlayAndTheLeftStickPointsInMenus) {
    lock(true);
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 1));
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_RIGHTY, 0.1f));  // inside the dead zone
    // Stick events only record a position; the turning happens here, in proportion to the time
    // passed. A stick held still sends no further events, so it could not keep turning the view
    // otherwise.
    pump.endOfEvents(0.5f);
    // A full push for half a second: as much as 350 points of mouse motion.
    EXPECT_NEAR(state.getAxis("Mouse X"), 0.5f * pump.pad.lookPixelsPerSecond * 0.1f, 1e-3f);
    EXPECT_EQ(state.getAxis("Mouse Y"), 0);
    app.frame();
    // Past the dead zone the travel is squared: half-way along the live range gives a quarter speed.
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 0.6f));
    pump.endOfEvents(1.f);
    EXPECT_NEAR(state.getAxis("Mouse X"), 0.25f * pump.pad.lookPixelsPerSecond * 0.1f, 0.1f);
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 0));

    // The left stick feeds the movement axes, forward up.
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -1));
    EXPECT_FLOAT_EQ(state.getAxis("Vertical"), 1.f);
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0));
    EXPECT_EQ(state.getAxis("Vertical"), 0);

    // A free cursor: the left stick moves the pointer, kept on the screen, and asks for the system
    // cursor to follow; the right stick turns nothing.
    app.frame();
    lock(false);
    // Sets a known starting point, so that the distance travelled can be checked exactly.
    in.pointerMoved({640, 360});
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 1));
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 1));
    pump.endOfEvents(0.1f);
    EXPECT_NEAR(state.pointer().x, 640 + 0.1f * pump.pad.pointerPixelsPerSecond, 1e-3f);
    EXPECT_EQ(state.getAxis("Mouse X"), 0);
    Vec2 warp;
    // The request is handed out once: the first call fills in the position and returns true, and
    // the next returns false until the stick moves the pointer again.
    ASSERT_TRUE(pump.takePointerWarp(warp));
    EXPECT_EQ(warp, state.pointer());
    EXPECT_FALSE(pump.takePointerWarp(warp));
    // Ten seconds of full push would carry the pointer far off the screen; it stops at the last
    // pixel column, width - 1.
    pump.endOfEvents(10.f);
    EXPECT_EQ(state.pointer().x, app.screenSize().x - 1);
}

TEST_F(Pump, LosingTheFocusLetsGoOfEverythingAndPausesTheApplication) {
    auto& events = app.createObject("events").addComponent<AppEvents>();
    app.frame();
    lock(true);
    feed(keyEvent(SDL_SCANCODE_W, true));
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1));
    feed(padButtonEvent(SDL_CONTROLLER_BUTTON_X, true));
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, 1));
    app.frame();

    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(pump.focused());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(state.getKeyUp("W"));
    EXPECT_EQ(state.getAxis("Vertical"), 0);
    EXPECT_TRUE(state.getButtonUp("Fire"));
    EXPECT_FALSE(state.getButton("Reload"));
    // No event tells the pump that the stick came back while the window was away, so the loss
    // itself has to forget the deflection.
    pump.endOfEvents(1.f);
    EXPECT_EQ(state.getAxis("Mouse X"), 0) << "a stick pushed when the focus went turns nothing after";

    // A second loss says nothing more; the focus coming back resumes.
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Four entries in all show that the repeated loss was not reported, and that the focus event
    // comes before its pause or resume.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
    EXPECT_TRUE(pump.focused());

    // The trigger still half-pressed from before the loss must be pressed again to fire.
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f));
    EXPECT_FALSE(state.getButton("Fire"));
}

TEST_F(Pump, AnUnpluggedPadLetsGoOfWhatItHeld) {
    lock(true);
    feed(padButtonEvent(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1));
    feed(padAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, -1));
    feed(padButtonEvent(SDL_CONTROLLER_BUTTON_X, true, /*pad=*/8));
    // No device-added event was fed, so the pump counts pads from the events they send.
    EXPECT_EQ(pump.padCount(), 2u);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the joystick's instance id in this field, the same id the button and
    // axis events carry, which is how the pump finds what this pad held.
    removed.cdevice.which = kPad;
    feed(removed);
    EXPECT_EQ(pump.padCount(), 1u);
    EXPECT_FALSE(state.getButton("Grenade"));
    EXPECT_FALSE(state.getButton("Zoom"));
    EXPECT_EQ(state.getAxis("Horizontal"), 0);
    EXPECT_TRUE(state.getButton("Reload")) << "the other pad keeps its button";
}

TEST_F(Pump, TheCloseButtonAndTheSystemsQuitEndTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(feed(quit));
    EXPECT_FALSE(feed(windowEvent(SDL_WINDOWEVENT_CLOSE)));
    // Other window events, and ordinary input, keep the loop running even after a quit has been
    // seen.
    EXPECT_TRUE(feed(windowEvent(SDL_WINDOWEVENT_RESIZED)));
    EXPECT_TRUE(feed(keyEvent(SDL_SCANCODE_A, true)));
}

}  // namespace
