// The mission controller: wake-up from the hand-off, the clock, scoring, hit feedback, the two end
// routines with the series progression, the scene exits and the level-one tutorial.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/core/DateTime.hpp"
#include "mission_controller_test_support.hpp"

namespace {

using missiontest::kFrame;
using missiontest::MissionOptions;
using missiontest::MissionRun;

// Said exactly once.
bool logged(eng::LogLevel level, const std::string& part) {
    int n = 0;
    // Adds 1 for a line that has both the level and the text. A message missing altogether and one
    // repeated both make the function return false.
    for (const auto& line : eng::LogRecord::instance().lines())
        n += line.level == level && line.text.find(part) != std::string::npos;
    return n == 1;
}

// --- wake-up ---

TEST(MissionControllerTest, WakesTheMissionFromTheHandOff) {
    struct Case {
        const char* series;
        int levelNumber;  // 0: no "_Level" key at all
        const char* music;
        // One less than the number handed over: 3 gives 2 and 1 gives 0. Without a key the level
        // is -1.
        int level;
    };
    for (const Case c : {Case{"Primary", 3, "True", 2}, Case{"Daily", 1, "False", 0}, Case{"Primary", 0, "", -1}}) {
        MissionRun run;
        // Number 0 stands for a mission started without any hand-off; it has to start all the
        // same.
        if (c.levelNumber > 0) run.handOff("Glasgow", c.series, c.levelNumber, c.levelNumber + 1);
        run.app.prefs().setString("Musics", c.music);
        // This bonus and the slow time scale below are leftovers planted on purpose; the checks
        // after the start show that waking up clears both.
        run.app.prefs().setInt("LevelBonus", 55);
        run.app.setTimeScale(0.25f);
        run.start();
        game::GamePlayController& gc = run.gc();
        EXPECT_EQ(gc.level, c.level) << c.series << c.levelNumber;
        EXPECT_EQ(gc.time, 400.f);
        EXPECT_TRUE(gc.isGameStarted);
        EXPECT_FALSE(gc.isPause);
        EXPECT_EQ(run.app.prefs().getInt("LevelBonus"), 0);
        EXPECT_EQ(run.app.time().timeScale, 1.f);
        // 400 s are 6 minutes and 40 seconds. The minutes are written without a leading zero.
        EXPECT_EQ(run.text("GameTimerTxt"), "00:6:40");
        // The music plays for the exact text "True"; both "False" and an empty value leave it
        // silent.
        EXPECT_EQ(gc.Musics->isPlaying(), std::string(c.music) == "True");
        EXPECT_TRUE(gc.inputControl) << "the scene's input hub is found";
        run.frames(3);
        EXPECT_EQ(gc.blacky->color.a, 0.f) << "the black overlay is gone after the first frames";
    }
}

TEST(MissionControllerTest, AMissionWithoutInputHubOrWidgetsRunsAndSaysSoOnce) {
    // Neither a player with its input hub nor any label or popup exists, so each call below meets
    // missing objects.
    MissionRun run(MissionOptions{.player = false, .widgets = false});
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    // Called twice, as is Level1SwitchWeapon further down, so that a warning given on each call
    // would be noticed: logged accepts exactly one.
    gc.addScoreBonus(10, 5);
    gc.addScoreBonus(10, 5);
    gc.getHitPoint("Head");
    gc.LevelOneIntro(1);
    gc.Level1SwitchWeapon();
    gc.Level1SwitchWeapon();
    gc.Hud("pause");
    run.seconds(1);
    // The score is counted in the store, 10 + 10, even without a label to show it.
    EXPECT_EQ(run.app.prefs().getInt("PlayerGameScore"), 20);
    EXPECT_EQ(run.app.time().timeScale, 1.f) << "no pause menu template, no pause";
    EXPECT_FALSE(gc.isPause);
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "inputControl is not set"));
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "scoreTxt is not set"));
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "pauseMenu is not set"));
    // The mission must still be able to end. The failure waits 1 s before the menu, which 1.1 s
    // covers.
    gc.PlayerDead();
    run.seconds(1.1f);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
}

// --- the clock ---

