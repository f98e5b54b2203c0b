// The ground actors of a mission: the patrolling walker, the enemy car and the spawner, on a flat
// yard with a navigation mesh, with the real mission and stage controllers counting and hinting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/Blast.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/AnimatorDefs.hpp"
#include "game/enemies/CarMoveAndDestory.hpp"
#include "game/enemies/EnemyAIController.hpp"
#include "game/enemies/Spawner.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec3;
using frametest::kFrame;
using game::CarMoveAndDestory;
using game::EnemyAIController;
using game::EnemyType;
using game::Spawner;

namespace {

// The mesh is built on the first call and kept in a function-local static, so every fixture
// instance shares one copy through a pointer to const. Routes in this file reach (30, 0, 0) and
// (-30, 0, 0), which must stay inside the quad if its size is changed.
std::shared_ptr<const eng::NavMesh> yardMesh() {
    static auto mesh = [] {
        eng::NavMeshGeometry g;
        g.addGroundQuad({0, 0, 0}, 80, 80);
        return std::make_shared<const eng::NavMesh>(eng::NavMesh::build(g, {}));
    }();
    return mesh;
}

// Height is left out, so an actor's y does not disturb a waypoint check: (0, 5, 0) and (3, 0, 4)
// are 5 apart.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The match is on the whole line, and each comparison adds 0 or 1. The record is shared by the
// process, so the count covers everything logged since the last clear.
int logCount(const std::string& text) {
    int n = 0;
    for (const auto& line : eng::LogRecord::instance().lines()) n += line.text == text;
    return n;
}

// For messages that carry an object's name or an explanation around the fixed words. A line adds 1
// however often the part occurs in it.
int logCountContaining(const std::string& part) {
    int n = 0;
    for (const auto& line : eng::LogRecord::instance().lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

// A yard with the mission controller (level index 0, its hint popup) and a stage controller whose one
// step counts three enemies, so that a single kill is counted without ending the level.
class GroundYard : public ::testing::Test {
protected:
    // The log outlives the fixture's application, so it is cleared here; otherwise an earlier
    // test's lines would be counted. The mesh goes in before any agent is created.
    void SetUp() override {
        eng::LogRecord::instance().clear();
        eng::Navigation::of(app).setMesh(yardMesh());
    }

    // Everything is built under an inactive root, so the controllers do not wake before their
    // references and the level list are filled in. Tests that call this do so before creating
    // their actors.
    void addControllers() {
        app.prefs().setString("GPSeason", "Glasgow");
        app.prefs().setString("GPSeries", "Primary");
        // The key joins the two values set just above, Glasgow and Primary, with the suffix
        // _Level; changing either name means changing this key as well.
        app.prefs().setInt("GlasgowPrimary_Level", 1);

        GameObject& mission = app.createObject("Mission");
        mission.setActive(false);
        GameObject& popUp = app.createObject("IntroPopUp", &mission);
        // The popup starts hidden and its texts empty, so a test can tell that a hint was shown
        // from either the active flag or the message.
        popUp.setActive(false);
        gc = &app.createObject("GamePlayController", &mission).addComponent<game::GamePlayController>();
        gc->introPopUp.popUp = &popUp;
        gc->introPopUp.title = &app.createObject("Title", &popUp).addComponent<eng::ui::Text>();
        gc->introPopUp.message = &app.createObject("Message", &popUp).addComponent<eng::ui::Text>();

        stages = &app.createObject("Stages", &mission).addComponent<game::Brio_GamePlayController>();
        GameObject& step = app.createObject("Step 0", &mission);
        // Plain objects are enough here: the children of the step are what gets counted, one step
        // with three children giving a totalEnemy of 3. The walker or car under test is not among
        // them, yet its death is expected to raise totalEnemyDie.
        for (int i = 0; i < 3; ++i) app.createObject("Enemy " + std::to_string(i), &step);
        game::Brio_GamePlayController::Levels level;
        level.Level.Enemies.emplace_back(&step);
        level.Level.PlayerPosition.emplace_back(&app.createObject("Position 0", &mission));
        // The list receives a copy, so the level has to be complete by now; later changes to the
        // local variable would not reach the controller.
        stages->TotalLevel.push_back(level);
        // Activation comes last, once all references are in place, and one frame then lets the
        // controllers run before their totals are read.
        mission.setActive(true);
        app.frame(kFrame);
        // A fatal assertion needs a function returning void, which is why this helper hands its
        // results over through gc and stages.
        ASSERT_EQ(stages->totalEnemy, 3);
    }

    // The order of the points is kept, so an actor's current index can be used directly on the
    // route in the test. An empty list gives an empty path. Names repeat when two actors are
    // built, which does not matter because the path holds references and nothing looks waypoints
    // up by name.
    std::vector<eng::Ref<GameObject>> waypoints(const std::vector<Vec3>& points) {
        std::vector<eng::Ref<GameObject>> out;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& w = app.createObject("Waypoint " + std::to_string(i));
            w.transform().setPosition(points[i]);
            out.emplace_back(&w);
        }
        return out;
    }

    // The object stays inactive until agent, animator, collider, route and health bar are in
    // place. The returned reference ends with the object, so a test that outlives the walker keeps
    // an eng::Ref to its body or searches by name.
    EnemyAIController& walker(Vec3 at, const std::vector<Vec3>& route, EnemyType type = EnemyType::Simple) {
        GameObject& o = app.createObject("Quay Patrol");
        o.setActive(false);
        o.tag = "Enemy";
        o.transform().setPosition(at);
        auto& agent = o.addComponent<eng::NavMeshAgent>();
        agent.speed = 4;
        // This distance and the speed above feed the patrol test, where the walker turns for the
        // next waypoint within 0.5 + 1 = 1.5 of the current one.
        agent.stoppingDistance = 0.5f;
        o.addComponent<eng::Animator>(game::groundEnemyController());
        auto& box = o.addComponent<eng::BoxCollider>();
        // With a height of 2 the box reaches from y = 0 to y = 2, so a shot aimed 1 above the
        // position goes through its middle.
        box.center = {0, 1, 0};
        box.size = {1, 2, 1};
        auto& ai = o.addComponent<EnemyAIController>();
        ai.enemyType = type;
        ai.path = waypoints(route);
        ai.HealthBar = &app.createObject("HealthBar", &o).addComponent<eng::ui::Image>();
        o.setActive(true);
        return ai;
    }

    // Unlike the walker it gets no tag, animator or health bar, and the agent keeps its default
    // stopping distance. Having a route does not start it: it stays parked until MoveCar is
    // called. It has no children either, which lets tests count the explosion copy as the single
    // child.
    CarMoveAndDestory& car(Vec3 at, const std::vector<Vec3>& route) {
        GameObject& o = app.createObject("Getaway Car");
        o.setActive(false);
        o.transform().setPosition(at);
        auto& agent = o.addComponent<eng::NavMeshAgent>();
        agent.speed = 6;
        auto& box = o.addComponent<eng::BoxCollider>();
        box.center = {0, 0.75f, 0};
        box.size = {2, 1.5f, 4};
        auto& c = o.addComponent<CarMoveAndDestory>();
        c.path = waypoints(route);
        c.destoryForce = 6;
        GameObject& explosion = app.createTemplate("Explosion");
        // The template is turned by 45 degrees so that a test can see the copy keep the template's
        // rotation instead of taking the unturned car's.
        explosion.transform().setRotation(eng::eulerToQuat({0, 45, 0}));
        c.destoryParticle = &explosion;
        o.setActive(true);
        return c;
    }

    // A bullet from the kit's rifle (35 a bullet) fired from 10 m in front of the car at its middle.
    bool shootCar(CarMoveAndDestory& c) {
        // The lift of 0.75 equals the centre of the collider set in car(). The position is read at
        // each call, so the shot follows the car.
        const Vec3 target = c.transform().position() + Vec3(0, 0.75f, 0);
        const Vec3 from = target + Vec3(0, 0, -10);
        // The ray runs along +z. With the box 4 long and the car unturned, it meets the near face
        // after 8 of its 100 units.
        auto hit = eng::fps::castShot(app, from, glm::normalize(target - from), 100, nullptr);
        if (!hit) return false;
        eng::fps::ShotDamage shot;
        shot.damage = 35;
        shot.origin = from;
        shot.direction = glm::normalize(target - from);
        // False can mean a ray that met nothing or a hit that was not delivered, so one assertion
        // in the test covers both.
        return eng::fps::deliverShot(*hit, shot);
    }

    // The lambda is called on the spot because the seed has to be in the configuration before the
    // application is constructed. A fixed seed makes random draws repeat from run to run.
    Application app{[] {
        eng::AppConfig config;
        config.seed = 7;
        return config;
    }()};
    // Both pointers refer to components owned by the application and stay null until
    // addControllers has run, so tests of a bare scene must not use them.
    game::GamePlayController* gc = nullptr;
    game::Brio_GamePlayController* stages = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// The walker

TEST_F(GroundYard, WalkerPatrolsItsWaypointsInALoopAdvancingNearEach) {
    // The first three legs are 8 long and the way back to the first waypoint about 11.3, some 35
    // in all. At speed 4 that takes about 9 s, well within the 40 s limit of the loop.
    const std::vector<Vec3> route{{8, 0, 0}, {8, 0, 8}, {0, 0, 8}};
    EnemyAIController& ai = walker({0, 0, 0}, route);
    auto* agent = ai.gameObject().getComponent<eng::NavMeshAgent>();
    auto* anim = ai.gameObject().getComponent<eng::Animator>();
    app.frame(kFrame);

    EXPECT_EQ(ai.totalIndexs, 3);
    EXPECT_EQ(logCount("enemy move"), 1);
    EXPECT_EQ(logCount("navemesh has path :True"), 1);
    EXPECT_TRUE(anim->getBool("Walk"));
    EXPECT_TRUE(ai.moveOnPath);

    // The starting index is entered by hand, since the loop records changes only. Five entries
    // therefore mean four switches.
    std::vector<int> visited{ai.currentIndex};
    for (int i = 0; i < frametest::framesFor(40) && visited.size() < 5; ++i) {
        const int before = ai.currentIndex;
        // Index and position are taken before the frame, because the switch happens inside it. The
        // measured distance may thus be one frame of travel larger than the switching radius,
        // which the upper limit below allows for.
        const Vec3 at = ai.transform().position();
        app.frame(kFrame);
        if (ai.currentIndex == before) continue;
        visited.push_back(ai.currentIndex);
        // It turned for the next waypoint once it was within its stopping distance + 1 of this one.
        EXPECT_LT(flatDistance(at, route[size_t(before)]), agent->stoppingDistance + 1 + agent->speed * kFrame)
            << "left waypoint " << before;
        // A walker that had gone on to its stopping distance would be 0.5 away or less; being
        // farther out shows that he turned while still moving.
        EXPECT_GT(flatDistance(at, route[size_t(before)]), agent->stoppingDistance)
            << "waited at waypoint " << before << " instead of walking on";
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
    // Four switches give four "next" lines. The path line comes once for the first waypoint and
    // once per switch, hence 1 + 4 = 5.
    EXPECT_EQ(logCount("next"), 4);
    EXPECT_EQ(logCount("navemesh has path :True"), 5);
}

TEST_F(GroundYard, WalkerDiesOnceCountedAndIsRemovedWhileStillWalking) {
    addControllers();
    // The first waypoint is 30 away and the test lasts under 4 s, about 15 at speed 4, so he walks
    // in one direction throughout and the distance check below is not upset by a turn.
    EnemyAIController& ai = walker({0, 0, 0}, {{30, 0, 0}, {-30, 0, 0}});
    auto* anim = ai.gameObject().getComponent<eng::Animator>();
    // The reference turns false once the object is gone, whereas the ai reference may not be used
    // after that.
    eng::Ref<GameObject> body = &ai.gameObject();
    frametest::run(app, 0.5f);

    // A bullet of the kit passes the weapon's damage.
    const Vec3 target = ai.transform().position() + Vec3(0, 1, 0);
    // The shot comes from 8 units to the side, along +z, while he walks along x.
    auto hit = eng::fps::castShot(app, target + Vec3(0, 0, -8), {0, 0, 1}, 50, nullptr);
    ASSERT_TRUE(hit);
    eng::fps::ShotDamage shot;
    shot.damage = 20;
    ASSERT_TRUE(eng::fps::deliverShot(*hit, shot));
    frametest::run(app, 0.1f);
    // He starts with 50: 50 - 20 leaves 30, and 30 of 50 fills the bar to 0.6.
    EXPECT_FLOAT_EQ(ai.currentHealth, 30);
    EXPECT_FLOAT_EQ(ai.HealthBar->fillAmount(), 0.6f);
    EXPECT_TRUE(anim->isInState(1, "Hit_Reaction"));
    EXPECT_FALSE(ai.dead);

    // The damage equals what is left, so this pins down that reaching exactly 0 kills.
    ai.damageHit(30);
    EXPECT_TRUE(ai.dead);
    EXPECT_FLOAT_EQ(ai.currentHealth, 0);
    EXPECT_FLOAT_EQ(ai.HealthBar->fillAmount(), 0);
    EXPECT_EQ(stages->totalEnemyDie, 1);
    ai.damageHit(10);  // the dead take no second death
    // The subtraction still runs on a dead walker, from 0 to -10; what must not repeat is the
    // count and its log line.
    EXPECT_FLOAT_EQ(ai.currentHealth, -10);
    EXPECT_EQ(stages->totalEnemyDie, 1);
    EXPECT_EQ(logCount("EnemyDie"), 1);

    frametest::run(app, 0.5f);
    EXPECT_TRUE(anim->isInState(0, "Death"));
    // Two checks enclose the removal time: 0.5 + 2.3 = 2.8 s after the death the body is present,
    // and 0.3 s later, at 3.1 s, it is gone.
    const Vec3 atDeath = body->transform().position();
    frametest::run(app, 2.3f);
    ASSERT_TRUE(body) << "removed before 3 s";
    // At speed 4 he could cover about 9 in the 2.3 s, so the limit of 3 leaves ample slack and
    // still tells walking from standing.
    EXPECT_GT(flatDistance(atDeath, body->transform().position()), 3.f) << "the body stopped walking";
    frametest::run(app, 0.3f);
    EXPECT_FALSE(body) << "still there after 3 s";
}

// ---------------------------------------------------------------------------------------------------
// The car

TEST_F(GroundYard, CarThrownByAGrenadeBlastIsDestroyedAtOnceWithoutAHint) {
    addControllers();
    CarMoveAndDestory& c = car({0, 0, 10}, {{0, 0, 30}});
    eng::Ref<GameObject> wreck = &c.gameObject();
    app.frame(kFrame);

    eng::fps::Blast blast;
    blast.center = Vec3(0, 0.75f, 10);
    // More than the 50 a car starts with, yet the health is expected at exactly 0 and not below.
    blast.damage = 60;
    // With no push from the blast itself, the throw checked further down has to come from the
    // car's own destruction, for which car() sets destoryForce to 6.
    blast.force = 0;
    blast.byPlayer = true;
    eng::fps::explode(app, blast);

    // No frame runs between the explosion and these checks, so the death, the count and the effect
    // must all happen inside the call.
    EXPECT_TRUE(c.dead);
    EXPECT_FLOAT_EQ(c.currentHealth, 0);
    EXPECT_FALSE(gc->introPopUp.popUp->activeSelf()) << "a blast shows no grenade hint";
    EXPECT_EQ(gc->introPopUp.message->text, "");
    EXPECT_EQ(stages->totalEnemyDie, 1);

    // car() adds no rigidbody, so finding one shows that the destruction created it. The agent has
    // to be off by then, as it would move the same transform as the physics.
    auto* rb = wreck->getComponent<eng::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 300);
    EXPECT_FALSE(wreck->getComponent<eng::NavMeshAgent>()->enabled());
    ASSERT_EQ(wreck->children().size(), 1u);
    const GameObject& effect = *wreck->children()[0];
    EXPECT_TRUE(eng::approxEqual(effect.transform().position(), Vec3(0, 0, 10)));
    EXPECT_NEAR(effect.transform().eulerAngles().y, 45, 1e-3);

    // The three runs add up to 0.2 + 1.6 = 1.8 s with the wreck present and 2.1 s with it gone,
    // enclosing the 2 s removal.
    frametest::run(app, 0.2f);
    EXPECT_GT(wreck->transform().position().y, 0.3f) << "the blast throws the wreck up";
    EXPECT_GT(glm::length(rb->angularVelocity()), 1.f);
    frametest::run(app, 1.6f);
    EXPECT_TRUE(wreck);
    frametest::run(app, 0.3f);
    EXPECT_FALSE(wreck) << "still there 2 s after the blast";
    EXPECT_EQ(stages->totalEnemyDie, 1);
}

TEST_F(GroundYard, CarTakesFiveBulletsEachShowingTheGrenadeHint) {
    addControllers();
    CarMoveAndDestory& c = car({0, 0, 10}, {{0, 0, 30}});
    app.frame(kFrame);
    auto& popUp = *gc->introPopUp.popUp;

    for (int bullet = 1; bullet <= 5; ++bullet) {
        // Popup and message are reset before each bullet, so a hint left over from the previous
        // one cannot satisfy the checks.
        popUp.setActive(false);
        gc->introPopUp.message->text.clear();
        ASSERT_TRUE(shootCar(c)) << "bullet " << bullet;
        EXPECT_TRUE(popUp.activeSelf()) << "bullet " << bullet;
        EXPECT_EQ(gc->introPopUp.title->text, "Grenade");
        EXPECT_EQ(gc->introPopUp.message->text, "Use Grenade and destroy Enemy car ");
        // Each bullet carries 35 but is expected to cost 10: after the third, 50 - 30 = 20 is
        // left, and after the fifth 0, which is the one that kills.
        EXPECT_FLOAT_EQ(c.currentHealth, std::max(0.f, 50.f - 10.f * float(bullet)));
        EXPECT_EQ(c.dead, bullet == 5) << "bullet " << bullet;
        EXPECT_EQ(stages->totalEnemyDie, bullet == 5 ? 1 : 0) << "bullet " << bullet;
    }
    c.damageHit(10);
    EXPECT_FLOAT_EQ(c.currentHealth, -10);
    EXPECT_EQ(stages->totalEnemyDie, 1);
    // No frame has run since the fatal bullet, so the wreck still exists and its single child is
    // the one explosion copy.
    EXPECT_EQ(c.gameObject().children().size(), 1u) << "blown up once";
}

TEST_F(GroundYard, CarParksUntilSetDrivingThenDrivesItsRouteAndStopsForGood) {
    const std::vector<Vec3> route{{0, 0, 10}, {10, 0, 10}, {10, 0, 20}};
    CarMoveAndDestory& c = car({0, 0, 0}, route);
    auto* agent = c.gameObject().getComponent<eng::NavMeshAgent>();
    // A second with a route but without MoveCar must leave the car where it is, although the three
    // points have already been counted.
    frametest::run(app, 1);
    EXPECT_TRUE(eng::approxEqual(c.transform().position(), Vec3(0, 0, 0))) << "drove while parked";
    EXPECT_EQ(c.totalPoints, 3);

    c.MoveCar();
    // The start value is larger than any distance on the yard, so the first frame replaces it.
    std::vector<float> closest(route.size(), 1e9f);
    std::vector<int> order{c.currentPoint};
    // The route is 30 long, about 5 s at speed 6; the remaining time would reveal a car that
    // starts a second round.
    for (int i = 0; i < frametest::framesFor(15); ++i) {
        app.frame(kFrame);
        for (size_t w = 0; w < route.size(); ++w)
            closest[w] = std::min(closest[w], flatDistance(c.transform().position(), route[w]));
        if (c.currentPoint != order.back()) order.push_back(c.currentPoint);
    }
    for (size_t w = 0; w < route.size(); ++w)
        EXPECT_LT(closest[w], agent->stoppingDistance + 1 + 0.2f) << "never came to waypoint " << w;
    // The index wraps to 0 after the last waypoint, so the closing 0 does not mean driving on; the
    // stopped agent and the unchanged position below show that.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(agent->isStopped());
    EXPECT_EQ(logCount("next"), 3);

    const Vec3 parked = c.transform().position();
    frametest::run(app, 10);
    EXPECT_TRUE(eng::approxEqual(c.transform().position(), parked)) << "moved again after the end of its route";
    EXPECT_EQ(logCount("next"), 3);
}

TEST_F(GroundYard, RightControlBlowsUpEveryCarWithoutCountingIt) {
    addControllers();
    // References to the objects are kept instead of the components, because both cars are gone by
    // the end. They stand 10 apart with boxes 2 wide, so they do not touch.
    eng::Ref<GameObject> first = &car({0, 0, 10}, {{0, 0, 30}}).gameObject();
    eng::Ref<GameObject> second = &car({10, 0, 10}, {{10, 0, 30}}).gameObject();
    app.frame(kFrame);

    // The key is down for exactly one frame, and each car is expected to log its own line in it.
    app.input().press("RightControl");
    app.frame(kFrame);
    app.input().release("RightControl");
    EXPECT_EQ(logCount("destory"), 2);
    EXPECT_NE(first->getComponent<eng::Rigidbody>(), nullptr);
    EXPECT_NE(second->getComponent<eng::Rigidbody>(), nullptr);
    EXPECT_EQ(stages->totalEnemyDie, 0);
    frametest::run(app, 2.1f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(logCount("destory"), 2) << "the key counts once per press";
}

// Without controllers (a bare scene) and without routes, the actors say so and carry on.
TEST_F(GroundYard, ActorsWithoutRouteOrControllersReportOnceAndCarryOn) {
    EnemyAIController& ai = walker({0, 0, 0}, {});
    CarMoveAndDestory& c = car({10, 0, 0}, {});
    // MoveCar on an empty route must leave moveOnPath false and report once, even though a full
    // second of frames follows.
    c.MoveCar();
    frametest::run(app, 1);
    EXPECT_EQ(logCountContaining("\"Quay Patrol\" cannot patrol"), 1);
    EXPECT_EQ(logCountContaining("\"Getaway Car\" is set driving but has no waypoint"), 1);
    EXPECT_EQ(logCount("next"), 0);
    EXPECT_FALSE(c.moveOnPath);

    // This hit does not kill. It calls for the grenade hint, so the absent mission controller is
    // what gets reported; the stage controller is missed only at a death.
    c.damageHit(10);
    EXPECT_EQ(logCountContaining("no mission controller"), 1);
    ai.damageHit(60);
    EXPECT_TRUE(ai.dead);
    EXPECT_EQ(logCountContaining("no stage controller"), 1);
    // The car goes from 50 through 40 to 0. The count of 2 shows that walker and car each report
    // for themselves.
    c.damageHit(40);
    EXPECT_TRUE(c.dead);
    EXPECT_EQ(logCountContaining("no stage controller"), 2);
    // Past both removal times, 2 s for the car and 3 s for the walker. The component references
    // have ended by now, hence the search by name.
    frametest::run(app, 3.1f);
    EXPECT_EQ(app.find("Quay Patrol"), nullptr);
    EXPECT_EQ(app.find("Getaway Car"), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// The spawner

class SpawnerYard : public GroundYard {
protected:
    // The spawner stands away from the origin so that an offset from it cannot be mistaken for a
    // world position. The template carries the tag "Enemy", which makes the copies count towards
    // the limit.
    Spawner& spawner(float count, float every, int radius) {
        GameObject& o = app.createObject("Spawner");
        o.setActive(false);
        o.transform().setPosition({100, 0, -50});
        o.addComponent<eng::ShapeRenderer>();
        auto& s = o.addComponent<Spawner>();
        GameObject& walkerTemplate = app.createTemplate("Walker");
        walkerTemplate.tag = "Enemy";
        s.ObjectSpawn = &walkerTemplate;
        s.ObjectCount = count;
        s.TimeSpawn = every;
        s.Radiun = radius;
        o.setActive(true);
        return s;
    }
    // The tag alone would also return other enemies, such as the guard in the first test, so
    // copies are told apart by the name they get from the template.
    std::vector<GameObject*> spawned() const {
        std::vector<GameObject*> out;
        for (GameObject* e : app.findGameObjectsWithTag("Enemy"))
            if (e->name == "Walker(Clone)") out.push_back(e);
        return out;
    }
};

TEST_F(SpawnerYard, SpawnsEveryTimeSpawnWhileBelowObjectCount) {
    Spawner& s = spawner(3, 20, 4);
    GameObject& standing = app.createObject("Standing Guard");
    standing.tag = "Enemy";
    app.frame(kFrame);
    EXPECT_FALSE(s.gameObject().getComponent<eng::ShapeRenderer>()->enabled());

    std::vector<double> spawnTimes;
    size_t seen = 0;
    // 100 s would hold five intervals of 20 s, so stopping at two copies is due to the limit and
    // not to a lack of time.
    for (int i = 0; i < frametest::framesFor(100); ++i) {
        app.frame(kFrame);
        const size_t now = spawned().size();
        ASSERT_LE(now, seen + 1) << "two copies in one frame";
        if (now > seen) spawnTimes.push_back(app.time().time);
        seen = now;
        ASSERT_LE(app.findGameObjectsWithTag("Enemy").size(), 3u) << "spawned at or above ObjectCount";
    }
    // The guard counts: two copies make three "Enemy" objects, and then the spawner waits.
    ASSERT_EQ(spawnTimes.size(), 2u);
    // The first copy comes after a full interval, not at the start. Times are compared within two
    // frames because frames need not end exactly on 20 or 40.
    EXPECT_NEAR(spawnTimes[0], 20, 2 * kFrame);
    EXPECT_NEAR(spawnTimes[1], 40, 2 * kFrame);

    // Room for one more: the next comes at once (its interval is long over), and only one.
    app.destroy(standing);
    const double freed = app.time().time;
    frametest::run(app, 30);
    ASSERT_EQ(spawned().size(), 3u);
    // timeSpawnTemp is expected to hold the time of the latest spawn. Staying near the moment the
    // guard went shows that no further copy came in the 30 s, though the interval had passed
    // again.
    EXPECT_NEAR(s.timeSpawnTemp, freed, 3 * kFrame);
}

TEST_F(SpawnerYard, CopiesLandOnAWholeNumberedSquareAboveAtWholeScales) {
    constexpr int kRadius = 2;
    spawner(100000, 0, kRadius);  // a copy every frame
    // More than 300 copies are needed so that each of the 4 offsets per axis and each of the 15
    // scales turns up; the fixed seed keeps the outcome the same.
    frametest::run(app, 6);
    const auto copies = spawned();
    ASSERT_GT(copies.size(), 300u);

    std::set<int> xs, zs, scales;
    for (GameObject* copy : copies) {
        const Vec3 offset = copy->transform().position() - Vec3(100, 0, -50);
        EXPECT_FLOAT_EQ(offset.y, 20);
        EXPECT_FLOAT_EQ(offset.x, std::round(offset.x));
        EXPECT_FLOAT_EQ(offset.z, std::round(offset.z));
        // Rounding comes before the conversion, since a plain cast would turn 0.9999 into 0.
        xs.insert(int(std::lround(offset.x)));
        zs.insert(int(std::lround(offset.z)));
        const Vec3 scale = copy->transform().localScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y);
        EXPECT_FLOAT_EQ(scale.x, scale.z);
        EXPECT_FLOAT_EQ(scale.x, std::round(scale.x));
        scales.insert(int(std::lround(scale.x)));
        EXPECT_TRUE(eng::approxEqual(copy->transform().eulerAngles(), Vec3(0))) << "a copy came rotated";
    }
    // The upper end is left out: radius 2 gives -2 to 1 and not 2. The set is written out, so it
    // has to be changed together with kRadius.
    const std::set<int> square{-2, -1, 0, 1};
    EXPECT_EQ(xs, square);
    EXPECT_EQ(zs, square);
    std::set<int> wholeScales;
    // Scales run over the whole numbers from 5 to 19; 20 must not appear.
    for (int k = 5; k <= 19; ++k) wholeScales.insert(k);
    EXPECT_EQ(scales, wholeScales);
}

TEST_F(SpawnerYard, NothingToSpawnOrNoRoomMeansNoCopies) {
    Spawner& empty = spawner(5, 1, 3);
    // The template is taken away after waking but before the first frame, so the spawner has had
    // no chance to use it.
    empty.ObjectSpawn = nullptr;
    spawner(0, 1, 3);  // ObjectCount 0: always full
    frametest::run(app, 5);
    EXPECT_TRUE(spawned().empty());
}

}  // namespace
