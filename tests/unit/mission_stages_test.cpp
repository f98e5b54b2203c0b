// The level-stage controller: set-up of the running level, kills and steps, special helicopters, the
// alerts, the walk to each firing position, and a scene without the asked-for level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/core/Application.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/player/InputControl.hpp"
#include "mission_stages_test_support.hpp"

namespace {

using eng::GameObject;
using eng::Vec3;
using game::Brio_GamePlayController;
using stagetest::logged;

// Every wait below is checked to within a few of these frames, because a timer can only be seen to
// fire on a frame boundary.
constexpr float kFrame = frametest::kFrame;

// A mission scene whose running level has one step per entry of `stepSizes`, each enemy a rifleman
// (switched off, so that only the alerts reach it). The entries of TotalLevel other than the running
// one are placeholders; one of them has a scenery root, which the set-up must hide.
struct Stage : stagetest::Mission {
    Brio_GamePlayController* stage = nullptr;
    game::InputControl* input = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    GameObject* player = nullptr;
    GameObject* weapons = nullptr;
    GameObject* start = nullptr;
    GameObject* levelRoot = nullptr;
    GameObject* otherRoot = nullptr;
    // Filled by the constructor, so steps[s] and positions[s] belong to the same step. Objects are
    // created through the app and Stage never deletes them.
    std::vector<GameObject*> steps, positions, helis;

    // Builds the whole scene but starts nothing. Tests may still change level data or preferences
    // until they call begin(), and the defaults give a level without special helicopters.
    Stage(eng::Application& a, int levelIndex, const std::vector<int>& stepSizes, int specialHelis = 0,
          int activeHelis = 1)
        : Mission(a, levelIndex) {
        player = &app.createObject("Player", &root);
        player->tag = "Player";
        agent = &player->addComponent<eng::NavMeshAgent>();
        // Starts switched off so that a test can see the set-up switch it on.
        agent->setEnabled(false);
        input = &player->addComponent<game::InputControl>();
        weapons = &app.createObject("Player_AllWeapons", &root);

        auto& stageObject = app.createObject("LevelManager", &root);
        stage = &stageObject.addComponent<Brio_GamePlayController>();
        stage->Player = player;
        stage->Player_AllWeapons = weapons;
        // At least two entries, so a scene for level index 0 still has entry 1 for the other root.
        // Index 4 gives five entries, of which 1 to 3 stay empty. The resize must come before the
        // reference to the running entry is taken, since growing the vector later would invalidate
        // it.
        stage->TotalLevel.resize(size_t(std::max(levelIndex + 1, 2)));

        auto& level = stage->TotalLevel[size_t(levelIndex)];
        level.LevelName = "Level " + std::to_string(levelIndex + 1);
        levelRoot = &app.createObject(level.LevelName, &root);
        level.Level.CurrentLevel = levelRoot;
        start = &app.createObject("Start", levelRoot);
        // Position and yaw both differ from a fresh object's, so a player that was never placed
        // cannot pass for one that was.
        start->transform().setPosition({10, 2, -5});
        start->transform().setEulerAngles({0, 90, 0});
        level.Level.PlayerStartingPoint = start;
        for (size_t s = 0; s < stepSizes.size(); ++s) {
            auto& step = app.createObject("Step" + std::to_string(s), levelRoot);
            for (int e = 0; e < stepSizes[s]; ++e)
                app.createObject("Enemy" + std::to_string(e), &step).addComponent<game::SniperEnemies>().setEnabled(false);
            steps.push_back(&step);
            level.Level.Enemies.push_back(&step);
            auto& position = app.createObject("Pos" + std::to_string(s), levelRoot);
            // Firing positions lie 10 apart along x: 0, 10, 20 for three steps.
            position.transform().setPosition({float(s) * 10, 0, 0});
            positions.push_back(&position);
            level.Level.PlayerPosition.push_back(&position);
        }
        for (int h = 0; h < specialHelis; ++h) {
            auto& heli = app.createObject("Heli" + std::to_string(h), levelRoot);
            // The first activeHelis helicopters are active and the rest wait hidden. With 2 and 1,
            // helis[0] is active and helis[1] is not.
            heli.setActive(h < activeHelis);
            helis.push_back(&heli);
            level.Level.specialHeli.push_back(&heli);
        }
        auto& door = app.createObject("Door", levelRoot);
        // Closed off at first, so that its being active after begin() proves the set-up reached
        // the door list.
        door.setActive(false);
        level.Level.AutomaticDoorsUsed.push_back(&door);

        otherRoot = &app.createObject("Other level", &root);
        stage->TotalLevel[levelIndex == 0 ? 1 : 0].Level.CurrentLevel = otherRoot;
    }

