#pragma once
// Telling the player why a mission can't be played. The mission selection refuses Play on a mission
// whose level file is missing with this pop-up; the mission scene, when it gives up on a mission as it
// loads (a level or guns file that can't be read, no navigation mesh), leaves the message in the run
// state and goes back to the menu, whose hub shows it once when it starts.

#include <string>

namespace game {

inline constexpr const char* kUnplayableTitle = "Mission Unavailable";
inline constexpr const char* kNoLevelMessage = "This mission isn't ready yet: its level is still being built. "
                                               "Pick another mission.";
inline constexpr const char* kLevelUnreadableMessage = "This mission's files could not be read, so it can't be "
                                                       "played. Pick another mission.";

// Run state: the message waiting for the menu, empty when there is none.
struct UnplayableMission {
    std::string message;
};

}  // namespace game
