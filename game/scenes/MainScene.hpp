#pragma once
// The menu scene "Main" (build index 1): the menu hub with its menus, the header counters of the
// player economy, the settings, the button router, the shared pop-up template, the menu effects and
// the content catalogue. Built in stages (hub and main menu, the other menus, header, templates and
// services) so that an asynchronous load shows its progress over several frames. Object names:
// docs/scene-objects.md.

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kMainSceneName = "Main";
inline constexpr int kMainSceneIndex = 1;

// The scene as the build lists it: its name, build index and stages in order.
eng::SceneDef mainScene();

// Runs every stage of the scene at once.
void buildMainScene(eng::Application& app);

}  // namespace game
