#pragma once
// The developer scene "IntegrationTest": one button per entry point of the services facade (named as
// the operation), the way to the weapon showcase ("Showcase") and to the menu ("Main"). Registered only
// when the game runs with --developer, which also makes it the scene the boot hands over to.

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kIntegrationTestSceneName = "IntegrationTest";
inline constexpr int kIntegrationTestSceneIndex = 4;

void buildIntegrationTestScene(eng::Application& app);

}  // namespace game
