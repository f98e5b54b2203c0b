#pragma once
// SDL's events into the game's input (InputSystem), for the windowed game.
//
// Keys arrive under the game's names (SdlKeys); mouse buttons as "Mouse0".."Mouse2"; the wheel as
// notches; the pointer in drawable pixels. Mouse motion turns the view only while the cursor is locked:
// with a free cursor (menus, the pause menu) the mouse points and clicks and the view stays put.
//
// A game pad goes through SDL's controller mapping, so every known pad has the same layout:
//   right stick     look (while the cursor is locked)
//   left stick      "Horizontal" / "Vertical"; with a free cursor it moves the pointer
//   right trigger   "Fire"                        left trigger    "Zoom"
//   X               "Reload"                      Y, LB           "Switch Weapon"
//   RB              "Grenade"                     B               "Crouch" (free cursor: "Escape", back)
//   A               free cursor: a left click at the pointer
//   Start, Back     "Escape"
//   d-pad           the arrow keys
// so the game reads one named button whatever pressed it.
//
// Losing the window's focus lets go of everything held (with up edges) and sends the application's
// focus and pause events; regaining it sends them back. The window's frame loop calls
// pumpSdlEvents once per frame; tests feed hand-made events to SdlEventPump::handle without a window.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace eng {

class InputSystem;
class Window;

struct PadSettings {
    float deadZone = 0.2f;              // stick deflection below this reads as centred
    float lookPixelsPerSecond = 700;    // a full right stick turns the view like this much mouse motion
    float pointerPixelsPerSecond = 900; // a full left stick moves a free pointer this fast
    float triggerPress = 0.5f;          // a trigger counts as pressed past this ...
    float triggerRelease = 0.3f;        // ... and as let go below this
};

class SdlEventPump : public System {
public:
    // The run's pump; added on first use.
    static SdlEventPump& of(Application& app);

    PadSettings pad;

    // One event. `pixelsPerPoint` turns SDL's mouse coordinates (window points) into drawable pixels.
    // Returns false for a quit request (the window's close button, the system's quit).
    bool handle(const SDL_Event& event, float pixelsPerPoint = 1);
    // After the events of a frame: what the held sticks do over `seconds` of real time (look, pointer).
    void endOfEvents(float seconds);

    bool focused() const { return focused_; }
    // Where the left stick has moved a free pointer since the last call (pixels), for the window to
    // move the system cursor there; empty when it has not.
    bool takePointerWarp(Vec2& to);

    // A pad plugged in is opened (once SDL's controller subsystem runs: pumpSdlEvents starts it); the
    // pump closes them all when it goes.
    ~SdlEventPump() override;
    // The pads known: opened ones and any whose events have arrived.
    size_t padCount() const { return pads_.size(); }

private:
    // What a pad control produced while held, so its release lets go of the same thing even if the
    // cursor changed hands in between.
    struct Held {
        enum class Kind { None, Key, Button, MouseLeft } kind = Kind::None;
        std::string name;
    };
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;  // null for a pad known only from its events (tests)
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<Held, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        bool fireHeld = false, zoomHeld = false;
    };

    InputSystem& input();
    Pad& padOf(SDL_JoystickID id);
    void padButton(SDL_JoystickID id, int button, bool down);
    void padAxis(SDL_JoystickID id, int axis, float value);
    void trigger(bool& held, float value, const char* button);
    void release(Held& held);
    void forget(SDL_JoystickID id);
    void setFocus(bool focused);
    float stick(const Pad& p, int axis) const;

    std::vector<Pad> pads_;
    bool focused_ = true;
    bool warp_ = false;
    Vec2 warpTo_{0, 0};
};

// Pumps SDL's queue for one frame: the window's own events first (Window::handleEvent), the rest into
// the game's input; then applies the cursor lock and visibility the game asked for and the held
// sticks. Starts SDL's controller subsystem on first use. Returns false when the player closed the
// window or the system asked to quit.
bool pumpSdlEvents(Application& app, Window& window);

}  // namespace eng
