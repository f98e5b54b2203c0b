#pragma once
// Where each level of the mission scene lives in the content directory. The mission selection asks
// whether a mission's level is there before it hands the mission over; the level reader reads it.

#include <string>
#include <string_view>

#include "engine/core/Application.hpp"

namespace game {

// "level_01" for the level index 0: the file of each level of the mission scene.
std::string levelNameFor(int levelIndex);
// "desert_rifle_01" for the rifle series' level index 0: the files of the desert scene's levels, one
// set per series of the series mode.
std::string desertLevelNameFor(std::string_view seriesName, int levelIndex);
// "levels/<name>", the level's resource path in the content directory.
std::string levelResourcePath(std::string_view levelName);

// Whether the run's content directory holds the level file of that index (missions whose level is not
// built yet have none).
bool levelFileExists(eng::Application& app, int levelIndex);
// Whether it holds the level file of that name.
bool levelFileExists(eng::Application& app, std::string_view levelName);

}  // namespace game
