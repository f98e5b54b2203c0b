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

// The credit and the marks are one change of the store: a claim killed or refused half way is neither
// paid nor marked, so it is paid exactly once.
bool claimReward(GameController* hub, const Reward& reward, const ClaimMarks& marks) {
    if (!hub) return false;
    GameController::Credit credit;
    if (reward.type == "cash") credit.cash = reward.value;
    if (reward.type == "gold") credit.gold = reward.value;
    return hub->payOut(credit, [&](eng::PrefTransaction& change) {
        for (const auto& [key, value] : marks.strings) change.setString(key, value);
        for (const auto& [key, value] : marks.ints) change.setInt(key, value);
    });
}

}  // namespace game
