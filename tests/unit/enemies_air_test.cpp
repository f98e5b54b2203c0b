// Helicopters and sky divers in a small level built as the mission scene builds it: the helicopter's
// damage, fall and single report for each destroy type, its strength bar, its gun and waits, the
// drops with their rules, and the divers' glide, hand-over to the rifleman, death in the air, markers
// and place in their step's count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/effects/Minimap.hpp"
#include "engine/effects/PathMover.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/HeliAIController.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/scenes/LevelActors.hpp"
#include "game/scenes/LevelHelicopters.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/mission/Projectiles.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "game/player/MissionBot.hpp"
#include "mission_stages_test_support.hpp"
#include "tests/support/TempDir.hpp"

using eng::GameObject;
using eng::Vec3;
using namespace game;
using stagetest::logged;

namespace {

// A yard with two steps. Step 0: a soldier and "Step Gunship", one of its enemies. Step 1: a soldier
// and the two divers of "Carrier", which circles the yard dropping them while step 1 is on. "Special"
// is the level's special helicopter; "Spare" a helicopter that takes no damage.
constexpr const char* kAirYard = R"(<?xml version="1.0" encoding="utf-8"?>
<Level name="Air Yard">
  <Templates>
    <Rifleman kind="Soldiers" Health="100" score="100" cashReward="10" StandingAnim="0.5"/>
    <Rifleman kind="Commandors" Health="100" score="220" cashReward="35" behaviour="AIMING_PLAYER" StandingAnim="0.5"/>
  </Templates>
  <Geometry>
    <Ground name="Yard" position="0 0 0" size="120 120"/>
    <Cover name="Crate Stack" position="30 0 30" size="4 3 4"/>
  </Geometry>
  <PlayerStart position="0 0 -30"/>
  <Step>
    <FiringPosition position="0 0 -30"/>
    <Rifleman name="Yard Soldier" kind="Soldiers" position="0 0 20"/>
    <Helicopter name="Step Gunship" position="-40 25 0" speed="10" heliTask="None" heliDestroyType="EnemiesType"
                power="200">
      <Waypoint position="-40 25 20"/>
    </Helicopter>
  </Step>
  <Step>
    <FiringPosition position="5 0 -30"/>
    <Rifleman name="Back Soldier" kind="Soldiers" position="5 0 25"/>
  </Step>
  <Helicopter name="Carrier" position="0 30 0" speed="20" heliTask="SkyDivers" heliDestroyType="None" startMove="true">
    <Waypoint position="10 30 0"/>
    <Waypoint position="20 30 0"/>
    <Waypoint position="20 30 10"/>
    <SkyDiver name="Diver A" kind="Commandors" step="1" AlertPos="10 0 0" noDropPoints="0"/>
    <SkyDiver name="Diver B" kind="Commandors" step="1" AlertPos="-10 0 5"/>
  </Helicopter>
  <Helicopter name="Special" position="40 30 40" speed="10" heliTask="Fire" heliDestroyType="SpecialType"
              power="300" range="150" delayTime="10">
    <Waypoint position="40 30 20"/>
    <Waypoint position="20 30 20"/>
  </Helicopter>
  <Helicopter name="Spare" position="-40 40 40" speed="10" heliTask="None" heliDestroyType="None">
    <Waypoint position="-40 40 20"/>
  </Helicopter>
</Level>
)";

// The level built as the mission builds it, under one inactive root that wakes as a scene would.
struct AirMission : stagetest::Mission {
    longshot::test::TempDir cache;
    LevelData level;
    LevelObjects world;
    MissionTemplates templates;
    AirTemplates air;
    LevelHelicopterObjects helis;
    Brio_GamePlayController* stage = nullptr;
    GameObject* player = nullptr;

