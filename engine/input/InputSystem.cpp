/*
 * Merges keys, mouse buttons and virtual controls into named buttons and axes. The calls first
 * change what is held (keysHeld_, virtualHeld_, virtualAxes_); the refresh methods then work out
 * each affected name from that whole state and write it to the core Input. A button therefore
 * stays down until the last of its sources lets go. Mouse motion, the wheel and look drags skip
 * this state and are added to their axes directly.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>

#include "engine/input/TouchControls.hpp"

namespace eng {

namespace {
std::string mouseKey(int index) { return "Mouse" + std::to_string(index); }
bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

InputSystem::InputSystem(InputBindings bindings)
    : bindings_(std::move(bindings)), touch_(std::make_unique<TouchControls>(*this)) {}

// Defined here because deleting the unique_ptr's TouchControls needs the complete type, which the
// header only declares.
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::of(Application& app) {
    return app.systemOrAdd<InputSystem>();
}

void InputSystem::setBindings(InputBindings bindings) {
    // Buttons and axes that lose their keys must not stay held.
    InputBindings old = std::move(bindings_);
    bindings_ = std::move(bindings);
    // The new bindings are already in place, so a name found only in the old ones has no keys left
    // and is released unless something else holds it.
    for (const ButtonBinding& b : old.buttons) refreshButton(b.button);
    for (const ButtonBinding& b : bindings_.buttons) refreshButton(b.button);
    // refreshAxis runs just for axes in the new bindings, so a dropped axis has to be set to 0
    // here or it would keep its last value.
    for (const KeyAxis& a : old.keyAxes)
        if (!bindings_.keyAxis(a.axis)) input().setAxis(a.axis, 0);
    for (const KeyAxis& a : bindings_.keyAxes) refreshAxis(a);
}

// ---------------------------------------------------------------------------------------------------
// Devices

void InputSystem::keyDown(std::string_view key) {
    if (key.empty() || keysHeld_.contains(key)) return;
    // Recorded before the refreshes, which read keysHeld_ to decide what is down.
    keysHeld_.emplace(key);
    input().press(key);
    refreshButtonsOf(key);
    refreshAxesOf(key);
}

void InputSystem::keyUp(std::string_view key) {
    auto it = keysHeld_.find(key);
    if (it == keysHeld_.end()) return;
    keysHeld_.erase(it);
    input().release(key);
    refreshButtonsOf(key);
    refreshAxesOf(key);
}

void InputSystem::mouseMotion(float dx, float dy) {
    input().addAxis("Mouse X", dx * bindings_.mouseSensitivity);
    // Negated because dy grows downwards: with a sensitivity of 0.1, moving 10 pixels down adds
    // -1.
    input().addAxis("Mouse Y", -dy * bindings_.mouseSensitivity);
}

void InputSystem::mouseWheel(float dy) { input().addAxis("Mouse Scroll Wheel", dy * bindings_.wheelScale); }

void InputSystem::mouseButton(int index, bool down) {
    if (down) keyDown(mouseKey(index));
    else keyUp(mouseKey(index));
}

void InputSystem::pointerMoved(Vec2 screenPos) {
    if (!input().cursorLocked) input().setPointer(screenPos);
}

void InputSystem::releaseAll() {
    touch_->releaseAll();
    // The loops here walk copies, because keyUp and virtualButton erase from the sets they were
    // taken from.
    NameSet keys = keysHeld_;
    for (const std::string& k : keys) keyUp(k);
    NameSet virtuals = virtualHeld_;
    for (const std::string& v : virtuals) virtualButton(v, false);
    auto axes = virtualAxes_;
    for (auto& [axis, value] : axes) setVirtualAxis(axis, 0);
}

// ---------------------------------------------------------------------------------------------------
// Virtual controls

void InputSystem::virtualButton(std::string_view button, bool down) {
    if (button.empty()) return;
    if (down) virtualHeld_.emplace(button);
    else if (auto it = virtualHeld_.find(button); it != virtualHeld_.end()) virtualHeld_.erase(it);
    refreshButton(button);
}

void InputSystem::setVirtualAxis(std::string_view axis, float value) {
    virtualAxes_[std::string(axis)] = std::clamp(value, -1.f, 1.f);
    // A bound axis adds this value to its keys; one without a binding has no keys to add and takes
    // the clamped value as it is.
    if (const KeyAxis* a = bindings_.keyAxis(axis)) refreshAxis(*a);
    else input().setAxis(axis, std::clamp(value, -1.f, 1.f));
}

void InputSystem::lookDelta(float dx, float dy) {
    input().addAxis("Mouse X", dx * bindings_.lookPadSensitivity);
    input().addAxis("Mouse Y", -dy * bindings_.lookPadSensitivity);
}

// ---------------------------------------------------------------------------------------------------
// Cursor

void InputSystem::setCursorLocked(bool locked) {
    input().cursorLocked = locked;
    // pointerMoved does nothing while the cursor is locked, so later motion reports do not move
    // the pointer off the centre.
    if (locked) input().setPointer(app().screenSize() * 0.5f);
}

// ---------------------------------------------------------------------------------------------------
// Named buttons and axes

bool InputSystem::anyHeld(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return keysHeld_.contains(k); });
}

void InputSystem::refreshButtonsOf(std::string_view key) {
    for (const ButtonBinding& b : bindings_.buttons)
        if (contains(b.keys, key)) refreshButton(b.button);
}

void InputSystem::refreshButton(std::string_view button) {
    const ButtonBinding* b = bindings_.button(button);
    bool held = virtualHeld_.contains(button) || (b && anyHeld(b->keys)) ||
                keysHeld_.contains(button);  // a button named like a held key stays down with it
    // Only a change is passed on: with "Fire" held by Mouse0, pressing LeftControl makes no second
    // press, and letting go of one of them makes no release.
    if (held == input().getKey(button)) return;
    if (held) input().press(button);
    else input().release(button);
}

void InputSystem::refreshAxesOf(std::string_view key) {
    for (const KeyAxis& a : bindings_.keyAxes)
        if (contains(a.negativeKeys, key) || contains(a.positiveKeys, key)) refreshAxis(a);
}

void InputSystem::refreshAxis(const KeyAxis& axis) {
    float keys = (anyHeld(axis.positiveKeys) ? 1.f : 0.f) - (anyHeld(axis.negativeKeys) ? 1.f : 0.f);
    auto it = virtualAxes_.find(axis.axis);
    float joystick = it == virtualAxes_.end() ? 0.f : it->second;
    // The clamp keeps keys and joystick together within one full push: a positive key with the
    // joystick at 0.5 gives 1, not 1.5, while at -0.4 it gives 0.6.
    input().setAxis(axis.axis, std::clamp(keys + joystick, -1.f, 1.f));
}

}  // namespace eng
