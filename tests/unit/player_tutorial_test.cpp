// The walk between firing positions inside a running mission: the stage controller sends the player,
// and each arrival on the tutorial level (the level whose file asks for it) shows the lesson of the step
// reached.
#include "engine/core/Time.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "player_test_support.hpp"

namespace playertest {
namespace {

class MissionWalk : public PlayerYard {
protected:
    game::GamePlayController* mission = nullptr;
    game::Brio_GamePlayController* stages = nullptr;
    GameObject* positions[2] = {};
    GameObject* weaponHint = nullptr;

    // A mission of two steps of one enemy each, with firing positions 8 m ahead and then 8 m right.
    void startMission(int levelNumber, bool tutorial) {
        app.prefs().setString("GPSeason", "Glasgow");
        app.prefs().setString("GPSeries", "Primary");
        app.prefs().setInt("GlasgowPrimary_Level", levelNumber);
        wake();

        GameObject& root = app.createObject("Mission");
        root.setActive(false);
        auto& popUp = app.createObject("IntroPopUp", &root);
        weaponHint = &app.createObject("WeaponHint", &root);
        auto& grenadeHint = app.createObject("GrenadeHint", &root);
        for (GameObject* o : {&popUp, weaponHint, &grenadeHint}) o->setActive(false);
        mission = &root.addComponent<game::GamePlayController>();
        mission->introPopUp.popUp = &popUp;
        mission->introPopUp.introHud = {weaponHint, &grenadeHint};

        stages = &root.addComponent<game::Brio_GamePlayController>();
        stages->Player = rig.root;
        stages->TotalLevel.resize(size_t(levelNumber));
        auto& level = stages->TotalLevel.back().Level;
        level.tutorial = tutorial;
        level.CurrentLevel = &app.createObject("Level", &root);
        level.PlayerStartingPoint = &app.createObject("Start", &root);
        for (int step = 0; step < 2; ++step) {
            GameObject& group = app.createObject("Step" + std::to_string(step), &root);
            app.createObject("Enemy", &group);
            level.Enemies.emplace_back(&group);
            positions[step] = &app.createObject("FiringPosition" + std::to_string(step), &root);
            positions[step]->transform().setPosition(step == 0 ? Vec3(0, 0, 8) : Vec3(8, 0, 8));
            level.PlayerPosition.emplace_back(positions[step]);
        }
        root.setActive(true);
    }

    // Runs until the player has arrived at the firing position of `step`; false after 15 s.
    bool arriveAt(int step) {
        return frametest::secondsUntil(app, [&] {
            return stages->CurrentStep == step && hub->tempTransform.get() == positions[step] && !hub->changePoint;
        }, 15.f) >= 0;
    }
};

TEST_F(MissionWalk, EveryArrivalOnTheTutorialLevelShowsTheLessonOfItsStep) {
    startMission(1, true);
    ASSERT_TRUE(arriveAt(0));
    EXPECT_EQ(namesOf(hub->Sniper), (std::vector<std::string>{"M1911", "MP5", "M4", "Shotgun", "Sniper"}));
    EXPECT_EQ(app.time().timeScale, 1) << "step 0 has no lesson";
    EXPECT_FALSE(weaponHint->activeSelf());

    stages->EnemyDie();
    ASSERT_TRUE(arriveAt(1));
    EXPECT_EQ(mission->currentWeapon, 2);
    EXPECT_EQ(app.time().timeScale, 0);
    EXPECT_TRUE(weaponHint->activeSelf());

    // The lesson's button asks the kit for the MP5 (slot 2).
    mission->Level1SwitchWeapon();
    run(0.1f);
    EXPECT_EQ(rig.order->currentSlot(), 2);
}

class MissionWalkOnOtherLevels : public MissionWalk, public ::testing::WithParamInterface<int> {};

// Level 2, and level 1 of a level file without the tutorial (the first mission of every other series).
TEST_P(MissionWalkOnOtherLevels, AnArrivalOnlyStopsTheWalk) {
    startMission(GetParam(), false);
    ASSERT_TRUE(arriveAt(0));
    EXPECT_EQ(namesOf(hub->Sniper), (std::vector<std::string>{"M1911", "MP5", "M4", "Shotgun", "Sniper"}));
    stages->EnemyDie();
    ASSERT_TRUE(arriveAt(1));
    EXPECT_TRUE(rig.agent->isStopped());
    EXPECT_EQ(mission->currentWeapon, 0);
    EXPECT_EQ(app.time().timeScale, 1);
    EXPECT_FALSE(weaponHint->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(LevelNumbers, MissionWalkOnOtherLevels, ::testing::Values(1, 2));

}  // namespace
}  // namespace playertest
