// The results panel in the menu scene after a mission: what it reveals, the experience bar, doubling
// with a rewarded video, collect and continue, the review request, and paying each result once.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/GenericPopUp.hpp"
#include "game/mission/GameUp.hpp"
#include "game/mission/MissionMedals.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::MenuRun;

constexpr float kRevealDone = 7.f;  // the whole reveal of a completed mission, with room to spare

struct Result {
    const char* status = "GameUp";
    int cash = 125, gold = 12, xp = 40, bonus = 30, score = 300;
};

// The store as a finished mission leaves it ("Glasgow" "Primary" level 3).
void leaveResult(MenuRun& run, const Result& result) {
    eng::PrefStore& prefs = run.prefs();
    prefs.setString("GameStatus", result.status);
    prefs.setInt("CashReward", result.cash);
    prefs.setInt("GoldReward", result.gold);
    prefs.setInt("XpReward", result.xp);
    prefs.setInt("LevelBonus", result.bonus);
    prefs.setInt("PlayerGameScore", result.score);
    prefs.setString("GPSeason", "Glasgow");
    prefs.setString("GPSeries", "Primary");
    prefs.setInt("GlasgowPrimary_Level", 3);
}

game::GameUp& panel(MenuRun& run) { return *run.object("GameUp Menu").getComponent<game::GameUp>(); }

void expectResultKeysGone(MenuRun& run) {
    for (const char* key : {"CashReward", "GoldReward", "LevelBonus", "GameStatus", "XpReward", "PlayerGameScore",
                            game::kXpRewardPaidKey, game::kRewardMultiplierKey, game::kResultKillsKey,
                            game::kResultHeadshotsKey, game::kResultHealthKey})
        EXPECT_FALSE(run.prefs().hasKey(key)) << key;
}

// --- a completed mission ---

TEST(ResultsPanelTest, ACompletedMissionRevealsItsResultAndCollectingPaysItOut) {
    MenuRun run;
    leaveResult(run, {});
    run.app.runState<game::MissionRunState>().isOver = true;
    run.start();
    // The experience is credited as the panel opens; the rows are hidden until revealed.
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 40);
    EXPECT_FALSE(run.object("GameUp Menu/DoubleRewardBtn").activeInHierarchy());

    run.seconds(kRevealDone);
    EXPECT_EQ(run.text("GameUp Menu/ScoreTxt"), "300");
    EXPECT_EQ(run.text("GameUp Menu/BonusRewardCash"), "30");
    EXPECT_EQ(run.text("GameUp Menu/LevelRewardCash"), "125");
    EXPECT_EQ(run.text("GameUp Menu/LevelRewardGold"), "12");
    EXPECT_EQ(run.text("GameUp Menu/XPNeededTxt"), "40/100");
    EXPECT_EQ(run.text("GameUp Menu/XPReward"), "LvL 1");
    EXPECT_TRUE(run.object("GameUp Menu/DoubleRewardBtn").activeInHierarchy());
    EXPECT_EQ(run.object("GameUp Menu/Title").transform().localScale(), eng::Vec3(1));

    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + 155);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 100 + 12);
    EXPECT_EQ(run.prefs().getInt("player_score"), 300);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 40);
    EXPECT_FALSE(run.app.runState<game::MissionRunState>().isOver);
    expectResultKeysGone(run);
    EXPECT_EQ(run.find("GameUp Menu"), nullptr);
}

// --- the medals ---

TEST(MissionMedalsTest, EachMedalIsEarnedOnItsOwn) {
    struct Case {
        game::MissionRecord record;
        bool cleared, marksman, unhurt;
        int count;
    };
    const Case cases[] = {
        {{true, 6, 3, 75}, true, true, true, 3},    // half the kills headshots, three quarters of the health
        {{true, 6, 2, 100}, true, false, true, 2},  // fewer than half headshots
        {{true, 4, 4, 74}, true, true, false, 2},   // hurt
        {{true, 0, 0, 100}, true, false, true, 2},  // no kills: no marksman
        {{true, 5, 0, 10}, true, false, false, 1},
        {{true, 0, 0, 0}, true, false, false, 1},   // won, from a store without the record
        {{false, 6, 6, 100}, false, false, false, 0},  // a failed mission earns none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record.won << " " << c.record.kills << " " << c.record.headshots << " "
                                        << c.record.healthPercent);
        const game::Medals m = game::medalsFor(c.record);
        EXPECT_EQ(m.cleared, c.cleared);
        EXPECT_EQ(m.marksman, c.marksman);
        EXPECT_EQ(m.unhurt, c.unhurt);
        EXPECT_EQ(m.count(), c.count);
    }
}

