// The player economy on the menu hub: a new player's values, credits that count up in the header,
// purchases, experience and player levels, energy.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/menus/GenericPopUp.hpp"
#include "game/menus/PlayerLevels.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::LevelsDir;
using menustest::MenuRun;

// The header text is cyan while a count runs and white again once it has landed.
const eng::ui::Color kCyan{0, 1, 1, 1};
const eng::ui::Color kWhite{1, 1, 1, 1};

// --- a new player ---

TEST(EconomyTest, ANewPlayerStartsWithTheDefaultsAndTheHeaderShowsThem) {
    MenuRun run;
    run.start();
    const std::pair<const char*, int> defaults[] = {{"hunt", 0},         {"total_gold", 100}, {"total_cash", 1500},
                                                    {"total_energy", 10}, {"curr_energy", 10}, {"curr_xp", 0},
                                                    {"curr_lvl", 1}};
    // The key is checked as well as the number, because "hunt" and "curr_xp" are expected to be 0
    // and the new player must really have them stored.
    for (auto [key, value] : defaults) {
        EXPECT_TRUE(run.prefs().hasKey(key)) << key;
        EXPECT_EQ(run.prefs().getInt(key), value) << key;
    }
    EXPECT_EQ(run.text("cashTxt"), "1500");
    EXPECT_EQ(run.text("goldTxt"), "100");
    EXPECT_EQ(run.text("lvlTxt"), "1");
    EXPECT_EQ(run.text("xpText"), "0/100");
    EXPECT_EQ(run.text("scoreTxt"), "0");
    // Both bars show a share of their maximum: 10 of 10 energy fills the bar to 1, 0 of 100
    // experience leaves it at 0.
    EXPECT_FLOAT_EQ(run.object("energyBar").getComponent<eng::ui::Image>()->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(run.object("xpBar").getComponent<eng::ui::Image>()->fillAmount(), 0.f);
    // The counter keys come with the hub too.
    EXPECT_EQ(run.prefs().getString("Game_Daily_Mission"), "NotDone");
}

// The values are stored before start(), as for a returning player. Cash of 0 is the sharp case: an
// empty purse is a stored value, and treating it as missing would hand out the 1500 again.
TEST(EconomyTest, SeedingNeverOverwritesWhatIsStored) {
    MenuRun run;
    run.prefs().setInt("total_cash", 0);
    run.prefs().setInt("curr_lvl", 4);
    run.prefs().setInt("curr_xp", 30);
    run.start();
    EXPECT_EQ(run.prefs().getInt("total_cash"), 0);
    EXPECT_EQ(run.text("cashTxt"), "0");
    EXPECT_EQ(run.text("lvlTxt"), "4");
    EXPECT_EQ(run.text("xpText"), "30/240") << "the level-4 threshold";
    EXPECT_EQ(run.hub().nextTargetXp, 240);
}

// --- credits: stored at once, counted up in the header ---

TEST(EconomyTest, ACashCreditIsStoredAtOnceWhileTheHeaderCountsUpByTenAFrame) {
    MenuRun run;
    run.start();
    // 25 is no multiple of ten, so the last step is cut short: 1510, 1520, then 5 more to 1525.
    // The fourth frame shows that the count stays there.
    run.hub().UpdateCash(25);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1525) << "written before the count begins";

    auto& cash = *run.object("cashTxt").getComponent<eng::ui::Text>();
    std::vector<std::string> shown;
    for (int frame = 0; frame < 4; ++frame) {
        run.frames(1);
        shown.push_back(cash.text);
        // The count lands in the third frame, so the colour is only certain to be cyan in the
        // first two.
        if (frame < 2) {
            EXPECT_EQ(cash.color, kCyan) << "frame " << frame;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1510", "1520", "1525", "1525"}));
    EXPECT_EQ(cash.color, kWhite);
    EXPECT_FALSE(run.hub().isCashUpdated);
    EXPECT_FALSE(run.hub().CashEffect->isEmitting());
}

// The stored balance is 1500 + 100 + 50 = 1650 whatever the header shows. A second credit only
// moves the target of the running count; starting over from the stored value would jump past the
// amount still to be shown.
TEST(EconomyTest, ASecondCreditDuringTheCountKeepsBothAmounts) {
    MenuRun run;
    run.start();
    run.hub().UpdateCash(100);
    run.frames(3);  // the header shows 1530
    run.hub().UpdateCash(50);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1650);
    run.frames(1);
    EXPECT_EQ(run.text("cashTxt"), "1540") << "the count goes on from what it showed";
    // From 1540 there are 110 left, which takes 11 frames. The other nine prove that the count
    // does not run past its target.
    run.frames(20);
    EXPECT_EQ(run.text("cashTxt"), "1650");
}

TEST(EconomyTest, GoldCountsOneEveryTenthOfASecond) {
    MenuRun run;
    run.start();
    run.hub().UpdateGold(3);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 103);
    EXPECT_TRUE(run.hub().GoldEffect->isEmitting());
    // The samples are taken at 0.15, 0.25 and 0.35 s, midway between the steps at each tenth, so a
    // frame more or less does not change what is read.
    run.seconds(0.15f);
    EXPECT_EQ(run.text("goldTxt"), "101");
    run.seconds(0.1f);
    EXPECT_EQ(run.text("goldTxt"), "102");
    run.seconds(0.1f);
    EXPECT_EQ(run.text("goldTxt"), "103");
    EXPECT_FALSE(run.hub().isGoldUpdated);
    EXPECT_FALSE(run.hub().GoldEffect->isEmitting());
}

