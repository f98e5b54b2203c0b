#pragma once
// Reads a level of the mission scene from its XML file (format: docs/levels.md) into LevelData.
//
// A level with any fault (not well-formed, an unknown element or attribute, a number that does not
// parse, an unknown kind, a step without a firing position, ...) is reported as one error in the log,
// "<file>:<line>:<column>: <what is wrong>", and the reader returns nothing: never a partial level.
// The mission then goes back to the menu instead of playing it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"
#include "game/level/LevelData.hpp"
#include "game/state/LevelFiles.hpp"  // levelNameFor, levelResourcePath

namespace game {

// Reads content/levels/<levelName>.xml of the run's content directory.
std::optional<LevelData> readLevel(eng::Application& app, std::string_view levelName);
// Reads a level file anywhere on disk (`longshot --level`, `longshot level check`); messages name
// `file` as given.
std::optional<LevelData> readLevelFile(const std::filesystem::path& file);
// The file a level's <Place file="..."> names: `file` relative to the level file's folder. Nullopt when
// it is absolute or leaves the level's content folder (the folder holding the levels/ folder the level
// lies in; for a level outside any levels/ folder, the level's own folder).
std::optional<std::filesystem::path> placeFileOf(const std::filesystem::path& levelFile, std::string_view file);
// Reads a level from text; `source` names it in messages (and places are found from its folder).
std::optional<LevelData> readLevelText(std::string source, std::string text);

}  // namespace game