TEST(MissionControllerTest, TheClockCountsDownFromSixFortyAndFailsTheMissionBelowOneSecond) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    // A moment on the clock, given as the total time since the start, with the text and state
    // expected then.
    struct Mark {
        float elapsed;
        const char* text;
        bool running;
    };
    // The marks lie at half seconds, away from the change of a digit. After 0.5 s, 399.5 s are
    // left, shown rounded down as 6:39; after 339.5 s, 60.5 s are left, shown as 1:00. At 399.5 s
    // half a second is left, which is below the limit of one second.
    float elapsed = 0;
    for (const Mark m : {Mark{0.5f, "00:6:39", true}, Mark{339.5f, "00:1:00", true}, Mark{340.5f, "00:0:59", true},
                         Mark{398.5f, "00:0:01", true}, Mark{399.5f, "00:0:00", false}}) {
        // Runs just the stretch since the last mark; the times in the table are totals.
        run.seconds(m.elapsed - elapsed);
        elapsed = m.elapsed;
        EXPECT_EQ(run.text("GameTimerTxt"), m.text) << m.elapsed;
        EXPECT_EQ(gc.isGameStarted, m.running) << m.elapsed;
    }
    // The remainder of about half a second is dropped: the failure sets the time to exactly 0.
    EXPECT_EQ(gc.time, 0.f);
    EXPECT_EQ(run.status(), "GameOver");
    EXPECT_TRUE(run.isOver());
}

TEST(MissionControllerTest, TheFailureStartsInTheFrameInWhichLessThanOneSecondRemains) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    // After one frame, one second and half a frame are left, so the mission goes on; after the
    // second frame it is half a frame less than a second, and the mission fails.
    gc.time = 1 + 1.5f * kFrame;
    run.frames(1);
    EXPECT_TRUE(gc.isGameStarted);
    EXPECT_FALSE(run.app.prefs().hasKey("GameStatus"));
    run.frames(1);
    EXPECT_FALSE(gc.isGameStarted);
    EXPECT_EQ(run.status(), "GameOver");
    EXPECT_EQ(run.text("GameTimerTxt"), "00:0:00");
    // 0.9 s and then 0.2 s more bracket the wait of 1 s before the menu loads.
    run.seconds(0.9f);
    EXPECT_EQ(run.text("GameTimerTxt"), "00:0:00");
    EXPECT_EQ(run.app.sceneName(), missiontest::kMission);
    run.seconds(0.2f);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMain) << "1 s after the failure";
}

TEST(MissionControllerTest, TheClockStandsWhilePausedOrWhileAnEarlierMissionIsStillOver) {
    // Two independent reasons for the clock to stand, tried one at a time: the pause, and the
    // isOver flag of an earlier mission.
    for (bool earlierMissionOver : {false, true}) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        // Set before the start, because the flag belongs to the run and not to the scene. The
        // start leaves it set, and the clock has to wait until it is cleared.
        run.app.runState<game::MissionRunState>().isOver = earlierMissionOver;
        run.start();
        game::GamePlayController& gc = run.gc();
        if (!earlierMissionOver) gc.setPauseStatus(true);
        run.seconds(5);
        EXPECT_EQ(gc.time, 400.f) << earlierMissionOver;
        // Both reasons are lifted in both passes; the one that was not in force is simply cleared
        // again.
        gc.setPauseStatus(false);
        run.app.runState<game::MissionRunState>().isOver = false;
        run.seconds(1);
        // The 5 s spent standing must not be made up for: one second of play takes one second off
        // the 400.
        EXPECT_NEAR(gc.time, 399.f, 0.05f) << earlierMissionOver;
    }
}

// --- score and hit feedback ---

TEST(MissionControllerTest, KillsKeepTheRunningScoreAndBonusInTheStore) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    // The two kills add up to a score of 100 + 80 and a bonus of 50 + 20. The later addBonus
    // raises the bonus by 5 and leaves the score alone.
    gc.addScoreBonus(100, 50);
    gc.addScoreBonus(80, 20);
    EXPECT_EQ(run.app.prefs().getInt("PlayerGameScore"), 180);
    EXPECT_EQ(run.app.prefs().getInt("LevelBonus"), 70);
    EXPECT_EQ(run.text("scoreTxt"), "180");
    gc.addBonus(5);
    EXPECT_EQ(run.app.prefs().getInt("LevelBonus"), 75);
    gc.UpdatePressText(7);
    EXPECT_EQ(run.text("progressTxt"), "7 Remaining");
    // A failed mission leaves them for the results panel.
    gc.PlayerDead();
    // Long enough to be past the wait of 1 s, so the values are read after the menu has loaded.
    run.seconds(1.5f);
    EXPECT_EQ(run.app.prefs().getInt("PlayerGameScore"), 180);
    EXPECT_EQ(run.app.prefs().getInt("LevelBonus"), 75);
}

