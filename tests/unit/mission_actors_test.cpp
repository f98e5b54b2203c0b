// The mission's enemy templates and the builder that turns a level's enemies into them: every step group
// holds its enemies, each rifleman carries the level's settings and is wired to its markers, the kit's
// shots and blasts reach riflemen, cars and walkers, and the projectiles and ragdolls behave as the
// fight needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/Blast.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Ragdoll.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Widgets.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/AnimatorDefs.hpp"
#include "game/enemies/CarMoveAndDestory.hpp"
#include "game/enemies/EnemyAIController.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/enemies/Spawner.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/scenes/LevelActors.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/mission/Projectiles.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "game/scenes/MissionTemplates.hpp"
#include "game/scenes/SoldierLook.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "tests/support/TempDir.hpp"

using eng::GameObject;
using eng::Vec3;
using namespace game;

namespace {

// A yard with two steps: a ranger with every setting changed and a rocket launcher, a car that drives
// and a patrolling walker in the first; one soldier in the second. Two spawners, one naming no template.
constexpr const char* kYard = R"(<?xml version="1.0" encoding="utf-8"?>
<Level name="Test Yard">
  <Geometry>
    <Ground name="Yard" position="0 0 0" size="80 80"/>
  </Geometry>
  <PlayerStart position="0 0 -20"/>
  <Step>
    <FiringPosition position="0 0 -20"/>
    <Rifleman name="Ranger Jo" kind="Rangers" behaviour="STANDING" position="0 0 10" yaw="180" Health="70"
              score="150" cashReward="25" fireRate="1.3" walkSpeed="2.5" _walkSpeedAnim="0.3" runSpeed="6"
              _runSpeedAnim="0.7" aimingX="9" aimingY="4" StandingAnim="0.5 0.8" indexOfStandingAnim="1"
              randomStanding="true" PingPong="true" ragdoll="true" bulletDamage="12">
      <AlertPoint position="3 0 10"/>
      <AlertPoint position="6 0 12"/>
      <WalkingPoint position="-3 0 10"/>
    </Rifleman>
    <Rifleman name="Tube Man" kind="rocketLauncher" position="10 0 14" yaw="180" score="200" cashReward="30"
              StandingAnim="0.5"/>
    <Car name="Van" position="-15 0 0" speed="5" currentHealth="40" destoryForce="7" moveOnPath="true">
      <Waypoint position="-10 0 6"/>
      <Waypoint position="10 0 6"/>
    </Car>
    <Walker name="Patrol" position="18 0 -5" enemyType="Simple" speed="2" Health="30">
      <Waypoint position="18 0 5"/>
      <Waypoint position="24 0 5"/>
    </Walker>
  </Step>
  <Step>
    <FiringPosition position="5 0 -20"/>
    <Rifleman name="Back Soldier" kind="Soldiers" behaviour="AIMING_RANDOM" position="-5 0 20" score="100"
              cashReward="10"/>
  </Step>
  <Spawner name="Gate Spawner" position="0 0 30" ObjectSpawn="EnemyWalker" TimeSpawn="15" ObjectCount="3" Radiun="4"/>
  <Spawner name="Broken Spawner" position="0 0 30" ObjectSpawn="Tank" ObjectCount="3" Radiun="4"/>
</Level>
)";

// Reads the process-wide log record, which must have been installed before the code under test
// runs. Its lines outlive a single Mission, so a test that counts warnings clears the record
// first.
std::vector<std::string> loggedWarnings() {
    std::vector<std::string> out;
    for (const eng::LogLine& line : eng::LogRecord::instance().lines())
        if (line.level == eng::LogLevel::Warning) out.push_back(line.text);
    return out;
}

// A level read, its world built with its navigation, the player's stand-in (a "Player" with its
// "PlayerHead" at the first firing position) and the templates and actors.
class Mission {
public:
    // The order matters: the world makes the step groups and markers, and the actors need that
    // world, the templates and the player's head, so they are built last. The level is moved in
    // and must have at least one step, since the first firing position is read without a check.
    explicit Mission(LevelData data) : level(std::move(data)) {
        world = buildLevelWorld(app, level);
        // Only success is kept. The constructor cannot stop a test, so the tests that depend on
        // navigation assert `m.navigation` themselves.
        navigation = loadLevelNavigation(app, level, cache.path()).has_value();
        GameObject& player = app.createObject("Player");
        player.tag = "Player";
        player.transform().setPosition(level.steps.front().firingPosition.position);
        head = &app.createObject("PlayerHead", &player);
        head->transform().setLocalPosition({0, 1.6f, 0});
        GameObject& holder = app.createObject("Templates");
        templates = buildMissionTemplates(app, holder);
        buildLevelActors(app, level, world, templates, *head);
    }

