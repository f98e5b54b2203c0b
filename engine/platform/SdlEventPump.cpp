/*
 * Translates SDL events into calls on the InputSystem, and game pads into the keys, buttons, axes
 * and pointer moves the game already knows. Events go through handle one by one; endOfEvents then
 * has to run once a frame, because a stick held still sends no events, and takePointerWarp hands
 * on any pointer move it made. Each pad remembers what its buttons pressed, so that letting go,
 * losing the focus or unplugging ends exactly that.
 */
#include "engine/platform/SdlEventPump.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/SdlKeys.hpp"

namespace eng {

namespace {

constexpr float kAxisRange = 32767.f;

// Past the dead zone the stick's travel starts again from 0 and is squared, so small deflections aim
// finely and a full push still turns at full speed.
float shaped(float value, float deadZone) {
    // With a dead zone of 0.2, a value of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, squared 0.25; -0.6
    // gives -0.25, as copysign restores the sign that squaring loses.
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) return 0;
    const float t = std::min(1.f, (magnitude - deadZone) / (1 - deadZone));
    return std::copysign(t * t, value);
}

}  // namespace

SdlEventPump& SdlEventPump::of(Application& app) { return app.systemOrAdd<SdlEventPump>(); }

SdlEventPump::~SdlEventPump() {
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

InputSystem& SdlEventPump::input() { return InputSystem::of(app()); }

// Returns false only when the program is asked to close. Pointer positions arrive in window points
// and are scaled to pixels, so at 2 pixels per point (100, 50) becomes (200, 100); relative mouse
// motion is passed on unscaled.
bool SdlEventPump::handle(const SDL_Event& e, float pixelsPerPoint) {
    InputSystem& in = input();
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocus(true);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;  // a held key is pressed once
        std::string_view name = sdlkeys::keyName(e.key.keysym.scancode);
        if (name.empty()) break;
        if (e.type == SDL_KEYDOWN) in.keyDown(name);
        else in.keyUp(name);
        break;
    }
    case SDL_MOUSEMOTION:
        in.pointerMoved(Vec2(float(e.motion.x), float(e.motion.y)) * pixelsPerPoint);
        // The view turns only in mouse-look mode; a free pointer is for pressing buttons.
        if (in.cursorLocked()) in.mouseMotion(float(e.motion.xrel), float(e.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int index = sdlkeys::mouseButtonIndex(e.button.button);
        if (index < 0) break;
        // The pointer is placed before the button changes, so a press counts where it happened
        // even if no motion event came first.
        in.pointerMoved(Vec2(float(e.button.x), float(e.button.y)) * pixelsPerPoint);
        in.mouseButton(index, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        if (e.wheel.y != 0) in.mouseWheel(float(e.wheel.y) * flip);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // For an added pad SDL's `which` is a device index, but in the later pad events it
                // is the instance id, so pads are filed under the id.
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                Pad& p = padOf(id);
                if (p.controller && p.controller != c) SDL_GameControllerClose(p.controller);
                p.controller = c;
                const char* name = SDL_GameControllerName(c);
                logMessage("Game pad connected: {}", name ? name : "unnamed");
            } else {
                logWarning("A game pad was plugged in but cannot be opened: {}", SDL_GetError());
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        forget(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // SDL's axes run from -32768 to 32767, so the lowest value falls just below -1 and is
        // clamped.
        padAxis(e.caxis.which, e.caxis.axis, std::clamp(float(e.caxis.value) / kAxisRange, -1.f, 1.f));
        break;
    default:
        break;
    }
    return true;
}

void SdlEventPump::setFocus(bool focused) {
    // Repeated focus events stop here, so pausing and releasing happen only on a change.
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        // Nothing stays held while another program has the keyboard: it would never be let go.
        input().releaseAll();
        for (Pad& p : pads_) {
            for (Held& h : p.buttons) h = Held{};
            p.axes.fill(0);
            p.fireHeld = p.zoomHeld = false;
        }
    }
    app().setFocused(focused);
    app().setPaused(!focused);
}

// ---------------------------------------------------------------------------------------------------
// Game pads

SdlEventPump::Pad& SdlEventPump::padOf(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it != pads_.end()) return *it;
    // An id not seen before gets an entry without a controller, which is why the handle is checked
    // for null before it is closed.
    pads_.push_back(Pad{});
    pads_.back().id = id;
    return pads_.back();
}

void SdlEventPump::forget(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Whatever this pad still holds is let go before its entry is erased; afterwards nothing would
    // remember to release it. The axes are zeroed only if this pad's own stick was off centre.
    for (Held& h : it->buttons) release(h);
    if (it->fireHeld) input().virtualButton("Fire", false);
    if (it->zoomHeld) input().virtualButton("Zoom", false);
    if (it->axes[SDL_CONTROLLER_AXIS_LEFTX] != 0) input().setVirtualAxis("Horizontal", 0);
    if (it->axes[SDL_CONTROLLER_AXIS_LEFTY] != 0) input().setVirtualAxis("Vertical", 0);
    if (it->controller) SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    logMessage("Game pad disconnected");
}

void SdlEventPump::release(Held& held) {
    InputSystem& in = input();
    switch (held.kind) {
    case Held::Kind::Key: in.keyUp(held.name); break;
    case Held::Kind::Button: in.virtualButton(held.name, false); break;
    case Held::Kind::MouseLeft: in.mouseButton(0, false); break;
    case Held::Kind::None: break;
    }
    held = Held{};
}

void SdlEventPump::padButton(SDL_JoystickID id, int button, bool down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    // The entry records what the press meant at the time. If B pressed "Crouch" and the cursor is
    // then freed, letting go still releases "Crouch" and not "Escape". A button without a meaning
    // in the current mode stays None, so its release does nothing.
    Held& held = padOf(id).buttons[size_t(button)];
    if (!down) {
        release(held);
        return;
    }
    if (held.kind != Held::Kind::None) return;  // already down

    InputSystem& in = input();
    const bool pointing = !in.cursorLocked();
    using K = Held::Kind;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: if (pointing) held = {K::MouseLeft, ""}; break;
    case SDL_CONTROLLER_BUTTON_B: held = pointing ? Held{K::Key, "Escape"} : Held{K::Button, "Crouch"}; break;
    case SDL_CONTROLLER_BUTTON_X: held = {K::Button, "Reload"}; break;
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: held = {K::Button, "Switch Weapon"}; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: held = {K::Button, "Grenade"}; break;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK: held = {K::Key, "Escape"}; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: held = {K::Key, "UpArrow"}; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: held = {K::Key, "DownArrow"}; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: held = {K::Key, "LeftArrow"}; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: held = {K::Key, "RightArrow"}; break;
    default: break;
    }
    switch (held.kind) {
    case K::Key: in.keyDown(held.name); break;
    case K::Button: in.virtualButton(held.name, true); break;
    case K::MouseLeft: in.mouseButton(0, true); break;
    case K::None: break;
    }
}

