#pragma once
// The weapon showcase "Showcase": the game's guns one at a time in front of a plain backdrop, stepped
// with "1" and "2" by the `Switcher`, with the overlay of the gun's name (`WeaponLabel`) and the keys.
// Escape leaves for the menu. Reached with `longshot --showcase` and from the developer panel.

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kShowcaseSceneName = "Showcase";
inline constexpr int kShowcaseSceneIndex = 5;

void buildShowcaseScene(eng::Application& app);

}  // namespace game
