#include "engine/input/InputBindings.hpp"

#include <algorithm>

namespace eng {

InputBindings InputBindings::defaults() {
    InputBindings b;
    b.buttons = {
        {"Fire", {"Mouse0", "LeftControl"}},
        {"Select Next Weapon", {"Q"}},
        {"Select Previous Weapon", {"E"}},
        {"Select Next Grenade", {"B"}},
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
