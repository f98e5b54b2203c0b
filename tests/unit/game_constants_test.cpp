/*
 * Checks the kill counters, contract count, daily mission and economy getters of GameConstants
 * against an in-memory preference store. Constructing a GameConstants seeds the store, while the
 * setters and getters are called without an object and work on the store that is current at that
 * moment. The tests therefore write through one side and read back through the other: raw keys on
 * the store, and the matching static functions. Tests that construct no GameConstants run on an
 * empty store, which is how the absent-key behaviour is covered.
 */
#include "game/state/GameConstants.hpp"

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using eng::PrefEntry;
using eng::PrefStore;
using eng::PrefType;
using game::GameConstants;

// Gives each test its own empty store and makes it the current one. The member order matters: the
// store must exist before the scope that refers to it, and must outlive it on destruction.
class GameConstantsTest : public ::testing::Test {
protected:
    std::unique_ptr<PrefStore> store = PrefStore::openInMemory();
    eng::ScopedCurrentPrefs current{*store};
};

TEST_F(GameConstantsTest, AFreshInstallIsSeededWithZeroCountersAndNotDone) {
    // The object is never used again; its constructor does the seeding.
    GameConstants seed;
    const std::vector<PrefEntry> expected = {
        {"Daily_Chiefs_kills", PrefType::Int, "0"},   {"Daily_Enemy_kills", PrefType::Int, "0"},
        {"Daily_Rangers_kills", PrefType::Int, "0"},  {"Daily_Soldiers_kills", PrefType::Int, "0"},
        {"Game_Chiefs_kills", PrefType::Int, "0"},    {"Game_Contracts", PrefType::Int, "0"},
        {"Game_Daily_Mission", PrefType::String, "NotDone"}, {"Game_Enemy_kills", PrefType::Int, "0"},
        {"Game_Rangers_kills", PrefType::Int, "0"},   {"Game_Soldiers_kills", PrefType::Int, "0"},
    };
    // Compares the whole listing, so an extra key, a wrong type or a different order fails too.
    // The expected entries are in alphabetical key order.
    EXPECT_EQ(store->list(), expected);
}

TEST_F(GameConstantsTest, SeedingNeverOverwritesAStoredValueOfAnyType) {
    store->setInt("Game_Chiefs_kills", 7);
    store->setInt("Game_Contracts", 0);
    store->setString("Game_Daily_Mission", "Done");
    store->setFloat("Daily_Rangers_kills", 2.5f);  // a value of the wrong type still counts as present
    // Constructing twice shows that a repeated start is as harmless as the first: neither run may
    // touch the four keys stored above.
    GameConstants again;
    GameConstants andAgain;
    EXPECT_EQ(GameConstants::getGameChiefs(), 7);
    EXPECT_EQ(GameConstants::getGameContracts(), 0);
    EXPECT_EQ(GameConstants::getDailyMission(), "Done");
    EXPECT_EQ(store->entry("Daily_Rangers_kills"), (PrefEntry{"Daily_Rangers_kills", PrefType::Float, "2.5"}));
    EXPECT_EQ(GameConstants::getDailyRangers(), 0) << "a float under an int key reads as absent";
    EXPECT_EQ(store->getInt("Daily_Soldiers_kills"), 0);
    // An absent key also reads as 0, so only this check proves that the missing counter was really
    // seeded.
    EXPECT_TRUE(store->hasKey("Daily_Soldiers_kills"));
}

// Each counter operation touches its own key and no other.
TEST_F(GameConstantsTest, EachCounterRaisesOnlyItsOwnKey) {
    // Pairs a raw key with the functions meant to use it. The lifetime setters take no amount and
    // fit directly; the daily ones take an increment, so lambdas fix it at 1.
    struct Counter {
        const char* key;
        std::function<void()> raise;  // by 1
        std::function<std::int32_t()> get;
    };
    const std::vector<Counter> counters = {
        {"Game_Chiefs_kills", GameConstants::setGameChiefs, GameConstants::getGameChiefs},
        {"Game_Soldiers_kills", GameConstants::setGameSoldiers, GameConstants::getGameSoldiers},
        {"Game_Rangers_kills", GameConstants::setGameRangers, GameConstants::getGameRangers},
        {"Game_Enemy_kills", GameConstants::setGameEnemy, GameConstants::getGameEnemy},
        {"Game_Contracts", GameConstants::setGameContracts, GameConstants::getGameContracts},
        {"Daily_Chiefs_kills", [] { GameConstants::setDailyChiefs(1); }, GameConstants::getDailyChiefs},
        {"Daily_Soldiers_kills", [] { GameConstants::setDailySoldiers(1); }, GameConstants::getDailySoldiers},
        {"Daily_Rangers_kills", [] { GameConstants::setDailyRangers(1); }, GameConstants::getDailyRangers},
        {"Daily_Enemy_kills", [] { GameConstants::setDailyEnemy(1); }, GameConstants::getDailyEnemy},
    };
    GameConstants seed;
    for (std::size_t n = 0; n < counters.size(); ++n) {
        // Raise counter n by n + 1 so that every counter ends with a different value.
        for (std::size_t i = 0; i <= n; ++i) counters[n].raise();
    }
    // Checked in a second loop, after all raises are done, so that a stray write to another
    // counter shows. If raising the third counter also raised the first, the first would read 4
    // instead of 1.
    for (std::size_t n = 0; n < counters.size(); ++n) {
        // The raw key and the getter are checked separately, so a setter and getter that share the
        // same wrong key cannot hide each other.
        EXPECT_EQ(store->getInt(counters[n].key), static_cast<std::int32_t>(n + 1)) << counters[n].key;
        EXPECT_EQ(counters[n].get(), static_cast<std::int32_t>(n + 1)) << counters[n].key;
    }
}

