#pragma once
// The on-screen controls of a touch screen: a virtual joystick (bottom left) feeding "Horizontal" and
// "Vertical", a look pad (the right of the screen) whose drags turn the view through "Mouse X" and
// "Mouse Y", and a virtual "Fire" button (bottom right). They feed the same named axes and buttons as
// the keyboard and mouse, through InputSystem's virtual controls, so the game cannot tell them apart.
//
// Each finger belongs to the control it first touched until it lifts. Positions are screen pixels
// from the top-left (the window scales SDL's normalised finger positions by its size).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

class InputSystem;

struct TouchLayout {
    Vec2 joystickCentre{0, 0};
    float joystickRadius = 0;  // a finger this far from the centre pushes the stick all the way
    Vec2 lookPadMin{0, 0}, lookPadMax{0, 0};  // rectangle
    Vec2 fireCentre{0, 0};
    float fireRadius = 0;

    // Joystick and fire button in the bottom corners, sized by the screen's height; the look pad
    // covers the right half of the screen (the fire button wins where they overlap).
    static TouchLayout forScreen(Vec2 screenSize);
};

class TouchControls {
public:
    explicit TouchControls(InputSystem& system) : system_(system) {}

    // Where the controls are: the one set by the HUD, or else the default for the current screen size.
    TouchLayout layout() const;
    void setLayout(const TouchLayout& layout) { layout_ = layout; }
    void useDefaultLayout() { layout_.reset(); }

    bool enabled = true;

    void fingerDown(int64_t finger, Vec2 position);
    void fingerMoved(int64_t finger, Vec2 position);
    void fingerUp(int64_t finger);
    void releaseAll();

    // The stick's deflection: x to the right, y up, length at most 1.
    Vec2 joystick() const { return stick_; }
    bool fireHeld() const;
    // A finger has touched the screen this run (the touch buttons then show on their own).
    bool touched() const { return touched_; }

private:
    enum class Control { Joystick, LookPad, Fire };
    struct Finger {
        int64_t id;
        Control control;
        Vec2 last;
    };

    Finger* finger(int64_t id);
    void moveStick(const TouchLayout& l, Vec2 position);
    bool touched_ = false;
    void lift(std::vector<Finger>::iterator f);

    InputSystem& system_;
    std::optional<TouchLayout> layout_;
    std::vector<Finger> fingers_;
    Vec2 stick_{0, 0};
};

}  // namespace eng