TEST(EconomyTest, LeavingTheMenuDuringACountKeepsTheCredit) {
    MenuRun run;
    // A scene without a hub or a header: once it is loaded nothing is left that could finish the
    // counts, so the totals below must have been stored when the credits were made.
    run.app.registerScene("Elsewhere", 2, [](eng::Application& a) { a.createObject("Marker"); });
    run.start();
    run.hub().UpdateCash(2000);  // counts for 200 frames
    run.hub().UpdateGold(50);
    run.frames(2);
    run.app.loadScene("Elsewhere");
    run.frames(2);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 3500);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 150);

    run.start();  // back in the menu: the full balance shows at once
    EXPECT_EQ(run.text("cashTxt"), "3500");
}

// The balance starts 5 below the largest 32-bit value, so a credit of 100 can add only 5. A plain
// int addition would overflow, which C++ leaves undefined. The header must stop at the same number
// as the store.
TEST(EconomyTest, BalancesStopAtTheEndOfTheStoredRange) {
    MenuRun run;
    run.prefs().setInt("total_cash", std::numeric_limits<int32_t>::max() - 5);
    run.start();
    run.hub().UpdateCash(100);
    run.frames(2);
    EXPECT_EQ(run.prefs().getInt("total_cash"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(run.text("cashTxt"), std::to_string(std::numeric_limits<int32_t>::max()));
}

// --- purchases ---

TEST(EconomyTest, PurchasesSpendOnlyWhatTheBalanceCovers) {
    // `bought` is what the purchase returns; `left` is expected both in the store and in the
    // header.
    struct Case {
        const char* key;
        int balance;
        int cost;
        bool bought;
        int left;
    };
    // The edges of the rule: a cost equal to the balance is covered and leaves 0, one more than
    // the balance is refused, a cost of 0 succeeds without changing anything, and a negative cost
    // is refused.
    const Case cases[] = {
        {"total_gold", 150, 200, false, 150}, {"total_gold", 200, 200, true, 0}, {"total_cash", 499, 500, false, 499},
        {"total_cash", 1500, 500, true, 1000}, {"total_cash", 1500, 0, true, 1500},
        {"total_cash", 1500, -300, false, 1500},  // a negative price would pay the player
    };
    // Each case has a MenuRun of its own, so no purchase starts from what an earlier one left. The
    // balance is stored before start(), which keeps it instead of the default.
    for (const Case& c : cases) {
        MenuRun run;
        run.prefs().setInt(c.key, c.balance);
        run.start();
        const bool cash = std::string(c.key) == "total_cash";
        const bool bought = cash ? run.hub().buyFromCash(c.cost) : run.hub().buyFromGold(c.cost);
        EXPECT_EQ(bought, c.bought) << c.key << " " << c.balance << " - " << c.cost;
        EXPECT_EQ(run.prefs().getInt(c.key), c.left) << c.key << " " << c.balance << " - " << c.cost;
        EXPECT_EQ(run.text(cash ? "cashTxt" : "goldTxt"), std::to_string(c.left));
    }
}

// The credit makes the balance 1600 while the header shows 1520, a lag of 80. The purchase takes
// the same 1000 off both, leaving 600 and 520, so the next step shows 530 and the count still
// climbs. Without that shift the header would stand above the balance it is counting up to.
TEST(EconomyTest, APurchaseDuringACountLandsTheCountOnTheNewBalance) {
    MenuRun run;
    run.start();
    run.hub().UpdateCash(100);
    run.frames(2);  // shows 1520
    ASSERT_TRUE(run.hub().buyFromCash(1000));
    EXPECT_EQ(run.prefs().getInt("total_cash"), 600);
    run.frames(1);
    EXPECT_EQ(run.text("cashTxt"), "530") << "the count keeps its lag below the new balance";
    run.frames(20);
    EXPECT_EQ(run.text("cashTxt"), "600");
}

// --- experience and player levels ---

TEST(EconomyTest, ExperienceRaisesLevelsByTheThresholdTheGainBeganAt) {
    struct Case {
        int xp;
        int gain;
        int xpAfter;
        int levelAfter;
        const char* shown;
    };
    // In the second case 250 - 2 * 100 leaves 50. Taking the level-2 threshold of 140 for the
    // second step would also end at level 3, but with 10 left, so the remainder tells the two ways
    // apart. A gain that exactly meets the threshold raises the level and leaves 0.
    const Case cases[] = {
        {90, 30, 20, 2, "20/140"},  // one level; the header then shows the level-2 threshold
        {0, 250, 50, 3, "50/190"},  // two levels, both at the level-1 threshold of 100
        {0, 99, 99, 1, "99/100"},
        {0, 100, 0, 2, "0/140"},
    };
    for (const Case& c : cases) {
        MenuRun run;
        run.prefs().setInt("curr_xp", c.xp);
        run.start();
        run.hub().UpdateXP(c.gain);
        EXPECT_EQ(run.prefs().getInt("curr_xp"), c.xpAfter) << c.xp << " + " << c.gain;
        EXPECT_EQ(run.prefs().getInt("curr_lvl"), c.levelAfter) << c.xp << " + " << c.gain;
        EXPECT_EQ(run.text("xpText"), c.shown) << c.xp << " + " << c.gain;
        EXPECT_EQ(run.text("lvlTxt"), std::to_string(c.levelAfter));
        EXPECT_EQ(run.hub().levelNo, c.levelAfter);
    }
}

// The levels come from one division by the level-1 threshold: 2,000,000,050 / 100 gives 20,000,000
// level-ups and 50 left over, so the player ends at level 1 + 20,000,000. No table entry exists
// for that level, and the header falls back on the last threshold there is.
TEST(EconomyTest, AHugeGainEndsAtOnceAndKeepsTheLastThresholdPastTheTable) {
    MenuRun run;
    run.start();
    run.hub().UpdateXP(2'000'000'050);  // twenty million levels: one level-up at a time would never end
    EXPECT_EQ(run.prefs().getInt("curr_lvl"), 20'000'001);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 50);
    EXPECT_EQ(run.hub().xpNeeded, 6860) << "the level-50 threshold";
    EXPECT_EQ(run.text("xpText"), "50/6860");
}

TEST(EconomyTest, ALevelWithoutAPositiveThresholdKeepsTheExperienceAndRaisesNoLevel) {
    const std::pair<const char*, const char*> documents[] = {
        {"xp_need 0", "<L><Levels><xp_1><xp_need>0</xp_need><player_level>1</player_level></xp_1></Levels></L>"},
        {"xp_need missing", "<L><Levels><xp_1><player_level>1</player_level></xp_1></Levels></L>"},
        {"no entry", "<L><Levels><xp_2><xp_need>50</xp_need></xp_2></Levels></L>"},
        {"negative", "<L><Levels><xp_1><xp_need>-5</xp_need></xp_1></Levels></L>"},
    };
    for (auto [name, xml] : documents) {
        // Declared before the run that reads from its path, so it is destroyed after it.
        LevelsDir content(xml);
        MenuRun run(content.path());
        run.start();
        // With no positive threshold there is nothing to divide the gain by, so the whole 70 must
        // stay as experience.
        run.hub().UpdateXP(70);
        EXPECT_EQ(run.prefs().getInt("curr_xp"), 70) << name;
        EXPECT_EQ(run.prefs().getInt("curr_lvl"), 1) << name;
        // At least once, since the test does not fix how many look-ups report the same entry.
        EXPECT_GE(menustest::logged("has no positive \"xp_need\""), 1) << name;
        // 70 out of nothing has no share to show; the bar is expected full.
        EXPECT_FLOAT_EQ(run.object("xpBar").getComponent<eng::ui::Image>()->fillAmount(), 1.f) << name;
    }
}

// Two entries are named xp_1, and the later one wins with 120 over 80. xp_01 and level_1 come
// close to the name but do not match it, and the Note and extra elements must not upset the
// search.
TEST(EconomyTest, TheLookupTakesTheLastMatchingEntryAndSkipsOthers) {
    LevelsDir content(R"(<?xml version="1.0"?>
<PlayerLevels><Note/><Levels>
  <xp_1><xp_need>80</xp_need><player_level>1</player_level></xp_1>
  <xp_01><xp_need>5</xp_need></xp_01>
  <level_1><xp_need>6</xp_need></level_1>
  <xp_1><extra>9</extra><xp_need>120</xp_need></xp_1>
  <xp_2><player_level>2</player_level></xp_2>
</Levels></PlayerLevels>)");
    MenuRun run(content.path());
    run.start();
    EXPECT_EQ(run.hub().xpNeeded, 120);
    EXPECT_EQ(run.hub().levelNo, 1);
    // Level 2 has no threshold of its own: the one found last stays.
    run.hub().UpdateXP(130);
    // 130 - 120 leaves 10 at level 2. That entry has a player_level but no xp_need, so levelNo
    // moves on while the threshold does not: the two values are taken over separately.
    EXPECT_EQ(run.prefs().getInt("curr_lvl"), 2);
    EXPECT_EQ(run.hub().xpNeeded, 120);
    EXPECT_EQ(run.hub().levelNo, 2);
    EXPECT_EQ(run.text("xpText"), "10/120");
}

TEST(EconomyTest, UpdateLevelAnnouncesTheLevelAndScoreAddsUp) {
    MenuRun run;
    run.start();
    // The argument is the level just completed: the message names 2, and the stored level becomes
    // the one after it.
    run.hub().UpdateLevel(2);
    EXPECT_EQ(run.text("callback"), "Level 2 Up");
    EXPECT_EQ(run.prefs().getInt("curr_lvl"), 3);
    EXPECT_EQ(run.text("lvlTxt"), "3");
    run.hub().UpdateScore(300);
    run.hub().UpdateScore(45);
    EXPECT_EQ(run.prefs().getInt("player_score"), 345);
    EXPECT_EQ(run.text("scoreTxt"), "345");
}

// --- energy ---

TEST(EconomyTest, EnergyAddsOneAndRefillsWhenItWouldDropBelowZero) {
    MenuRun run;
    run.prefs().setInt("curr_energy", 4);
    run.start();
    auto& bar = *run.object("energyBar").getComponent<eng::ui::Image>();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.4f);
    // 4 becomes 5, not 9: the argument is not added on top of the stored energy.
    run.hub().EnergyAdd(5);
    EXPECT_EQ(run.prefs().getInt("curr_energy"), 5);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.5f);
    // 12 is more than the 5 in store. The step that would go below zero fills the tank to 10
    // instead.
    run.hub().setHeaderUI("energy", 12);
    EXPECT_EQ(run.prefs().getInt("curr_energy"), 10);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.f);
    run.hub().setHeaderUI("no such thing", 5);
    EXPECT_EQ(run.prefs().getInt("curr_energy"), 10);
}

