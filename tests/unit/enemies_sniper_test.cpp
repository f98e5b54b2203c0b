// The rifleman: set-up, alerts and how they spread, navigation points, the patrol, shooting, the
// alert routines' timings, hits and death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Widgets.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/AnimatorDefs.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/state/GameConstants.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec3;
using frametest::kFrame;
using game::Behave;
using game::Enemies;
using game::SniperEnemies;

namespace {

// Counts the copies of the template it sits on.
struct SpawnCounter : eng::Component {
    // The counter is shared, so each copy of the template raises the same number the test reads.
    std::shared_ptr<int> count;
    void Awake() override {
        // The count goes up when a copy wakes. The null check covers a component that was given no
        // counter.
        if (count) ++*count;
    }
};

// The samples are all zero because the tests look at clip names in the play log, not at sound.
eng::AudioClipPtr clip(const std::string& name) {
    return eng::AudioClip::fromFloats(name, std::vector<float>(441, 0.f));
}

// Built once and shared by every Range, including those that a test creates anew inside a loop.
std::shared_ptr<const eng::NavMesh> flatGround() {
    static auto mesh = [] {
        eng::NavMeshGeometry g;
        g.addGroundQuad({0, 0, 0}, 60, 60);
        return std::make_shared<const eng::NavMesh>(eng::NavMesh::build(g, {}));
    }();
    return mesh;
}

// A function, because the application is a default member initializer and needs a finished
// configuration. The fixed seed repeats the random durations that the timing tests measure.
eng::AppConfig seeded() {
    eng::AppConfig c;
    c.seed = 20261223;
    return c;
}

// Both directions are flattened first, so a difference in height does not count: (0, 0, 1) against
// (12, 0, 0) gives 90. The clamp keeps a dot product rounded slightly above 1 from turning acos
// into NaN. Neither direction may be vertical, as nothing would be left to normalize.
float flatAngleDegrees(Vec3 a, Vec3 b) {
    a.y = 0;
    b.y = 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

// A flat yard with the player 12 m ahead of the origin, his head 1.7 m up, a bullet and a rocket
// template that count their copies.
struct Range {
    // The members below are already initialized here, so the scene objects can be wired straight
    // away.
    Range() {
        nav.setMesh(flatGround());
        player.tag = "Player";
        player.transform().setPosition({0, 0, 12});
        // The head is attached first and then given a local offset, which puts it at (0, 1.7, 12)
        // and lets it follow when a test moves the player.
        head.transform().setParent(&player, false);
        head.transform().setLocalPosition({0, 1.7f, 0});
        bulletTemplate.addComponent<SpawnCounter>().count = bullets;
        rocketTemplate.addComponent<SpawnCounter>().count = rockets;
    }

    // A rifleman as the levels build him: animator, agent, fire source, health canvas with its bar and
    // pointer, muzzle; one clip in every pool and three fire clips. `configure` runs before he wakes.
    SniperEnemies& rifleman(const std::string& name, Enemies kind, Behave behave, Vec3 at, GameObject* parent = nullptr,
                            const std::function<void(SniperEnemies&)>& configure = {}) {
        GameObject& o = app.createObject(name, parent);
        // Inactive until all parts are in place, so that he wakes with his references set. Under
        // an inactive parent he wakes only when that parent is activated, which Mission relies on.
        o.setActive(false);
        o.transform().setPosition(at);
        o.addComponent<eng::Animator>(game::riflemanController());
        o.addComponent<eng::NavMeshAgent>();
        o.addComponent<eng::AudioSource>().playOnAwake = false;
        GameObject& canvas = app.createObject("HealthCanvas", &o);
        canvas.transform().setLocalPosition({0, 2.2f, 0});
        canvas.addComponent<eng::ui::Canvas>().renderMode = eng::ui::RenderMode::WorldSpace;
        auto& bar = app.createObject("HealthBar", &canvas).addComponent<eng::ui::Image>();
        auto& pointer = app.createObject("TargetPointer", &canvas).addComponent<eng::ui::Image>();
        GameObject& muzzle = app.createObject("Muzzle", &o);
        // The muzzle sits in front of him at a height of 1.5, below the head's 1.7, so aiming at
        // the head means tilting slightly upwards.
        muzzle.transform().setLocalPosition({0.2f, 1.5f, 0.5f});

        auto& s = o.addComponent<SniperEnemies>();
        s.TypeOfEnemies = kind;
        s.CurrentBehave = behave;
        // With a single entry there is one pose to choose, which is why a test can expect exactly
        // 0.5 in the animator.
        s.StandingAnim = {0.5f};
        s.playerHead = &head;
        s.HealthBar = &bar;
        s.mainTargetPointer = &pointer;
        s.bullet = &bulletTemplate;
        s.bulletSpawnPoint = &muzzle;
        // Three different names make the order of the fire clips visible in the play log.
        s.FireSound = {clip("fire0"), clip("fire1"), clip("fire2")};
        s.AlertSounds = {clip("alert")};
        s.DeadSound = {clip("dead")};
        s.HitSound = {clip("hit")};
        s.ReloadSound = {clip("reload")};
        // Running last, `configure` can replace or clear what was set above, as the test of
        // missing parts does. An empty function is skipped.
        if (configure) configure(s);
        o.setActive(true);
        return s;
    }

    eng::GameObject& point(Vec3 at) {
        GameObject& p = app.createObject("Point");
        p.transform().setPosition(at);
        return p;
    }

    void settle() { frametest::run(app, 1.1f); }  // past every rifleman's set-up

    // Names of the clips played from `object`, in order, whose names start with `prefix`.
    std::vector<std::string> clipsFrom(const std::string& object, const std::string& prefix) {
        // The log covers the whole application, so object names have to be distinct within a test
        // for the source filter to work. Searching backwards from position 0 can match only at the
        // start, which makes it a prefix test.
        std::vector<std::string> out;
        for (const auto& r : eng::Audio::of(app).playLog())
            if (r.source == object && r.clip.rfind(prefix, 0) == 0) out.push_back(r.clip);
        return out;
    }

    // Returns a reference, so a test can lower the flag as well as read it.
    bool& alertAll() { return SniperEnemies::AlertAll(app); }

    // The order of declaration matters: nav, player, head and the templates are all initialized
    // from app, so it has to stay first.
    Application app{seeded()};
    eng::Navigation& nav = eng::Navigation::of(app);
    GameObject& player = app.createObject("Player");
    GameObject& head = app.createObject("PlayerHead");
    GameObject& bulletTemplate = app.createTemplate("Bullet");
    GameObject& rocketTemplate = app.createTemplate("Rocket");
    // The counters are allocated apart from Range because the components on the templates share
    // ownership of them.
    std::shared_ptr<int> bullets = std::make_shared<int>(0);
    std::shared_ptr<int> rockets = std::make_shared<int>(0);
};

// Range is kept apart from the fixture so that a plain TEST can build a fresh one per loop pass.
// Protected inheritance still lets the test bodies use its members by their plain names.
class RiflemanRange : public ::testing::Test, protected Range {};

// --- set-up and alerts ---

TEST_F(RiflemanRange, SetUpWritesTheKindLabelHidesThePointerAndFillsTheBar) {
    // Health 60 against a full bar of 100 is what gives the fill of 0.6 at the end. The scene
    // label is set on both men to show that the kind Chief replaces it while Select leaves it
    // alone.
    auto& chief = rifleman("Chief", Enemies::Chief, Behave::Select, {0, 0, 0}, nullptr, [](SniperEnemies& s) {
        s.Health = 60;
        s.MyName = "scene label";
    });
    auto& unnamed = rifleman("Unnamed", Enemies::Select, Behave::Select, {3, 0, 0}, nullptr,
                             [](SniperEnemies& s) { s.MyName = "scene label"; });
    // No frame has run yet, so the player, the canvas and the two audio sources must be found
    // while he wakes. The builder adds a single source, and the second one has to be a different
    // component.
    EXPECT_EQ(chief.player.get(), &player);
    EXPECT_EQ(chief.CanvasObject->name, "HealthCanvas");
    ASSERT_TRUE(chief.audioSouce && chief.audioController);
    EXPECT_NE(chief.audioSouce.get(), chief.audioController.get());
    frametest::run(app, 0.9f);
    EXPECT_FALSE(chief.canAlertOther);  // the set-up waits a second
    settle();
    EXPECT_TRUE(chief.canAlertOther);
    EXPECT_EQ(chief.MyName, "Chiefs");
    EXPECT_EQ(unnamed.MyName, "scene label");
    EXPECT_FALSE(chief.mainTargetPointer->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(chief.HealthBar->fillAmount(), 0.6f);
}

TEST_F(RiflemanRange, AHitBeforeSetUpAlertsNobodyAndALaterAlertStillWorks) {
    auto& hit = rifleman("Hit", Enemies::Chief, Behave::Select, {0, 0, 0});
    auto& other = rifleman("Other", Enemies::Chief, Behave::Select, {4, 0, 0});
    app.frame(kFrame);
    // The hit falls one frame after waking, inside the first second of set-up, when he cannot
    // alert anyone yet. The checks after settle() show that it leaves no trace: both men can still
    // be alerted later.
    hit.damageHit(10);
    EXPECT_FALSE(alertAll());
    settle();
    EXPECT_TRUE(hit.canAlertOther);
    EXPECT_TRUE(other.canAlertOther);
    EXPECT_FALSE(hit.GetAlert);
    EXPECT_EQ(other.CurrentBehave, Behave::Select);

    // Cleared here so that the two log checks at the end see only what the alert itself produced.
    eng::LogRecord::instance().clear();
    hit.getAlert();
    EXPECT_TRUE(alertAll());
    // A man who has been alerted has canAlertOther lowered; the tests read this as the sign that
    // an alert reached him.
    EXPECT_FALSE(hit.canAlertOther);
    EXPECT_EQ(hit.CurrentBehave, Behave::AIMING_PLAYER);  // the chief runs to his first point
    // The other one follows the class-wide flag in his next frame.
    app.frame(kFrame);
    EXPECT_FALSE(other.canAlertOther);
    EXPECT_FALSE(other.GetAlert);
    EXPECT_TRUE(eng::LogRecord::instance().contains("GetAlert"));
    EXPECT_TRUE(eng::LogRecord::instance().contains("Get Alert All"));
}

TEST_F(RiflemanRange, ASecondAlertChangesOnlyTheClassWideFlag) {
    auto& chief = rifleman("Chief", Enemies::Chief, Behave::Select, {0, 0, 0}, nullptr, [&](SniperEnemies& s) {
        // Two points matter here: a second alert that wrongly asked for the next one would show as
        // a changed destination and runningIndex.
        s.AlertPoints = {&point({4, 0, 0}), &point({-4, 0, 0})};
    });
    settle();
    chief.getAlert();
    // Half a second lets the alert routine get under way before its state is recorded for
    // comparison.
    frametest::run(app, 0.5f);
    const Vec3 destination = chief.navAgent->destination();
    const int runningIndex = chief.runningIndex;
    const size_t routines = app.routineCount();
    const Behave behave = chief.CurrentBehave;

    // Lowered by hand, since the flag is still up from the first alert and the second call's
    // effect on it could not be seen otherwise.
    alertAll() = false;
    chief.getAlert();
    EXPECT_TRUE(alertAll());
    EXPECT_EQ(chief.runningIndex, runningIndex);
    EXPECT_TRUE(eng::approxEqual(chief.navAgent->destination(), destination));
    // An equal number of routines shows that no second alert routine was started beside the first.
    EXPECT_EQ(app.routineCount(), routines);
    EXPECT_EQ(chief.CurrentBehave, behave);
    frametest::run(app, 2.f);
    EXPECT_EQ(clipsFrom("Chief", "alert").size(), 1u);  // one alert call, 0.5 to 1 s after the first alert
}

TEST_F(RiflemanRange, DevelopmentKeysAlertAndHit) {
    auto& chief = rifleman("Chief", Enemies::Chief, Behave::Select, {0, 0, 0});
    settle();
    // H takes effect in the frame of the press and costs 10 of 100, whereas A further down waits
    // for its release.
    app.input().press("H");
    app.frame(kFrame);
    EXPECT_FLOAT_EQ(chief.Health, 90);
    EXPECT_FALSE(chief.canAlertOther);  // the first hit alerted everyone
    // He is created after the hit, so the earlier alert does not reach him and the A key has
    // someone left to alert.
    auto& late = rifleman("Late", Enemies::Chief, Behave::Select, {4, 0, 0});
    settle();
    ASSERT_TRUE(late.canAlertOther);
    app.input().press("A");
    app.frame(kFrame);
    EXPECT_TRUE(late.canAlertOther);  // a key goes off when it is released
    app.input().release("A");
    app.frame(kFrame);
    EXPECT_FALSE(late.canAlertOther);
}

// The first hit alerts every rifleman on an active object, enabled or not, also when it kills him.
TEST(RiflemanAlerts, TheFirstHitAlertsEveryRiflemanOnAnActiveObject) {
    // Of 100 health, 10 leaves him alive and 200 kills him, so both outcomes go through the same
    // checks.
    for (float damage : {10.f, 200.f}) {
        SCOPED_TRACE(damage);
        // A new range per pass, because the class-wide flag and the running routines of the first
        // pass would spoil the second.
        Range r;
        auto& hit = r.rifleman("Hit", Enemies::Chief, Behave::Select, {0, 0, 0});
        auto& disabled = r.rifleman("Disabled", Enemies::Chief, Behave::Select, {4, 0, 0});
        auto& away = r.rifleman("Away", Enemies::Chief, Behave::Select, {-4, 0, 0});
        r.settle();
        // Both changes come after settle(), so each man has finished his set-up and differs from
        // the others only in being disabled or inactive.
        disabled.setEnabled(false);
        away.gameObject().setActive(false);

        hit.damageHit(damage);
        EXPECT_FALSE(hit.canAlertOther);
        EXPECT_FALSE(disabled.canAlertOther);
        EXPECT_EQ(disabled.CurrentBehave, Behave::AIMING_PLAYER);
        EXPECT_TRUE(away.canAlertOther);
        EXPECT_EQ(hit.dead, damage >= 100);
        // A death stops the routine his own alert had just started.
        EXPECT_EQ(r.app.routineCount(), damage >= 100 ? 1u : 2u);
    }
}

TEST_F(RiflemanRange, ASecondHitAlertsNobodyNorDoesTheFlagAlertALateComer) {
    auto& hit = rifleman("Hit", Enemies::Chief, Behave::Select, {0, 0, 0});
    settle();
    hit.damageHit(10);
    ASSERT_TRUE(alertAll());
    // He wakes while the flag is up: his first frame comes before his set-up, so it does not alert him.
    auto& late = rifleman("Late", Enemies::Chief, Behave::Select, {4, 0, 0});
    settle();
    EXPECT_FALSE(late.GetAlert);
    EXPECT_TRUE(late.canAlertOther);
    // The first hit already spent his alert, so this one must pass the newcomer by and only lower
    // the health, 100 - 10 - 10 = 80.
    hit.damageHit(10);
    frametest::run(app, 0.5f);
    EXPECT_TRUE(late.canAlertOther);
    EXPECT_EQ(late.CurrentBehave, Behave::Select);
    EXPECT_FLOAT_EQ(hit.Health, 80);
}

// --- navigation points ---

TEST_F(RiflemanRange, AlertPointsAreHandedOutOnceOrCyclically) {
    struct Case {
        const char* name;
        bool pingPong;
        int points;
        std::vector<int> handedOut;  // the point the agent heads for after each call; -1: none
        std::vector<bool> canCrouch;
    };
    // Traced for three points: the first calls give 0, 1 and 2, the third hands out the last point
    // and so allows crouching, and later calls stay at 2. In the cyclic case the index returns to
    // 0 after 1, no point is the last one, and crouching stays off. Without points there is no
    // destination to match.
    const Case cases[] = {
        {"non-cyclic three", false, 3, {0, 1, 2, 2, 2}, {false, false, true, true, true}},
        {"cyclic two", true, 2, {0, 1, 0, 1, 0}, {false, false, false, false, false}},
        {"none", false, 0, {-1, -1}, {false, false}},
    };
    const Vec3 spots[] = {{4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<eng::Ref<GameObject>> points;
        // The spots are shifted along with the rifleman, so the cases sharing this scene do not
        // overlap.
        for (int i = 0; i < c.points; ++i) points.emplace_back(&point(spots[i] + Vec3(x, 0, 0)));
        auto& s = rifleman(c.name, Enemies::Soldier, Behave::Select, {x, 0, 0}, nullptr, [&](SniperEnemies& e) {
            e.AlertPoints = points;
            e.PingPong = c.pingPong;
        });
        x += 12;
        app.frame(kFrame);
        for (size_t call = 0; call < c.handedOut.size(); ++call) {
            s.SetAgentAlertPoint();
            // The destination is compared with each point's position; -1 stays when it matches
            // none, as expected for the case without points.
            int at = -1;
            for (int i = 0; i < c.points; ++i)
                if (eng::approxEqual(s.navAgent->destination(), points[size_t(i)]->transform().position())) at = i;
            EXPECT_EQ(at, c.handedOut[call]) << "call " << call;
            EXPECT_EQ(s.canCrouch, c.canCrouch[call]) << "call " << call;
        }
    }
}

// Each cycle of the patrol hands out a point just before the next cycle stops him, so with two points
// he only ever walks to the first.
TEST_F(RiflemanRange, APatrolWithTwoPointsWalksOnlyToTheFirst) {
    auto& walker = rifleman("Walker", Enemies::Commandor, Behave::WALKING, {0, 0, 0}, nullptr, [&](SniperEnemies& s) {
        s.WalkingPoints = {&point({5, 0, 0}), &point({-5, 0, 0})};
    });
    // Tracks how far he strays towards the second point at x = -5. The hand-out is recorded apart
    // from it, because he receives that point as a destination without walking there.
    float leastX = 0;
    bool secondHandedOut = false;
    for (int i = 0, n = frametest::framesFor(30); i < n; ++i) {
        app.frame(kFrame);
        leastX = std::min(leastX, walker.transform().position().x);
        if (eng::approxEqual(walker.navAgent->destination(), {-5, 0, 0})) secondHandedOut = true;
    }
    EXPECT_TRUE(secondHandedOut);
    // A small allowance below 0 covers jitter at the start; a real step towards the second point
    // would exceed it.
    EXPECT_GT(leastX, -0.05f);
    EXPECT_LT(eng::distance(walker.transform().position(), {5, 0, 0}), 0.6f);
}

// --- shooting ---

TEST_F(RiflemanRange, FourBulletsInTwoSecondsWithTheFireClipsInTurn) {
    auto& s = rifleman("Shooter", Enemies::Commandor, Behave::Select, {0, 0, 0});
    settle();
    // The animator flag is set directly, without an alert, so the test depends on the firing alone
    // and not on any routine.
    s.Anim->setBool("IsShoot", true);
    ASSERT_TRUE(frametest::secondsUntil(app, [&] { return *bullets > 0; }, 1.f) >= 0);
    // Starts at 1 because the frame that brought the first bullet already counts. Four bullets in
    // 2 s means one every half second: at about 0, 0.5, 1 and 1.5 s.
    for (int i = 1; i < frametest::framesFor(2.f); ++i) app.frame(kFrame);  // the 2 s from the first bullet
    EXPECT_EQ(*bullets, 4);
    // The fourth shot goes back to the first of the three clips.
    EXPECT_EQ(clipsFrom("Shooter", "fire"), (std::vector<std::string>{"fire0", "fire1", "fire2", "fire0"}));
    // Each bullet leaves from the muzzle, turned as the muzzle is.
    GameObject* copy = app.find("Bullet(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(eng::distance(copy->transform().position(), s.bulletSpawnPoint->transform().position()), 1e-3f);
}

TEST_F(RiflemanRange, AStandingRiflemanTurnsToThePlayerAtOnceButHoldsFire) {
    // He faces +z at the start and the player is moved to +x, which makes the turn 90 degrees.
    player.transform().setPosition({12, 0, 0});  // 90 degrees to his right
    auto& s = rifleman("Stander", Enemies::Commandor, Behave::STANDING, {0, 0, 0});
    app.frame(kFrame);
    const float after1 = flatAngleDegrees(s.transform().forward(), player.transform().position());
    // After one frame the angle has to lie between 0.5 and 89: he has begun to turn but has not
    // arrived.
    EXPECT_LT(after1, 89.f);
    EXPECT_GT(after1, 0.5f);  // a turn at rate 10, not a snap
    frametest::run(app, 3.f);
    EXPECT_LT(flatAngleDegrees(s.transform().forward(), player.transform().position()), 0.5f);
    EXPECT_FLOAT_EQ(s.Anim->getFloat("StandingPose"), 0.5f);
    EXPECT_EQ(*bullets, 0);
    // The muzzle points at the head.
    const eng::Transform& muzzle = s.bulletSpawnPoint->transform();
    // A dot product above 0.9999 means that the muzzle is off the head by less than about 0.8
    // degrees.
    EXPECT_GT(glm::dot(muzzle.forward(), glm::normalize(head.transform().position() - muzzle.position())), 0.9999f);
    // Raising the flag brings a bullet within one frame, so the missing flag was what held his
    // fire until now.
    s.Anim->setBool("IsShoot", true);
    app.frame(kFrame);
    EXPECT_EQ(*bullets, 1);
}

TEST_F(RiflemanRange, AnAimingRiflemanShootsFromHisPointAlertedOrNot) {
    rifleman("Aimer", Enemies::Commandor, Behave::AIMING_PLAYER, {0, 0, 0});
    // The 2 s start at his creation and include the set-up second. Four bullets show that he fires
    // during it, and without any alert.
    frametest::run(app, 2.f);
    EXPECT_FALSE(alertAll());
    EXPECT_EQ(*bullets, 4);
}

// --- routines ---

// The ranger fires in windows of 4 or 5 s separated by 1 s of reload and 0 to 4 s standing.
TEST_F(RiflemanRange, ARangerShootsInWindowsOfFourOrFiveSeconds) {
    auto& s = rifleman("Ranger", Enemies::Ranger, Behave::Select, {0, 0, 0});
    settle();
    s.getAlert();
    ASSERT_EQ(s.CurrentBehave, Behave::StandingRoof);
    // Starts as true because a ranger begins to shoot with his alert, so the first span recorded
    // is a window.
    bool shooting = true;
    double since = app.time().time;
    std::vector<double> windows, pauses;
    for (int i = 0, n = frametest::framesFor(60); i < n; ++i) {
        app.frame(kFrame);
        const bool now = s.Anim->getBool("IsShoot");
        // Spans are measured between changes of the flag. On a change, the old state picks the
        // list and the clock restarts; the span still open when the loop ends is left out.
        if (now == shooting) continue;
        (shooting ? windows : pauses).push_back(app.time().time - since);
        since = app.time().time;
        shooting = now;
    }
    // Even the longest cycle, 5 s of fire, 1 s of reload and 4 s standing, takes 10 s, so 60 s
    // hold at least five complete windows.
    ASSERT_GE(windows.size(), 5u);
    // Both ends of a span are seen at frame boundaries, so each can be off by about a frame.
    const double tolerance = 2.5 * kFrame;
    for (double w : windows) {
        EXPECT_TRUE(std::abs(w - 4) < tolerance || std::abs(w - 5) < tolerance) << w;
    }
    for (double p : pauses) {
        EXPECT_GT(p, 1 - tolerance);
        EXPECT_LT(p, 5 + tolerance);
        // 1 s of reload plus a whole number from 0 to 4 gives a pause of 1, 2, 3, 4 or 5 s, so
        // anything between whole seconds is an error.
        EXPECT_LT(std::abs(p - std::round(p)), tolerance) << p;
    }
    EXPECT_EQ(s.CurrentBehave, Behave::StandingRoof);
    // The shortest window of 4 s at two bullets a second gives 8.
    EXPECT_GE(*bullets, int(windows.size()) * 8);
}

// A roof sniper aims at the player's body: the middle of his capsule when he has one, scattered by up
// to 1 m along x and 0.1 m up, never at his feet.
TEST_F(RiflemanRange, ARoofSniperAimsAtTheMiddleOfThePlayersBody) {
    // A height of 1.8 around a centre at 0.9 puts the capsule from the ground to 1.8, with its
    // middle well clear of the feet at 0.
    auto& capsule = player.addComponent<eng::CapsuleCollider>();
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    auto& s = rifleman("Roof", Enemies::Roof, Behave::StandingRoof, {0, 0, 0});
    frametest::run(app, 2.f);
    const eng::Transform& muzzle = s.bulletSpawnPoint->transform();
    // Where the muzzle's line crosses the player's plane (z = 12).
    const Vec3 from = muzzle.position(), along = muzzle.forward();
    // A muzzle that did not point towards the player would make the division below meaningless, so
    // the test stops here in that case.
    ASSERT_GT(along.z, 0.f);
    const Vec3 at = from + along * ((12 - from.z) / along.z);
    // The middle at 0.9 plus a scatter of 0 to 0.1 gives 0.9 to 1.0; the range around 0.95 adds
    // 0.05 on each side, and the x limits extend 0 to 1 in the same way.
    EXPECT_NEAR(at.y, 0.95f, 0.1f) << "aimed at the body, not the feet";
    EXPECT_GT(at.x, -0.05f);
    EXPECT_LT(at.x, 1.05f);
}

// Once his last point is handed out a soldier stays: 4 to 6 s upright holding fire, 4 to 5 s crouched
// shooting, a reload, and again.
TEST_F(RiflemanRange, ASoldierWithoutPointsLeftAlternatesStandingAndCrouchedFire) {
    // Setting canCrouch beforehand puts him in the state reached after the last point, without any
    // points to walk to.
    auto& s = rifleman("Soldier", Enemies::Soldier, Behave::Select, {0, 0, 0}, nullptr,
                       [&](SniperEnemies& e) { e.canCrouch = true; });
    settle();
    s.getAlert();
    // Starts as false because he first stands upright holding fire; the first span recorded is
    // therefore an upright one.
    bool shooting = false;
    double since = app.time().time;
    std::vector<double> upright, crouched;
    for (int i = 0, n = frametest::framesFor(45); i < n; ++i) {
        app.frame(kFrame);
        const bool now = s.Anim->getBool("IsShoot");
        // Pose and flag are compared in every frame, so a shot fired upright or a crouch without
        // fire would be noticed: 0.1 goes with shooting, 0.8 with holding fire.
        if (now) {
            EXPECT_EQ(s.CurrentBehave, Behave::Crouching);
            EXPECT_FLOAT_EQ(s.Anim->getFloat("StandingPose"), 0.1f);
        } else {
            EXPECT_FLOAT_EQ(s.Anim->getFloat("StandingPose"), 0.8f);
        }
        if (now == shooting) continue;
        (shooting ? crouched : upright).push_back(app.time().time - since);
        since = app.time().time;
        shooting = now;
    }
    ASSERT_GE(crouched.size(), 3u);
    const double tolerance = 2.5 * kFrame;
    for (double w : upright) {
        EXPECT_GT(w, 4 - tolerance);
        EXPECT_LT(w, 6 + tolerance);
        // The upright time is a whole number of seconds, so it must be close to 4, 5 or 6 and not
        // merely between the limits.
        EXPECT_LT(std::abs(w - std::round(w)), tolerance) << w;
    }
    for (double w : crouched) EXPECT_TRUE(std::abs(w - 4) < tolerance || std::abs(w - 5) < tolerance) << w;
}

TEST_F(RiflemanRange, ARocketLauncherFiresFourPointTwoSecondsAfterHisAlertAndOncePerCycle) {
    auto& s = rifleman("Launcher", Enemies::rocketLauncher, Behave::Select, {0, 0, 0}, nullptr, [&](SniperEnemies& e) {
        // The launcher sits on a child and is not assigned to him; the assertion after the set-up
        // shows that he finds it himself while waking.
        GameObject& tube = app.createObject("Tube", &e.gameObject());
        tube.transform().setLocalPosition({0.3f, 1.6f, 0.4f});
        tube.addComponent<eng::fps::WeaponLauncher>().projectile = &rocketTemplate;
    });
    ASSERT_TRUE(s.ref_weaponLauncher);
    settle();
    s.getAlert();
    EXPECT_EQ(s.CurrentBehave, Behave::STANDING);
    // The rockets are counted through the template's copies. Waiting for exactly 1 and then
    // exactly 2 also fails if two leave in the same frame.
    const float first = frametest::secondsUntil(app, [&] { return *rockets == 1; }, 10);
    EXPECT_NEAR(first, 4.2f, 2.5f * kFrame);
    const float second = frametest::secondsUntil(app, [&] { return *rockets == 2; }, 30);
    // The second wait begins at the first rocket, so these limits describe one full cycle; the 0.2
    // on the upper one allows for frame rounding.
    EXPECT_GE(second, 14.7f);
    EXPECT_LE(second, 21.2f + 0.2f);
    EXPECT_FALSE(s.Anim->getBool("IsShoot"));  // the launcher never uses the rifle's fire
}

// --- hits and death ---

// The mission around the riflemen: the mission controller and the stage controller with one step of
// two riflemen, a chief and a soldier.
struct Mission : Range {
    // The preferences are written before the controllers exist, and the root stays inactive until
    // the level list is filled. The riflemen are built beneath it, so they and both controllers
    // wake together at the end.
    Mission() {
        app.prefs().setString("GPSeason", "Glasgow");
        app.prefs().setString("GPSeries", "Primary");
        app.prefs().setInt("GlasgowPrimary_Level", 1);
        game::GameConstants seeds;
        GameObject& root = app.createObject("Mission");
        root.setActive(false);
        mission = &root.addComponent<game::GamePlayController>();
        stages = &root.addComponent<game::Brio_GamePlayController>();
        GameObject& step = app.createObject("Step0", &root);
        chief = &rifleman("Chief", Enemies::Chief, Behave::Select, {0, 0, 0}, &step, [](SniperEnemies& s) {
            // Different values for score and cash, so that swapping the two payments would show.
            s.score = 150;
            s.cashReward = 40;
        });
        soldier = &rifleman("Soldier", Enemies::Soldier, Behave::Select, {4, 0, 0}, &step);
        app.createObject("Guard", &step);  // a third enemy keeps the level running
        game::Brio_GamePlayController::Levels level;
        level.LevelName = "Level1";
        // One step with three children, chief, soldier and guard, gives a totalEnemy of 3.
        level.Level.Enemies = {&step};
        stages->TotalLevel = {level};
        root.setActive(true);
    }
    game::GamePlayController* mission = nullptr;
    game::Brio_GamePlayController* stages = nullptr;
    // Plain pointers into objects the application owns; a test may use them only until the body is
    // removed.
    SniperEnemies* chief = nullptr;
    SniperEnemies* soldier = nullptr;
};

TEST(RiflemanDeath, AChiefKilledByTwoHitsPaysOnceAndCountsOnce) {
    Mission m;
    m.settle();
    ASSERT_EQ(m.stages->totalEnemy, 3);
    // The first hit takes 100 to 50 and sets the hit trigger without counting a kill; the second
    // reaches exactly 0 and kills.
    m.chief->damageHit(50);
    EXPECT_TRUE(m.chief->Anim->getBool("HitTrg"));
    EXPECT_FALSE(m.chief->dead);
    EXPECT_EQ(m.stages->totalEnemyDie, 0);
    m.app.frame(kFrame);
    m.chief->damageHit(50);
    EXPECT_TRUE(m.chief->dead);
    m.chief->damageHit(50);  // a hit on the body before it goes
    // The third hit on the body must not pay again: a second payment would show 300 and 80 here.
    EXPECT_EQ(m.mission->myScore, 150);
    EXPECT_EQ(m.mission->myBonus, 40);
    EXPECT_EQ(m.app.prefs().getInt("PlayerGameScore"), 150);
    EXPECT_EQ(m.stages->totalEnemyDie, 1);
    // Three enemies less one dead leaves 2.
    EXPECT_EQ(m.stages->enemyLeft, 2);
    EXPECT_EQ(m.chief->ref_LevelManager.get(), m.stages);
    EXPECT_EQ(game::GameConstants::getDailyChiefs(), 1);
    EXPECT_EQ(game::GameConstants::getGameChiefs(), 1);
    EXPECT_EQ(game::GameConstants::getGameSoldiers(), 0);
    // A commando counts for the stage but in no kill statistic.
    m.soldier->TypeOfEnemies = Enemies::Commandor;
    // One hit for his full 100 is enough, so the stage count rises from 1 to 2 while both soldier
    // statistics stay at 0.
    m.soldier->damageHit(100);
    EXPECT_EQ(m.stages->totalEnemyDie, 2);
    EXPECT_EQ(game::GameConstants::getGameSoldiers(), 0);
    EXPECT_EQ(game::GameConstants::getDailySoldiers(), 0);
}

TEST_F(RiflemanRange, AHitLeavingExactlyNoHealthKills) {
    struct Case {
        float health, damage;
        bool dies;
    };
    // These lie around the limit: 30 - 30 = 0 kills, 30 - 29.5 leaves 0.5 and does not, and 45
    // overshoots but the health is still expected to read 0, not -15.
    const Case cases[] = {{30, 30, true}, {30, 29.5f, false}, {30, 45, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        auto& s = rifleman("Target", Enemies::Commandor, Behave::Select, {x, 0, 0}, nullptr,
                           [&](SniperEnemies& e) { e.Health = c.health; });
        x += 4;
        settle();
        s.damageHit(c.damage);
        EXPECT_EQ(s.dead, c.dies);
        EXPECT_EQ(s.Anim->getBool("IsDead"), c.dies);
        EXPECT_EQ(s.Anim->getBool("HitTrg"), !c.dies);
        EXPECT_FLOAT_EQ(s.Health, c.dies ? 0.f : c.health - c.damage);
        // The bar is filled against 100 and not against his starting health, so 0.5 left of 30
        // shows as 0.005.
        EXPECT_FLOAT_EQ(s.HealthBar->fillAmount(), c.dies ? 0.f : (c.health - c.damage) / 100);
    }
}

TEST(RiflemanDeath, WithoutARagdollTheBodyGoesAfterThreeSecondsWithOneItIsReplacedAtOnce) {
    for (bool ragdoll : {false, true}) {
        SCOPED_TRACE(ragdoll);
        // Each pass gets its own range, which keeps the body and the ragdoll search of one case
        // out of the other.
        Range r;
        GameObject& doll = r.app.createTemplate("Ragdoll");
        auto& s = r.rifleman("Victim", Enemies::Chief, Behave::Select, {3, 0, 2}, nullptr, [&](SniperEnemies& e) {
            if (ragdoll) e.RagdollPrefab = &doll;
        });
        r.settle();
        // Turned away from the default heading so that the ragdoll check can tell a copied
        // rotation from an unset one.
        s.transform().setEulerAngles({0, 40, 0});
        const eng::Quat facing = s.transform().rotation();
        // Needed because `s` must not be touched once the body is gone, which in the ragdoll case
        // is after the next frame.
        eng::Ref<GameObject> body = &s.gameObject();
        s.damageHit(150);
        r.app.frame(kFrame);
        if (ragdoll) {
            EXPECT_FALSE(body);
            GameObject* copy = r.app.find("Ragdoll(Clone)");
            ASSERT_NE(copy, nullptr);
            EXPECT_LT(eng::distance(copy->transform().position(), {3, 0, 2}), 1e-4f);
            EXPECT_LT(eng::angleBetween(copy->transform().rotation(), facing), 0.01f);
        } else {
            ASSERT_TRUE(body);
            EXPECT_TRUE(s.Anim->getBool("IsDead"));
            // One frame and 2.8 s after the death he is still there; the 0.3 s further down carry
            // the time past 3 s.
            frametest::run(r.app, 2.8f);
            ASSERT_TRUE(body);
            EXPECT_FALSE(s.CanvasObject->activeSelf());  // the dead hide their health
            // Still hittable, never twice dead.
            s.damageHit(10);
            EXPECT_LT(s.Health, 0);
            // The hit on the body lowers his health further, but the stored statistic must stay at
            // one kill.
            EXPECT_EQ(r.app.prefs().getInt("Game_Chiefs_kills"), 1);
            frametest::run(r.app, 0.3f);
            EXPECT_FALSE(body);
            EXPECT_EQ(r.app.find("Ragdoll(Clone)"), nullptr);
        }
    }
}

// A rifleman missing every optional part still sets up, shoots, is alerted, is hit and dies; each
// missing part is said once in the log.
TEST_F(RiflemanRange, MissingPartsAreReportedOnceAndTheirStepsDoNothing) {
    // A launcher by kind without a launcher, and with every list emptied, so that each step below
    // meets something absent.
    auto& s = rifleman("Bare", Enemies::rocketLauncher, Behave::STANDING, {0, 0, 0}, nullptr, [](SniperEnemies& e) {
        e.HealthBar = nullptr;
        e.bullet = nullptr;
        e.bulletSpawnPoint = nullptr;
        e.FireSound.clear();
        e.HitSound.clear();
        e.DeadSound.clear();
        e.AlertSounds.clear();
        e.ReloadSound.clear();
        e.StandingAnim.clear();
    });
    // Cleared after he has woken, so the counts below cover only what is logged from the set-up
    // on.
    eng::LogRecord::instance().clear();
    settle();
    s.Anim->setBool("IsShoot", true);
    frametest::run(app, 0.5f);
    s.getAlert();
    // Longer than the 4.2 s a launcher takes to his first rocket, so the step that misses
    // ref_weaponLauncher is reached.
    frametest::run(app, 5.f);
    // Two hits that do not kill, so a report made at each use instead of once would give a count
    // of 2 for the hit sound.
    s.damageHit(10);
    s.damageHit(10);
    s.damageHit(100);
    EXPECT_TRUE(s.dead);
    frametest::run(app, 0.5f);
    EXPECT_EQ(*bullets, 0);
    EXPECT_EQ(*rockets, 0);
    // Counts the lines that contain the text, which lets the checks below name the start of a
    // message and ignore the rest.
    auto said = [](const std::string& text) {
        int n = 0;
        for (const auto& line : eng::LogRecord::instance().lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    };
    for (const char* field : {"no bullet:", "no HealthBar:", "no ref_weaponLauncher:", "no HitSound:",
                              "no AlertSounds:", "no StandingAnim:", "no GamePlayController:", "no ref_LevelManager:"})
        EXPECT_EQ(said(std::string("\"Bare\" has ") + field), 1) << field;
    EXPECT_EQ(said("stopped:"), 0);  // no component fault
}

}  // namespace