    // `at` throws for a step the level does not have, instead of reading past the end.
    GameObject& group(size_t step) { return *world.steps.at(step).group; }
    // Looks at the group's direct children only and returns the first with the name. A missing
    // name marks the test failed and yields the first child, so that there is a valid reference to
    // return; the group must therefore not be empty.
    GameObject& actor(size_t step, const std::string& name) {
        for (GameObject* child : group(step).children())
            if (child->name == name) return *child;
        ADD_FAILURE() << "no " << name << " in step " << step;
        return *group(step).children().front();
    }
    // The step's enemies wake; the frames run `seconds` (the riflemen's set-up comes 1 s after start).
    void activate(size_t step, float seconds = 1.2f) {
        group(step).setActive(true);
        frametest::run(app, seconds);
    }

    // The members are destroyed in reverse order, so the order of these lines counts: the
    // application goes before its cache directory, and the templates and world, which refer to the
    // application's objects, go before the application.
    longshot::test::TempDir cache;
    eng::Application app{longshot::test::seededConfig()};
    LevelData level;
    LevelObjects world;
    bool navigation = false;
    // Not owned: the object belongs to `app`. The tests compare it with the head each rifleman was
    // given.
    GameObject* head = nullptr;
    MissionTemplates templates;
};

// EXPECT is used because an ASSERT cannot return from a function with a result. A level that does
// not read gives an empty LevelData after the failure is recorded.
LevelData yard() {
    auto level = readLevelText("yard.xml", kYard);
    EXPECT_TRUE(level.has_value());
    return level ? std::move(*level) : LevelData{};
}

Vec3 at(const GameObject& obj) { return obj.transform().position(); }

// Compares the straight distance, with the tolerance itself still counting as near, rather than
// axis by axis.
bool near(const Vec3& a, const Vec3& b, float tolerance = 0.01f) { return glm::length(a - b) <= tolerance; }

// --- the shipped levels -------------------------------------------------------------------------

class ShippedLevelActors : public ::testing::TestWithParam<int> {
protected:
    // A short-lived application serves only to read the content. The level is returned by value
    // and is used after that application is gone.
    static LevelData read(int index) {
        eng::Application reader;
        reader.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
        auto level = readLevel(reader, levelNameFor(index));
        EXPECT_TRUE(level.has_value());
        return level ? std::move(*level) : LevelData{};
    }
};

TEST_P(ShippedLevelActors, EachStepGroupHoldsItsEnemiesWiredToTheirMarkers) {
    eng::installLogRecord();
    // No step is activated in this test, so the checks see what the builder wired up before any
    // rifleman has run his own set-up.
    Mission m(read(GetParam()));
    ASSERT_TRUE(m.navigation);
    for (size_t s = 0; s < m.level.steps.size(); ++s) {
        const StepData& step = m.level.steps[s];
        SCOPED_TRACE("step " + std::to_string(s));
        // Helicopters are not built yet: the shipped steps have none, so every enemy is here.
        EXPECT_TRUE(step.helicopters.empty());
        // Every enemy has to be a direct child of its step's group, since waking the group is what
        // wakes them.
        EXPECT_EQ(int(m.group(s).children().size()), step.enemyCount());
        for (size_t i = 0; i < step.riflemen.size(); ++i) {
            const RiflemanData& data = step.riflemen[i];
            SCOPED_TRACE(data.name);
            auto* r = m.actor(s, data.name).getComponent<SniperEnemies>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->TypeOfEnemies, data.kind);
            // This is identity, not likeness: the rifleman must hold the very head object that was
            // handed to the builder.
            EXPECT_EQ(r->playerHead.get(), m.head);
            // The sizes are asserted before the loop indexes both lists. Comparing by index also
            // checks that the markers keep the level's order.
            ASSERT_EQ(r->AlertPoints.size(), data.AlertPoints.size());
            for (size_t p = 0; p < data.AlertPoints.size(); ++p)
                EXPECT_TRUE(near(at(*r->AlertPoints[p]), data.AlertPoints[p]));
            ASSERT_EQ(r->WalkingPoints.size(), data.WalkingPoints.size());
            for (size_t p = 0; p < data.WalkingPoints.size(); ++p)
                EXPECT_TRUE(near(at(*r->WalkingPoints[p]), data.WalkingPoints[p]));
        }
        // For cars and walkers only the number of path points is compared here; where a car heads
        // is checked in the drive test below.
        for (const CarData& car : step.cars)
            EXPECT_EQ(m.actor(s, car.name).getComponent<CarMoveAndDestory>()->path.size(), car.path.size());
        for (const WalkerData& walker : step.walkers)
            EXPECT_EQ(m.actor(s, walker.name).getComponent<EnemyAIController>()->path.size(), walker.path.size());
    }
}