TEST(MissionControllerTest, TheHeadShotLabelHides2sAfterTheLastHit) {
    struct Hit {
        float at;
        const char* zone;
    };
    // A series of hits and the time during which the label has to be seen.
    struct Case {
        std::vector<Hit> hits;
        float shownFrom;  // -1: never shown
        float hiddenAt;
    };
    // A hit on the head shows the label; a later hit on any listed zone moves its end. In the
    // second case the body hit at 1.5 s gives 1.5 + 2 = 3.5, in the third the legs at 2.5 s give
    // 4.5. A body or leg hit alone shows nothing.
    const Case cases[] = {
        {{{0, "Head"}}, 0, 2},
        {{{0, "Head"}, {1.5f, "Body"}}, 0, 3.5f},
        {{{0, "Body"}, {1, "Head"}, {2.5f, "Legs"}}, 1, 4.5f},
        {{{0, "Legs"}}, -1, 0},
    };
    for (const Case& c : cases) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        run.start();
        game::GamePlayController& gc = run.gc();
        float now = 0;
        bool everShown = false;
        size_t next = 0;
        // 6 s reach well past the latest hiding time of 4.5 s. Hits are given before the frame
        // nearest to their time, which is why half a frame is added in the comparison below.
        for (int frame = 0; frame < frametest::framesFor(6); ++frame, now += kFrame) {
            while (next < c.hits.size() && c.hits[next].at <= now + kFrame / 2) gc.getHitPoint(c.hits[next++].zone);
            run.frames(1);
            const bool shown = run.shown("hitText");
            everShown |= shown;
            // With nothing to show there is no interval to check; everShown decides these cases
            // after the loop.
            if (c.shownFrom < 0) continue;
            // Nothing is asked within 0.05 s of either edge, because the label may change a frame
            // early or late there.
            if (now >= c.shownFrom + 0.05f && now < c.hiddenAt - 0.05f) {
                EXPECT_TRUE(shown) << now;
            } else if (now > c.hiddenAt + 0.05f) {
                EXPECT_FALSE(shown) << now;
            }
        }
        EXPECT_EQ(everShown, c.shownFrom >= 0);
    }
}

// --- the end routines ---

struct Progression {
    const char* season;
    const char* series;
    int level;
    // The value of the "_LevelComp" key before the mission; the next field is its value
    // afterwards. In these cases it is one above the last level that may be played.
    int comp;
    int compAfter;
    const char* dailyAfter;  // "Game_Daily_Mission"
    int contractsAfter;
};

TEST(MissionControllerTest, CompletingAMissionAppliesTheSeriesProgression) {
    // Winning the newest level, one below the stored value, raises that value by one. The last
    // levels differ: Primary stays at 21 and Snow Sniper at 11, while Daily after level 5 and
    // Support after level 10 go back to 2. Daily also marks the day's mission done, and Support
    // counts a contract.
    const Progression cases[] = {
        {"Glasgow", "Primary", 3, 4, 5, "NotDone", 0},
        {"Glasgow", "Primary", 2, 4, 4, "NotDone", 0},   // an earlier level unlocks nothing
        {"Glasgow", "Primary", 19, 20, 21, "NotDone", 0},
        {"Glasgow", "Primary", 20, 21, 21, "NotDone", 0},
        {"Glasgow", "Daily", 5, 6, 2, "Done", 0},
        {"Glasgow", "Daily", 2, 3, 4, "Done", 0},
        {"Glasgow", "Support", 4, 5, 6, "NotDone", 1},
        {"Glasgow", "Support", 10, 11, 2, "NotDone", 1},
        {"Snow", "Sniper", 3, 4, 5, "NotDone", 0},  // a season's missions unlock one by one too
        {"Snow", "Sniper", 10, 11, 11, "NotDone", 0},
    };
    // A fixed clock, 55 years of 365 days after the epoch, so the stored time of a daily mission
    // can be compared with a known start.
    const eng::WallTime start = eng::WallTime{} + std::chrono::hours(24 * 365 * 55);
    for (const Progression& c : cases) {
        const std::string label = std::string(c.series) + " " + std::to_string(c.level);
        eng::AppConfig config;
        config.now = start;
        MissionRun run({}, std::move(config));
        run.handOff(c.season, c.series, c.level, c.comp);
        eng::PrefStore& p = run.app.prefs();
        // The daily mark and the contracts start from known values, so the columns of the table
        // show what the win itself changed.
        p.setString("Game_Daily_Mission", "NotDone");
        p.setInt("Game_Contracts", 0);
        run.start();
        const std::string compKey = std::string(c.season) + c.series + "_LevelComp";

        // The result and the progression it earns are stored together, at once: a game killed during
        // the 4 s before the menu once kept the result (and paid it) but lost the unlock.
        run.gc().LevelCompleted();
        EXPECT_EQ(run.status(), "GameUp") << label;
        EXPECT_TRUE(run.isOver());
        EXPECT_FALSE(run.gc().isGameStarted);
        // Read in the same frame as the completion, before any time has run.
        EXPECT_EQ(p.getInt(compKey), c.compAfter) << label;
        // Well into the wait, the value must be the same: the end routine may not raise it again
        // on its way to the menu.
        run.seconds(2.1f);
        EXPECT_EQ(p.getInt(compKey), c.compAfter) << label << ": applied once";
        EXPECT_EQ(p.getString("Game_Daily_Mission"), c.dailyAfter) << label;
        EXPECT_EQ(p.getInt("Game_Contracts"), c.contractsAfter) << label;
        if (std::string(c.series) == "Daily") {
            // 86400 seconds are 24 hours.
            EXPECT_EQ(p.getFloat("DailyMissionRemainingTime"), 86400.f);
            const auto saved = eng::fromBinaryTimestamp(p.getString("DailyMissionTime"));
            // The stored text may fail to parse, so the result is tested before it is read below.
            ASSERT_TRUE(saved) << label;
            EXPECT_GE(*saved, start);
            // Little time has run since the start, so 5 s is an ample upper limit for the stored
            // moment.
            EXPECT_LE(*saved, start + std::chrono::seconds(5));
        } else {
            EXPECT_FALSE(p.hasKey("DailyMissionTime")) << label;
        }
        // 2.1 + 1.8 = 3.9 s after the completion the mission is still on screen; 0.2 s later the
        // menu has replaced it.
        run.seconds(1.8f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMission) << label;
        run.seconds(0.2f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain) << label << ": 4 s after the completion";
        EXPECT_EQ(run.status(), "GameUp");
    }
}