TEST_F(GameConstantsTest, DailySettersAddTheirIncrementAndCountersWrapAt32Bits) {
    GameConstants::setDailySoldiers(5);  // works on an absent key too: 0 + 5
    GameConstants::setDailySoldiers(-2);
    EXPECT_EQ(store->getInt("Daily_Soldiers_kills"), 3);

    // Signed overflow is undefined in plain C++ addition, so the counter has to wrap deliberately:
    // 2147483647 + 1 must read back as -2147483648.
    store->setInt("Game_Rangers_kills", std::numeric_limits<std::int32_t>::max());
    GameConstants::setGameRangers();
    EXPECT_EQ(GameConstants::getGameRangers(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(GameConstantsTest, ResetDailyPrefsZeroesTheDailyCountersOnly) {
    GameConstants seed;
    GameConstants::setDailyChiefs(3);
    GameConstants::setDailySoldiers(1);
    GameConstants::setGameChiefs();
    // This key is not among the seeded ones, yet the reset is expected to set it back as well.
    store->setString("DailyTaskAll", "Done");

    GameConstants::resetDailyPrefs();

    EXPECT_EQ(GameConstants::getDailyChiefs(), 0);
    EXPECT_EQ(GameConstants::getDailySoldiers(), 0);
    EXPECT_EQ(GameConstants::getDailyRangers(), 0);
    EXPECT_EQ(GameConstants::getDailyEnemy(), 0);
    EXPECT_EQ(store->getString("DailyTaskAll"), "NotDone");
    EXPECT_EQ(GameConstants::getGameChiefs(), 1) << "lifetime counters are not daily";

    // Also from an unseeded store, and from the extreme value whose negation overflows.
    auto other = PrefStore::openInMemory();
    // Covers the fixture's store until the test ends, so the reset below acts on the new store
    // only.
    eng::ScopedCurrentPrefs use(*other);
    other->setInt("Daily_Enemy_kills", std::numeric_limits<std::int32_t>::min());
    GameConstants::resetDailyPrefs();
    for (const char* key : {"Daily_Chiefs_kills", "Daily_Soldiers_kills", "Daily_Rangers_kills", "Daily_Enemy_kills"}) {
        // Three of these keys were never written, and a missing key reads as 0 as well, so
        // presence is checked apart from the value.
        EXPECT_TRUE(other->hasKey(key)) << key;
        EXPECT_EQ(other->getInt(key), 0) << key;
    }
    EXPECT_EQ(other->getString("DailyTaskAll"), "NotDone");
}

TEST_F(GameConstantsTest, EconomyGettersAndDailyMissionUseTheirKeys) {
    store->setInt("curr_lvl", 4);
    store->setInt("total_cash", 1500);
    store->setInt("total_gold", 100);
    EXPECT_EQ(GameConstants::getPlayerLevel(), 4);
    EXPECT_EQ(GameConstants::getTotalCash(), 1500);
    EXPECT_EQ(GameConstants::getTotalGold(), 100);

    // Nothing was seeded in this test, so the mission reads as an empty string rather than
    // "NotDone".
    EXPECT_EQ(GameConstants::getDailyMission(), "");
    GameConstants::setDailyMission("Done");
    EXPECT_EQ(store->getString("Game_Daily_Mission"), "Done");
    EXPECT_EQ(GameConstants::getDailyMission(), "Done");
}

TEST_F(GameConstantsTest, WorksOnWhicheverStoreIsCurrent) {
    GameConstants::setGameSoldiers();
    auto other = PrefStore::openInMemory();
    {
        eng::ScopedCurrentPrefs use(*other);
        GameConstants::setGameSoldiers();
        GameConstants::setGameSoldiers();
        EXPECT_EQ(GameConstants::getGameSoldiers(), 2);
    }
    // Leaving the inner scope makes the fixture's store current again, with its single kill
    // untouched by the two counted in the other store.
    EXPECT_EQ(GameConstants::getGameSoldiers(), 1);
    EXPECT_EQ(other->getInt("Game_Soldiers_kills"), 2);
}

}  // namespace