TEST_P(ShippedLevelActors, RiflemenCarryTheirKindLabelAfterTheSetUpAndStandOnTheMesh) {
    Mission m(read(GetParam()));
    ASSERT_TRUE(m.navigation);
    // All the steps wake at once, so a single wait covers the set-up of every rifleman in the
    // level.
    for (size_t s = 0; s < m.level.steps.size(); ++s) m.group(s).setActive(true);
    frametest::run(m.app, 1.2f);
    for (size_t s = 0; s < m.level.steps.size(); ++s)
        for (const RiflemanData& data : m.level.steps[s].riflemen) {
            SCOPED_TRACE(data.name);
            GameObject& obj = m.actor(s, data.name);
            // The label is not there from the build: it is filled in by the rifleman's set-up,
            // which is why the frames have to run first.
            EXPECT_EQ(obj.getComponent<SniperEnemies>()->MyName, kindLabel(data.kind));
            EXPECT_TRUE(obj.getComponent<eng::NavMeshAgent>()->isOnNavMesh());
        }
}

// The level names become the ends of the test names, so they must be unique and made of characters
// that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelActors, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return levelNameFor(info.param); });

// --- one rifleman, every setting ------------------------------------------------------------------

TEST(LevelActors, ARiflemanTakesEverySettingOfTheLevel) {
    Mission m(yard());
    GameObject& obj = m.actor(0, "Ranger Jo");
    EXPECT_FALSE(obj.activeInHierarchy());  // waits for its step
    EXPECT_TRUE(near(at(obj), {0, 0, 10}));
    // An unturned object looks along +z, so a yaw of 180 has to give -z, towards the player's side
    // of the yard.
    EXPECT_TRUE(near(obj.transform().forward(), {0, 0, -1}, 1e-4f));
    auto& r = *obj.getComponent<SniperEnemies>();
    EXPECT_EQ(r.TypeOfEnemies, Enemies::Ranger);
    EXPECT_EQ(r.CurrentBehave, Behave::STANDING);
    EXPECT_FLOAT_EQ(r.Health, 70);
    EXPECT_EQ(r.score, 150);
    EXPECT_EQ(r.cashReward, 25);
    EXPECT_FLOAT_EQ(r.fireRate, 1.3f);
    EXPECT_FLOAT_EQ(r.walkSpeed, 2.5f);
    EXPECT_FLOAT_EQ(r._walkSpeedAnim, 0.3f);
    EXPECT_FLOAT_EQ(r.runSpeed, 6);
    EXPECT_FLOAT_EQ(r._runSpeedAnim, 0.7f);
    EXPECT_FLOAT_EQ(r.aimingX, 9);
    EXPECT_FLOAT_EQ(r.aimingY, 4);
    EXPECT_EQ(r.StandingAnim, (std::vector<float>{0.5f, 0.8f}));
    EXPECT_EQ(r.indexOfStandingAnim, 1);
    EXPECT_TRUE(r.randomStanding);
    EXPECT_TRUE(r.PingPong);
    // The level says only ragdoll="true"; which ragdoll it is follows from the man's kind.
    EXPECT_EQ(r.RagdollPrefab.get(), m.templates.ragdollFor(Enemies::Ranger));
    EXPECT_NE(r.RagdollPrefab.get(), m.templates.ragdoll.get()) << "a ranger falls in a ranger's uniform";
    ASSERT_TRUE(r.bullet);
    // The level's 12 differs from the template's 5, so the man gets a bullet of his own kind of
    // damage. Changing the shared template instead would alter every other rifleman's shots, as
    // the check on the template further down would show.
    EXPECT_FLOAT_EQ(r.bullet->getComponent<bulletNormal>()->Damage, 12);
    EXPECT_NE(r.bullet.get(), m.templates.bullet.get());
    ASSERT_EQ(r.AlertPoints.size(), 2u);
    EXPECT_TRUE(near(at(*r.AlertPoints[1]), {6, 0, 12}));
    ASSERT_EQ(r.WalkingPoints.size(), 1u);
    EXPECT_TRUE(near(at(*r.WalkingPoints[0]), {-3, 0, 10}));
    // The copy's own parts, not the template's.
    ASSERT_TRUE(r.bulletSpawnPoint && r.HealthBar && r.mainTargetPointer);
    EXPECT_TRUE(r.bulletSpawnPoint->transform().isChildOf(obj.transform()));
    EXPECT_TRUE(r.HealthBar->gameObject().transform().isChildOf(obj.transform()));
    EXPECT_EQ(r.HealthBar->type, eng::ui::ImageType::Filled);
    EXPECT_EQ(r.HealthBar->gameObject().name, "HealthBar");
    EXPECT_EQ(r.mainTargetPointer->gameObject().name, "mainTargetPointer");
    // The man still waits for his step, so the search has to take in inactive objects as well.
    auto* canvas = obj.getComponentInChildren<eng::ui::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, eng::ui::RenderMode::WorldSpace);
    EXPECT_FALSE(r.FireSound.empty());
    // An empty pool and a pool with a null clip in it are both failures: a clip that did not load
    // would otherwise show up only when it is picked.
    for (const auto* pool : {&r.AlertSounds, &r.DeadSound, &r.HitSound, &r.ReloadSound}) {
        ASSERT_FALSE(pool->empty());
        for (const auto& clip : *pool) EXPECT_NE(clip, nullptr);
    }
    // The controller is compared by pointer: the riflemen share one definition and do not each
    // build a copy.
    EXPECT_EQ(obj.getComponent<eng::Animator>()->controller(), riflemanController().get());

    // Defaults where the level sets nothing: the template's bullet and no ragdoll.
    auto& tube = *m.actor(0, "Tube Man").getComponent<SniperEnemies>();
    // Tube Man has no bulletDamage, so he points at the template itself. Its damage is still 5
    // although Ranger Jo's 12 has been made by now.
    EXPECT_EQ(tube.bullet.get(), m.templates.bullet.get());
    EXPECT_FALSE(tube.RagdollPrefab);
    EXPECT_FLOAT_EQ(m.templates.bullet->getComponent<bulletNormal>()->Damage, 5);

    m.activate(0);
    EXPECT_EQ(r.MyName, "Rangers");
    EXPECT_EQ(obj.getComponents<eng::AudioSource>().size(), 2u);  // the fire clips' and the voice's
    // Either half is enough to hide the pointer: an inactive object or a disabled image. Only both
    // being on would fail.
    EXPECT_FALSE(r.mainTargetPointer->gameObject().activeSelf() && r.mainTargetPointer->enabled());
    // Waking the first step leaves the second asleep, though its one soldier is already built and
    // in place.
    EXPECT_FALSE(m.group(1).activeSelf());
    EXPECT_EQ(m.group(1).children().size(), 1u);
}