// Two thresholds keep a trigger from flickering: with a press at 0.5 and a release at 0.3, a value
// of 0.4 leaves the button as it is. This needs triggerRelease to be no higher than triggerPress.
void SdlEventPump::trigger(bool& held, float value, const char* button) {
    if (!held && value >= pad.triggerPress) {
        held = true;
        input().virtualButton(button, true);
    } else if (held && value < pad.triggerRelease) {
        held = false;
        input().virtualButton(button, false);
    }
}

void SdlEventPump::padAxis(SDL_JoystickID id, int axis, float value) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Pad& p = padOf(id);
    // The raw value is kept for endOfEvents; the right stick has no case below because it acts
    // only there.
    p.axes[size_t(axis)] = value;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger(p.fireHeld, value, "Fire"); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: trigger(p.zoomHeld, value, "Zoom"); break;
    // Pushing the stick forward reads negative in SDL; forward is +1 on "Vertical".
    case SDL_CONTROLLER_AXIS_LEFTX: input().setVirtualAxis("Horizontal", stick(p, axis)); break;
    case SDL_CONTROLLER_AXIS_LEFTY: input().setVirtualAxis("Vertical", -stick(p, axis)); break;
    default: break;
    }
}

float SdlEventPump::stick(const Pad& p, int axis) const { return shaped(p.axes[size_t(axis)], pad.deadZone); }

void SdlEventPump::endOfEvents(float seconds) {
    if (seconds <= 0) return;
    InputSystem& in = input();
    for (const Pad& p : pads_) {
        if (in.cursorLocked()) {
            const float dx = stick(p, SDL_CONTROLLER_AXIS_RIGHTX), dy = stick(p, SDL_CONTROLLER_AXIS_RIGHTY);
            // Travel is speed times time, so the turn does not depend on the frame rate: at 600
            // pixels a second, a shaped 0.5 over a sixtieth of a second moves 5 pixels.
            const float travel = pad.lookPixelsPerSecond * seconds;
            if (dx != 0 || dy != 0) in.mouseMotion(dx * travel, dy * travel);
        } else {
            const float dx = stick(p, SDL_CONTROLLER_AXIS_LEFTX), dy = stick(p, SDL_CONTROLLER_AXIS_LEFTY);
            if (dx == 0 && dy == 0) continue;
            const Vec2 screen = app().screenSize();
            Vec2 to = in.input().pointer() + Vec2(dx, dy) * pad.pointerPixelsPerSecond * seconds;
            // On a screen 1280 wide the last pointer column is 1279. The inner max keeps the upper
            // bound from going negative when the screen size is zero.
            to = glm::clamp(to, Vec2(0, 0), glm::max(screen - Vec2(1, 1), Vec2(0, 0)));
            in.pointerMoved(to);
            warp_ = true;
            warpTo_ = to;
        }
    }
}

// Hands out the latest pointer move once, for the caller to move the real cursor; without one,
// `to` is left untouched.
bool SdlEventPump::takePointerWarp(Vec2& to) {
    if (!warp_) return false;
    warp_ = false;
    to = warpTo_;
    return true;
}

}  // namespace eng
