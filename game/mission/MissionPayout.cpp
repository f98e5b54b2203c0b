/*
 * Works out what a decided mission is worth and can credit it to the player's balances.
 * decidedPayout only reads the result keys; payDecidedResultNow calls it with a multiplier of 1
 * inside a store change, adds the amounts and deletes the status, so that a second call pays
 * nothing.
 */
#include "game/mission/MissionPayout.hpp"

#include "game/mission/GameUp.hpp"
#include "game/state/Economy.hpp"
#include "game/state/SeriesLevels.hpp"

namespace game {

MissionPayout decidedPayout(const eng::PrefStore& prefs, int multiplier) {
    const std::string status = prefs.getString("GameStatus");
    const int bonus = int(prefs.getInt("LevelBonus"));
    const int score = int(prefs.getInt("PlayerGameScore"));
    MissionPayout payout;
    if (status == "GameUp") {
        // Widened to 64 bits before the multiplication, which could overflow an int. A reward of
        // 500, a multiplier of 2 and a bonus of 100 give 1100.
        payout.cash = economy::clampedSum(std::int64_t(prefs.getInt("CashReward")) * multiplier, bonus);
        payout.gold = economy::clampedSum(std::int64_t(prefs.getInt("GoldReward")) * multiplier, 0);
        payout.score = economy::clampedSum(std::int64_t(score) * multiplier, 0);
        payout.xp = int(prefs.getInt("XpReward"));
    } else if (status == "GameOver") {
        payout.cash = bonus;
        payout.score = score;
    }
    return payout;
}

bool payDecidedResultNow(eng::PrefStore& prefs) {
    return prefs
        .transact([&](eng::PrefTransaction& change) {
            const MissionPayout payout = decidedPayout(prefs, 1);  // read inside the change
            economy::add(change, kTotalCashKey, payout.cash);
            economy::add(change, kTotalGoldKey, payout.gold);
            economy::add(change, kPlayerScoreKey, payout.score);
            // The paid key must be tested before the loop below deletes it, or experience would be
            // credited twice.
            if (!change.hasKey(kXpRewardPaidKey)) economy::add(change, kCurrentXpKey, payout.xp);
            for (const char* key :
                 {"GameStatus", "LevelBonus", "PlayerGameScore", kXpRewardPaidKey, kRewardMultiplierKey, kResultSceneKey})
                change.deleteKey(key);
            return true;
        })
        .committed();
}

}  // namespace game
