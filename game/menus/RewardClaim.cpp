#include "game/menus/RewardClaim.hpp"

#include "game/menus/GameController.hpp"

namespace game {

std::string Reward::label() const {
    if (type == "cash") return "Cash " + std::to_string(value);
    if (type == "gold") return "Gold " + std::to_string(value);
    return {};
}

std::string Reward::congratulation(const std::string& nothingText) const {
    if (type == "cash") return "Congrats! You got " + std::to_string(value) + " Cash Reward!";
    if (type == "gold") return "Congrats! You got " + std::to_string(value) + " Gold Reward!";
    return nothingText;
}

bool claimReward(GameController* hub, eng::PrefStore& prefs, const Reward& reward, const ClaimMarks& marks) {
    if (!hub) return false;
    if (reward.type == "cash") hub->UpdateCash(reward.value);
    if (reward.type == "gold") hub->UpdateGold(reward.value);
    for (const auto& [key, value] : marks.strings) prefs.setString(key, value);
    for (const auto& [key, value] : marks.ints) prefs.setInt(key, value);
    return true;
}

}  // namespace game
