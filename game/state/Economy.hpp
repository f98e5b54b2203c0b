#pragma once
// The arithmetic of the player's economy inside one change of the store (eng::PrefStore::transact).
// Every writer of money, gold, energy, experience, score, purchases and results goes through a change
// so that a kill, a full disk or a busy file leaves all of a step or none of it (docs/menus.md,
// "Writing the economy"). Sums are taken in 64 bits and stop at the ends of the stored 32-bit range.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.hpp"

namespace game {

// The balances' keys, for the writers outside the menu hub (the mission's replay payout).
inline constexpr const char* kTotalCashKey = "total_cash";
inline constexpr const char* kTotalGoldKey = "total_gold";
inline constexpr const char* kPlayerScoreKey = "player_score";
inline constexpr const char* kCurrentXpKey = "curr_xp";

// What the results panel's medals are judged on, written beside a result (game/mission/MissionMedals).
inline constexpr const char* kResultKillsKey = "ResultKills";
inline constexpr const char* kResultHeadshotsKey = "ResultHeadshots";
inline constexpr const char* kResultHealthKey = "ResultHealth";  // percent of the player's health left

}  // namespace game

namespace game::economy {

std::int32_t clampedSum(std::int64_t a, std::int64_t b);

// Adds `delta` to the int under `key` (writing nothing when it is 0); returns the new value.
std::int32_t add(eng::PrefTransaction& change, std::string_view key, std::int64_t delta);

// Takes `cost` from the balance under `key`; false, writing nothing, when the balance does not cover
// it or the cost is negative (a credit in disguise).
bool spend(eng::PrefTransaction& change, std::string_view key, std::int64_t cost);

// Adds experience and turns it into player levels: every level of one gain costs `threshold`, the
// threshold of the level the gain began at. Without a positive threshold no level is raised. Returns
// the levels gained.
int addExperience(eng::PrefTransaction& change, std::int64_t inc, int threshold);

// Removes every key of a mission result (and the panel's own marks).
void deleteResultKeys(eng::PrefTransaction& change);

// What the "Not Saved" pop-up says about a failed write.
std::string saveFailureMessage(eng::WriteFailure failure);

}  // namespace game::economy