// The panel reads the record beside the result, shows the earned medals in gold with the title, and
// the record goes with the result once paid.
TEST(ResultsPanelTest, TheMedalsShowWhatTheMissionEarned) {
    MenuRun run;
    leaveResult(run, {});
    run.prefs().transact([](eng::PrefTransaction& change) {
        game::writeMissionRecord(change, 4, 1, 90);
        return true;
    });
    run.app.runState<game::MissionRunState>().isOver = true;
    run.start();
    EXPECT_FALSE(run.object("GameUp Menu/MedalsObject").activeInHierarchy()) << "hidden until the title";
    run.seconds(kRevealDone);
    ASSERT_TRUE(run.object("GameUp Menu/MedalsObject").activeInHierarchy());
    game::GameUp& shown = panel(run);
    EXPECT_EQ(shown.medals[0]->color, game::GameUp::kMedalEarned) << "cleared";
    EXPECT_EQ(shown.medals[1]->color, game::GameUp::kMedalMissed) << "one headshot in four kills";
    EXPECT_EQ(shown.medals[2]->color, game::GameUp::kMedalEarned) << "90% health";
    EXPECT_EQ(run.text("GameUp Menu/MedalMarksman/Caption"), "MARKSMAN");
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    expectResultKeysGone(run);
}

TEST(ResultsPanelTest, CollectIsOfferedOnceTheExperienceHasBeenCounted) {
    struct Case {
        int xp;
        float shownBy;  // seconds after the panel starts
    };
    // No experience: the first counting step, after the 0.5 s pause. 40 points: one a frame after it.
    for (const Case c : {Case{0, 0.55f}, Case{40, 0.5f + 41 / 60.f}}) {
        MenuRun run;
        leaveResult(run, Result{.xp = c.xp});
        run.start();
        game::GameUp& shown = panel(run);
        run.seconds(c.shownBy - 0.1f);
        EXPECT_FALSE(shown.CollectButtton->activeSelf()) << c.xp;
        run.seconds(0.15f);
        EXPECT_TRUE(shown.CollectButtton->activeSelf()) << c.xp;
        EXPECT_EQ(shown.xpBoost, c.xp);
    }
}

// A reward above the threshold fills the bar first and stops the count there; the player must still
// be able to collect rather than be left on the panel.
TEST(ResultsPanelTest, AnExperienceRewardAboveTheThresholdStillLetsThePlayerCollect) {
    MenuRun run;
    leaveResult(run, Result{.xp = 250});
    run.start();
    const int threshold = run.hub().nextTargetXp;
    ASSERT_GT(threshold, 0);
    ASSERT_LT(threshold, 250);
    run.seconds(kRevealDone);
    game::GameUp& shown = panel(run);
    EXPECT_FALSE(shown.isBoost);
    EXPECT_EQ(shown.xpBoost, threshold);
    EXPECT_FLOAT_EQ(shown.xpBar->fillAmount(), 1.f);
    EXPECT_EQ(run.prefs().getInt("curr_lvl"), 3) << "250 experience at 100 a level";
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + 155);
    expectResultKeysGone(run);
}

// --- paying each result once ---

TEST(ResultsPanelTest, APanelShownAgainAfterARestartDoesNotPayTheExperienceTwice) {
    MenuRun run;
    leaveResult(run, {});
    run.start();
    run.seconds(1);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 40);

    // The game is closed on the panel and the menu opens again on the same result.
    run.app.loadScene(game::kMainSceneName);
    run.frames(3);
    ASSERT_NE(run.find("GameUp Menu"), nullptr);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 40);
    run.seconds(kRevealDone);
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    expectResultKeysGone(run);

    // The next mission's experience is paid again.
    leaveResult(run, Result{.xp = 20});
    run.app.loadScene(game::kMainSceneName);
    run.frames(3);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 60);
}