    explicit AirMission(eng::Application& a, const char* xml = kAirYard) : Mission(a, 0) {
        auto read = readLevelText("air.xml", xml);
        EXPECT_TRUE(read.has_value());
        if (read) level = std::move(*read);
        world = buildLevelWorld(app, level, &root);
        EXPECT_TRUE(loadLevelNavigation(app, level, cache.path()).has_value());

        player = &app.createObject("Player", &root);
        player->tag = "Player";
        player->transform().setPosition(level.PlayerStartingPoint.position);
        auto& capsule = player->addComponent<eng::CapsuleCollider>();
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        player->addComponent<eng::fps::PlayerBody>();
        player->addComponent<InputControl>();
        GameObject& head = app.createObject("PlayerHead", player);
        head.transform().setLocalPosition({0, 1.6f, 0});

        templates = buildMissionTemplates(app, app.createObject("Templates", &root));
        buildLevelActors(app, level, world, templates, head);
        air = buildAirTemplates(app, templates);
        helis = buildLevelHelicopters(app, level, world, templates, air, head);

        stage = &app.createObject("Brio_GamePlayController", &root).addComponent<Brio_GamePlayController>();
        stage->TotalLevel.resize(1);
        auto& running = stage->TotalLevel[0].Level;
        running.CurrentLevel = world.root;
        running.PlayerStartingPoint = world.playerStart;
        for (const StepObjects& step : world.steps) {
            running.Enemies.push_back(step.group);
            running.PlayerPosition.push_back(step.firingPosition);
        }
        running.specialHeli = helis.specialHeli;
        running.SkyDiversOfStep = helis.SkyDiversOfStep;
        stage->Player = player;
        stage->Player_AllWeapons = player;
    }

    GameObject& named(const std::string& name) {
        GameObject* found = root.findInChildren(name, true);
        if (!found) found = app.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    HeliAIController& heli(const std::string& name) { return *named(name).getComponent<HeliAIController>(); }
    SkyDiver& diver(const std::string& name) { return *named(name).getComponent<SkyDiver>(); }
    void run(float seconds) { frametest::run(app, seconds); }
};

// --- destruction ----------------------------------------------------------------------------------

struct DestructionCase {
    const char* heli;
    std::vector<float> hits;  // the last one lands during the fall when the helicopter is down by then
    bool destroyed;
    int kills;        // EnemyDie reports reaching the stage
    int specialDown;  // HeliDestroy reports
    int damageLogs;
};

class HelicopterDestruction : public ::testing::TestWithParam<DestructionCase> {};

TEST_P(HelicopterDestruction, ReportsItsFallOnceByItsDestroyType) {
    const DestructionCase& c = GetParam();
    eng::installLogRecord();
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& heli = m.heli(c.heli);
    eng::Ref<GameObject> obj(&heli.gameObject());
    for (float damage : c.hits) {
        heli.ApplyDamage(damage);
        m.run(0.5f);
    }
    EXPECT_EQ(heli.engine.isDestory, c.destroyed);
    EXPECT_EQ(m.stage->totalEnemyDie, c.kills);
    EXPECT_EQ(m.stage->heliDestroy, c.specialDown);
    EXPECT_EQ(logged("Damage"), c.damageLogs);
    EXPECT_EQ(logged("EnemyDie"), c.kills);
    if (!c.destroyed) return;
    // Falling under physics, burning, without its path mover; gone 3 s after the fall.
    auto* body = obj->getComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(obj->getComponent<eng::PathMover>(), nullptr);
    EXPECT_NE(obj->findInChildren("HeliFire(Clone)", true), nullptr);
    m.run(3.f);
    EXPECT_FALSE(obj);
}

INSTANTIATE_TEST_SUITE_P(
    Air, HelicopterDestruction,
    ::testing::Values(
        // Two hits of half its power bring a step's helicopter down, one kill; a third in the fall adds nothing.
        DestructionCase{"Step Gunship", {100, 100, 100}, true, 1, 0, 3},
        DestructionCase{"Step Gunship", {100}, false, 0, 0, 1},
        // The special one wins the level through its own count.
        DestructionCase{"Special", {150, 150}, true, 0, 1, 2},
        // An invulnerable one ignores every hit, without a log line.
        DestructionCase{"Spare", {1000, 1000}, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.heli).substr(0, 4) + std::to_string(info.index); });

TEST(Helicopter, TheSpecialHelicoptersFallCompletesTheLevel) {
    eng::Application app;
    AirMission m(app);
    m.begin();
    m.heli("Special").ApplyDamage(300);
    EXPECT_TRUE(m.controller->missionDecided());
}

TEST(Helicopter, TheKitsBulletsAndRocketBlastsReachIt) {
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& heli = m.heli("Special");
    // A bullet's ray meets its colliders on the world layer; a rocket meets its body.
    const Vec3 at = heli.transform().position();
    auto* receiver = dynamic_cast<eng::fps::DamageReceiver*>(&heli);
    ASSERT_NE(receiver, nullptr);
    receiver->ApplyDamage(40, {0, 0, 1}, at - Vec3(0, 0, 10), m.player, true, false);
    EXPECT_FLOAT_EQ(heli.engine.currentPower, 260);
    EXPECT_EQ(heli.gameObject().layer, eng::kDefaultLayer);
}

TEST(Helicopter, TheStrengthBarShowsOnHitsAndHidesFiveSecondsAfterTheLast) {
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& heli = m.heli("Special");
    GameObject* canvas = heli.engine.powerBar->gameObject().parent();
    EXPECT_FALSE(canvas->activeSelf());
    heli.ApplyDamage(30);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FLOAT_EQ(heli.engine.powerBar->fillAmount(), 0.9f);
    m.run(4);
    heli.ApplyDamage(30);
    m.run(4.9f);
    EXPECT_TRUE(canvas->activeSelf()) << "at 8.9 s";
    m.run(0.2f);
    EXPECT_FALSE(canvas->activeSelf()) << "at 9.1 s";
}

// --- flight and gun ---------------------------------------------------------------------------------

TEST(Helicopter, ItFliesItsPathWithItsRotorsTurningAndItsRotorHeardIn3D) {
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& carrier = m.heli("Carrier");
    GameObject& rotor = *carrier.gameObject().findInChildren("MainRotor");
    const eng::Quat before = rotor.transform().localRotation();
    m.run(0.8f);  // 10 m to its first waypoint at 20 m/s
    EXPECT_LT(std::abs(glm::dot(before, rotor.transform().localRotation())), 0.9999f);
    EXPECT_GT(carrier.pathMover->currentIndex(), -1) << "it reached its path";
    auto* sound = carrier.gameObject().getComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->loop);
    EXPECT_FLOAT_EQ(sound->spatialBlend, 1);
    EXPECT_EQ(sound->clip->name(), "Rotor");
}