    // Looks the door up through the controller's currentLevel, so it is only usable after begin()
    // and with a level that exists. An index of -1 or a placeholder entry has no door to return.
    GameObject* door() const { return stage->TotalLevel[size_t(stage->currentLevel)].Level.AutomaticDoorsUsed[0].get(); }
    std::string remaining() const { return progress->text; }
    bool completed() const { return controller->missionDecided(); }
    // One line is logged per alerted rifleman, so this counts riflemen reached and not rounds of
    // alerts.
    int alerts() const { return logged("Get Alert All"); }
    // Reports deaths to the controller without touching the enemy objects. The riflemen of a
    // cleared step therefore stay active and still receive later alerts.
    void kill(int n) {
        for (int i = 0; i < n; ++i) stage->EnemyDie();
    }
    void run(float seconds) { frametest::run(app, seconds); }
};

// --------------------------------------------------------------------------------------------------

TEST(StageSetUp, ShowsOnlyTheRunningLevelWithItsFirstStepAndPlacesThePlayer) {
    eng::Application app{longshot::test::seededConfig()};
    Stage s(app, 1, {3, 2, 4});
    s.begin();

    EXPECT_EQ(s.stage->currentLevel, 1);
    // The total is the sum over all steps, 3 + 2 + 4 = 9, while the count for the current step
    // covers only the first 3.
    EXPECT_EQ(s.stage->totalEnemy, 9);
    EXPECT_EQ(s.stage->totalLevelStep, 3);
    EXPECT_EQ(s.stage->TotalEnemyForCurrentStep, 3);
    EXPECT_EQ(logged("total Enemies 9 total Steps 3"), 1);
    EXPECT_EQ(s.remaining(), "9 Remaining");

    EXPECT_TRUE(s.levelRoot->activeSelf());
    EXPECT_FALSE(s.otherRoot->activeSelf());
    EXPECT_TRUE(s.steps[0]->activeSelf());
    EXPECT_FALSE(s.steps[1]->activeSelf());
    EXPECT_FALSE(s.steps[2]->activeSelf());
    EXPECT_TRUE(s.door()->activeSelf());

    for (GameObject* placed : {s.player, s.weapons}) {
        SCOPED_TRACE(placed->name);
        Vec3 p = placed->transform().position();
        EXPECT_NEAR(glm::distance(p, Vec3(10, 2, -5)), 0, 1e-4f);
        EXPECT_NEAR(placed->transform().eulerAngles().y, 90, 1e-3f);
    }
    EXPECT_TRUE(s.agent->enabled());

    // The loadout settles for 3 s before the walk to the first firing position.
    EXPECT_FALSE(s.input->DestPoint);
    float walk = frametest::secondsUntil(app, [&] { return bool(s.input->DestPoint); }, 5);
    // The window runs from 2.5 frames before 3 s to half a frame after it, which absorbs the
    // rounding of the wait to whole frames.
    EXPECT_NEAR(walk, 3 - kFrame, 1.5f * kFrame);
    EXPECT_EQ(s.input->DestPoint.get(), s.positions[0]);
    EXPECT_EQ(logged("playerPosition : Pos0"), 1);
}

TEST(StageKills, StepsOfThreeTwoAndFourAdvanceAfterEachClearedStepAndTheNinthKillCompletes) {
    eng::Application app{longshot::test::seededConfig()};
    Stage s(app, 2, {3, 2, 4});
    s.begin();
    // Gets past the 3 s loadout wait, so the walk to Pos0 has already been ordered and later
    // changes of DestPoint come from the steps alone.
    s.run(3.5f);

    s.kill(2);
    EXPECT_EQ(s.remaining(), "7 Remaining");
    s.kill(1);  // step 0 cleared
    EXPECT_EQ(s.remaining(), "6 Remaining");
    EXPECT_EQ(logged("EnemyDie"), 3);
    // The next step is due 1.5 s after the clearing kill. Checking at 1.4 s and again at 1.6 s
    // brackets that moment from both sides.
    s.run(1.4f);
    EXPECT_FALSE(s.steps[1]->activeSelf());
    EXPECT_EQ(s.stage->CurrentStep, 0);
    s.run(0.2f);
    EXPECT_TRUE(s.steps[1]->activeSelf());
    EXPECT_EQ(s.stage->CurrentStep, 1);
    EXPECT_EQ(s.stage->TotalEnemyForCurrentStep, 2);
    EXPECT_EQ(s.input->DestPoint.get(), s.positions[1]);
    EXPECT_EQ(logged("playerPosition : Pos1"), 1);

    s.kill(2);
    s.run(1.6f);
    EXPECT_EQ(s.stage->CurrentStep, 2);
    EXPECT_TRUE(s.steps[2]->activeSelf());
    EXPECT_EQ(s.stage->TotalEnemyForCurrentStep, 4);

    // Three of the last step's four enemies: 9 - 3 - 2 - 3 leaves 1, so the level must still be
    // open.
    s.kill(3);
    EXPECT_FALSE(s.completed());
    EXPECT_EQ(s.remaining(), "1 Remaining");
    s.kill(1);
    // No frame runs between the kill and this check, so completion has to happen inside EnemyDie
    // itself.
    EXPECT_TRUE(s.completed()) << "the ninth kill completes the level at once";
    EXPECT_EQ(s.remaining(), "0 Remaining");
    EXPECT_EQ(app.prefs().getString("GameStatus"), "GameUp");
    // Longer than the 1.5 s step delay, so a step wrongly scheduled by the last kill would show up
    // here.
    s.run(2);
    EXPECT_EQ(s.stage->CurrentStep, 2) << "no further step after the last kill";
}

TEST(StageKills, AKillWhileTheNextStepIsPendingAdvancesTwoSteps) {
    eng::Application app{longshot::test::seededConfig()};
    Stage s(app, 1, {3, 2, 4});
    s.begin();
    s.kill(3);
    s.run(0.5f);
    s.kill(1);  // inside the 1.5 s: the running step's count drops below 0
    EXPECT_EQ(s.stage->TotalEnemyForCurrentStep, -1);
    // Ends 3 s after the third kill and 2.5 s after the fourth, so the 1.5 s delay has run out
    // counted from either one.
    s.run(2.5f);
    EXPECT_EQ(s.stage->CurrentStep, 2);
    EXPECT_TRUE(s.steps[1]->activeSelf());
    EXPECT_TRUE(s.steps[2]->activeSelf());
    EXPECT_EQ(s.input->DestPoint.get(), s.positions[2]);
    // The level total counts every kill whichever step it falls in: 9 - 4 = 5.
    EXPECT_EQ(s.remaining(), "5 Remaining");
    EXPECT_FALSE(s.completed());
}

// The tutorial is the level whose file says so, not level index 0: the first mission of every other
// series is alerted like any level.
TEST(StageAlerts, TheTutorialLevelIsNotAlertedAtSetUpOtherLevelsAre5sLaterAndEveryNewStep3sAfterItStarts) {
    struct Case {
        int levelIndex;
        bool tutorial;
        float firstAlert;  // seconds after the set-up; < 0: none before the first step is cleared
    };
    for (Case c : {Case{0, true, -1}, Case{0, false, 5}, Case{1, false, 5}, Case{4, false, 5}}) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex) + (c.tutorial ? ", the tutorial" : ""));
        eng::Application app{longshot::test::seededConfig()};
        Stage s(app, c.levelIndex, {3, 2, 4});
        // Has to be set before begin(), because the set-up decides then whether to schedule the
        // first alert.
        s.stage->TotalLevel[size_t(c.levelIndex)].Level.tutorial = c.tutorial;
        s.begin();
        // secondsUntil gives a negative value when the condition is not met within the limit. The
        // 7 s limit leaves room for the 5 s alert and also serves as the proof of silence for the
        // tutorial.
        float alerted = frametest::secondsUntil(app, [&] { return s.alerts() > 0; }, 7);
        if (c.firstAlert < 0) {
            EXPECT_LT(alerted, 0);
        } else {
            EXPECT_NEAR(alerted, c.firstAlert - kFrame, 1.5f * kFrame);
            EXPECT_EQ(s.alerts(), 3) << "every rifleman on an active object, once";
        }

        // 0 for the tutorial and 3 for the other cases, so the checks below compare differences
        // and hold for both.
        const int before = s.alerts();
        s.kill(3);
        // Step 1 comes in 1.5 s after the kill and is alerted 3 s after that, with step 0's riflemen
        // (still standing in this scene).
        float next = frametest::secondsUntil(app, [&] { return s.alerts() > before; }, 7);
        // 1.5 s until the step comes in plus 3 s until its alert. Two waits follow each other and
        // each can round to a frame, hence the wider tolerance.
        EXPECT_NEAR(next, 4.5f, 2.5f * kFrame);
        // Step 0's 3 riflemen and step 1's 2 are on active objects; step 2's 4 are still hidden
        // and are not reached.
        EXPECT_EQ(s.alerts() - before, 5);
        EXPECT_TRUE(game::SniperEnemies::AlertAll(app));
    }
}