TEST(ResultsPanelTest, ASecondPressOfCollectInTheSameFramePaysNothing) {
    MenuRun run;
    leaveResult(run, {});
    run.start();
    run.seconds(kRevealDone);
    eng::Ref<game::GameUp> panel = run.app.findObjectOfType<game::GameUp>();
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    // The panel goes only at the end of the frame: no pointer or search reaches it any more, and a
    // second call that still holds it finds the result keys already gone.
    EXPECT_EQ(run.find("GameUp Menu/CollectButtton"), nullptr);
    ASSERT_TRUE(panel);
    panel->collectReward();
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + 155);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 100 + 12);
    EXPECT_EQ(run.prefs().getInt("player_score"), 300);
}

// A full disk (the store's write gate closed) at the panel: neither the experience nor the payout is
// half kept, the player is told, and the result is paid exactly once when the disk has room again.
TEST(ResultsPanelTest, APayoutTheStoreRefusesKeepsTheResultWholeAndPaysItOnceLater) {
    MenuRun run;
    run.start();  // a player of some standing
    leaveResult(run, {});
    run.prefs().setWriteGate([] { return false; });
    run.app.loadScene(game::kMainSceneName);
    run.frames(3);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 0);
    EXPECT_FALSE(run.prefs().hasKey(game::kXpRewardPaidKey));
    const auto closeNotSaved = [&] {
        ASSERT_NE(run.find("SaveFailed"), nullptr);
        EXPECT_EQ(run.text("SaveFailed/msg"), "Could not save: the disk is full");
        ASSERT_TRUE(run.click("SaveFailed/PopUpAction"));
        run.frames(1);
    };
    closeNotSaved();  // the experience was not credited
    run.seconds(kRevealDone);
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500);
    EXPECT_EQ(run.prefs().getString("GameStatus"), "GameUp");
    ASSERT_NE(run.find("GameUp Menu"), nullptr) << "the panel stays to collect again";
    EXPECT_EQ(run.text("cashTxt"), "1500");
    closeNotSaved();

    run.prefs().setWriteGate({});
    run.app.loadScene(game::kMainSceneName);  // the next start of the menu
    run.frames(3);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 40);
    run.seconds(kRevealDone);
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + 155);
    EXPECT_EQ(run.prefs().getInt("player_score"), 300);
    expectResultKeysGone(run);
}

// --- doubling ---

TEST(ResultsPanelTest, EachFinishedVideoMultipliesTheRewardButNotTheBonusPaid) {
    struct Case {
        int videos;
        const char *cash, *gold, *bonus, *score;
        int paidCash, paidGold, paidScore;
    };
    for (const Case c : {Case{1, "250", "24", "60", "600", 280, 24, 600}, Case{2, "375", "36", "90", "900", 405, 36, 900}}) {
        MenuRun run;
        leaveResult(run, {});
        run.start();
        run.seconds(kRevealDone);
        for (int i = 0; i < c.videos; ++i) panel(run).doubleReward("completed");
        EXPECT_EQ(run.text("GameUp Menu/LevelRewardCash"), c.cash);
        EXPECT_EQ(run.text("GameUp Menu/LevelRewardGold"), c.gold);
        EXPECT_EQ(run.text("GameUp Menu/BonusRewardCash"), c.bonus);
        EXPECT_EQ(run.text("GameUp Menu/ScoreTxt"), c.score);
        run.seconds(4);  // the message box types its word
        EXPECT_EQ(run.text("GameUp Menu/messageBoxText"), "congrats! reward has been doubled.");

        ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
        run.frames(1);
        EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + c.paidCash) << c.videos;
        EXPECT_EQ(run.prefs().getInt("total_gold"), 100 + c.paidGold) << c.videos;
        EXPECT_EQ(run.prefs().getInt("player_score"), c.paidScore) << c.videos;
    }
}

