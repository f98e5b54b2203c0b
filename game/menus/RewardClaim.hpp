#pragma once
// The one way a claimed meta-game reward is paid: the daily tasks, the achievements and the login gift
// all credit through the menu hub and mark what was claimed in the same step, so a claim pays once.

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PrefStore.hpp"

namespace game {

class GameController;

// A reward as a content document gives it: "cash" or "gold" and an amount. Any other type pays nothing.
struct Reward {
    std::string type;
    int value = 0;
    bool pays() const { return type == "cash" || type == "gold"; }
    // "Cash 100", "Gold 5" (a row's reward label); empty for a type that pays nothing.
    std::string label() const;
    // "Congrats! You got 100 Cash Reward!"; for a type that pays nothing, `nothingText`.
    std::string congratulation(const std::string& nothingText) const;
};

// String keys written together with the credit (a status "Claimed", the login cycle's keys).
struct ClaimMarks {
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, int>> ints;
};

// Credits `reward` through the hub (its header counts up) and writes `marks` in the same change of the
// store (GameController::payOut). Without a hub, or when the store refuses the change (the hub's "Not
// Saved" pop-up says why), nothing is credited and nothing is marked; the result says whether the claim
// went through.
bool claimReward(GameController* hub, const Reward& reward, const ClaimMarks& marks);

}  // namespace game