TEST(StageHelicopters, TheFirstSpecialHelicopterDownBringsTheOthersInAndTheLastCompletes) {
    eng::Application app{longshot::test::seededConfig()};
    Stage s(app, 1, {3, 2, 4}, 2, 1);
    s.begin();
    ASSERT_FALSE(s.helis[1]->activeSelf());
    s.stage->HeliDestroy();
    EXPECT_TRUE(s.helis[1]->activeSelf());
    EXPECT_FALSE(s.completed());
    // A helicopter does not count as an enemy, so the total stays at 9 until the last one ends the
    // level and sets it to 0 with every rifleman still standing.
    EXPECT_EQ(s.remaining(), "9 Remaining");
    s.stage->HeliDestroy();
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(s.remaining(), "0 Remaining");
}

TEST(StageHelicopters, WithoutSpecialHelicoptersOneHelicopterDownCompletesTheLevel) {
    eng::Application app{longshot::test::seededConfig()};
    Stage s(app, 1, {3, 2, 4});
    s.begin();
    // The special helicopter list is empty here, so there is nothing to bring in and the first
    // call already finishes the level.
    s.stage->HeliDestroy();
    EXPECT_TRUE(s.completed());
    EXPECT_EQ(s.remaining(), "0 Remaining");
}

TEST(StageMissingLevel, ALevelTheSceneDoesNotHoldLogsOneErrorAndRunsNothing) {
    struct Case {
        const char* what;
        int askedIndex;  // the hand-off's level index; entry 0 is a placeholder the scene did not fill
    };
    for (Case c : {Case{"past the end", 5}, Case{"placeholder", 0}, Case{"negative", -1}}) {
        SCOPED_TRACE(c.what);
        eng::Application app{longshot::test::seededConfig()};
        Stage s(app, 1, {3, 2, 4});
        // The preference counts levels from 1, so indices 5, 0 and -1 are stored as 6, 1 and 0. It
        // is written after the scene was built for index 1 and before begin() reads it.
        app.prefs().setInt("GlasgowPrimary_Level", c.askedIndex + 1);
        s.begin();
        // Nine kills, a helicopter or a new step would each change a running level. Here all these
        // calls must do nothing, and must not log further errors either.
        s.kill(9);
        s.stage->HeliDestroy();
        s.stage->StartNextStep();
        // Outlasts both the 3 s wait before the first walk and the 5 s wait before the first
        // alert.
        s.run(6);

        EXPECT_EQ(stagetest::loggedAt(eng::LogLevel::Error), 1);
        // The asked index is kept even when it is unusable, so currentLevel alone does not show
        // that a level is running.
        EXPECT_EQ(s.stage->currentLevel, c.askedIndex);
        EXPECT_FALSE(s.completed());
        EXPECT_EQ(s.remaining(), "");
        EXPECT_EQ(logged("EnemyDie"), 0);
        EXPECT_EQ(logged("playerPosition :", true), 0);
        EXPECT_FALSE(s.input->DestPoint);
        EXPECT_TRUE(s.levelRoot->activeSelf()) << "the scene is left as it was built";
        EXPECT_NEAR(glm::distance(s.player->transform().position(), Vec3(0)), 0, 1e-4f);
    }
}