TEST(Helicopter, AFireHelicopterWaitsAFifthOfItsDelayToAllOfItAtEachWaypoint) {
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& heli = m.heli("Special");
    heli.StartHeli();
    for (size_t i = 0; i < heli.path.size(); ++i) {
        const float wait = heli.pathMover->waitAt(i);
        EXPECT_GE(wait, 2.f);
        EXPECT_LE(wait, 10.f);
    }
}

TEST(Helicopter, ItsGunFiresAShellAtThePlayerInRangeAndNothingWithoutATarget) {
    eng::installLogRecord();
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& heli = m.heli("Special");
    heli.Fire();
    auto shells = app.findObjectsOfType<Brio_BulletMover>();
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(heli.playerTarget.get(), m.player);
    const Vec3 way = glm::normalize(m.player->transform().position() - shells[0]->transform().position());
    EXPECT_GT(glm::dot(shells[0]->transform().forward(), way), 0.999f);

    heli.fire.range = 5;  // the player is out of reach, and there is no city target
    heli.Fire();
    EXPECT_EQ(app.findObjectsOfType<Brio_BulletMover>().size(), 1u);
    EXPECT_EQ(logged("Return vector3.one"), 1);
}

TEST(Helicopter, ADelayedShotWaitsAndIsDroppedWhenTheHelicopterFalls) {
    eng::installLogRecord();
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& heli = m.heli("Special");
    heli.FireWait(1);
    heli.FireWait(1);  // replaces the first
    m.run(1.1f);
    EXPECT_EQ(logged("time: 1"), 1);
    heli.FireWait(1);
    heli.ApplyDamage(300);
    m.run(1.1f);
    EXPECT_EQ(logged("time: 1"), 1);
}

// --- drops ------------------------------------------------------------------------------------------

TEST(SkyDivers, NoneIsDroppedBeforeItsStepAndEachAtAnAllowedWaypoint) {
    eng::installLogRecord();
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& carrier = m.heli("Carrier");
    std::vector<std::pair<int, int>> drops;  // waypoint, divers dropped by then
    carrier.pathMover->onWaypointReached([&](int i) { drops.emplace_back(i, carrier.currentSkyDiver); });
    m.run(6);
    EXPECT_EQ(carrier.currentSkyDiver, 0) << "step 1 has not started";
    m.stage->EnemyDie();
    m.stage->EnemyDie();  // step 0 cleared: step 1 comes 1.5 s later
    drops.clear();
    m.run(5);
    ASSERT_EQ(carrier.currentSkyDiver, 2);
    // The first diver refuses waypoint 0: the second entry's diver waits its turn behind it.
    EXPECT_EQ(logged("Sky diver index : 0"), 1);
    EXPECT_EQ(logged("Sky diver index : 1"), 1);
    for (const auto& [waypoint, dropped] : drops) {
        if (dropped == 1) {
            EXPECT_NE(waypoint, 0) << "Diver A went at a waypoint it refuses";
        }
    }
}

