#pragma once
// Which device inputs make up the game's named buttons and axes.
//
// A named button ("Fire", "Select Next Weapon", ...) is held while any of its keys (or mouse buttons,
// named "Mouse0" left, "Mouse1" right, "Mouse2" middle) is held, or while the virtual button of the same
// name is held (an on-screen control). A key axis ("Horizontal", "Vertical") is +1 while a positive key
// is held, -1 while a negative one is, 0 for both or neither; the touch joystick adds to it, and the sum
// is clamped to [-1, 1]. The mouse feeds "Mouse X", "Mouse Y" and "Mouse Scroll Wheel" through the
// scales below.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ButtonBinding {
    std::string button;
    std::vector<std::string> keys;
};

struct KeyAxis {
    std::string axis;
    std::vector<std::string> negativeKeys;
    std::vector<std::string> positiveKeys;
};

struct InputBindings {
    std::vector<ButtonBinding> buttons;
    std::vector<KeyAxis> keyAxes;
    float mouseSensitivity = 0.1f;   // "Mouse X" / "Mouse Y" per pixel of mouse motion
    float wheelScale = 0.1f;         // "Mouse Scroll Wheel" per wheel notch
    float lookPadSensitivity = 0.1f; // "Mouse X" / "Mouse Y" per pixel dragged on the touch look pad

    // The game's bindings (listed in docs/input.md).
    static InputBindings defaults();

    const ButtonBinding* button(std::string_view name) const;
    const KeyAxis* keyAxis(std::string_view name) const;
    // Adds `key` to the named button, creating the button when it is new.
    void bind(std::string_view button, std::string_view key);
};

}  // namespace eng