TEST(MissionControllerTest, FailingADailyMissionMarksItNotDoneAndOtherSeriesKeepTheirKeys) {
    for (const char* series : {"Daily", "Primary", "Support"}) {
        MissionRun run;
        run.handOff("Glasgow", series, 2, 3);
        // The planted "Done" and the 4 contracts are what a failure could spoil. For Daily the
        // mark has to change, for the other two series it has to stay.
        run.app.prefs().setString("Game_Daily_Mission", "Done");
        run.app.prefs().setInt("Game_Contracts", 4);
        run.start();
        run.gc().PlayerDead();
        EXPECT_FALSE(run.gc().isGameStarted);
        EXPECT_EQ(run.status(), "GameOver");
        EXPECT_TRUE(run.isOver());
        // Past the 1 s that a failed mission waits.
        run.seconds(1.5f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain) << series;
        EXPECT_EQ(run.app.prefs().getString("Game_Daily_Mission"), std::string(series) == "Daily" ? "NotDone" : "Done");
        EXPECT_EQ(run.app.prefs().getInt("Game_Contracts"), 4);
        EXPECT_EQ(run.app.prefs().getInt(std::string("Glasgow") + series + "_LevelComp"), 3);
    }
}

// The first end routine decides the mission: dying during the wait of a won mission keeps the win and
// its progression; the last enemy falling during the wait of a failed one does not turn it into a win.
TEST(MissionControllerTest, TheFirstEndRoutineDecidesTheMission) {
    struct Case {
        bool winFirst;
        float secondAfter;
        const char* status;
        int compAfter;
        // Seconds from the first decision to the menu: 4 for a win and 1 for a failure.
        float leavesAfter;
    };
    for (const Case c : {Case{true, 1.f, "GameUp", 5, 4.f}, Case{true, 3.f, "GameUp", 5, 4.f},
                         Case{false, 0.5f, "GameOver", 4, 1.f}}) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 3, 4);
        run.start();
        game::GamePlayController& gc = run.gc();
        EXPECT_FALSE(gc.missionDecided());
        c.winFirst ? gc.LevelCompleted() : gc.PlayerDead();
        EXPECT_TRUE(gc.missionDecided());
        run.seconds(c.secondAfter);
        // The opposite end arrives during the wait of the first and has to be ignored.
        c.winFirst ? gc.PlayerDead() : gc.LevelCompleted();
        EXPECT_EQ(run.status(), c.status) << c.winFirst << c.secondAfter;
        // Runs up to 0.1 s before the menu is due. For the win interrupted at 3 s that is 4 - 3 -
        // 0.1 = 0.9 s, so a late second call that restarted or shortened the wait would be seen.
        run.seconds(c.leavesAfter - c.secondAfter - 0.1f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMission);
        run.seconds(0.2f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain) << c.winFirst << c.secondAfter;
        EXPECT_EQ(run.status(), c.status);
        EXPECT_EQ(run.app.prefs().getInt("GlasgowPrimary_LevelComp"), c.compAfter);
        EXPECT_TRUE(run.isOver());
    }
}