TEST(SkyDivers, TheFirstDropTakesTheFirstEntryWhoseGroupIsActive) {
    eng::installLogRecord();
    eng::Application app;
    AirMission m(app);
    m.begin();
    HeliAIController& carrier = m.heli("Carrier");
    carrier.pathMover->stop();
    // Both entries belong to step 1, which is not on yet: nobody goes.
    carrier.ThrowSkyDiverCommado();
    EXPECT_EQ(carrier.currentSkyDiver, 0);
    // The first entry's group off, the second's on: the second goes first.
    carrier.skyDivers[1].LeveLEnemiesGroup = m.world.steps[0].group;
    carrier.ThrowSkyDiverCommado();
    EXPECT_EQ(logged("Sky diver index : 1"), 1);
    EXPECT_TRUE(m.named("Diver B").activeSelf());
    EXPECT_FALSE(m.named("Diver A").activeSelf());
    EXPECT_EQ(m.named("Diver B").parent(), nullptr) << "out of the helicopter";
}

// --- divers -----------------------------------------------------------------------------------------

struct AirMissionWithDivers : AirMission {
    explicit AirMissionWithDivers(eng::Application& a) : AirMission(a) {
        begin();
        HeliAIController& carrier = heli("Carrier");
        carrier.pathMover->stop();  // the test drops the diver itself
        stage->EnemyDie();
        stage->EnemyDie();
        frametest::run(app, 1.6f);  // step 1 is on
        carrier.skyDivers[0].noDropPoints.clear();
        carrier.ThrowSkyDiverCommado();
    }
};

TEST(SkyDivers, ADiverCountsAsOneEnemyOfItsStep) {
    eng::Application app;
    AirMission m(app);
    m.begin();
    EXPECT_EQ(m.stage->totalEnemy, 5);  // 2 in step 0, 1 and 2 divers in step 1; the carrier counts not
    m.stage->EnemyDie();
    m.stage->EnemyDie();
    m.run(1.6f);
    EXPECT_EQ(m.stage->CurrentStep, 1);
    EXPECT_EQ(m.stage->TotalEnemyForCurrentStep, 3);
}

TEST(SkyDivers, OneShotDeadInTheAirIsOneKillAndNeverARifleman) {
    eng::installLogRecord();
    eng::Application app;
    AirMissionWithDivers m(app);
    SkyDiver& diver = m.diver("Diver A");
    eng::Ref<GameObject> obj(&diver.gameObject());
    m.run(1);
    const int killsBefore = m.stage->totalEnemyDie;
    // A head shot through its hit zone, as the kit's bullet would.
    obj->findInChildren("Head", true)->getComponent<Vorm_DamageManager>()->ApplyDamage(100, {}, {}, nullptr, true, false);
    EXPECT_TRUE(diver.dead);
    EXPECT_EQ(m.stage->totalEnemyDie, killsBefore + 1);
    EXPECT_EQ(m.controller->myScore, 0) << "a death in the air pays nothing";
    EXPECT_NE(obj->getComponent<eng::Rigidbody>(), nullptr) << "it falls";
    EXPECT_FALSE(diver.isGroundChecking);
    m.run(2.9f);
    ASSERT_TRUE(obj);
    EXPECT_FALSE(obj->getComponent<SniperEnemies>()->enabled());
    EXPECT_EQ(m.stage->totalEnemyDie, killsBefore + 1);
    m.run(0.2f);
    EXPECT_FALSE(obj);
}

