#pragma once
// Checking one level file as `longshot level check` does: read it, build its world and navigation mesh
// in a scene of its own, and hold it to the level contract (game/level/LevelContract.hpp), with the
// catalogue's counts when the file lies where a catalogue mission's level lies and the rocket launcher's
// range from the guns file.

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Every problem of the file as a line "file:line:column: message" (the file named as given); none when
// it keeps the contract. A file that can't be read or whose mesh can't be built gives that one fault.
// `navCacheDirectory` is where the meshes are filed (see docs/nav.md).
std::vector<std::string> checkLevelFile(const std::filesystem::path& contentDir, const std::filesystem::path& file,
                                        const std::filesystem::path& navCacheDirectory);

}  // namespace game