TEST(EconomyTest, TheEnergyOfferTellsWhatThePlayerCanDo) {
    struct Case {
        int energy;
        int cash;
        const char* name;
        const char* title;
        const char* action;
    };
    // A full tank is answered first, whatever the cash. Below that, 50 does not cover the price of
    // 100 and 500 does. The first and last pop-ups share an object name, so only title and action
    // tell them apart.
    const Case cases[] = {
        {10, 1500, "EnergyPurchase", "Energy FULL", "ok"},
        {5, 50, "NotEnoughCash", "Insufficient Cash", "ok"},
        {5, 500, "EnergyPurchase", "Purchase Energy", "energyPurchase"},
    };
    for (const Case& c : cases) {
        MenuRun run;
        run.prefs().setInt("curr_energy", c.energy);
        run.prefs().setInt("total_cash", c.cash);
        run.start();
        run.hub().PurchaseEnergy();
        ASSERT_NE(run.find(c.name), nullptr) << c.title;
        EXPECT_EQ(run.text(std::string(c.name) + "/title"), c.title);
        EXPECT_EQ(run.object(c.name).getComponent<game::GenericPopUp>()->action, c.action);
        // The line is expected once in each of the two cases with energy 5, so the count has to
        // begin afresh with every MenuRun.
        EXPECT_EQ(menustest::logged("Energy : 5"), c.energy == 5 ? 1 : 0) << c.title;
    }
}