TEST(LevelActors, HitZonesOnTheirLayerRouteToTheirRifleman) {
    Mission m(yard());
    m.activate(0);
    const int zoneLayer = eng::fps::KitSettings::of(m.app).hitZoneLayer;
    // The zones below are compared with the kit's setting; this line fixes the setting's own
    // value, which must be the layer the level's objects are built on.
    ASSERT_EQ(zoneLayer, 22);
    // One man from each of the two rifleman templates, since each template carries zones of its
    // own.
    for (const char* name : {"Ranger Jo", "Tube Man"}) {
        GameObject& obj = m.actor(0, name);
        auto* rifleman = obj.getComponent<SniperEnemies>();
        for (const char* zone : {"Head", "Body", "Legs"}) {
            SCOPED_TRACE(std::string(name) + " " + zone);
            GameObject* z = obj.findInChildren(zone);
            ASSERT_NE(z, nullptr);
            EXPECT_EQ(z->tag, zone);
            EXPECT_EQ(z->layer, zoneLayer);
            auto* router = z->getComponent<Vorm_DamageManager>();
            ASSERT_NE(router, nullptr);
            // A copied zone has to route to the copy it belongs to. If it still pointed at the
            // template, hits would take health from a man who is not in the scene.
            EXPECT_EQ(router->damageManager.get(), rifleman);
            EXPECT_NE(router->headShot, nullptr);
        }
    }
}

TEST(LevelActors, ALevelsBulletDamageIsAboveZero) {
    eng::installLogRecord();
    std::string text = kYard;
    // The yard must contain bulletDamage="12" exactly as written here. Were it changed there,
    // `find` would return npos and `replace` would throw.
    text.replace(text.find("bulletDamage=\"12\""), std::string("bulletDamage=\"12\"").size(), "bulletDamage=\"0\"");
    // The zero refuses the whole level and not merely the one rifleman or his setting.
    EXPECT_FALSE(readLevelText("yard.xml", text).has_value());
}

// --- the kit's shots and blasts ------------------------------------------------------------------

