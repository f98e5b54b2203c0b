#include "game/mission/MissionPayout.hpp"

#include "game/mission/GameUp.hpp"
#include "game/state/Balances.hpp"
#include "game/state/SeriesLevels.hpp"

namespace game {

MissionPayout decidedPayout(const eng::PrefStore& prefs, int multiplier) {
    const std::string status = prefs.getString("GameStatus");
    const int bonus = int(prefs.getInt("LevelBonus"));
    const int score = int(prefs.getInt("PlayerGameScore"));
    MissionPayout payout;
    if (status == "GameUp") {
        payout.cash = clampedSum(std::int64_t(prefs.getInt("CashReward")) * multiplier, bonus);
        payout.gold = clampedSum(std::int64_t(prefs.getInt("GoldReward")) * multiplier, 0);
        payout.score = clampedSum(std::int64_t(score) * multiplier, 0);
        payout.xp = int(prefs.getInt("XpReward"));
    } else if (status == "GameOver") {
        payout.cash = bonus;
        payout.score = score;
    }
    return payout;
}

void payDecidedResultNow(eng::PrefStore& prefs) {
    const MissionPayout payout = decidedPayout(prefs, 1);
    addToKey(prefs, kTotalCashKey, payout.cash);
    addToKey(prefs, kTotalGoldKey, payout.gold);
    addToKey(prefs, kPlayerScoreKey, payout.score);
    if (!prefs.hasKey(kXpRewardPaidKey)) addToKey(prefs, kCurrentXpKey, payout.xp);
    for (const char* key :
         {"GameStatus", "LevelBonus", "PlayerGameScore", kXpRewardPaidKey, kRewardMultiplierKey, kResultSceneKey})
        prefs.deleteKey(key);
}

}  // namespace game