TEST(EconomyTest, ConfirmingTheOfferBuysOneEnergyForAHundredCashOnlyWhileItStillFits) {
    MenuRun run;
    // 9 of 10 leaves room for exactly one unit, so only one of the two offers can still be sold.
    run.prefs().setInt("curr_energy", 9);
    run.start();
    run.hub().PurchaseEnergy();
    run.hub().PurchaseEnergy();  // two offers open at once
    run.frames(1);
    auto offers = run.app.findObjectsOfType<game::GenericPopUp>();
    ASSERT_EQ(offers.size(), 2u);
    // A Ref turns false when its object is destroyed, which lets the test ask below whether an
    // offer is gone. The plain pointers in `offers` could not be asked that.
    eng::Ref<game::GenericPopUp> first(offers[0]), second(offers[1]);
    second->PopUpAction();  // the offer on top
    run.frames(1);
    EXPECT_FALSE(second) << "the top offer went";
    EXPECT_EQ(run.prefs().getInt("curr_energy"), 10);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1400);

    // The offer left below, pressed with the tank full: no sale, the player is told.
    ASSERT_TRUE(run.click("EnergyPurchase/PopUpAction"));
    run.frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(run.prefs().getInt("curr_energy"), 10);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1400);
    // The pressed offer is gone, as `first` shows, so this is a new pop-up that has taken the same
    // object name.
    EXPECT_EQ(run.text("EnergyPurchase/title"), "Energy FULL");
}

