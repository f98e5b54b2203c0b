#pragma once
// The level maker's tools (docs/levels.md):
//   `longshot level check FILE...`   reads each level, builds its world and navigation mesh and checks
//                                    the level contract (game/level/LevelContract.hpp); every problem is
//                                    one line "file:line:column: message" on the error stream
//   `longshot --level FILE [--bot]`  plays one level file straight away, as its mission when the file
//                                    lies where a catalogue mission's level lies, with a store in memory:
//                                    no rewards, progress or "GameStatus" reach the player's saves

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace longshot {

// 0 when every file keeps the contract, 1 when any does not (or can't be read). The meshes are filed in
// `navCacheDirectory`, where the game reads them back.
int runLevelCheck(const std::vector<std::string>& files, const std::filesystem::path& contentDir,
                  const std::filesystem::path& navCacheDirectory, std::ostream& out, std::ostream& err);

// Makes `gun` (of the store's `gunType`, "Rifle" or "Sniper") the player's: bought, the equipped gun of
// its type, and the gun the mission draws at the start (the equipped rifle's place).
void equipGun(eng::PrefStore& prefs, const std::string& gun, const std::string& gunType);

// How a direct play ended.
struct DirectPlayResult {
    bool played = false;  // the mission scene ran the level (false: it could not be read or built)
    bool won = false;
    double gameSeconds = 0;  // from the level's start to its end
};

// Plays `file` in the run: once the menu is up, the level is handed over (as its catalogue mission with
// the recommended gun, else as a mission of no series) and the mission scene reads it instead of the
// mission's own; when the mission scene is left, the run quits. `result` is filled then.
void playLevelDirectly(eng::Application& app, const std::filesystem::path& file);
std::optional<DirectPlayResult> directPlayResult(eng::Application& app);

}  // namespace longshot
