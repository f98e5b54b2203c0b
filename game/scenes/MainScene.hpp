#pragma once
// The menu scene "Main" (build index 1). For now a canvas with the main menu panel and a title; the
// menus fill it in. Built in three stages (canvas, menu panel, header) so that an asynchronous load
// shows its progress over several frames.

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kMainSceneName = "Main";
inline constexpr int kMainSceneIndex = 1;

// The scene as the build lists it: its name, build index and stages in order.
eng::SceneDef mainScene();

// Runs every stage of the scene at once.
void buildMainScene(eng::Application& app);

}  // namespace game
