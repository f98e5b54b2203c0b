#pragma once
// The player's balances in the store. Additions stop at the ends of the stored 32-bit range instead of
// wrapping round to the other sign.

#include <cstdint>

#include "engine/prefs/PrefStore.hpp"

namespace game {

inline constexpr const char* kTotalCashKey = "total_cash";
inline constexpr const char* kTotalGoldKey = "total_gold";
inline constexpr const char* kPlayerScoreKey = "player_score";
inline constexpr const char* kCurrentXpKey = "curr_xp";

std::int32_t clampedSum(std::int64_t a, std::int64_t b);

// Read, add, write; returns the stored result.
int addToKey(eng::PrefStore& prefs, const char* key, std::int64_t value);

}  // namespace game
