/*
 * Keeps kill counts, the contract count and daily states as entries in the current run's
 * preference store, holding nothing in memory. The count getters and setters go through two small
 * helpers, one reading and one doing a read, add and write, so a setter changes a count by an
 * amount rather than replacing it. The daily reset is built from those same getters and setters.
 * Sums wrap round instead of stopping at the 32-bit limits.
 */
#include "game/state/GameConstants.hpp"

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace game {
namespace {

constexpr std::string_view kDailyChiefs = "Daily_Chiefs_kills";
constexpr std::string_view kDailySoldiers = "Daily_Soldiers_kills";
constexpr std::string_view kDailyRangers = "Daily_Rangers_kills";
constexpr std::string_view kDailyEnemy = "Daily_Enemy_kills";
constexpr std::string_view kGameChiefs = "Game_Chiefs_kills";
constexpr std::string_view kGameSoldiers = "Game_Soldiers_kills";
constexpr std::string_view kGameRangers = "Game_Rangers_kills";
constexpr std::string_view kGameEnemy = "Game_Enemy_kills";
constexpr std::string_view kGameContracts = "Game_Contracts";
constexpr std::string_view kDailyMission = "Game_Daily_Mission";
constexpr std::string_view kDailyTaskAll = "DailyTaskAll";

// Counters wrap around at the ends of the 32-bit range, as the stored ints always have.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    // The sum is taken unsigned because signed overflow is undefined in C++: 2147483647 + 1 gives
    // -2147483648 here.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The lowest 32-bit value has no positive counterpart and negates to itself; adding the two then
// wraps to 0, so a reset still works for it.
std::int32_t wrappingNegate(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }

// Read, add, write.
void add(std::string_view key, std::int32_t inc) {
    eng::PrefStore& prefs = eng::currentPrefs();
    prefs.setInt(key, wrappingAdd(prefs.getInt(key), inc));
}

std::int32_t read(std::string_view key) { return eng::currentPrefs().getInt(key); }

}  // namespace

GameConstants::GameConstants() {
    eng::PrefStore& prefs = eng::currentPrefs();
    for (std::string_view key : {kDailyChiefs, kDailySoldiers, kDailyRangers, kDailyEnemy, kGameChiefs, kGameSoldiers,
                                 kGameRangers, kGameEnemy, kGameContracts}) {
        // Only absent keys are seeded, so counts already in the store survive each new instance.
        if (!prefs.hasKey(key)) prefs.setInt(key, 0);
    }
    if (!prefs.hasKey(kDailyMission)) prefs.setString(kDailyMission, "NotDone");
}

std::int32_t GameConstants::getGameChiefs() { return read(kGameChiefs); }
std::int32_t GameConstants::getGameRangers() { return read(kGameRangers); }
std::int32_t GameConstants::getGameSoldiers() { return read(kGameSoldiers); }
std::int32_t GameConstants::getGameEnemy() { return read(kGameEnemy); }
void GameConstants::setGameChiefs() { add(kGameChiefs, 1); }
void GameConstants::setGameSoldiers() { add(kGameSoldiers, 1); }
void GameConstants::setGameRangers() { add(kGameRangers, 1); }
void GameConstants::setGameEnemy() { add(kGameEnemy, 1); }

std::int32_t GameConstants::getPlayerLevel() { return read("curr_lvl"); }
std::int32_t GameConstants::getTotalCash() { return read("total_cash"); }
std::int32_t GameConstants::getTotalGold() { return read("total_gold"); }

std::int32_t GameConstants::getDailyChiefs() { return read(kDailyChiefs); }
std::int32_t GameConstants::getDailySoldiers() { return read(kDailySoldiers); }
std::int32_t GameConstants::getDailyRangers() { return read(kDailyRangers); }
std::int32_t GameConstants::getDailyEnemy() { return read(kDailyEnemy); }
void GameConstants::setDailyChiefs(std::int32_t inc) { add(kDailyChiefs, inc); }
void GameConstants::setDailySoldiers(std::int32_t inc) { add(kDailySoldiers, inc); }
void GameConstants::setDailyRangers(std::int32_t inc) { add(kDailyRangers, inc); }
void GameConstants::setDailyEnemy(std::int32_t inc) { add(kDailyEnemy, inc); }

void GameConstants::resetDailyPrefs() {
    // The daily setters add, so passing 0 would change nothing; a count of 7 is cleared by adding
    // -7.
    setDailySoldiers(wrappingNegate(getDailySoldiers()));
    setDailyChiefs(wrappingNegate(getDailyChiefs()));
    setDailyRangers(wrappingNegate(getDailyRangers()));
    setDailyEnemy(wrappingNegate(getDailyEnemy()));
    // The constructor does not seed this key; the reset writes it whether or not it existed.
    eng::currentPrefs().setString(kDailyTaskAll, "NotDone");
}

std::int32_t GameConstants::getGameContracts() { return read(kGameContracts); }
void GameConstants::setGameContracts() { add(kGameContracts, 1); }

std::string GameConstants::getDailyMission() { return eng::currentPrefs().getString(kDailyMission); }
// Unlike the count setters this replaces the stored text, and it does not check the value.
void GameConstants::setDailyMission(std::string_view value) { eng::currentPrefs().setString(kDailyMission, value); }

}  // namespace game
