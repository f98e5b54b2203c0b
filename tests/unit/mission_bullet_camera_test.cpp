// The bullet camera's cinematic bullet on an open range: a character of hit zones 40 m ahead, whose
// zones write down the damage they take. The time scale over a whole shot (start, the bands, the impact,
// the restore), the damage landing with the bullet, and the time scale set back to 1 however the
// cinematic ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/RenderView.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "fpskit_test_support.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/Bullet_Preset_Controller.hpp"
#include "game/mission/GameUp.hpp"
#include "game/mission/KillCam.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "game/state/BulletCamSetting.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec3;
using game::Bullet_Preset_Controller;

namespace {

// Takes the damage calls on the head zone. The list sits behind a shared pointer so that the
// fixture's copy stays readable after the component is destroyed, as happens when a test removes
// the whole target.
struct ZoneHits : eng::Component, eng::fps::DamageReceiver {
    std::shared_ptr<std::vector<float>> hits = std::make_shared<std::vector<float>>();
    // One entry per call, so the size of the list tells how often damage was delivered and not
    // just how much.
    void ApplyDamage(float damage, Vec3, Vec3, GameObject*, bool, bool) override { hits->push_back(damage); }
};

// A fixture that can be rebuilt within a test. The application is owned by run; the other pointers
// refer to objects inside it and are valid until the next SetUp replaces them all.
class BulletRange : public ::testing::Test {
protected:
    std::unique_ptr<Application> run;
    Application* current = nullptr;
    GameObject* shooter = nullptr;
    eng::fps::HitZoneCharacter target;
    // Shared with the ZoneHits on the head. SetUp swaps in the new zone's list, so each rebuilt
    // range starts with an empty one.
    std::shared_ptr<std::vector<float>> hits;
    game::KillCam* killCam = nullptr;

    Application& appRef() { return *current; }

    // A fresh range (each case of a table starts on its own).
    void SetUp() override {
        // Called by the test framework before a test and again by the tables for each case. The
        // assignment destroys the previous application, so nothing taken from it may be used
        // afterwards.
        run = std::make_unique<Application>();
        current = run.get();
        Application& app = *current;
        // The log record is a single instance that outlives the application; without clearing it,
        // a line from an earlier test could satisfy the search for the impact message.
        eng::LogRecord::instance().clear();
        app.random().seed(3);
        shooter = &app.createObject("Player");
        shooter->transform().setPosition({0, 1.6f, 0});
        eng::fps::HitZoneCharacterSettings s;
        s.name = "Target";
        s.position = {0, 0, 40};
        s.yaw = 180;
        s.movementCapsule = false;
        target = eng::fps::buildHitZoneCharacter(app, nullptr, s);
        // The head alone records damage, which is why fire aims there unless told otherwise.
        auto& zone = target.head->addComponent<ZoneHits>();
        hits = zone.hits;
        killCam = &app.createObject("KillCam").addComponent<game::KillCam>();
        // Gives the new objects one frame before a shot is cast at them.
        app.frame(frametest::kFrame);
    }

    // A shot from the shooter's eyes at the target's head, handed to a new cinematic bullet.
    Bullet_Preset_Controller& fire(GameObject* aimAt = nullptr) {
        Application& app = *current;
        GameObject& zone = aimAt ? *aimAt : *target.head;
        const Vec3 from = shooter->transform().position();
        // Normalised because the same vector serves as the direction of the ray and of the damage.
        const Vec3 dir = glm::normalize(zone.transform().position() - from);
        auto hit = eng::fps::castShot(app, from, dir, 200, shooter);
        EXPECT_TRUE(hit.has_value());
        // The 100 points given here are what the head must have written down once the bullet
        // arrives.
        eng::fps::ShotDamage shot{100, dir, from, shooter, true, 0};
        // The reference is to a component that goes away with the cinematic, so callers put it
        // into an eng::Ref, which tests false once the bullet is gone.
        return killCam->launch(from, *hit, shot);
    }

