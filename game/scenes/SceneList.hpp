#pragma once
// The build's scene list: every scene the game can load, by name and build index.

#include "engine/core/Application.hpp"

namespace game {

void registerScenes(eng::Application& app);

}  // namespace game
