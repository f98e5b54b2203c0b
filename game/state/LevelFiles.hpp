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
// "levels/<name>", the level's resource path in the content directory.
std::string levelResourcePath(std::string_view levelName);

// Whether the run's content directory holds the mission's level file (missions whose level is not
// built yet have none).
bool levelFileExists(eng::Application& app, const MissionRef& mission);

// The mission a level file stands for, from where it lies: .../levels/level_NN.xml is Glasgow Primary
// NN, .../levels/<Season><Series>/level_NN.xml that series' NN. None for a file anywhere else or
// named otherwise (a level being made, a test's fixture).
std::optional<MissionRef> missionOfLevelFile(const std::filesystem::path& file);

}  // namespace game