TEST(LevelActors, TheKitsShotsReachRiflemenCarsAndWalkers) {
    Mission m(yard());
    m.activate(0);
    struct Case {
        const char* actor;
        Vec3 aimOffset;  // from the actor's feet
        float damage;
        float expectedLoss;  // a car counts every bullet as 10
    };
    // Each offset aims at a height where the target has something to hit: 1.65 for a man's head,
    // 0.8 for the van's side, 1.2 for the walker. The van gets 35 and loses 10, the others lose
    // exactly what the shot carries.
    const Case cases[] = {
        {"Ranger Jo", {0, 1.65f, 0}, 30, 30},
        {"Van", {0, 0.8f, 0}, 35, 10},
        {"Patrol", {0, 1.2f, 0}, 12, 12},
    };
    // The first component found decides which field is read. The return type is deduced, so all
    // three fields must have the same type, and an object with none of the components would be a
    // null dereference at the last line.
    auto health = [&](GameObject& obj) {
        if (auto* r = obj.getComponent<SniperEnemies>()) return r->Health;
        if (auto* c = obj.getComponent<CarMoveAndDestory>()) return c->currentHealth;
        return obj.getComponent<EnemyAIController>()->currentHealth;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actor);
        GameObject& obj = m.actor(0, c.actor);
        Vec3 target = at(obj) + c.aimOffset;
        // The shot starts 8 in front and 0.5 above the aim point, so it slopes slightly down. That
        // is a distance of about 8.02, well within the range of 50.
        Vec3 origin = target + Vec3(0, 0.5f, -8);
        Vec3 dir = glm::normalize(target - origin);
        auto hit = eng::fps::castShot(m.app, origin, dir, 50, nullptr);
        ASSERT_TRUE(hit.has_value());
        // The collider that is struck may be a part below the actor, such as a hit zone, so a
        // child counts as the actor too.
        EXPECT_TRUE(hit->object == &obj || hit->object->transform().isChildOf(obj.transform())) << hit->object->name;
        // Read right before the delivery, so that the difference is this shot's alone and not that
        // of an earlier case.
        float before = health(obj);
        eng::fps::ShotDamage shot;
        shot.damage = c.damage;
        shot.direction = dir;
        shot.origin = origin;
        EXPECT_TRUE(eng::fps::deliverShot(*hit, shot));
        EXPECT_FLOAT_EQ(before - health(obj), c.expectedLoss);
    }
}

TEST(LevelActors, AGrenadeBlastReachesTheCar) {
    Mission m(yard());
    m.activate(0);
    auto& car = *m.actor(0, "Van").getComponent<CarMoveAndDestory>();
    float before = car.currentHealth;
    eng::fps::Blast blast;
    // Two to the side and half a unit up puts the centre about 2.06 from the van's position,
    // inside the radius of 7 but not at its middle.
    blast.center = at(car.gameObject()) + Vec3(2, 0.5f, 0);
    blast.radius = 7;
    blast.damage = 20;
    blast.byPlayer = true;
    eng::fps::explode(m.app, blast);
    EXPECT_LT(car.currentHealth, before);
    // The loss lies strictly between 0 and 20: the blast weakens with distance, and a car does not
    // get the full damage away from the centre. Its fixed loss of 10 per bullet is a rule for
    // shots.
    EXPECT_GT(car.currentHealth, before - 20);
}

// --- drives, spawners ------------------------------------------------------------------------------

TEST(LevelActors, ACarThatMovesOnItsPathHeadsForItsFirstWaypointOnceItsStepIsActive) {
    Mission m(yard());
    auto& car = *m.actor(0, "Van").getComponent<CarMoveAndDestory>();
    // The level says moveOnPath="true", yet the built car has it off while its step sleeps; it is
    // switched on once the step is active, as checked after the activation.
    EXPECT_FALSE(car.moveOnPath);
    EXPECT_FLOAT_EQ(car.currentHealth, 40);
    EXPECT_FLOAT_EQ(car.destoryForce, 7);
    EXPECT_EQ(car.destoryParticle.get(), m.templates.explosionEffect.get());
    auto& agent = *car.gameObject().getComponent<eng::NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent.speed, 5);
    m.activate(0, 0.5f);
    EXPECT_TRUE(car.moveOnPath);
    EXPECT_EQ(car.currentPoint, 0);
    // The agent's goal is the level's first waypoint, matching index 0, and not the car's own
    // starting place.
    EXPECT_TRUE(near(agent.destination(), {-10, 0, 6}));
    // At speed 5 half a second allows 2.5 at the most. The low bound of 0.3 leaves room for the
    // car to get going and to turn.
    EXPECT_GT(glm::length(at(car.gameObject()) - Vec3(-15, 0, 0)), 0.3f);

    auto& walker = *m.actor(0, "Patrol").getComponent<EnemyAIController>();
    EXPECT_EQ(walker.enemyType, EnemyType::Simple);
    EXPECT_FLOAT_EQ(walker.Health, 30);
    EXPECT_EQ(walker.gameObject().tag, "Enemy");
    // Spawners keep up a number of "Enemy" objects: walkers, not riflemen or cars.
    EXPECT_EQ(m.app.findGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_FLOAT_EQ(walker.gameObject().getComponent<eng::NavMeshAgent>()->speed, 2);
    ASSERT_TRUE(walker.HealthBar);
    // As with the riflemen, the bar must be the copy's own, or damage to one walker would be drawn
    // on another object.
    EXPECT_TRUE(walker.HealthBar->gameObject().transform().isChildOf(walker.gameObject().transform()));
}