TEST(ResultsPanelTest, ADoublingWatchedForSurvivesARestartOnThePanel) {
    MenuRun run;
    leaveResult(run, {});
    run.start();
    run.seconds(kRevealDone);
    panel(run).doubleReward("completed");

    run.app.loadScene(game::kMainSceneName);
    run.frames(2);
    run.seconds(kRevealDone);
    EXPECT_EQ(run.text("GameUp Menu/LevelRewardCash"), "250");
    EXPECT_EQ(run.text("GameUp Menu/LevelRewardGold"), "24");
    EXPECT_EQ(run.text("GameUp Menu/ScoreTxt"), "600");
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + 280);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 100 + 24);
    expectResultKeysGone(run);
}

// A multiplier no run of videos reaches (a hand edit) once overflowed the shown and paid sums.
TEST(ResultsPanelTest, AStoredMultiplierPastItsRangeIsClampedAndTheSumsStayInRange) {
    MenuRun run;
    leaveResult(run, Result{.cash = 1, .gold = 1'000'000, .bonus = 0, .score = 0});
    run.prefs().setInt(game::kRewardMultiplierKey, 2147483647);
    run.prefs().setInt("total_cash", 2147483000);
    run.start();
    run.seconds(kRevealDone);
    EXPECT_EQ(run.text("GameUp Menu/LevelRewardGold"), "1000000000");
    EXPECT_GE(menustest::logged("is out of range: 1000"), 1);
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 2147483647) << "stops at the 32-bit end";
    EXPECT_EQ(run.prefs().getInt("total_gold"), 100 + 1'000'000'000);
}

TEST(ResultsPanelTest, AVideoThatWasNotWatchedLeavesTheRewardAsItWas) {
    for (const auto& [msg, typed] : {std::pair{"failed", "failed! reward can't be doubled."},
                                     std::pair{"incomplete", "Interupted! reward can't be doubled"}}) {
        MenuRun run;
        leaveResult(run, {});
        run.start();
        run.seconds(kRevealDone);
        panel(run).doubleReward(msg);
        run.seconds(4);
        EXPECT_EQ(run.text("GameUp Menu/messageBoxText"), typed);
        EXPECT_EQ(panel(run).counter, 1);
        EXPECT_EQ(run.text("GameUp Menu/LevelRewardCash"), "125");
    }
}

// --- a failed mission ---

TEST(ResultsPanelTest, AFailedMissionPaysTheBonusAndScoreOnContinue) {
    MenuRun run;
    leaveResult(run, Result{.status = "GameOver"});
    run.app.runState<game::MissionRunState>().isOver = true;
    run.start();
    run.seconds(4);
    EXPECT_EQ(run.text("GameUp Menu/Title"), "MISSION FAILED");
    EXPECT_EQ(run.text("GameUp Menu/ScoreTxt"), "300");
    EXPECT_EQ(run.text("GameUp Menu/BonusRewardCash"), "30");
    ASSERT_TRUE(run.click("GameUp Menu/ContinueBtn"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + 30);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 100);
    EXPECT_EQ(run.prefs().getInt("player_score"), 300);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 0);
    EXPECT_FALSE(run.app.runState<game::MissionRunState>().isOver);
    expectResultKeysGone(run);
    EXPECT_EQ(run.find("GameUp Menu"), nullptr);
}

// --- the review request ---

TEST(ResultsPanelTest, EveryThirdResultAsksForAReview) {
    MenuRun run;
    run.prefs().setInt("ReviewCount", 1);
    leaveResult(run, Result{.status = "GameOver"});
    run.start();
    EXPECT_EQ(run.prefs().getString("Review"), "NotDone");
    EXPECT_EQ(run.prefs().getInt("ReviewCount"), 2);
    run.seconds(4);
    ASSERT_TRUE(run.click("GameUp Menu/ContinueBtn"));
    run.frames(1);
    EXPECT_EQ(run.app.findObjectOfType<game::GenericPopUp>(), nullptr) << "second result: no request yet";

    leaveResult(run, Result{.status = "GameOver"});
    run.app.loadScene(game::kMainSceneName);
    run.frames(2);
    run.seconds(4);
    ASSERT_TRUE(run.click("GameUp Menu/ContinueBtn"));
    run.frames(1);
    EXPECT_EQ(run.text("GenericPopUp(Clone)/title"), "Do you like the game?");
    EXPECT_EQ(run.text("GenericPopUp(Clone)/buttonText"), "REVIEW");
    EXPECT_EQ(run.prefs().getInt("ReviewCount"), 0);
}

}  // namespace
