// The achievements on the "Tasks" screen with the game's "CustomData/Achievements": progress against
// the balance held, a goal claimed once, goals of one kind claimed one by one, and a goal raised by a
// mission's result turning claimable without a reload. Goals used here: "Hold 5000 cash" (25 gold),
// "Kill 10 chiefs" (500 cash), "Kill 50 chiefs" (2000 cash), "Reach level 5" (500 cash). Also: the
// shipped tasks and achievements documents keep the rules the screens rely on.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/ContentDocument.hpp"
#include "game/menus/DailyTasks.hpp"
#include "game/menus/GameAchievement.hpp"
#include "game/menus/RewardClaim.hpp"
#include "game/menus/TaskRecords.hpp"
#include "game/mission/GameUp.hpp"
#include "metagame_test_support.hpp"

namespace {

using metatest::MenuRun;
using metatest::takePopUp;

// An ASSERT that fails in here returns from this helper only. The calling test carries on, and its
// own checks then fail on a screen that wasn't opened.
void openAchievements(MenuRun& run) {
    ASSERT_TRUE(run.click("MainMenu/game_tasks"));
    run.seconds(0.2f);
    ASSERT_TRUE(run.click("Tasks/achievements"));
    run.frames(1);
}

// The two cases sit on either side of the target: 4999 is still open and 5000 is done, so reaching
// the exact amount counts.
TEST(AchievementsTest, ACashGoalFollowsTheBalanceAndIsClaimedOnce) {
    struct Case {
        int cash;
        const char* status;
        const char* shown;
        const char* button;
    };
    for (const Case& c : {Case{4999, "NotDone", "4999/5000", "In Progress"}, Case{5000, "Done", "5000/5000", "Claim!"}}) {
        SCOPED_TRACE(c.cash);
        MenuRun run;
        run.load();
        // Stored after load() and before start(), so the rows are worked out from this balance
        // when the menu starts.
        run.prefs().setInt("total_cash", c.cash);
        run.start();
        openAchievements(run);
        // The preference key and the row's object name are the same string, so one name leads to
        // both the stored status and the texts on screen.
        EXPECT_EQ(run.prefs().getString("ach_cash_5000_Achi"), c.status);
        EXPECT_EQ(run.text("ach_cash_5000_Achi/taskStatus"), c.shown);
        EXPECT_EQ(run.text("ach_cash_5000_Achi/btn"), c.button);
        EXPECT_EQ(run.text("ach_cash_5000_Achi/TaskTitle"), "Hold 5000 cash");
        EXPECT_EQ(run.text("ach_cash_5000_Achi/rewardText"), "Gold 25");
    }

    // A new run at exactly the target carries the claim through. Gold begins at 100, so the reward
    // of 25 makes 125, and the second press must leave it there.
    MenuRun run;
    run.load();
    run.prefs().setInt("total_cash", 5000);
    run.start();
    openAchievements(run);
    ASSERT_TRUE(run.click("ach_cash_5000_Achi/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "AchievementDone"), "Achievement Unlocked! | Congrats! You got 25 Gold Reward!");
    EXPECT_EQ(run.prefs().getInt("total_gold"), 125);
    EXPECT_EQ(run.prefs().getString("ach_cash_5000_Achi"), "Claimed");
    EXPECT_EQ(run.text("ach_cash_5000_Achi/btn"), "Claimed!");
    ASSERT_TRUE(run.click("ach_cash_5000_Achi/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "AchievementClaimedDone"), "Already Unlocked | You have unlocked this Achievement.");
    EXPECT_EQ(run.prefs().getInt("total_gold"), 125);

    // Spending the cash later leaves the claim where it is.
    run.prefs().setInt("total_cash", 100);
    // The broadcast makes the rows work out their texts again. An unclaimed goal would now read
    // "100/5000"; a claimed one holds its full target.
    run.hub().gameObject().broadcastMessage("UpdateRecords");
    EXPECT_EQ(run.text("ach_cash_5000_Achi/taskStatus"), "5000/5000");
    // The wording depends on the path: the press itself writes "Claimed!", while a refresh of the
    // row writes "Claimed" without the mark.
    EXPECT_EQ(run.text("ach_cash_5000_Achi/btn"), "Claimed");
}

// Twelve kills lie between two targets of the same kind, 10 and 50, so one shared counter makes
// the first claimable and leaves the second open. The claim is kept per goal and not per kind.
TEST(AchievementsTest, AnOpenGoalSaysSoAndGoalsOfOneKindAreClaimedOneByOne) {
    MenuRun run;
    run.load();
    run.prefs().setInt("Game_Chiefs_kills", 12);
    run.start();
    openAchievements(run);
    EXPECT_EQ(run.prefs().getString("kill_chiefs_10_Achi"), "Done");
    EXPECT_EQ(run.prefs().getString("kill_chiefs_50_Achi"), "NotDone");
    EXPECT_EQ(run.text("kill_chiefs_50_Achi/taskStatus"), "12/50");
    ASSERT_TRUE(run.click("kill_chiefs_50_Achi/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "AchievementNotDone"), "In progress | Complete it to claim your reward.");

    ASSERT_TRUE(run.click("kill_chiefs_10_Achi/btn"));
    run.frames(1);
    // 1500 at the start plus the 500 of the ten-chief goal. A payment for the fifty-chief goal
    // would have added 2000 more.
    EXPECT_EQ(run.prefs().getInt("total_cash"), 2000);
    EXPECT_EQ(run.prefs().getString("kill_chiefs_50_Achi"), "NotDone") << "the other chief goal is still to reach";
    EXPECT_EQ(run.prefs().getString("kill_chiefs_100_Achi"), "NotDone");
}

// The kill count is changed after start(), when the rows have already been worked out at 9. The
// status can turn to "Done" only if collecting the result makes the rows look at the count again.
TEST(AchievementsTest, AGoalRaisedByAMissionTurnsClaimableWhenTheResultIsCollected) {
    MenuRun run;
    run.load();
    eng::PrefStore& prefs = run.prefs();
    prefs.setInt("Game_Chiefs_kills", 9);
    // These values stand for a finished mission waiting to be collected. They must be stored
    // before start(), together with the run state's isOver, for the result panel to appear.
    prefs.setString("GameStatus", "GameUp");
    prefs.setInt("CashReward", 100);
    prefs.setInt("GoldReward", 5);
    prefs.setInt("XpReward", 10);
    prefs.setInt("LevelBonus", 0);
    prefs.setInt("PlayerGameScore", 50);
    run.app.runState<game::MissionRunState>().isOver = true;
    run.start();
    EXPECT_EQ(prefs.getString("kill_chiefs_10_Achi"), "NotDone");
    // The mission's tenth chief, counted while the result waits.
    prefs.setInt("Game_Chiefs_kills", 10);
    // The collect button is pressed only after the result panel has had seven seconds to run.
    run.seconds(7);
    ASSERT_TRUE(run.click("GameUp Menu/CollectButtton"));
    run.frames(1);
    EXPECT_EQ(prefs.getString("kill_chiefs_10_Achi"), "Done");
    EXPECT_EQ(run.text("kill_chiefs_10_Achi/btn"), "Claim!");
    // A count of 0 means that the refresh message found a receiver, although the "Tasks" screen
    // isn't the one open at that moment.
    EXPECT_EQ(menustest::logged("SendMessage UpdateRecords has no receiver!"), 0);

    // Read after collecting, because the mission's own rewards change the balance too. The
    // difference of 500 at the end then belongs to the achievement alone, and two presses must not
    // make it 1000.
    const int cash = prefs.getInt("total_cash");
    run.seconds(1);  // the panel goes; the menu behind it is the mission selection
    run.hub().OpenMenu("Tasks");
    run.hub().OpenTask("GameAch");
    run.seconds(0.2f);
    ASSERT_TRUE(run.click("kill_chiefs_10_Achi/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "AchievementDone"), "Achievement Unlocked! | Congrats! You got 500 Cash Reward!");
    ASSERT_TRUE(run.click("kill_chiefs_10_Achi/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "AchievementClaimedDone"), "Already Unlocked | You have unlocked this Achievement.");
    EXPECT_EQ(prefs.getInt("total_cash"), cash + 500) << "paid once";
}

// The keys are a sample from the twelve rows, with more than one target for some kinds. A row that
// took its name from the kind alone would be missing here.
TEST(AchievementsTest, EveryGoalOfTheDocumentHasItsOwnRowAndStatus) {
    MenuRun run;
    run.start();
    const auto* list = run.app.findObjectOfType<game::GameAchievement>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size, 12);
    for (const char* key : {"ach_level_5_Achi", "ach_level_10_Achi", "ach_level_20_Achi", "kill_chiefs_10_Achi",
                            "kill_ranger_10_Achi", "ach_cash_20000_Achi", "ach_gold_500_Achi", "ach_gold_2000_Achi"}) {
        EXPECT_EQ(run.prefs().getString(key), "NotDone") << key;
        EXPECT_NE(run.find(key), nullptr) << key;
    }
    // A new player starts at level 1, so the level goals open with one step already counted.
    EXPECT_EQ(run.text("ach_level_5_Achi/taskStatus"), "1/5");
}

}  // namespace

namespace {

// The shipped documents keep the rules the screens rely on: eight days with at most one task of each
// type, goals with unique status keys, targets above 0 and rewards that pay.
TEST(MetaGameDocumentsTest, TheShippedTasksAndAchievementsKeepTheirRules) {
    // The run is not started: only its application is needed, to open the documents.
    MenuRun run;
    auto tasks = eng::openRecords(run.app, "CustomData/Tasks");
    ASSERT_TRUE(tasks);
    for (int day = 1; day <= 8; ++day) {
        const std::string name = "day_" + std::to_string(day);
        const pugi::xml_node element = tasks->records().child(name.c_str());
        ASSERT_TRUE(element) << name;
        std::set<std::string> types;
        for (const game::TaskRecord& task : game::readTaskRecords(element, *tasks)) {
            EXPECT_TRUE(game::isTaskType(task.task_type)) << name << ": " << task.task_type;
            // insert() reports false for a type already in the set, so a second task of that type
            // on one day fails here and is named in the message.
            EXPECT_TRUE(types.insert(task.task_type).second) << name << ": two " << task.task_type << " tasks";
            EXPECT_GT(task.task_target, 0) << name;
            EXPECT_TRUE((game::Reward{task.reward_type, task.reward_value}.pays())) << name;
            EXPECT_GT(task.reward_value, 0) << name;
        }
        // Together with the duplicate check above, this fixes each day at exactly two tasks of
        // different types.
        EXPECT_EQ(types.size(), 2u) << name;
    }
    auto goals = eng::openRecords(run.app, "CustomData/Achievements");
    ASSERT_TRUE(goals);
    std::set<std::string> keys;
    const std::set<std::string> kinds{"ach_level", "kill_chiefs", "kill_ranger", "ach_cash", "ach_gold"};
    for (const game::TaskRecord& goal : game::readTaskRecords(goals->records(), *goals)) {
        EXPECT_TRUE(kinds.count(goal.task_type)) << goal.task_type;
        // The key is built from the type and the target, as in "ach_cash_5000_Achi". Two goals
        // sharing both would share one stored status, and claiming either would mark the other as
        // claimed.
        EXPECT_TRUE(keys.insert(game::achievementStatusKey(goal.task_type, goal.task_target)).second) << goal.title;
        EXPECT_GT(goal.task_target, 0) << goal.title;
        EXPECT_TRUE((game::Reward{goal.reward_type, goal.reward_value}.pays())) << goal.title;
    }
    // Must agree with the list size of 12 expected from the achievements screen above; a goal
    // added to the document changes both numbers.
    EXPECT_EQ(keys.size(), 12u);
}

}  // namespace
