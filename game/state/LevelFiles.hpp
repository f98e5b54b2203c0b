#pragma once
// Where each mission's level lives in the content directory. The mission selection asks whether a
// mission's level is there before it hands the mission over; the mission scene reads it; the level
// tools tell from a file's place which mission it is.
//
// Glasgow Primary keeps levels/level_NN.xml; every other series has a folder of its own,
// levels/<Season><Series>/level_NN.xml (levels/GlasgowDaily/level_02.xml). NN is the mission's number
// in its series, from 01.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"

namespace game {

// A mission of the catalogue: its season, its series and its 1-based number in the series.
struct MissionRef {
    std::string season;
    std::string series;
    int number = 0;

    bool operator==(const MissionRef&) const = default;
};

// "level_04" for Glasgow Primary 4, "GlasgowDaily/level_02" for Glasgow Daily 2.
std::string levelNameFor(const MissionRef& mission);
// The Glasgow Primary level of index `levelIndex` (number - 1): "level_01" for 0.
std::string levelNameFor(int levelIndex);
// "desert_rifle_01" for the rifle series' level index 0: the files of the desert scene's levels, one
// set per series of the series mode.
std::string desertLevelNameFor(std::string_view seriesName, int levelIndex);
// "levels/<name>", the level's resource path in the content directory.
std::string levelResourcePath(std::string_view levelName);

// Whether the run's content directory holds the level file of that name ("level_04").
bool levelFileExists(eng::Application& app, std::string_view levelName);
// Whether it holds the mission's own level file (missions whose level is not built yet have none).
bool levelFileExists(eng::Application& app, const MissionRef& mission);

// The level a mission plays: its own file; while its series has none for it (Daily, Support and the
// seasons' series until their levels are made), the Glasgow Primary level of its number, `borrowed`,
// which is played without its tutorial. When neither file is there, its own name (the scene reports it
// missing, Play refuses it).
struct MissionLevel {
    std::string name;
    bool borrowed = false;
};
MissionLevel missionLevelFor(eng::Application& app, const MissionRef& mission);

// The mission a level file stands for, from where it lies: .../levels/level_NN.xml is Glasgow Primary
// NN, .../levels/<Season><Series>/level_NN.xml that series' NN. None for a file anywhere else or
// named otherwise (a level being made, a test's fixture, the desert's levels).
std::optional<MissionRef> missionOfLevelFile(const std::filesystem::path& file);

}  // namespace game
