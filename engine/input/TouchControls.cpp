/*
 * Turns finger events into virtual axes, button presses and look movement on the input system. A
 * finger that lands on a control is stored with that control, and later moves and the lift are
 * routed by the stored entry rather than by position. Fingers that hit nothing are not stored, so
 * their later events do nothing.
 */
#include "engine/input/TouchControls.hpp"

#include <algorithm>

#include "engine/input/InputSystem.hpp"

namespace eng {

// On a 1920 x 1080 screen the stick gets radius 151.2 centred at (216, 864), and the fire button
// radius 118.8 centred at (1714.8, 874.8).
TouchLayout TouchLayout::forScreen(Vec2 size) {
    TouchLayout l;
    const float unit = size.y;
    l.joystickRadius = 0.14f * unit;
    l.joystickCentre = {0.06f * unit + l.joystickRadius, size.y - 0.06f * unit - l.joystickRadius};
    l.fireRadius = 0.11f * unit;
    l.fireCentre = {size.x - 0.08f * unit - l.fireRadius, size.y - 0.08f * unit - l.fireRadius};
    l.lookPadMin = {size.x * 0.5f, 0};
    l.lookPadMax = size;
    return l;
}

TouchLayout TouchControls::layout() const {
    return layout_ ? *layout_ : TouchLayout::forScreen(system_.app().screenSize());
}

TouchControls::Finger* TouchControls::finger(int64_t id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

bool TouchControls::fireHeld() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.control == Control::Fire; });
}

void TouchControls::fingerDown(int64_t id, Vec2 p) {
    if (!enabled || finger(id)) return;
    touched_ = true;
    const TouchLayout l = layout();
    // A radius of zero switches a round control off.
    auto inside = [](Vec2 q, Vec2 centre, float radius) { return radius > 0 && glm::distance(q, centre) <= radius; };
    if (inside(p, l.fireCentre, l.fireRadius)) {
        bool wasHeld = fireHeld();
        fingers_.push_back({id, Control::Fire, p});
        // Several fingers can hold the button; only the first sends the press, and lift() sends
        // the release after the last.
        if (!wasHeld) system_.virtualButton("Fire", true);
    } else if (inside(p, l.joystickCentre, l.joystickRadius) &&
               std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.control == Control::Joystick; })) {
        fingers_.push_back({id, Control::Joystick, p});
        moveStick(l, p);
    } else if (p.x >= l.lookPadMin.x && p.y >= l.lookPadMin.y && p.x <= l.lookPadMax.x && p.y <= l.lookPadMax.y) {
        fingers_.push_back({id, Control::LookPad, p});
    }
}

void TouchControls::fingerMoved(int64_t id, Vec2 p) {
    Finger* f = finger(id);
    if (!f) return;
    switch (f->control) {
        case Control::Joystick: moveStick(layout(), p); break;
        // Only movement since the previous event is sent: from (100, 200) to (112, 195) gives (12,
        // -5).
        case Control::LookPad: system_.lookDelta(p.x - f->last.x, p.y - f->last.y); break;
        case Control::Fire: break;  // sliding off the button keeps firing until the finger lifts
    }
    f->last = p;
}

void TouchControls::fingerUp(int64_t id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (it != fingers_.end()) lift(it);
}

void TouchControls::releaseAll() {
    while (!fingers_.empty()) lift(fingers_.end() - 1);
}

void TouchControls::lift(std::vector<Finger>::iterator f) {
    Control control = f->control;
    // Erased first, so fireHeld() below counts only the fingers still down.
    fingers_.erase(f);
    if (control == Control::Joystick) {
        stick_ = {0, 0};
        system_.setVirtualAxis("Horizontal", 0);
        system_.setVirtualAxis("Vertical", 0);
    } else if (control == Control::Fire && !fireHeld()) {
        system_.virtualButton("Fire", false);
    }
}

void TouchControls::moveStick(const TouchLayout& l, Vec2 p) {
    Vec2 d = l.joystickRadius > 0 ? (p - l.joystickCentre) / l.joystickRadius : Vec2{0, 0};
    d.y = -d.y;  // up the screen is forward
    float len = glm::length(d);
    // Beyond the rim only direction counts: with centre (200, 800) and radius 100, a finger at
    // (500, 400) gives (3, 4), scaled to (0.6, 0.8).
    if (len > 1) d /= len;
    stick_ = d;
    system_.setVirtualAxis("Horizontal", d.x);
    system_.setVirtualAxis("Vertical", d.y);
}

}  // namespace eng
