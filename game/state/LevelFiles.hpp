#pragma once
// Where each level of the mission scene lives in the content directory. The mission selection asks
// whether a mission's level is there before it hands the mission over; the level reader reads it.

#include <string>
#include <string_view>

#include "engine/core/Application.hpp"

namespace game {

// "level_01" for the level index 0: the file of each level of the mission scene.
std::string levelNameFor(int levelIndex);
// "levels/<name>", the level's resource path in the content directory.
std::string levelResourcePath(std::string_view levelName);

// Whether the run's content directory holds the level file of that index (missions whose level is not
// built yet have none).
bool levelFileExists(eng::Application& app, int levelIndex);

}  // namespace game