TEST(PlayerPositionSwitcher, MovesItsObjectToOneOfThePointsWithThatPointsAngles) {
    eng::AppConfig config;
    // A fixed seed makes the 30 picks the same on every run, so the check that each point occurs
    // cannot fail by chance.
    config.seed = 7;
    eng::Application app(std::move(config));
    std::vector<GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        auto& p = app.createObject("Point" + std::to_string(i));
        // Points are 5 apart, so the 1e-4 tolerance can match at most one of them. Their yaws of
        // 10, 40 and 70 degrees are distinct and never 0, so an unturned object fails.
        p.transform().setPosition({float(i) * 5, 1, 2});
        p.transform().setLocalEulerAngles({0, float(i) * 30 + 10, 0});
        points.push_back(&p);
    }
    std::vector<int> chosen(points.size(), 0);
    for (int n = 0; n < 30; ++n) {
        auto& holder = app.createObject("Switched");
        // The object stays inactive until its point list is filled, so the switcher does not wake
        // with nothing to choose from.
        holder.setActive(false);
        auto& sw = holder.addComponent<game::PlayerPositionSwitcher>();
        for (auto* p : points) sw.randomPoints.emplace_back(p);
        holder.setActive(true);
        int match = -1;
        for (size_t i = 0; i < points.size(); ++i)
            if (glm::distance(holder.transform().position(), points[i]->transform().position()) < 1e-4f) match = int(i);
        // Must stop the test here, since a match of -1 would index far outside points and chosen
        // below.
        ASSERT_GE(match, 0);
        EXPECT_NEAR(holder.transform().localEulerAngles().y, points[size_t(match)]->transform().localEulerAngles().y,
                    1e-3f);
        ++chosen[size_t(match)];
    }
    for (int count : chosen) EXPECT_GT(count, 0) << "every point can be chosen";
}

}  // namespace