// A store that refused the decision (busy past its timeout, full) once lost the result, and with it the
// whole reward, without a word: it is tried again every second, the label says why, and the menu waits
// until it holds. A kill's score refused on the way is stored with it.
TEST(MissionControllerTest, ARefusedResultIsTriedAgainUntilItHoldsBeforeTheMenuLoads) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        MissionRun run;
        run.handOff("Glasgow", "Primary", 3, 4);
        run.start();
        eng::PrefStore& p = run.app.prefs();
        // While this gate answers false the store refuses writes; the empty gate set further down
        // lets them through again.
        p.setWriteGate([] { return false; });
        // Scored while the store refuses, so this score and bonus have to be kept somewhere until
        // they can be written with the result.
        run.gc().addScoreBonus(100, 50);
        won ? run.gc().LevelCompleted() : run.gc().PlayerDead();
        EXPECT_FALSE(p.hasKey("GameStatus"));
        EXPECT_EQ(run.text("progressTxt"), "Could not save: the disk is full (trying again)");
        // Longer than both the 4 s after a win and the 1 s after a failure, so the mission is held
        // back by the missing result alone.
        run.seconds(6);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMission) << "the menu waits for the result";
        EXPECT_FALSE(p.hasKey("GameStatus"));

        p.setWriteGate({});
        // One retry comes each second, so 1.1 s is enough for the next one to succeed.
        run.seconds(1.1f);
        EXPECT_EQ(run.status(), won ? "GameUp" : "GameOver");
        EXPECT_EQ(p.getInt("PlayerGameScore"), 100);
        EXPECT_EQ(p.getInt("LevelBonus"), 50);
        EXPECT_EQ(p.getInt("GlasgowPrimary_LevelComp"), won ? 5 : 4);
        // The normal wait, 4 s or 1 s, with a small margin.
        run.seconds(won ? 4.1f : 1.1f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
        // Several attempts were made for one win, yet the level value moves from 4 to 5 and no
        // further.
        EXPECT_EQ(p.getInt("GlasgowPrimary_LevelComp"), won ? 5 : 4) << "progressed once";
    }
}

// --- scene exits ---

TEST(MissionControllerTest, TheEndRoutinesAddTheMissionsTimeToTheTimerAndLoadMainAtOnce) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    // Time from earlier missions. The 3 s played here are added to it, which gives 33.
    run.app.prefs().setFloat("Timer", 30);
    run.start();
    run.seconds(3);
    run.gc().showLoadingBar("gameup");
    EXPECT_EQ(run.gc().action, "gameup");
    EXPECT_NEAR(run.app.prefs().getFloat("Timer"), 33.f, 0.1f);
    // Counted before the next frame. This way out loads the menu directly, unlike the buttons of
    // the pause menu, which put up the overlay.
    EXPECT_EQ(run.countNamed("Loading..."), 0) << "no loading screen";
    run.frames(1);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
}

TEST(MissionControllerTest, LeavingFromThePauseMenuGoesThroughTheLoadingScreen) {
    struct Case {
        const char* button;
        const char* scene;
        const char* status;
    };
    for (const Case c : {Case{"main", missiontest::kMain, "NONE"}, Case{"replay", missiontest::kMission, "Kept"}}) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        // A result planted beforehand shows the difference between the buttons: "main" overwrites
        // it with "NONE", "replay" leaves it as it is.
        run.app.prefs().setString("GameStatus", "Kept");
        run.start();
        run.seconds(2);
        run.gc().Hud("pause");
        ASSERT_NE(run.pauseMenu(), nullptr);
        run.pauseMenu()->ClickButton(c.button);
        // The click itself lets time run again, without waiting for the new scene.
        EXPECT_EQ(run.app.time().timeScale, 1.f);
        EXPECT_EQ(run.gc().action, c.button);
        EXPECT_EQ(run.status(), c.status) << c.button;
        EXPECT_NEAR(run.app.prefs().getFloat("Timer"), 2.f, 0.1f);
        eng::GameObject& overlay = run.object("Loading...");
        // The overlay is put under the scene's canvas.
        EXPECT_EQ(overlay.parent(), &run.object("Canvas"));
        EXPECT_TRUE(overlay.getComponent<game::Loading>()->a) << "the overlay is loading";
        run.frames(1);
        EXPECT_EQ(run.countNamed("PauseMenu"), 0);
        // The load takes more than one frame, so it is waited for with a limit of 5 s; the assert
        // stops the case if the wait was unsuccessful.
        ASSERT_GE(frametest::secondsUntil(run.app, [&] { return !run.app.loading(); }, 5), 0.f);
        EXPECT_EQ(run.app.sceneName(), c.scene);
        if (std::string(c.button) == "replay") {
            EXPECT_EQ(run.gc().time, 400.f) << "a fresh mission";
            EXPECT_FALSE(run.gc().missionDecided());
        }
    }
}