TEST(LevelActors, SpawnersCopyTheTemplateTheyNameAndReportOneTheyCannotFind) {
    eng::installLogRecord();
    // The record may hold lines of earlier tests, and the warning is given while the mission is
    // built, so the clearing has to come before the Mission.
    eng::LogRecord::instance().clear();
    Mission m(yard());
    GameObject* gate = m.world.root->findInChildren("Gate Spawner");
    ASSERT_NE(gate, nullptr);
    auto& spawner = *gate->getComponent<Spawner>();
    // The name "EnemyWalker" in the level leads to the template object itself, which the spawner
    // then copies from.
    EXPECT_EQ(spawner.ObjectSpawn.get(), m.templates.walker.get());
    EXPECT_FLOAT_EQ(spawner.TimeSpawn, 15);
    EXPECT_FLOAT_EQ(spawner.ObjectCount, 3);
    EXPECT_EQ(spawner.Radiun, 4);
    EXPECT_TRUE(near(at(*gate), {0, 0, 30}));
    // An unknown name does not stop the level: the spawner is still built, with nothing to spawn.
    EXPECT_FALSE(m.world.root->findInChildren("Broken Spawner")->getComponent<Spawner>()->ObjectSpawn);
    auto warnings = loggedWarnings();
    // Both words must be in the same line, so the warning tells which spawner and which setting is
    // wrong. Exactly one is expected: a repeated report fails as well.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) {
                                return w.find("Broken Spawner") != std::string::npos &&
                                       w.find("ObjectSpawn") != std::string::npos;
                            }),
              1);
}

// --- projectiles and ragdolls -------------------------------------------------------------------------

TEST(MissionTemplates, TheEnemyBulletFliesStraightOutOfTheRiflesMuzzle) {
    Mission m(yard());
    // The step has to be awake and set up first, because the muzzle's place and direction are
    // taken from the posed rifleman.
    m.activate(0);
    GameObject& bulletTemplate = *m.templates.bullet;
    auto* body = bulletTemplate.getComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity());
    // The check below asks for more than 5 units in 0.05 seconds, over 100 a second. At 60 steps a
    // second that is more than 1.6 per step, enough to jump over a man if only the end points were
    // tested.
    EXPECT_TRUE(body->continuousCollision());
    ASSERT_NE(bulletTemplate.getComponent<eng::SphereCollider>(), nullptr);
    EXPECT_LE(bulletTemplate.getComponent<eng::SphereCollider>()->radius, 0.1f);

    // Fired as the rifleman fires it: at his muzzle, along its axis. It must not end on its own man.
    auto& rifleman = *m.actor(0, "Ranger Jo").getComponent<SniperEnemies>();
    GameObject& muzzle = *rifleman.bulletSpawnPoint;
    Vec3 start = at(muzzle);
    Vec3 forward = muzzle.transform().forward();
    // Held through a Ref and not a plain reference: if the bullet hit something and was destroyed,
    // the Ref turns empty and the assertion below reports it.
    eng::Ref<GameObject> shot = &m.app.instantiate(*rifleman.bullet, start, muzzle.transform().rotation());
    frametest::run(m.app, 0.05f);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->activeSelf());
    Vec3 travelled = at(*shot) - start;
    // The dot product is the part of the way along the muzzle's axis. What is left after taking
    // that part away is the sideways drift, which also includes any drop.
    EXPECT_GT(glm::dot(travelled, forward), 5.f);
    EXPECT_LT(glm::length(travelled - forward * glm::dot(travelled, forward)), 0.01f);  // no drop
}

TEST(MissionTemplates, TheRocketLauncherFiresARocketAtThePlayer) {
    Mission m(yard());
    m.activate(0);
    auto& tube = *m.actor(0, "Tube Man").getComponent<SniperEnemies>();
    ASSERT_TRUE(tube.ref_weaponLauncher);
    eng::fps::WeaponLauncher& launcher = *tube.ref_weaponLauncher;
    EXPECT_EQ(launcher.projectile.get(), m.templates.rocket.get());
    EXPECT_TRUE(launcher.transform().isChildOf(tube.transform()));
    // The launcher and the rifleman share one muzzle object, so a rocket leaves from the same
    // point as a bullet would.
    EXPECT_EQ(launcher.muzzle.get(), tube.bulletSpawnPoint.get());
    auto& mover = *m.templates.rocket->getComponent<Brio_BulletMover>();
    EXPECT_EQ(mover.targetTag, (std::vector<std::string>{"Player"}));
    EXPECT_GT(mover.damage, 0);
    EXPECT_EQ(mover.hitEffect.get(), m.templates.explosionEffect.get());
    EXPECT_FALSE(m.templates.rocket->getComponent<eng::Rigidbody>()->useGravity());

    // Fired directly, so the test does not have to wait for the man to decide on a shot. He stands
    // about 35 from the player, which gives the rocket free way for the time measured.
    eng::Ref<GameObject> rocket = launcher.fire();
    ASSERT_TRUE(rocket);
    Vec3 start = at(*rocket);
    frametest::run(m.app, 0.3f);
    ASSERT_TRUE(rocket);
    // More than 5 in 0.3 seconds means a speed above 16, which a rocket merely falling or lying at
    // the muzzle would not reach.
    EXPECT_GT(glm::length(at(*rocket) - start), 5.f);
}

