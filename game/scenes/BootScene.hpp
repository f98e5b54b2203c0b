#pragma once
// The boot scene (build index 0): the start-up screen with a tip and the loading bar of the menu.

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr int kBootSceneIndex = 0;

// Builds the scene's objects; the scene list registers it as its single stage.
void buildBootScene(eng::Application& app);

}  // namespace game