TEST(SkyDivers, OneHitInTheAirLandsAndFightsOnAsARiflemanWithWhatItHasLeft) {
    eng::installLogRecord();
    eng::Application app;
    AirMissionWithDivers m(app);
    SkyDiver& diver = m.diver("Diver A");
    GameObject& obj = diver.gameObject();
    eng::Minimap& map = eng::Minimap::of(app);
    m.run(0.6f);
    ASSERT_TRUE(map.hasMarker(obj));
    EXPECT_EQ(map.blips().back().sprite, kSkyDiverFallingSprite);
    obj.findInChildren("Body", true)->getComponent<Vorm_DamageManager>()->ApplyDamage(40, {}, {}, nullptr, true, false);
    EXPECT_FLOAT_EQ(diver.Health, 60);
    const float landedAfter = frametest::secondsUntil(app, [&] { return diver.landed(); }, 12);
    ASSERT_GT(landedAfter, 0);
    EXPECT_EQ(logged("Ground"), 1);
    EXPECT_LT(glm::length(obj.transform().position() - Vec3(10, 0, 0)), 1.0f) << "at its landing point";
    SniperEnemies& rifleman = *obj.getComponent<SniperEnemies>();
    EXPECT_TRUE(rifleman.enabled());
    EXPECT_FLOAT_EQ(rifleman.Health, 60);
    EXPECT_EQ(rifleman.AlertPoints.front().get(), diver.AlertPos.get());
    for (auto* router : obj.getComponentsInChildren<Vorm_DamageManager>(true))
        EXPECT_EQ(router->typeOfEnemy, Vorm_DamageManager::Type::Normal);
    EXPECT_FALSE(map.hasMarker(obj)) << "the falling marker goes at once";
    m.run(0.6f);
    ASSERT_TRUE(map.hasMarker(obj));
    EXPECT_EQ(map.blips().back().sprite, kSkyDiverLandedSprite);
    m.run(1.2f);  // the rifleman's set-up
    // Now the rifleman dies of the rest, pays his score and counts one kill.
    const int killsBefore = m.stage->totalEnemyDie;
    obj.findInChildren("Body", true)->getComponent<Vorm_DamageManager>()->ApplyDamage(60, {}, {}, nullptr, true, false);
    EXPECT_TRUE(rifleman.dead);
    EXPECT_EQ(m.stage->totalEnemyDie, killsBefore + 1);
    EXPECT_EQ(m.controller->myScore, 220);
    EXPECT_FALSE(diver.dead);
}

TEST(SkyDivers, ADiverWhoseLandingIsNoGroundHoversThereStillADiver) {
    eng::Application app;
    AirMissionWithDivers m(app);
    SkyDiver& diver = m.diver("Diver A");
    // Its landing point moved over the crates, whose top is no "Ground" (before it starts its fall).
    diver.AlertPos->transform().setPosition({30, 4.5f, 30});
    m.run(12);
    EXPECT_FALSE(diver.landed());
    EXPECT_TRUE(diver.isGroundChecking);
    EXPECT_LT(glm::length(diver.transform().position() - diver.endPos), 0.01f);
    for (auto* router : diver.gameObject().getComponentsInChildren<Vorm_DamageManager>(true))
        EXPECT_EQ(router->typeOfEnemy, Vorm_DamageManager::Type::SkyDiver);
}

TEST(SkyDivers, DiversStillAboardAHelicopterThatFallsLeaveTheCount) {
    // A gunship of step 0 carrying a diver for step 1: brought down before step 1, the diver goes with it
    // and step 1 can still be cleared by its own soldier.
    std::string xml = kAirYard;
    const std::string gunship = R"(<Helicopter name="Step Gunship" position="-40 25 0" speed="10" heliTask="None" heliDestroyType="EnemiesType"
                power="200">)";
    const std::string dropping = R"(<Helicopter name="Step Gunship" position="-40 25 0" speed="10" heliTask="SkyDivers" heliDestroyType="EnemiesType"
                power="200"><SkyDiver name="Passenger" kind="Commandors" step="1" AlertPos="0 0 10"/>)";
    xml.replace(xml.find(gunship), gunship.size(), dropping);
    eng::Application app;
    AirMission m(app, xml.c_str());
    m.begin();
    EXPECT_EQ(m.stage->totalEnemy, 6);
    m.heli("Step Gunship").ApplyDamage(200);  // one kill, and its passenger leaves the count
    EXPECT_EQ(m.stage->totalEnemy, 5);
    EXPECT_EQ(m.stage->enemyLeft, 4);
    m.stage->EnemyDie();  // the yard soldier: step 0 is clear
    m.run(1.6f);
    EXPECT_EQ(m.stage->TotalEnemyForCurrentStep, 3);
}


// The autopilot aims at a diver in the air through its hit zones, and after landing at it as a rifleman.
TEST(SkyDivers, TheAutopilotSeesADiverInTheAirAndTheRiflemanOnceLanded) {
    eng::Application app;
    AirMissionWithDivers m(app);
    SkyDiver& diver = m.diver("Diver A");
    GameObject& obj = diver.gameObject();
    auto entriesFor = [&] {
        int n = 0;
        for (const BotTarget& t : missionTargets(app))
            if (t.root.get() == &obj) {
                ++n;
                EXPECT_EQ(t.zones.size(), 3u);
            }
        return n;
    };
    m.run(0.5f);
    EXPECT_EQ(entriesFor(), 1) << "in the air";
    ASSERT_GT(frametest::secondsUntil(app, [&] { return diver.landed(); }, 12), 0);
    m.run(0.1f);
    EXPECT_EQ(entriesFor(), 1) << "landed: the rifleman, once";
}

}  // namespace
