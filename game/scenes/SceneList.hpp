#pragma once
// The build's scene list: every scene the game can load, by name and build index.

#include "engine/core/Application.hpp"

namespace game {

struct SceneOptions {
    bool developer = false;  // the developer panel "IntegrationTest"
};

void registerScenes(eng::Application& app, const SceneOptions& options = {});

}  // namespace game