// Leaving for the menu while a decided mission waits keeps its result for the results panel (which
// also clears the run's isOver); a won mission gets its progression even when the wait was cut short.
TEST(MissionControllerTest, LeavingADecidedMissionFromThePauseMenuKeepsItsResult) {
    struct Case {
        bool won;
        float pauseAfter;  // seconds after the decision
        const char* status;
        int compAfter;
    };
    // The pauses fall inside the wait that follows the decision: 0.5 s and 3 s of the 4 s after a
    // win, 0.5 s of the 1 s after a failure. A win on level 1 raises the level value from 2 to 3.
    for (const Case c : {Case{true, 0.5f, "GameUp", 3}, Case{true, 3.f, "GameUp", 3}, Case{false, 0.5f, "GameOver", 2}}) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        run.start();
        run.seconds(1);
        c.won ? run.gc().LevelCompleted() : run.gc().PlayerDead();
        run.seconds(c.pauseAfter);
        run.gc().Hud("pause");
        ASSERT_NE(run.pauseMenu(), nullptr);
        run.pauseMenu()->ClickButton("main");
        ASSERT_GE(frametest::secondsUntil(run.app, [&] { return !run.app.loading(); }, 5), 0.f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
        EXPECT_EQ(run.status(), c.status) << c.won << c.pauseAfter;
        EXPECT_EQ(run.app.prefs().getInt("GlasgowPrimary_LevelComp"), c.compAfter) << c.won << c.pauseAfter;
    }
}

// Replay from the pause menu while a decided mission waits: no results panel will show that result, so
// it is paid at once with its own score, bonus and rewards, and only once; a won mission gets its
// progression; the old end routine neither loads "Main" over the replay nor writes anything; and the
// replay starts with a running clock. Leaving the replay for the menu then abandons only the replay.
TEST(MissionControllerTest, ReplayingADecidedMissionPaysItOnceAndTheReplaysClockRuns) {
    struct Case {
        bool won;
        float pauseAfter;  // seconds after the decision
        int compAfter, cash, gold, score, xp;
    };
    // A win pays the reward and the bonus: 1000 + 300 + 50 = 1350 cash, 100 + 12 = 112 gold, and
    // 40 experience. A failure pays the bonus alone, 1050 cash, with no gold or experience. The
    // score of 200 counts in both.
    for (const Case c : {Case{true, 0.5f, 3, 1000 + 300 + 50, 100 + 12, 200, 40},
                         Case{true, 3.f, 3, 1000 + 300 + 50, 100 + 12, 200, 40},
                         Case{false, 0.5f, 2, 1000 + 50, 100, 200, 0}}) {
        SCOPED_TRACE(::testing::Message() << "won " << c.won << " paused after " << c.pauseAfter);
        MissionRun run;
        eng::PrefStore& prefs = run.app.prefs();
        run.handOff("Glasgow", "Primary", 1, 2);
        // The rewards are part of the hand-off and are still there for the replay, so paying them
        // out must not use them up.
        prefs.setInt("CashReward", 300);
        prefs.setInt("GoldReward", 12);
        prefs.setInt("XpReward", 40);
        prefs.setInt("total_cash", 1000);
        prefs.setInt("total_gold", 100);
        run.start();
        run.seconds(1);
        run.gc().addScoreBonus(200, 50);
        c.won ? run.gc().LevelCompleted() : run.gc().PlayerDead();
        run.seconds(c.pauseAfter);
        run.gc().Hud("pause");
        ASSERT_NE(run.pauseMenu(), nullptr) << "the pause menu stays available while the mission is decided";
        run.pauseMenu()->ClickButton("replay");

        // Compares the totals with fixed sums. It is called after the click, after the replay has
        // run and after the return to the menu, so a second payment at any of these points would
        // show.
        const auto expectPaidOnce = [&] {
            EXPECT_EQ(prefs.getInt("total_cash"), c.cash);
            EXPECT_EQ(prefs.getInt("total_gold"), c.gold);
            EXPECT_EQ(prefs.getInt("player_score"), c.score);
            EXPECT_EQ(prefs.getInt("curr_xp"), c.xp);
        };
        expectPaidOnce();
        EXPECT_EQ(prefs.getInt("GlasgowPrimary_LevelComp"), c.compAfter);
        EXPECT_FALSE(run.isOver());
        // The keys have to be gone and not merely set to 0 or empty; otherwise the results panel
        // could find an old result.
        for (const char* key : {"GameStatus", "LevelBonus", "PlayerGameScore"}) EXPECT_FALSE(prefs.hasKey(key)) << key;
        EXPECT_EQ(prefs.getInt("CashReward"), 300) << "the replay's own hand-off stays";

        ASSERT_GE(frametest::secondsUntil(run.app, [&] { return !run.app.loading(); }, 5), 0.f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMission);
        // The old routine would have loaded the menu 4 s after a win, so 5 s would bring it to
        // light.
        run.seconds(5);  // past the old end routine's waits
        EXPECT_EQ(run.app.sceneName(), missiontest::kMission) << "the old end routine loaded nothing";
        game::GamePlayController& replay = run.gc();
        EXPECT_FALSE(replay.missionDecided());
        // 400 - 5 leaves about 395. A clock held by an isOver flag left from the first mission
        // would still read 400.
        EXPECT_LT(replay.time, 396.f) << "the replay's clock runs";
        expectPaidOnce();
        EXPECT_EQ(prefs.getInt("GlasgowPrimary_LevelComp"), c.compAfter);

        replay.Hud("pause");
        ASSERT_NE(run.pauseMenu(), nullptr);
        run.pauseMenu()->ClickButton("main");
        ASSERT_GE(frametest::secondsUntil(run.app, [&] { return !run.app.loading(); }, 5), 0.f);
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
        // The abandoned replay has no result of its own, and leaving it must not bring back the
        // one already paid.
        EXPECT_EQ(run.status(), "NONE");
        expectPaidOnce();
    }
}