// Every operation of the economy, refused by a full disk: the store keeps every key as it was, the
// header shows what the store holds, and the "Not Saved" pop-up says why.
TEST(EconomyTest, AStepTheStoreRefusesChangesNothingAndSaysSo) {
    // The experience step changes two keys at once, since 150 passes the threshold of 100. Neither
    // the level nor the experience may be stored without the other.
    const std::pair<const char*, std::function<void(game::GameController&)>> steps[] = {
        {"energy for cash", [](game::GameController& hub) { hub.buyEnergyForCash(); }},
        {"cash credit", [](game::GameController& hub) { EXPECT_FALSE(hub.UpdateCash(100)); }},
        {"gold credit", [](game::GameController& hub) { EXPECT_FALSE(hub.UpdateGold(5)); }},
        {"purchase", [](game::GameController& hub) { EXPECT_FALSE(hub.buyFromCash(500)); }},
        {"experience with a level-up", [](game::GameController& hub) { hub.UpdateXP(150); }},
        {"score", [](game::GameController& hub) { hub.UpdateScore(100); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        MenuRun run;
        // With a tank at 10 the energy purchase would be refused before it came to the store, and
        // the step would prove nothing.
        run.prefs().setInt("curr_energy", 9);
        run.start();
        const auto before = run.prefs().list();
        // The gate closes only after start(), because the defaults have to be stored first and
        // belong to the `before` list.
        run.prefs().setWriteGate([] { return false; });
        step(run.hub());
        // Time for a count that was wrongly begun to show itself: 100 cash would be on display
        // after ten frames.
        run.frames(30);
        EXPECT_EQ(run.prefs().list(), before);
        EXPECT_EQ(run.text("cashTxt"), "1500");
        EXPECT_EQ(run.text("goldTxt"), "100");
        EXPECT_EQ(run.text("lvlTxt"), "1");
        EXPECT_EQ(run.text("scoreTxt"), "0");
        ASSERT_NE(run.find("SaveFailed"), nullptr);
        EXPECT_EQ(run.text("SaveFailed/title"), "Not Saved");
    }
}

TEST(EconomyTest, ThePlayerLevelsComponentLooksUpTheStoredLevel) {
    MenuRun run;
    run.prefs().setInt("curr_lvl", 3);
    auto& reader = run.app.createObject("PlayerLevels").addComponent<game::PlayerLevels>();
    run.frames(1);
    EXPECT_EQ(reader.xpNeeded, 190);
    EXPECT_EQ(reader.levelNo, 3);

    run.prefs().setInt("curr_lvl", 999);
    auto& beyond = run.app.createObject("PlayerLevels").addComponent<game::PlayerLevels>();
    // 7 is a marker: a failed look-up that wrote anything, even a 0, would replace it.
    beyond.xpNeeded = 7;
    run.frames(1);
    EXPECT_EQ(beyond.xpNeeded, 7) << "no entry: the values stay";
    EXPECT_EQ(beyond.levelNo, 0);
}

}  // namespace
