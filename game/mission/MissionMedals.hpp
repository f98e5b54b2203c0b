#pragma once
// The medals of a mission's result, shown on the results panel: three for a won mission, each earned
// on its own —
//   cleared   the mission was won;
//   marksman  at least half the kills were headshots (hits to the head; at least one kill);
//   unhurt    the player ended it with at least three quarters of his health.
// A failed mission earns none. The mission writes what they are judged on beside its result (keys of
// the game's own, game/state/Economy.hpp, deleted with the result keys once the panel pays); a result without them (from an
// older version) earns the cleared medal alone.

#include <array>
#include <string_view>

#include "engine/prefs/PrefStore.hpp"
#include "game/state/Economy.hpp"  // the medals' keys

namespace game {

struct MissionRecord {
    bool won = false;
    int kills = 0;
    int headshots = 0;
    int healthPercent = 0;
};

struct Medals {
    bool cleared = false, marksman = false, unhurt = false;
    int count() const { return int(cleared) + int(marksman) + int(unhurt); }
    std::array<bool, 3> inOrder() const { return {cleared, marksman, unhurt}; }
};

inline constexpr int kUnhurtHealthPercent = 75;
inline constexpr std::array<std::string_view, 3> kMedalNames{"CLEARED", "MARKSMAN", "UNHURT"};

Medals medalsFor(const MissionRecord& record);

// The pending result as the store holds it ("GameStatus" "GameUp" is a win).
MissionRecord readMissionRecord(const eng::PrefStore& store);
// Written in the change that stores the result.
void writeMissionRecord(eng::PrefTransaction& change, int kills, int headshots, int healthPercent);

}  // namespace game
