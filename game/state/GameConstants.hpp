#pragma once

// Kill counters by rank (lifetime and daily), the contract counter and the daily-mission state.
// The class has no fields: every operation reads or writes the running game's preference store
// (eng::currentPrefs()). Creating an instance seeds the counter keys; the menu hub does that each
// time the menu scene starts and discards the instance at once.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class GameConstants {
public:
    // Seeds, each only while absent and in this order: "Daily_Chiefs_kills", "Daily_Soldiers_kills",
    // "Daily_Rangers_kills", "Daily_Enemy_kills", "Game_Chiefs_kills", "Game_Soldiers_kills",
    // "Game_Rangers_kills", "Game_Enemy_kills", "Game_Contracts" (all 0) and "Game_Daily_Mission" "NotDone".
    GameConstants();

    // Lifetime kills.
    static std::int32_t getGameChiefs();
    static std::int32_t getGameRangers();
    static std::int32_t getGameSoldiers();
    static std::int32_t getGameEnemy();
    static void setGameChiefs();  // each setter adds 1 to its counter
    static void setGameSoldiers();
    static void setGameRangers();
    static void setGameEnemy();

    // Player economy, read only ("curr_lvl", "total_cash", "total_gold").
    static std::int32_t getPlayerLevel();
    static std::int32_t getTotalCash();
    static std::int32_t getTotalGold();

    // Kills since the last daily reset.
    static std::int32_t getDailyChiefs();
    static std::int32_t getDailySoldiers();
    static std::int32_t getDailyRangers();
    static std::int32_t getDailyEnemy();
    static void setDailyChiefs(std::int32_t inc);  // each setter adds `inc` to its counter
    static void setDailySoldiers(std::int32_t inc);
    static void setDailyRangers(std::int32_t inc);
    static void setDailyEnemy(std::int32_t inc);

    // Brings the four daily counters to 0 by adding their negated values (soldiers, chiefs,
    // rangers, enemy), then writes "NotDone" under "DailyTaskAll".
    static void resetDailyPrefs();

    static std::int32_t getGameContracts();
    static void setGameContracts();  // adds 1

    static std::string getDailyMission();
    static void setDailyMission(std::string_view value);
};

}  // namespace game
