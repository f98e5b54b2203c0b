// The daily tasks on the "Tasks" screen with the game's "CustomData/Tasks": the first day, the rows and
// their progress, claims paid once, the day rollover on the wall clock (23 and 25 hours, an open task
// holding the day, the eighth day wrapping to a fresh first one), "TotalDailyTask" kept to the day's
// unclaimed tasks, and the play-time of timer tasks across restarts. Day 1 of the document: play 2
// minutes (100 cash), kill 1 chief (5 gold); day 2: 3 minutes (150 cash), 2 chiefs (10 gold); day 3:
// 4 minutes (200 cash); day 8: 12 minutes (600 cash), 10 chiefs (50 gold).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentDocument.hpp"
#include "game/menus/DailyTaskComponent.hpp"
#include "game/menus/DailyTasks.hpp"
#include "game/menus/TaskRecords.hpp"
#include "metagame_test_support.hpp"

namespace {

using metatest::kMonday;
using metatest::MenuRun;
using metatest::Player;
using metatest::takePopUp;
using namespace std::chrono_literals;

// The stored moment is the run's clock at start-up, a few frames after the run began.
bool near(std::optional<eng::WallTime> stored, eng::WallTime expected) {
    // An empty optional short-circuits to false, so a moment that was not stored or does not read
    // fails the expectation instead of being dereferenced. The distance is absolute and has to
    // stay under one second either way.
    return stored && std::chrono::abs(*stored - expected) < std::chrono::seconds(1);
}

// The ASSERT inside this void helper ends only the helper: when the click fails the test is marked
// failed, but its remaining lines still run against a screen that did not open.
void openTasks(MenuRun& run) {
    ASSERT_TRUE(run.click("MainMenu/game_tasks"));
    run.seconds(0.2f);
}

// The component pointer is dereferenced unchecked, so `key` has to name an object that carries a
// DailyTaskComponent, such as "timer_Taskday_3". The reference belongs to that run's scene and
// must not be used once the run has ended.
game::DailyTaskComponent& row(MenuRun& run, const std::string& key) {
    return *run.object(key).getComponent<game::DailyTaskComponent>();
}

// Both tasks of `day` claimed, as a player leaves the day at its end.
void claimedDay(eng::PrefStore& prefs, const std::string& day) {
    // The row keys are the task type, "_Task" and the day joined, so "day_8" gives
    // "timer_Taskday_8". "NowDate" is left alone: the rollover is measured from it, so a test that
    // needs one stores it separately.
    prefs.setString("Day", day);
    prefs.setString("timer_Task" + day, "Claimed");
    prefs.setString("kill_target_Task" + day, "Claimed");
    prefs.setString("DailyTaskAll", "Done");
}

TEST(DailyTasksTest, AFirstStartShowsDayOneWithBothTasksOpen) {
    Player player;
    MenuRun& run = player.start(kMonday);
    eng::PrefStore& prefs = run.prefs();
    EXPECT_EQ(prefs.getString("Day"), "day_1");
    EXPECT_TRUE(near(eng::fromBinaryTimestamp(prefs.getString("NowDate")), kMonday));
    // Nothing was seeded before this start, so each value read here was written by the start-up
    // itself or is the default of an unwritten key.
    EXPECT_EQ(prefs.getString("timer_Taskday_1"), "NotDone");
    EXPECT_EQ(prefs.getString("kill_target_Taskday_1"), "NotDone");
    EXPECT_EQ(prefs.getInt("TotalDailyTask"), 2);
    EXPECT_FLOAT_EQ(prefs.getFloat("Timer"), 0);

    openTasks(run);
    EXPECT_EQ(run.text("DailyTasks/day"), "Day 1");
    EXPECT_EQ(run.text("timer_Taskday_1/TaskTitle"), "Play for 2 minutes");
    EXPECT_EQ(run.text("timer_Taskday_1/rewardText"), "Cash 100");
    EXPECT_EQ(run.object("timer_Taskday_1/RewardIcon").getComponent<eng::ui::Image>()->sprite, "cashIcon");
    EXPECT_EQ(run.text("kill_target_Taskday_1/TaskTitle"), "Kill 1 chief");
    EXPECT_EQ(run.text("kill_target_Taskday_1/rewardText"), "Gold 5");
    EXPECT_EQ(run.text("kill_target_Taskday_1/taskStatus"), "0/1");
    EXPECT_EQ(run.text("kill_target_Taskday_1/btn"), "In Progress");
    // One row under the other, each a cell of the list.
    const auto top = eng::ui::screenRectOf(run.object("timer_Taskday_1"));
    const auto below = eng::ui::screenRectOf(run.object("kill_target_Taskday_1"));
    // Exact contact is asked for: a gap or an overlap between the rows would fail. y grows
    // downwards in these rectangles.
    EXPECT_FLOAT_EQ(below.y, top.y + top.height);

    // With 0 of 1 chiefs killed the button still reacts, but answers with a pop-up instead of
    // paying. The frame after the press lets the pop-up come up before it is read.
    ASSERT_TRUE(run.click("kill_target_Taskday_1/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "TaskNotDone"), "Task is in progress! | Complete it to claim your reward.");
}

TEST(DailyTasksTest, FinishedTasksPayOnceAndTheLastClaimClosesTheDay) {
    Player player;
    // `launch` stops short of starting the menu, so prefs set between it and `run.start()` are
    // what the start-up finds. `player.start` leaves no room for that.
    MenuRun& run = player.launch(kMonday);
    // Three kills against a target of one: the row has to show 1/1 and not 3/1, so the shown count
    // is capped at the target.
    run.prefs().setInt("Daily_Chiefs_kills", 3);
    run.start();
    openTasks(run);
    EXPECT_EQ(run.prefs().getString("kill_target_Taskday_1"), "Done");
    EXPECT_EQ(run.text("kill_target_Taskday_1/taskStatus"), "1/1");
    EXPECT_EQ(run.text("kill_target_Taskday_1/btn"), "Claim");

    ASSERT_TRUE(run.click("kill_target_Taskday_1/btn"));
    run.frames(1);
    // The player begins with 100 gold, and the task's 5 make 105. The same total is expected again
    // after the second press.
    EXPECT_EQ(run.prefs().getInt("total_gold"), 105);
    EXPECT_EQ(run.prefs().getString("kill_target_Taskday_1"), "Claimed");
    EXPECT_EQ(run.prefs().getInt("TotalDailyTask"), 1);
    EXPECT_EQ(run.text("kill_target_Taskday_1/btn"), "Claimed!");
    EXPECT_EQ(takePopUp(run, "TaskDone"), "Task Completed! | Congrats! You got 5 Gold Reward!");
    ASSERT_TRUE(run.click("kill_target_Taskday_1/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "TaskClaimedDone"), "Already Claimed | You have claimed this reward");
    EXPECT_EQ(run.prefs().getInt("total_gold"), 105) << "a second press pays nothing";

    // Two minutes in the menu finish the timer task.
    run.seconds(121);
    EXPECT_EQ(run.prefs().getString("timer_Taskday_1"), "Done");
    EXPECT_EQ(run.text("timer_Taskday_1/taskStatus"), "0:00");
    EXPECT_EQ(run.text("timer_Taskday_1/btn"), "Claim");
    ASSERT_TRUE(run.click("timer_Taskday_1/btn"));
    run.frames(1);
    // 1500 cash at the beginning and the task's 100 make 1600.
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1600);
    EXPECT_EQ(takePopUp(run, "TaskDone"), "Task Completed! | Congrats! You got 100 Cash Reward!");
    // The second claim takes the count from 1 to 0, and it is this last one that sets
    // "DailyTaskAll", the flag that goes with a day whose tasks are all claimed.
    EXPECT_EQ(run.prefs().getInt("TotalDailyTask"), 0);
    EXPECT_EQ(run.prefs().getString("DailyTaskAll"), "Done");
    // The answer to a repeated press depends on the whole day: while the timer task was open the
    // kill row gave the short text, now that no task is left the longer one sends the player to
    // tomorrow.
    ASSERT_TRUE(run.click("timer_Taskday_1/btn"));
    run.frames(1);
    EXPECT_EQ(takePopUp(run, "TaskClaimedDone"),
              "Already Claimed | You have claimed this reward \n already Come back tomorrow for more");
}

TEST(DailyTasksTest, AFinishedKillTaskPlaysItsCompletionAtEveryStartUntilClaimed) {
    Player player;
    for (int start = 1; start <= 2; ++start) {
        // The two starts lie one and two hours after the stored moment, well under a day, so day_5
        // does not roll over in either pass.
        MenuRun& run = player.launch(kMonday + std::chrono::hours(start));
        run.prefs().setString("Day", "day_5");  // kill 5 chiefs
        run.prefs().setString("NowDate", eng::toBinaryTimestamp(kMonday));
        run.prefs().setInt("Daily_Chiefs_kills", 7);
        run.start();
        run.frames(1);
        // Seven kills are stored for a target of five, and the status stops at 5/5.
        EXPECT_EQ(run.text("kill_target_Taskday_5/taskStatus"), "5/5") << start;
        EXPECT_EQ(run.prefs().getString("kill_target_Taskday_5"), "Done") << start;
        // One play in the second pass as well: the sounds are counted per run, and a start that
        // finds the task finished but unclaimed plays the completion anew.
        EXPECT_EQ(run.plays("TypingTick"), 1) << start;
    }
}

TEST(DailyTasksTest, TheDayMovesOnOnlyAfterAWholeDayWithEveryTaskClaimed) {
    // `later` is the time between the stored moment and the start. The last three fields are what
    // the start has to leave: the day, whether "NowDate" moved to the run's clock, and the kill
    // count.
    struct Case {
        const char* what;
        std::chrono::hours later;
        bool allClaimed;
        const char* day;
        bool nowDateMoved;
        int chiefsAfter;
    };
    // A passed day and a moved day are separate things. After 25 hours with an open task the
    // moment moves on, yet the day and its 4 kills stay, so the player keeps his progress. Nine
    // days away still advance one day only, from day_1 to day_2.
    const Case cases[] = {
        {"23 hours, all claimed", 23h, true, "day_1", false, 4},
        {"25 hours, all claimed", 25h, true, "day_2", true, 0},
        {"25 hours, one task open", 25h, false, "day_1", true, 4},
        {"nine days away, all claimed: one day on", 24h * 9, true, "day_2", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a Player of its own, so no prefs carry over from the case before.
        Player player;
        MenuRun& run = player.launch(kMonday + c.later);
        eng::PrefStore& prefs = run.prefs();
        prefs.setString("NowDate", eng::toBinaryTimestamp(kMonday));
        claimedDay(prefs, "day_1");
        if (!c.allClaimed) {
            // This has to follow `claimedDay`, which marked both tasks claimed. "Done" means
            // finished but not claimed, and that is enough to hold the day.
            prefs.setString("timer_Taskday_1", "Done");
            prefs.setString("DailyTaskAll", "NotDone");
        }
        // A count other than zero shows whether the start cleared the kills or kept them.
        prefs.setInt("Daily_Chiefs_kills", 4);
        run.start();
        EXPECT_EQ(prefs.getString("Day"), c.day);
        // A moved moment is the clock of this start, not the old moment plus 24 hours: after nine
        // days away it is kMonday plus nine days.
        EXPECT_TRUE(near(eng::fromBinaryTimestamp(prefs.getString("NowDate")), c.nowDateMoved ? kMonday + c.later : kMonday));
        // "Login" goes with the passed day, not with the day change, so the case with an open task
        // expects it too. The empty string is what an unwritten key reads as.
        EXPECT_EQ(prefs.getString("Login"), c.nowDateMoved ? "Done" : "");
        EXPECT_EQ(prefs.getInt("Daily_Chiefs_kills"), c.chiefsAfter);
        openTasks(run);
        // Index 4 is the digit behind "day_", so "day_2" gives "Day 2". This works for one-digit
        // days, which the eight days are.
        EXPECT_EQ(run.text("DailyTasks/day"), std::string("Day ") + c.day[4]);
    }
}

TEST(DailyTasksTest, ADayCompletedAndRolledOverAfterTwentyFiveHoursShowsTheNextDaysTasks) {
    Player player;
    MenuRun& first = player.launch(kMonday);
    // One stored kill meets day 1's target, so only the timer task needs time to pass.
    first.prefs().setInt("Daily_Chiefs_kills", 1);
    first.prefs().setFloat("Timer", 0);
    first.start();
    openTasks(first);
    first.seconds(121);
    ASSERT_TRUE(first.click("timer_Taskday_1/btn"));
    first.frames(1);
    takePopUp(first, "TaskDone");
    // Here the kill task is claimed last, the reverse of the earlier test, so closing the day does
    // not hang on which row is claimed last.
    ASSERT_TRUE(first.click("kill_target_Taskday_1/btn"));
    first.frames(1);
    takePopUp(first, "TaskDone");
    ASSERT_EQ(first.prefs().getString("DailyTaskAll"), "Done");
    player.quit();

    // The first run stored its moment near kMonday, so this start finds more than a day gone by
    // and the flag set, the two conditions for the next day.
    MenuRun& next = player.start(kMonday + 25h);
    EXPECT_EQ(next.prefs().getString("Day"), "day_2");
    EXPECT_EQ(next.prefs().getString("DailyTaskAll"), "NotDone");
    EXPECT_EQ(next.prefs().getInt("Daily_Chiefs_kills"), 0);
    EXPECT_EQ(next.prefs().getInt("TotalDailyTask"), 2);
    openTasks(next);
    EXPECT_EQ(next.text("DailyTasks/day"), "Day 2");
    EXPECT_EQ(next.text("timer_Taskday_2/TaskTitle"), "Play for 3 minutes");
    EXPECT_EQ(next.text("kill_target_Taskday_2/taskStatus"), "0/2");
    // Rows exist for the current day only; yesterday's are not carried along as claimed ones.
    EXPECT_EQ(next.find("timer_Taskday_1"), nullptr);
    EXPECT_EQ(next.prefs().getInt("total_cash"), 1600) << "yesterday's rewards were paid once";
    EXPECT_EQ(next.prefs().getInt("total_gold"), 105);
}

TEST(DailyTasksTest, TheEighthDayStaysUntilItsRolloverAndWrapsToAFreshFirstDay) {
    Player player;
    // Day 8 is shown as day 8 and stays stored as such.
    MenuRun& eighth = player.launch(kMonday);
    eighth.prefs().setString("Day", "day_8");
    // The stored moment equals the run's clock, so this start cannot roll the day over and day 8
    // is seen as stored.
    eighth.prefs().setString("NowDate", eng::toBinaryTimestamp(kMonday));
    // The first cycle's day 1 was claimed long ago.
    eighth.prefs().setString("timer_Taskday_1", "Claimed");
    // These old claims are the trap of the wrap: if they survived, day 1 would come back already
    // claimed with nothing left to earn.
    eighth.prefs().setString("kill_target_Taskday_1", "Claimed");
    eighth.start();
    openTasks(eighth);
    EXPECT_EQ(eighth.text("DailyTasks/day"), "Day 8");
    EXPECT_EQ(eighth.text("timer_Taskday_8/TaskTitle"), "Play for 12 minutes");
    EXPECT_EQ(eighth.prefs().getString("Day"), "day_8");
    // Writing the claims straight into the prefs stands in for twelve minutes of play and ten
    // chiefs. It comes after the start, so the menu's own set-up cannot overwrite it.
    claimedDay(eighth.prefs(), "day_8");
    player.quit();

    MenuRun& wrapped = player.start(kMonday + 25h);
    EXPECT_EQ(wrapped.prefs().getString("Day"), "day_1");
    // Both first-day tasks are back to "NotDone", so the count below is 2 again rather than 0.
    EXPECT_EQ(wrapped.prefs().getString("timer_Taskday_1"), "NotDone");
    EXPECT_EQ(wrapped.prefs().getString("kill_target_Taskday_1"), "NotDone");
    EXPECT_EQ(wrapped.prefs().getInt("TotalDailyTask"), 2);
    EXPECT_EQ(wrapped.prefs().getString("DailyTaskAll"), "NotDone");
    openTasks(wrapped);
    EXPECT_EQ(wrapped.text("DailyTasks/day"), "Day 1");
    EXPECT_EQ(wrapped.text("kill_target_Taskday_1/btn"), "In Progress");
}

TEST(DailyTasksTest, TheOpenTaskCountStaysTheDaysUnclaimedTasksHoweverOftenTheRowsRefresh) {
    Player player;
    MenuRun& run = player.launch(kMonday);
    run.prefs().setString("NowDate", eng::toBinaryTimestamp(kMonday));
    run.prefs().setString("kill_target_Taskday_1", "Claimed");
    run.prefs().setInt("TotalDailyTask", -3);  // what repeated refreshes used to leave
    run.start();
    // The seeded -3 has no influence: the count is worked out from the rows, of which only the
    // timer task is unclaimed.
    EXPECT_EQ(run.prefs().getInt("TotalDailyTask"), 1);
    // Each broadcast makes the rows refresh. A count that was lowered from its stored value for
    // every claimed row would reach -2 after three rounds.
    for (int i = 0; i < 3; ++i) run.hub().gameObject().broadcastMessage("UpdateRecords");
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("TotalDailyTask"), 1);
    // A row that finds its task already claimed reads "Claimed", while the press that claims it
    // writes "Claimed!" with the exclamation mark.
    EXPECT_EQ(run.text("kill_target_Taskday_1/btn"), "Claimed");
    EXPECT_EQ(run.prefs().getString("DailyTaskAll"), "");
}

TEST(DailyTasksTest, ATimerTaskCountsThisRunsPlayTimeAndStartsAgainAfterARestart) {
    Player player;
    MenuRun& run = player.launch(kMonday);
    run.prefs().setString("Day", "day_3");
    run.prefs().setString("NowDate", eng::toBinaryTimestamp(kMonday));
    run.prefs().setFloat("Timer", 120);  // two minutes already played in this run
    run.start();
    game::DailyTaskComponent& timer = row(run, "timer_Taskday_3");
    // `timer` holds the time left, not the time played: day 3 asks for 240 seconds, 120 are
    // already played, so 120 remain.
    EXPECT_NEAR(timer.timer, 120, 0.1);
    EXPECT_FLOAT_EQ(timer.totalTime, 240);
    EXPECT_TRUE(timer.isTime);
    run.seconds(30);
    // 120 less 30 would be 90 seconds, but the frames of the start-up have taken a little more.
    // The rest is cut to whole seconds, hence 1:29 and not 1:30.
    EXPECT_EQ(run.text("timer_Taskday_3/taskStatus"), "1:29");
    // The bar shows the share of time left, here 90 / 240 = 0.375, so it empties as the task nears
    // its end.
    EXPECT_NEAR(run.object("timer_Taskday_3/bar").getComponent<eng::ui::Image>()->fillAmount(), 90.f / 240, 0.01);
    EXPECT_EQ(run.prefs().getString("timer_Taskday_3"), "NotDone");

    // Quitting clears the run's play time: the next run's row starts from the full four minutes.
    player.quit();
    MenuRun& again = player.start(kMonday + 1h);
    // One hour is no rollover, so the row is still day 3's.
    EXPECT_NEAR(row(again, "timer_Taskday_3").timer, 240, 0.1);
    EXPECT_FLOAT_EQ(again.prefs().getFloat("Timer"), 0);
}

// A content directory holding only a tasks document of the test's own.
struct TasksDir {
    // The directory has to outlive the runs that read from its path, so a test declares its
    // TasksDir before them.
    longshot::test::TempDir dir;
    explicit TasksDir(const std::string& xml) {
        // An ofstream does not create folders: without this step it would fail to open and write
        // nothing, with no error raised.
        std::filesystem::create_directories(dir / "CustomData");
        // The unnamed stream is closed at the end of the statement, so the document is complete on
        // disk before a menu opens it.
        std::ofstream(dir / "CustomData/Tasks.xml") << xml;
    }
};

TEST(DailyTasksTest, TasksWithoutARowDoNotHoldTheDayAndAnEmptyDayMovesOn) {
    // Of the three tasks one has a type without a row, one is good, and one has the word "soon"
    // where its number belongs.
    TasksDir content(R"(<Tasks><Days>
  <day_1>
    <t><title>Find the flag</title><task_type>capture</task_type><task_target>1</task_target><reward_type>cash</reward_type><reward_value>9</reward_value></t>
    <t><title>Kill one</title><task_type>kill_target</task_type><task_target>1</task_target><reward_type>cash</reward_type><reward_value>50</reward_value></t>
    <t><title>Broken</title><task_type>timer</task_type><task_target>soon</task_target><reward_type>cash</reward_type><reward_value>9</reward_value></t>
  </day_1>
</Days></Tasks>)");
    {
    eng::AppConfig config;
    config.now = kMonday;
    MenuRun run(std::move(config), menustest::Overlays::Quiet, content.dir.path());
    run.load();
    run.prefs().setInt("Daily_Chiefs_kills", 1);
    run.start();
    EXPECT_EQ(run.prefs().getInt("TotalDailyTask"), 1) << "only the kill task has a row";
    EXPECT_EQ(run.find("capture_Taskday_1"), nullptr);
    EXPECT_EQ(run.find("timer_Taskday_1"), nullptr) << "a task whose number does not read is left out";
    openTasks(run);
    ASSERT_TRUE(run.click("kill_target_Taskday_1/btn"));
    run.frames(1);
    // A single claim closes the day. If the two left-out tasks were counted, the flag could not be
    // reached and the day would stay for good.
    EXPECT_EQ(run.prefs().getString("DailyTaskAll"), "Done");
    // 1500 plus the kill task's 50; the two rewards of 9 are not paid.
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1550);
    }

    // Day 2 has no element: an empty list that does not stop the days.
    MenuRun empty(eng::AppConfig{}, menustest::Overlays::Quiet, content.dir.path());
    empty.load();
    empty.prefs().setString("Day", "day_2");
    empty.start();
    EXPECT_EQ(empty.prefs().getInt("TotalDailyTask"), 0);
    // With no rows there is nothing to claim, so the start itself sets the flag that a last claim
    // would otherwise set.
    EXPECT_EQ(empty.prefs().getString("DailyTaskAll"), "Done");
}

// A negative reward once took money at the claim: numbers outside 0 to 1000000 leave their record out.
TEST(TaskRecordsTest, ATargetOrRewardOutsideItsRangeLeavesTheRecordOut) {
    // Of the six records the first and the last remain. 2147483647 still fits a 32-bit int, so it
    // is the range and not the number's reading that drops it; 1000001 is the first value past the
    // top.
    auto doc = eng::openRecordsFromText("CustomData/Tasks", R"(<Tasks><day_1>
      <t><task_type>timer</task_type><task_target>2</task_target><reward_value>100</reward_value></t>
      <t><task_type>timer</task_type><task_target>2</task_target><reward_value>-500</reward_value></t>
      <t><task_type>timer</task_type><task_target>3</task_target><reward_value>2147483647</reward_value></t>
      <t><task_type>kill_target</task_type><task_target>-1</task_target><reward_value>5</reward_value></t>
      <t><task_type>kill_target</task_type><task_target>1000001</task_target><reward_value>5</reward_value></t>
      <t><task_type>kill_target</task_type><task_target>1000000</task_target><reward_value>1000000</reward_value></t>
    </day_1></Tasks>)");
    ASSERT_TRUE(doc);
    const std::vector<game::TaskRecord> records = game::readTaskRecords(doc->records(), *doc);
    // The size is asserted before the indexing below. Records keep the document's order, so index
    // 1 is the sixth element.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].reward_value, 100);
    EXPECT_EQ(records[1].task_target, 1'000'000) << "the top of the range is inside";
}

TEST(DailyTasksTest, TheDayAfterEachDay) {
    // Anything that is not one of the eight known days leads to day_1: the empty string of an
    // unset pref, a ninth day, and a name with a different capital.
    const std::pair<const char*, const char*> cases[] = {
        {"day_1", "day_2"}, {"day_7", "day_8"}, {"day_8", "day_1"}, {"", "day_1"}, {"day_9", "day_1"}, {"Day_1", "day_1"},
    };
    for (const auto& [day, next] : cases) EXPECT_EQ(game::nextTaskDay(day), next) << day;
}

}  // namespace