// The drawn man: each kind in its own uniform, his parts below the zones that pose them, the zones
// themselves undrawn.
TEST(LevelActors, EachKindWearsItsOwnUniform) {
    Mission m(yard());
    SoldierWardrobe& wardrobe = *m.templates.wardrobe;
    // Gives null both for a part that is missing and for one without a renderer, so a comparison
    // with a wardrobe mesh fails cleanly instead of crashing.
    auto meshOf = [](GameObject& man, const char* part) -> const eng::Mesh* {
        GameObject* obj = man.findInChildren(part);
        auto* shape = obj ? obj->getComponent<eng::ShapeRenderer>() : nullptr;
        return shape ? shape->mesh.get() : nullptr;
    };
    GameObject& ranger = m.actor(0, "Ranger Jo");
    GameObject& tube = m.actor(0, "Tube Man");
    GameObject& soldier = *m.group(1).children().front();
    // Meshes are compared by address: men of one kind use the wardrobe's mesh and do not carry
    // copies of it.
    EXPECT_EQ(meshOf(ranger, "Look Headgear"), wardrobe.meshesOf(Enemies::Ranger).headgear.get());
    EXPECT_EQ(meshOf(ranger, "Look Torso"), wardrobe.meshesOf(Enemies::Ranger).torso.get());
    EXPECT_EQ(meshOf(soldier, "Look Headgear"), wardrobe.meshesOf(Enemies::Soldier).headgear.get());
    EXPECT_EQ(meshOf(tube, "Look Held"), wardrobe.meshesOf(Enemies::rocketLauncher).held.get());
    // Guards against a wardrobe that hands the same mesh to both kinds, in which case the checks
    // above would still pass.
    EXPECT_NE(meshOf(ranger, "Look Headgear"), meshOf(soldier, "Look Headgear"));
    // Each uniform's colours differ from every other's somewhere.
    const Enemies kinds[] = {Enemies::Soldier, Enemies::Ranger, Enemies::Commandor, Enemies::Chief, Enemies::Roof, Enemies::rocketLauncher};
    // Six kinds against each other without themselves give 30 comparisons, each pair in both
    // orders. The whole colour lists are compared, so one differing entry is enough.
    for (Enemies a : kinds)
        for (Enemies b : kinds)
            if (a != b) {
                EXPECT_NE(wardrobe.meshesOf(a).torso->colors, wardrobe.meshesOf(b).torso->colors) << int(a) << " " << int(b);
            }
    for (const char* zone : {"Head", "Body", "Legs"}) {
        GameObject* z = soldier.findInChildren(zone);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->getComponent<eng::ShapeRenderer>(), nullptr) << zone << " is drawn by the look below it";
    }
    // The look hangs below the zone that moves it, so when the animation poses a zone the drawn
    // part follows and hits land where the man is seen.
    EXPECT_EQ(soldier.findInChildren("Leg L")->parent(), soldier.findInChildren("Legs"));
    EXPECT_EQ(soldier.findInChildren("Look Headgear")->parent(), soldier.findInChildren("Head"));
}

// A rifleman killed by a headshot falls as a ragdoll in his uniform, thrown the way the bullet went,
// his headgear flying off on its own; one shot in the body keeps his headgear on.
TEST(LevelActors, AHeadshotThrowsTheRagdollBackAndKnocksTheHeadgearOff) {
    // Each pass builds a fresh mission, because the ranger is dead after the first.
    for (bool head : {true, false}) {
        SCOPED_TRACE(head ? "headshot" : "body shot");
        Mission m(yard());
        m.activate(0);
        GameObject& ranger = m.actor(0, "Ranger Jo");
        // Copied before the shot, since the man himself is gone from his place once the ragdoll
        // has taken over.
        const Vec3 stood = at(ranger);
        const Vec3 shotWay{0, 0, 1};  // from the player's side, into his front (he faces -z)
        // The damage goes through the struck zone's router, as a real shot would, because the zone
        // is what makes it a headshot. 1000 is far above his 70 health, so he falls in both
        // passes.
        ranger.findInChildren(head ? "Head" : "Body")
            ->getComponent<Vorm_DamageManager>()
            ->ApplyDamage(1000, shotWay, {0, 1.6f, -20}, nullptr, true, false);
        m.app.frame(1.f / 60.f);
        const std::vector<eng::Ragdoll*> dolls = m.app.findObjectsOfType<eng::Ragdoll>();
        // Exactly one: the man's own. The templates' ragdolls are asleep and must not be found,
        // and a death must not leave two.
        ASSERT_EQ(dolls.size(), 1u);
        GameObject* doll = &dolls.front()->gameObject();
        GameObject* torso = doll->findInChildren("Torso");
        ASSERT_NE(torso, nullptr);
        ASSERT_NE(torso->findInChildren("Look Torso"), nullptr);
        // A ragdoll wears meshes from its own set within the ranger's uniform, separate from those
        // of the living man.
        EXPECT_EQ(torso->findInChildren("Look Torso")->getComponent<eng::ShapeRenderer>()->mesh,
                  m.templates.wardrobe->meshesOf(Enemies::Ranger).ragdoll.torso);
        // Long enough for the fall, and well before a ragdoll is removed, which happens after
        // about five seconds.
        frametest::run(m.app, 1.5f);
        GameObject* headPart = doll->findInChildren("Head");
        EXPECT_LT(headPart->transform().position().y, 0.9f) << "still standing";
        // The shot went along +z, so the head must lie further that way than the place where he
        // stood.
        EXPECT_GT(headPart->transform().position().z, stood.z + 0.5f) << "thrown the way the bullet went";
        GameObject* headgear = doll->findInChildren("Look Headgear");
        ASSERT_NE(headgear, nullptr);
        if (head) {
            // The headgear leaves the head and hangs directly below the doll with a body of its
            // own. It no longer follows the head but is still removed together with the doll.
            EXPECT_EQ(headgear->parent(), doll);
            EXPECT_NE(headgear->getComponent<eng::Rigidbody>(), nullptr);
            EXPECT_GT(glm::distance(headgear->transform().position(), headPart->transform().position()), 0.5f);
        } else {
            // After a body shot it stays a child of the head and simply falls with it.
            EXPECT_EQ(headgear->parent(), headPart);
        }
    }
}