// Leaving a decided mission while the store refuses writes. A replay whose payout is refused would start
// over a result still pending: the player goes to the menu, where the panel pays it. A result still being
// tried again gets a last try as the player leaves for the menu.
TEST(MissionControllerTest, LeavingWhileTheStoreRefusesKeepsTheResultForThePanel) {
    struct Case {
        const char* button;
        // Decides when the gate closes: before the result is written, or after it has been stored
        // and before the payout.
        bool refusedAtDecision;  // otherwise only from the pause on
    };
    for (const Case c : {Case{"replay", false}, Case{"main", true}}) {
        SCOPED_TRACE(c.button);
        MissionRun run;
        eng::PrefStore& prefs = run.app.prefs();
        run.handOff("Glasgow", "Primary", 1, 2);
        prefs.setInt("CashReward", 300);
        prefs.setInt("total_cash", 1000);
        run.start();
        run.seconds(1);
        run.gc().addScoreBonus(200, 50);
        // Closed before the decision, so neither the result nor the unlocked level reaches the
        // store at first.
        if (c.refusedAtDecision) prefs.setWriteGate([] { return false; });
        run.gc().LevelCompleted();
        // Shorter than the one second between tries, so a refused result is still unsaved when the
        // player leaves and the try on leaving has to store it.
        run.seconds(0.5f);
        if (c.refusedAtDecision) {
            EXPECT_FALSE(prefs.hasKey("GameStatus"));
            prefs.setWriteGate({});  // room again just as the player leaves
        } else {
            prefs.setWriteGate([] { return false; });
        }
        run.gc().Hud("pause");
        ASSERT_NE(run.pauseMenu(), nullptr);
        run.pauseMenu()->ClickButton(c.button);
        // Opened after the click. For "replay" the payout has been refused by then, and the way to
        // the menu has to be settled already.
        prefs.setWriteGate({});
        ASSERT_GE(frametest::secondsUntil(run.app, [&] { return !run.app.loading(); }, 5), 0.f);
        // Both buttons end here: "main" as asked, "replay" because the unpaid result would
        // otherwise be lost under a new mission.
        EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
        EXPECT_EQ(run.status(), "GameUp");
        EXPECT_EQ(prefs.getInt("PlayerGameScore"), 200);
        EXPECT_EQ(prefs.getInt("GlasgowPrimary_LevelComp"), 3);
        EXPECT_EQ(prefs.getInt("total_cash"), 1000) << "nothing paid: the panel pays it";
    }
}

// Once the player has pressed Replay or Main, nothing in the scene still running behind the loading
// overlay decides the mission: no result, no isOver, no second way out.
TEST(MissionControllerTest, AMissionLeftThroughThePauseMenuDecidesNothingMore) {
    for (const char* button : {"replay", "main"}) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        run.start();
        run.seconds(1);
        game::GamePlayController& gc = run.gc();
        gc.Hud("pause");
        ASSERT_NE(run.pauseMenu(), nullptr);
        run.pauseMenu()->ClickButton(button);
        // Taken after the click, because "main" has just written "NONE" while "replay" writes
        // nothing; the calls below must not change either.
        const std::string status = run.status();
        // The scene still exists behind the overlay, so an enemy or the player may die in it. Both
        // end routines are called directly to stand for that.
        gc.PlayerDead();
        gc.LevelCompleted();
        EXPECT_FALSE(gc.missionDecided()) << button;
        EXPECT_EQ(run.status(), status) << button;
        EXPECT_FALSE(run.isOver()) << button;
        run.frames(1);
        gc.Hud("pause");
        EXPECT_EQ(run.pauseMenu(), nullptr) << button << ": no pause menu while the overlay loads";
        // A second request to leave would have added a second overlay.
        EXPECT_EQ(run.countNamed("Loading..."), 1) << button;
    }
}

// --- level-one tutorial ---

