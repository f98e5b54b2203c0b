#include "engine/input/InputBindings.hpp"

#include <algorithm>

namespace eng {

InputBindings InputBindings::defaults() {
    InputBindings b;
    b.buttons = {
        {"Fire", {"Mouse0", "LeftControl"}},
        // The kit's own weapon cycling would pass over the mission's loadout (guns not bought, the
        // rocket launcher where it is trimmed), so no key drives it: the game's "Switch Weapon" and the
        // number keys go through the loadout instead.
        {"Select Next Weapon", {}},
        {"Select Previous Weapon", {}},
        {"Select Next Grenade", {"B"}},
        {"Switch Weapon", {"Tab"}},
        {"Zoom", {"Mouse1", "Z"}},
        {"Reload", {"R"}},
        {"Grenade", {"G"}},
        {"Crouch", {"C"}},
    };
    b.keyAxes = {
        {"Horizontal", {"A", "LeftArrow"}, {"D", "RightArrow"}},
        {"Vertical", {"S", "DownArrow"}, {"W", "UpArrow"}},
    };
    return b;
}

const ButtonBinding* InputBindings::button(std::string_view name) const {
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const ButtonBinding& b) { return b.button == name; });
    return it == buttons.end() ? nullptr : &*it;
}

const KeyAxis* InputBindings::keyAxis(std::string_view name) const {
    auto it = std::find_if(keyAxes.begin(), keyAxes.end(), [&](const KeyAxis& a) { return a.axis == name; });
    return it == keyAxes.end() ? nullptr : &*it;
}

void InputBindings::bind(std::string_view buttonName, std::string_view key) {
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const ButtonBinding& b) { return b.button == buttonName; });
    if (it == buttons.end()) {
        buttons.push_back({std::string(buttonName), {}});
        it = buttons.end() - 1;
    }
    if (std::find(it->keys.begin(), it->keys.end(), key) == it->keys.end()) it->keys.emplace_back(key);
}

}  // namespace eng