    float scale() const { return current->time().timeScale; }
};

// Steps the flight frame by frame and compares each time scale with the one before. The flags rose
// and fell are needed because a scale that stayed constant would pass the inequalities too.
TEST_F(BulletRange, TheTimeScaleOverAWholeShot) {
    Application& app = appRef();
    eng::Ref<Bullet_Preset_Controller> bullet(&fire());
    // StartCam, Distance and the starting time scale are read after this frame, not straight after
    // the launch.
    app.frame(frametest::kFrame);  // its Start
    ASSERT_TRUE(bullet->StartCam) << "a hit zone is ahead";
    EXPECT_FLOAT_EQ(scale(), Bullet_Preset_Controller::kStartScale);
    // The shooter stands at z 0 and the target at z 40. The small difference in height hardly
    // matters: 0.3 m over 40 m adds about a millimetre.
    EXPECT_NEAR(bullet->Distance, 40, 1) << "the whole distance, measured once along the flight";

    // The window draws from the bullet's camera while it flies.
    EXPECT_EQ(eng::viewCamera(app), bullet->Cam->getComponent<eng::fps::PlayerCamera>());

    // The extremes start at the far ends, 0 and 1, so that the first samples replace them. The
    // previous scale starts from the bullet's starting scale.
    float highest = 0, lowestNear = 1;
    bool rose = false, fell = false;
    float previous = scale();
    int frames = 0;
    // The frame cap ends the loop if the bullet never arrives; the assertions after it then report
    // the failure instead of the test hanging.
    while (bullet && !bullet->impacted() && frames < 60 * 10) {
        app.frame(frametest::kFrame);
        ++frames;
        // The frame just run may have removed the bullet, so it has to be tested again before its
        // fields are read.
        if (!bullet) break;
        // The bands of the distance left, reckoned as the bullet reckons them.
        const float left = bullet->hitDistance, whole = bullet->Distance;
        // With a whole distance of 40 m this band covers 38 m down to 10 m left. The first 2 m are
        // left out of the comparison.
        if (left > 0.25f * whole && left < 0.95f * whole) {
            rose = rose || scale() > previous;
            // Equal values pass, since the scale stays at 1 once it has got there. The small
            // tolerance absorbs rounding.
            EXPECT_GE(scale(), previous - 1e-6f) << "the middle of the flight only speeds up";
            EXPECT_TRUE(bullet->motionBlur()) << "blurred at speed";
        } else if (left < 0.25f * whole && !bullet->impacted()) {
            EXPECT_FALSE(bullet->motionBlur()) << "sharp near the target";
            fell = fell || scale() < previous;
            lowestNear = std::min(lowestNear, scale());
            // The scale may not drop below kNearScale in flight; lowestNear later shows that it
            // also came down that far.
            EXPECT_GE(scale(), Bullet_Preset_Controller::kNearScale - 1e-6f);
        }
        highest = std::max(highest, scale());
        previous = scale();
        // In the frame of the impact the damage has already landed, so the list has to be empty
        // only while the bullet is still under way.
        if (!bullet->impacted()) {
            EXPECT_TRUE(hits->empty()) << "no damage before the bullet arrives";
        }
    }
    // The bullet outlives its impact while the slow motion is held, and the checks below rely on
    // that.
    ASSERT_TRUE(bullet);
    ASSERT_TRUE(bullet->impacted()) << "the bullet arrives";
    EXPECT_TRUE(rose);
    EXPECT_FLOAT_EQ(highest, 1.f) << "full speed in the middle of the flight";
    EXPECT_TRUE(fell);
    EXPECT_NEAR(lowestNear, Bullet_Preset_Controller::kNearScale, 1e-4f) << "slowest just before the target";
    EXPECT_FLOAT_EQ(scale(), Bullet_Preset_Controller::kImpactScale);
    // Exactly one entry: the damage is neither lost nor delivered twice. The assert also guards
    // the index in the next line.
    ASSERT_EQ(hits->size(), 1u) << "the damage lands with the bullet";
    EXPECT_FLOAT_EQ((*hits)[0], 100);
    EXPECT_TRUE(eng::LogRecord::instance().contains("Bullet camera: the bullet hit Head"));

    // One second of game time at half speed, then back to normal and gone.
    const float held = frametest::secondsUntil(app, [&] { return scale() == 1.f; }, 5);
    EXPECT_NEAR(held, Bullet_Preset_Controller::kImpactHoldSeconds, 0.05f);
    // The time scale goes back first; the bullet and its camera are looked for one frame later.
    app.frame(frametest::kFrame);
    EXPECT_FALSE(bullet) << "the bullet is removed";
    EXPECT_EQ(app.find("Cam"), nullptr) << "its camera too";
    EXPECT_EQ(eng::viewCamera(app), nullptr);

    // The whole cinematic took a few seconds of real time.
    const float realSeconds = float(frames) * frametest::kFrame + 2 * held;
    // Wide bounds on purpose: they catch a cinematic that hardly slows down or one that drags on,
    // without fixing its exact length.
    EXPECT_LT(realSeconds, 7.f);
    EXPECT_GT(realSeconds, 2.f);
}

// Each case breaks off the same shot half a second into its flight in a different way. The common
// checks then ask for the bullet and its camera to be gone, for the damage to have landed or not
// as the table says, and for a normal time scale.
TEST_F(BulletRange, EveryAbnormalEndLeavesTheTimeScaleAt1) {
    enum class End { Pause, MissionOver, TargetGone, Destroyed, RealTimeLimit };
    struct Case {
        const char* name;
        End end;
        bool lands;  // the shot's damage is delivered
    };
    for (const Case& c : {Case{"the pause menu", End::Pause, true}, Case{"the mission ends", End::MissionOver, false},
                          Case{"the target is gone", End::TargetGone, false},
                          Case{"the scene goes", End::Destroyed, false},
                          Case{"it runs too long", End::RealTimeLimit, true}}) {
        SCOPED_TRACE(c.name);
        // A new range per case: it drops whatever the last case paused, destroyed or slowed down,
        // and brings an empty list of hits.
        SetUp();
        Application& app = appRef();
        eng::Ref<Bullet_Preset_Controller> bullet(&fire());
        frametest::run(app, 0.5f);
        ASSERT_TRUE(bullet);
        // If the scale were already 1 here, finding it at 1 at the end would prove nothing.
        ASSERT_LT(scale(), 1.f) << "in slow motion";
        switch (c.end) {
            case End::Pause:
                // The scale is changed from outside, as a pause menu would do. The bullet must
                // give up its own slow motion without overwriting this 0.
                app.setTimeScale(0);
                break;
            case End::MissionOver:
                app.runState<game::MissionRunState>().isOver = true;
                break;
            case End::TargetGone:
                // Takes the head and its ZoneHits along; the list of hits survives and must still
                // be empty.
                app.destroy(*target.root);
                break;
            case End::Destroyed:
                // The bullet gets no chance to finish by itself, so the time scale has to be
                // restored as part of its destruction.
                app.destroy(bullet->gameObject());
                break;
            case End::RealTimeLimit:
                // At a thousandth of normal speed, 10 real seconds are 0.01 s of game time, so the
                // end has to come from a limit counted in real time.
                app.setTimeScale(0.001f);  // the bullet would creep on for minutes
                break;
        }
        // One second past the bullet's own limit is enough for the slowest case; the others leave
        // the loop as soon as the bullet is gone.
        const float realLimit = Bullet_Preset_Controller::kLongestRealSeconds + 1;
        for (int i = 0; i < frametest::framesFor(realLimit) && bullet; ++i) app.frame(frametest::kFrame);
        app.frame(frametest::kFrame);
        EXPECT_FALSE(bullet) << "the cinematic is over";
        EXPECT_EQ(eng::viewCamera(app), nullptr) << "its camera is gone";
        EXPECT_EQ(!hits->empty(), c.lands);
        // After a pause the scale has to be 0 and not 1, so the resume is played here before the
        // check shared by all cases.
        if (c.end == End::Pause) {
            EXPECT_EQ(scale(), 0.f) << "the pause keeps the game still";
            app.setTimeScale(1);  // the pause menu's resume
        }
        EXPECT_EQ(scale(), 1.f);
        app.runState<game::MissionRunState>().isOver = false;
        // The next shot may fly again.
        EXPECT_FALSE(killCam->running());
    }
}

// A shot whose recorded hit is the head but whose path is blocked. The bullet flies without camera
// or slow motion, and is removed after a plain lifetime.
TEST_F(BulletRange, ABulletWithAWallAheadLosesItsCameraAndGoesAfterFiveSeconds) {
    Application& app = appRef();
    GameObject& wall = app.createObject("Wall");
    // Half way to the target. The box is 4 m wide and reaches from the ground to 3 m, so it covers
    // the line from the eyes at 1.6 m to the head.
    wall.transform().setPosition({0, 1.5f, 20});
    wall.addComponent<eng::BoxCollider>().size = {4, 3, 0.2f};
    app.frame(frametest::kFrame);
    // The shot met the head before the wall stood there; the bullet now finds the wall first.
    const Vec3 from = shooter->transform().position();
    // Filled in by hand, since a ray cast now would stop at the wall instead of naming the head.
    eng::RaycastHit hit;
    hit.object = target.head;
    hit.point = target.head->transform().position();
    eng::Ref<Bullet_Preset_Controller> bullet(
        &killCam->launch(from, hit, eng::fps::ShotDamage{100, glm::normalize(hit.point - from), from, shooter, true, 0}));
    app.frame(frametest::kFrame);
    ASSERT_TRUE(bullet);
    EXPECT_FALSE(bullet->StartCam);
    EXPECT_FALSE(bullet->Cam->activeSelf());
    EXPECT_EQ(scale(), 1.f) << "no slow motion";
    // The two runs bracket the lifetime: still there after 4.8 s, gone after 5.2 s. With the time
    // scale at 1, game time and real time agree.
    frametest::run(app, 4.8f);
    EXPECT_TRUE(bullet);
    frametest::run(app, 0.4f);
    EXPECT_FALSE(bullet);
}

// Compares the camera's position in the bullet's own axes over one frame. The flight itself
// cancels out that way and the swing alone is left.
TEST_F(BulletRange, EachSwingMovesTheCameraItsOwnWayNearTheTarget) {
    struct Case {
        int effect;
        Vec3 way;  // in the camera's own axes
    };
    // Effect 0 goes towards minus x, 1 towards plus x and 2 towards plus y.
    for (const Case& c : {Case{0, {-1, 0, 0}}, Case{1, {1, 0, 0}}, Case{2, {0, 1, 0}}}) {
        SetUp();
        Application& app = appRef();
        eng::Ref<Bullet_Preset_Controller> bullet(&fire());
        app.frame(frametest::kFrame);
        // Set after the first frame, so it replaces whatever value the bullet has by then.
        bullet->Hit_Effect = c.effect;
        while (bullet && bullet->hitDistance > 0.2f * bullet->Distance) app.frame(frametest::kFrame);
        // The loop stopped at a fifth of the distance, about 8 m of 40, which is inside the last
        // quarter where the time scale is low and a frame covers little ground.
        ASSERT_TRUE(bullet && !bullet->impacted());
        eng::Transform& cam = bullet->Cam->transform();
        const Vec3 inBullet = bullet->transform().inverseTransformPoint(cam.position());
        app.frame(frametest::kFrame);
        // If the bullet arrives in the measured frame there is no flight movement to compare, and
        // a removed bullet may not be read.
        if (!bullet || bullet->impacted()) continue;
        const Vec3 moved = bullet->transform().inverseTransformPoint(cam.position()) - inBullet;
        // The bullet's and the camera's axes nearly agree (it looks at the target ahead).
        EXPECT_GT(glm::dot(glm::normalize(moved), c.way), 0.7f) << c.effect;
        // And it looks at the target.
        const Vec3 toTarget = glm::normalize(target.head->transform().position() - cam.position());
        // A dot product of 0.99 allows about 8 degrees off the target; the 0.7 above allows about
        // 45 degrees for the direction of the swing.
        EXPECT_GT(glm::dot(cam.forward(), toTarget), 0.99f) << c.effect;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Which shots the bullet camera follows: the kit's range with a rifleman's zones and the stage
// controller's count of the enemies left.

namespace {

// Adds to the kit's range what the decision depends on: a rifleman on the exposed character, whose
// health counts, and the stage controller with its totals of enemies and of dead ones.
class KillCamRange : public fpskittest::KitRange {
protected:
    game::KillCam* killCam = nullptr;
    game::SniperEnemies* rifleman = nullptr;
    game::Brio_GamePlayController* stages = nullptr;

    void SetUp() override {
        game::registerKillCamHooks(app);
        killCam = &app.createObject("KillCam").addComponent<game::KillCam>();
        rifleman = &exposed.parts.root->addComponent<game::SniperEnemies>();
        stages = &app.createObject("Stages").addComponent<game::Brio_GamePlayController>();
        // The new components have had their first frames before a test writes to their fields.
        frames(2);
    }
};

// Asks follows directly, without firing, so no row costs health or ammunition. Each row sets the
// preference, gun, zoom, counts and health anew and does not depend on the row before.
TEST_F(KillCamRange, FollowsTheScopedSniperShotTheSettingAsksFor) {
    struct Case {
        const char* setting;  // nullptr: never chosen
        eng::fps::WeaponKind kind;
        bool scoped;
        const char* zone;
        int enemiesLeft;
        // Set against the gun's 100 damage: 80 would be a kill, 120 would not.
        float health;
        bool follows;
    };
    using K = eng::fps::WeaponKind;
    // A pair of rows often differs in one thing. With "Headshots" a body shot is not followed
    // while 4 enemies are left, but it is with 1 left, because the last kill counts under that
    // setting too.
    const Case cases[] = {
        {nullptr, K::Scoped, true, "Body", 1, 80, true},         // the last kill, by default
        {"LastKill", K::Scoped, true, "Legs", 1, 80, true},
        {"LastKill", K::Scoped, true, "Head", 2, 80, false},     // not the last enemy
        {"LastKill", K::Scoped, true, "Head", 1, 120, false},    // it would not kill
        {"LastKill", K::Scoped, false, "Head", 1, 80, false},    // not through the scope
        {"LastKill", K::Hitscan, true, "Head", 1, 80, false},    // not a sniper-class gun
        {"Off", K::Scoped, true, "Head", 1, 80, false},
        {"Headshots", K::Scoped, true, "Head", 4, 120, true},    // every scoped headshot
        {"Headshots", K::Scoped, true, "Body", 4, 80, false},
        {"Headshots", K::Scoped, true, "Body", 1, 80, true},     // and the last kill
        {"Headshots", K::Scoped, false, "Head", 4, 80, false},
        {"sometimes", K::Scoped, true, "Body", 1, 80, true},     // an unknown value reads as the default
    };
    eng::fps::Weapon& sniper = gun("Sniper", K::Scoped);
    sniper.zoomLevels = {4};
    sniper.damage = 100;
    frames(2);
    for (const Case& c : cases) {
        // The setting may be null, which a std::string cannot be built from, so the trace names it
        // "(none)".
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(none)") + " " + c.zone);
        if (c.setting)
            app.prefs().setString(game::kBulletCamKey, c.setting);
        else
            app.prefs().deleteKey(game::kBulletCamKey);
        sniper.kind = c.kind;
        record->zoomHold = c.scoped;
        frames(2);
        // Confirms the precondition before asking. Holding the zoom does not scope a Hitscan gun,
        // so that row is unscoped although its flag is true.
        ASSERT_EQ(rig.sights->scoped(), c.scoped && c.kind == K::Scoped);
        stages->totalEnemy = 10;
        // Turns the enemies left into a number of dead: 1 left of 10 means 9 dead, 4 left means 6.
        stages->totalEnemyDie = 10 - c.enemiesLeft;
        rifleman->Health = c.health;
        eng::RaycastHit hit;
        hit.object = &exposed.zone(c.zone);
        hit.point = hit.object->transform().position();
        const eng::fps::ShotDamage shot{sniper.damage, {0, 0, 1}, {0, 1.6f, 0}, rig.root, true, 0};
        EXPECT_EQ(killCam->follows(sniper, hit, shot), c.follows);
    }
}

// The same zone can answer for the diver or for the rifleman. The two get opposite healths in
// several rows, so reading the wrong one gives the wrong answer.
TEST_F(KillCamRange, ASkyDiverInTheAirCountsWithItsOwnHealth) {
    struct Case {
        const char* name;
        float diverHealth;
        float riflemanHealth;
        bool diverDead;
        bool inTheAir;  // its zones are its own
        bool follows;
    };
    // Against 100 damage, 60 falls and 150 stands. In the second row the rifleman's 60 must not
    // count, in the last row the diver's 150 must not. The setting is not touched, so the default,
    // the last kill, applies.
    const Case cases[] = {
        {"the diver would fall", 60, 150, false, true, true},
        {"the diver would not fall", 150, 60, false, true, false},
        {"the diver is dead", 60, 60, true, true, false},
        {"landed: the rifleman's health", 150, 60, false, false, true},
    };
    eng::fps::Weapon& sniper = gun("Sniper", eng::fps::WeaponKind::Scoped);
    sniper.zoomLevels = {4};
    sniper.damage = 100;
    record->zoomHold = true;
    auto& diver = exposed.parts.root->addComponent<game::SkyDiver>();
    diver._skyDiver = false;  // it hangs where it is: only its health matters here
    auto& zone = exposed.parts.head->addComponent<game::Vorm_DamageManager>();
    frames(2);
    ASSERT_TRUE(rig.sights->scoped());
    // 4 of 5 are dead, which makes this the last enemy in each row; health and ownership alone
    // decide.
    stages->totalEnemy = 5;
    stages->totalEnemyDie = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diver.Health = c.diverHealth;
        diver.dead = c.diverDead;
        rifleman->Health = c.riflemanHealth;
        // Both branches set the owner, so a row does not inherit it from the one before.
        if (c.inTheAir)
            zone.UseSkyDiver(&diver);
        else
            zone.UseRifleman();
        eng::RaycastHit hit;
        hit.object = exposed.parts.head;
        hit.point = hit.object->transform().position();
        const eng::fps::ShotDamage shot{sniper.damage, {0, 0, 1}, {0, 1.6f, 0}, rig.root, true, 0};
        EXPECT_EQ(killCam->follows(sniper, hit, shot), c.follows);
    }
}

// The whole way from the trigger to the impact: the gun records the shot but holds its damage
// back, the bullet delivers it, and the guns are released afterwards.
TEST_F(KillCamRange, TheFollowedShotLandsWithTheBulletAndTheGunsHoldMeanwhile) {
    eng::fps::Weapon& sniper = gun("Sniper", eng::fps::WeaponKind::Scoped);
    sniper.zoomLevels = {4};
    sniper.damage = 100;
    // A very short wait between shots, so that the trigger refused two frames later is refused
    // because of the flying bullet and not because of the gun's own rate.
    sniper.fireRate = 0.01f;
    record->zoomHold = true;
    // One enemy left with 80 health against 100 damage: the shot qualifies as the last kill.
    stages->totalEnemy = 3;
    stages->totalEnemyDie = 2;
    rifleman->Health = 80;
    run(0.5f);  // drawn and through the scope
    aimAt(*exposed.parts.head);
    ASSERT_TRUE(sniper.pullTrigger());
    ASSERT_EQ(sniper.lastShot().impacts.size(), 1u);
    // The impact is already known when the trigger is pulled, but marked as deferred; the empty
    // log shows that no zone has been told yet.
    EXPECT_TRUE(sniper.lastShot().impacts[0].deferred);
    EXPECT_TRUE(exposed.log->empty()) << "nothing lands with the trigger";
    ASSERT_TRUE(killCam->running());
    frames(2);
    EXPECT_FALSE(sniper.pullTrigger()) << "the guns hold their fire while the bullet flies";
    const float seconds = frametest::secondsUntil(app, [&] { return !killCam->running(); }, 10);
    EXPECT_GT(seconds, 0);
    // One call in all, so the gun does not apply the deferred damage a second time.
    EXPECT_EQ(exposed.callsOn("Head"), 1) << "the shot landed once, with the bullet";
    EXPECT_EQ(app.time().timeScale, 1.f);
    frames(2);
    EXPECT_TRUE(sniper.ready());
}

}  // namespace
