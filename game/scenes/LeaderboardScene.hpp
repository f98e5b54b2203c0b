#pragma once
// The leaderboard scene (build index 3), reached from the main menu's "leaderboard" button. No
// leaderboard service is attached to this build, so the screen shows the player's own lifetime score
// as the only entry, offers the sharing hook and a way back to "Main".

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kLeaderboardSceneName = "Leaderboard";
inline constexpr int kLeaderboardSceneIndex = 3;

void buildLeaderboardScene(eng::Application& app);

}  // namespace game