TEST(MissionTemplates, ARagdollLosesItsColliderAfterASecondAndGoesAfterFive) {
    Mission m(yard());
    eng::Ref<GameObject> ragdoll = &m.app.instantiate(*m.templates.ragdoll, Vec3(0, 0, 5), eng::identityQuat());
    ASSERT_NE(ragdoll->getComponent<eng::BoxCollider>(), nullptr);
    EXPECT_NE(ragdoll->getComponent<RagDollManager>(), nullptr);
    // The waits add up to 0.9, 1.1, 4.9 and 5.1 seconds, so they check just before and just after
    // each of the two limits.
    frametest::run(m.app, 0.9f);
    EXPECT_NE(ragdoll->getComponent<eng::BoxCollider>(), nullptr);
    frametest::run(m.app, 0.2f);
    ASSERT_TRUE(ragdoll);
    EXPECT_EQ(ragdoll->getComponent<eng::BoxCollider>(), nullptr);
    frametest::run(m.app, 3.8f);
    // Four seconds after losing its collider the doll is still there to be seen; only its
    // collision is gone.
    EXPECT_TRUE(ragdoll);
    frametest::run(m.app, 0.2f);
    EXPECT_FALSE(ragdoll);
}

TEST(MissionTemplates, TemplatesNeverWakeAndAreFoundByName) {
    Mission m(yard());
    frametest::run(m.app, 0.1f);
    // The sleeping group alone keeps the templates quiet. Each template is itself switched on, so
    // a copy placed outside the group is awake without further steps.
    EXPECT_FALSE(m.templates.group->activeSelf());
    for (GameObject* t : {m.templates.rifleman.get(), m.templates.rocketLauncher.get(), m.templates.bullet.get(),
                          m.templates.rocket.get(), m.templates.ragdoll.get(), m.templates.car.get(),
                          m.templates.walker.get(), m.templates.impactEffect.get(),
                          m.templates.explosionEffect.get()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->activeInHierarchy()) << t->name;
        EXPECT_TRUE(t->activeSelf()) << t->name;  // copies wake when placed in the live scene
        // Looking a template up by its own name must return the same object, which also means that
        // no two templates listed here may share a name.
        EXPECT_EQ(m.templates.byName(t->name), t);
    }
    // An unknown name gives null, the case behind the yard's broken spawner.
    EXPECT_EQ(m.templates.byName("Tank"), nullptr);
    // Variants are made once per damage value and then reused, so many riflemen with the same
    // setting share one bullet to copy.
    EXPECT_EQ(bulletWithDamage(m.app, m.templates, 12), bulletWithDamage(m.app, m.templates, 12));
    // A variant made after the scene moved the bullet to a layer of its own goes there too.
    m.templates.bullet->layer = 23;
    // The template's layer is taken over when the variant is made, and 8 has not been asked for
    // before. The variant for 12 dates from before the change, so its layer is not checked.
    GameObject* eight = bulletWithDamage(m.app, m.templates, 8);
    ASSERT_NE(eight, nullptr);
    EXPECT_NE(eight, bulletWithDamage(m.app, m.templates, 12));
    EXPECT_EQ(eight->layer, 23);
    EXPECT_FLOAT_EQ(eight->getComponent<bulletNormal>()->Damage, 8);
    // A variant differs from the template in its damage only as far as flight goes: it must fly
    // without gravity too.
    EXPECT_FALSE(eight->getComponent<eng::Rigidbody>()->useGravity());
}

}  // namespace
