#pragma once
// What a decided mission pays, read from the result keys it left in the store ("GameStatus",
// "CashReward", "GoldReward", "XpReward", "LevelBonus", "PlayerGameScore"). The results panel pays it
// through the menu hub; a player who replays a decided mission from the pause menu gets it paid at
// once, since no results panel will show it.

#include "engine/prefs/PrefStore.hpp"

namespace game {

struct MissionPayout {
    int cash = 0;
    int gold = 0;
    int score = 0;
    int xp = 0;
};

// A completed mission ("GameUp"): its cash reward times the multiplier plus the kill bonus once, its
// gold reward and score times the multiplier, and its experience. A failed one ("GameOver"): its kill
// bonus and score. Anything else pays nothing.
MissionPayout decidedPayout(const eng::PrefStore& prefs, int multiplier);

// Pays the decided result into the balances straight away (experience only if the panel has not
// credited it) and deletes the keys that made it a pending result, all in one change of the store.
// "CashReward", "GoldReward" and "XpReward" stay: they are the hand-off of the mission being replayed.
// False, with nothing changed, when the store refuses the change.
bool payDecidedResultNow(eng::PrefStore& prefs);

}  // namespace game