TEST(MissionControllerTest, TheTutorialShowsEachStepsLessonAndFreezesTheGame) {
    struct Case {
        int step;
        const char* title;
        const char* message;
        int weapon;
        const char* hint;
    };
    // The step chooses the text, the weapon number and which of the two hints is shown. Step 3 is
    // the one that uses the hint for the grenade.
    const Case cases[] = {
        {1, "MP5", "Use this Gun and Kill Enemy", 2, "WeaponHint"},
        {2, "M4", "Use this Gun and Kill Enemy", 3, "WeaponHint"},
        {3, "Grenade", "Use this Grenade and destroy Enemy car ", 7, "GrenadeHint"},
        {4, "Sniper", "Use this Gun and Kill Enemy", 5, "WeaponHint"},
        {5, "ShotGun", "Use this Gun and Kill Enemy", 4, "WeaponHint"},
    };
    for (const Case& c : cases) {
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        run.start();
        game::GamePlayController& gc = run.gc();
        // A starting value unlike the numbers of the guns, 2 to 5, so that the rows for guns show
        // a real change.
        gc.currentWeapon = 7;
        gc.LevelOneIntro(c.step);
        EXPECT_TRUE(run.shown("IntroPopUp")) << c.step;
        EXPECT_EQ(run.text("Title"), c.title);
        EXPECT_EQ(run.text("Message"), c.message);
        EXPECT_EQ(run.text("IntroPopUpButton"), "Switch Weapon");
        EXPECT_EQ(gc.currentWeapon, c.weapon) << c.step;
        EXPECT_TRUE(run.shown(c.hint)) << c.step;
        EXPECT_FALSE(run.shown(std::string(c.hint) == "WeaponHint" ? "GrenadeHint" : "WeaponHint"));
        // The game stands still until the button is pressed, so the player can read the lesson.
        EXPECT_EQ(run.app.time().timeScale, 0.f);
    }
    // Steps without a lesson leave the game running.
    for (int step : {0, 6, -1}) {
        // A new mission for each of these steps, as no popup or frozen time may be left over from
        // another one. They cover the values just outside 1 to 5 and a negative one.
        MissionRun run;
        run.handOff("Glasgow", "Primary", 1, 2);
        run.start();
        run.gc().LevelOneIntro(step);
        EXPECT_FALSE(run.shown("IntroPopUp")) << step;
        EXPECT_FALSE(run.shown("WeaponHint"));
        EXPECT_EQ(run.app.time().timeScale, 1.f) << step;
    }
}

TEST(MissionControllerTest, TheTutorialButtonClosesThePopupAndRequestsTheGunForASecond) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    run.frames(1);
    gc.LevelOneIntro(2);
    // Hidden by hand, so that the check below shows the button bringing it back.
    run.object("hud").setActive(false);
    run.seconds(3);  // frozen: nobody has pressed the button
    EXPECT_TRUE(run.shown("IntroPopUp"));
    // Called as the popup's button would call it. All effects are looked for at once, before
    // another frame has run.
    gc.Level1SwitchWeapon();
    EXPECT_EQ(run.app.time().timeScale, 1.f);
    EXPECT_FALSE(run.shown("IntroPopUp"));
    EXPECT_FALSE(run.shown("WeaponHint"));
    EXPECT_TRUE(run.shown("hud"));
    game::InputControl& hub = *gc.inputControl;
    // Step 2 chose weapon 3, and the button asks the input hub for that same slot.
    EXPECT_TRUE(hub.slotRequested(3));
    // Still requested after 0.9 s and withdrawn after 1.1 s, which brackets the one second.
    run.seconds(0.9f);
    EXPECT_TRUE(hub.slotRequested(3));
    run.seconds(0.2f);
    EXPECT_FALSE(hub.slotRequested(3)) << "the request ends after 1 s";
}

TEST(MissionControllerTest, AHintFromTheCarOrHelicopterClosesItselfAfter2s) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 2, 3);
    run.start();
    game::GamePlayController& gc = run.gc();
    // Shown by hand, to see that the popup takes a visible weapon hint with it when it closes.
    run.object("WeaponHint").setActive(true);
    gc.ShowMessage("Destroy Heli", "Use Rocket Launcher  and destroy Helicopter");
    EXPECT_TRUE(run.shown("IntroPopUp"));
    EXPECT_EQ(run.text("Title"), "Destroy Heli");
    EXPECT_EQ(run.text("Message"), "Use Rocket Launcher  and destroy Helicopter");
    // The two runs bracket the 2 s, at 1.9 s and 2.1 s. No button is pressed: unlike a tutorial
    // lesson, this popup goes away by itself.
    run.seconds(1.9f);
    EXPECT_TRUE(run.shown("IntroPopUp"));
    run.seconds(0.2f);
    EXPECT_FALSE(run.shown("IntroPopUp"));
    EXPECT_FALSE(run.shown("WeaponHint"));
    EXPECT_TRUE(run.shown("hud"));
    EXPECT_EQ(run.app.time().timeScale, 1.f);
}

}  // namespace
