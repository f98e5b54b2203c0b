// The autopilot on the kit's small range: how it turns the view, what it sees and which target it
// picks, and how it plays there (shots, reloads, the weapon switch, the sights and a grenade at a car).
#include <cmath>

#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/ProjectileTemplates.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "fpskit_test_support.hpp"
#include "game/enemies/Animal.hpp"
#include "game/player/MissionBot.hpp"
#include "game/scenes/AnimalModels.hpp"

namespace fpskittest {
namespace {

using game::BotTarget;
using game::MissionBot;

// Maps an angle difference into [-180, 180). fmod keeps the sign of its first argument, so a
// negative remainder needs another full turn: 190 becomes 10 and then -170, while -190 becomes
// -10, then 350, then 170.
float wrap180(float d) {
    d = std::fmod(d + 180.f, 360.f);
    if (d < 0) d += 360.f;
    return d - 180.f;
}

// The look's yaw and pitch toward a point.
Vec2 anglesToward(const Vec3& eye, const Vec3& point) {
    // Yaw is measured from +z toward +x, and pitch is positive downward, hence the negated d.y: a
    // point below the eye gives a positive pitch.
    Vec3 d = point - eye;
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)))};
}

// Adds the bot and a third character to the kit's range. The tests hand the bot an explicit target
// list and then judge it by the shot logs, the gun's counters and the recorded input.
class BotRange : public KitRange {
protected:
    // A third character, nearer than the other two and in the open.
    Target near = target("Near", {-3, 0, 8});

    // The zones go in as head, body, legs, and that order is the order of preference when a zone
    // is picked. Without a `living` condition the target counts as alive for the whole test.
    static BotTarget targetOf(const Target& t, std::function<bool()> living = {}) {
        BotTarget b;
        b.root = t.parts.root;
        b.zones = {t.parts.head, t.parts.body, t.parts.legs};
        b.living = std::move(living);
        return b;
    }
    // Alive until it has taken `hits` shots.
    static BotTarget fallsAfter(const Target& t, size_t hits) {
        // The log's size is read at each call, so the target falls during play: with `hits` at 3
        // it lives at sizes 0, 1 and 2 and is dead from the third shot on.
        return targetOf(t, [log = t.log, hits] { return log->size() < hits; });
    }
    Vec3 eye() const { return rig.camera->transform().position(); }

    MissionBot& addBot(std::vector<BotTarget> list) {
        auto& bot = rig.root->addComponent<MissionBot>();
        // The lambda holds its own copy of the list and returns the same entries each time it is
        // asked. Deaths therefore show only through each entry's `living`.
        bot.targets = [list](Application&) { return list; };
        return bot;
    }
};

// --- steering -----------------------------------------------------------------------------------

struct SteerCase {
    // Becomes part of the test's name, so it must be unique within the suite and free of spaces
    // and punctuation.
    const char* name;
    float yawOff, pitchOff;  // where the view starts, from the way to the target
    float sensitivity;
    float zoom;  // magnification of the sights; 1: none
};

class Steering : public BotRange, public ::testing::WithParamInterface<SteerCase> {};

// Runs the steering as a closed loop: its output is recorded as mouse input, a frame applies it
// through the look, and the next round starts from the view that resulted.
TEST_P(Steering, TurnsTheViewOntoThePointThroughTheLookWithoutOvershooting) {
    const SteerCase& c = GetParam();
    Weapon& w = gun("Sniper", WeaponKind::Scoped);
    if (c.zoom > 1) w.zoomLevels = {c.zoom};
    frames(2);
    record->zoomHold = c.zoom > 1;
    run(0.3f);  // the sights come up
    // The steering is given the magnification, so the sights must have settled before the loop
    // starts.
    ASSERT_NEAR(rig.view->magnification(), c.zoom, 1e-3f);
    rig.look->sensitivity = c.sensitivity;

    const Vec3 point = game::aimPointOf(*exposed.parts.head);
    const Vec2 toward = anglesToward(eye(), point);
    rig.look->setView(toward.x + c.yawOff, toward.y + c.pitchOff);
    // The two axes turn at the same time, so the larger offset sets how long the turn takes.
    const float start = std::max(std::abs(c.yawOff), std::abs(c.pitchOff));

    game::AimSteering steering;
    float lastYaw = c.yawOff, lastPitch = c.pitchOff;
    int framesToAim = -1;
    for (int i = 0; i < 120; ++i) {
        Vec2 in = steering.lookInput(*rig.look, eye(), point, rig.view->magnification());
        record->lookX = in.x;
        record->lookY = in.y;
        frames(1);
        // Only the yaw can cross the half turn, as when starting 170 degrees off, so only the yaw
        // difference is wrapped.
        float yawErr = wrap180(rig.look->yaw() - toward.x);
        float pitchErr = rig.look->pitch() - toward.y;
        // Never past the point, never further from it than the frame before.
        EXPECT_GE(yawErr * c.yawOff, -1e-3f) << "frame " << i;
        // The product of the present error and the starting offset turns negative only once the
        // view has crossed the point.
        EXPECT_GE(pitchErr * c.pitchOff, -1e-3f) << "frame " << i;
        EXPECT_LE(std::abs(yawErr), std::abs(lastYaw) + 1e-3f) << "frame " << i;
        EXPECT_LE(std::abs(pitchErr), std::abs(lastPitch) + 1e-3f) << "frame " << i;
        lastYaw = yawErr;
        lastPitch = pitchErr;
        // Keeps the first frame on which the aim is good enough; i + 1 turns the index into a
        // count of frames.
        if (framesToAim < 0 && game::aimErrorDegrees(rig.camera->transform(), point) < 0.05f) framesToAim = i + 1;
    }
    // The turn at its full rate, then the error shrinks by the gain each frame.
    const int bound = int(std::ceil(start / steering.maxDegreesPerFrame)) +
                      int(std::ceil(std::log(0.05f / steering.maxDegreesPerFrame) / std::log(1 - steering.gain))) + 2;
    // Still -1 if the aim never came within 0.05 degrees.
    ASSERT_GT(framesToAim, 0);
    // The bound adds the frames needed to cover the offset at full rate to the n at which
    // maxDegreesPerFrame * (1 - gain)^n falls to 0.05, plus two spare frames.
    EXPECT_LE(framesToAim, bound);
    // Stricter than the 0.05 above: over the rest of the 120 frames the error has to keep
    // shrinking, not stop near the point.
    EXPECT_LT(game::aimErrorDegrees(rig.camera->transform(), point), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryWay, Steering,
    ::testing::Values(SteerCase{"JustOff", 3, 2, 0.5f, 1}, SteerCase{"RightAndBelow", 120, 30, 0.5f, 1},
                      SteerCase{"BehindAndAbove", -170, -40, 0.5f, 1}, SteerCase{"QuickMouse", 90, 10, 3, 1},
                      SteerCase{"ThroughAScope", 40, -10, 0.5f, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what the bot sees --------------------------------------------------------------------------

struct RadiusCase {
    float yaw;       // of the character
    float expected;  // the body's apparent radius from the player
};

class ApparentSize : public BotRange, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(ApparentSize, ABoxCountsTheFaceItShowsAndABallItsRadius) {
    exposed.parts.root->transform().setRotation(angleAxis(GetParam().yaw, kUp));
    // Body 0.44 wide, 0.65 high, 0.26 deep; head radius 0.13.
    EXPECT_NEAR(game::apparentRadiusOf(*exposed.parts.body, eye()), GetParam().expected, 0.01f);
    // The ball gives the same radius at each yaw, unlike the box.
    EXPECT_NEAR(game::apparentRadiusOf(*exposed.parts.head, eye()), 0.13f, 1e-4f);
    EXPECT_LT(distance(game::aimPointOf(*exposed.parts.body), exposed.parts.body->transform().position()), 1e-4f);
}

// At yaw 0 the box shows its width, 0.44 / 2 = 0.22; at 90 its depth, 0.26 / 2 = 0.13. A turn of
// 45 degrees falls between the two.
INSTANTIATE_TEST_SUITE_P(FacingEachWay, ApparentSize,
                         ::testing::Values(RadiusCase{0, 0.22f}, RadiusCase{90, 0.13f}, RadiusCase{45, 0.184f}));

struct ChoiceCase {
    const char* name;
    // `nearAlive` matters only when `withNear` puts that character in the list.
    bool withNear, nearAlive, withExposed, withCovered;
    const char* expected;  // the chosen target, or "" for none
};

class TargetChoice : public BotRange, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TargetChoice, TheNearestLivingTargetInSightIsChosen) {
    const ChoiceCase& c = GetParam();
    frames(1);
    std::vector<BotTarget> list;
    // The nearest character goes in last, so picking the first visible entry would give Exposed in
    // the NearestFirst case and fail.
    if (c.withCovered) list.push_back(targetOf(covered));
    if (c.withExposed) list.push_back(targetOf(exposed));
    if (c.withNear) list.push_back(targetOf(near, [alive = c.nearAlive] { return alive; }));
    auto seen = game::nearestInSight(app, eye(), rig.root, list, 500, 0);
    if (std::string(c.expected).empty()) {
        // The message is evaluated only when the check fails, which is when `seen` holds a value,
        // so the dereference never meets an empty result.
        EXPECT_FALSE(seen) << "saw " << seen->target->name;
        return;
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->target->name, c.expected);
    // With a spread of 0 the first visible zone is good enough, which is the head.
    EXPECT_EQ(seen->zone->tag, "Head");
    EXPECT_NEAR(seen->distance, distance(eye(), game::aimPointOf(*seen->zone)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetChoice,
    ::testing::Values(ChoiceCase{"NearestFirst", true, true, true, true, "Near"},
                      ChoiceCase{"TheDeadAreLeft", true, false, true, true, "Exposed"},
                      ChoiceCase{"AWallHidesTheOther", false, true, true, true, "Exposed"},
                      ChoiceCase{"NothingInSight", false, true, false, true, ""},
                      ChoiceCase{"FarButInSight", false, true, true, false, "Exposed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotRange, TheZoneAimedAtIsTheFirstAShotWithThisSpreadLandsOn) {
    frames(1);
    const BotTarget t = targetOf(exposed);
    // The angle a zone's radius fills at its distance, to compare with the gun's spread. At 20 m,
    // 0.13 gives about 0.37 degrees and 0.22 about 0.63.
    const float head = glm::degrees(std::atan2(0.13f, distance(eye(), game::aimPointOf(*exposed.parts.head))));
    const float body = glm::degrees(std::atan2(0.22f, distance(eye(), game::aimPointOf(*exposed.parts.body))));
    // The case halfway between the two angles only makes sense if the head's is the smaller.
    ASSERT_LT(head, body);
    struct {
        float spread;
        const char* zone;
    } cases[] = {{0, "Head"}, {head * 0.9f, "Head"}, {(head + body) / 2, "Body"}, {body * 3, "Body"}};
    // At 20 m the spreads come to about 0, 0.33, 0.5 and 1.9 degrees. The last is wider than the
    // body, yet the body is still returned rather than no target.
    for (const auto& c : cases) {
        auto seen = game::sightTarget(app, eye(), rig.root, t, 500, c.spread);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->zone->tag, c.zone) << "spread " << c.spread;
    }

    // Behind a crate only the head shows: it is the one aimed at, whatever the spread.
    GameObject& crate = app.createObject("Crate");
    // The centre is at half the height, so the crate stands on the ground and hides everything
    // behind it up to about 1.45.
    crate.transform().setPosition({0, 0.725f, 15});
    crate.addComponent<BoxCollider>().size = Vec3(2, 1.45f, 0.3f);
    frames(1);
    EXPECT_FALSE(game::zoneInSight(app, eye(), rig.root, *exposed.parts.body, 500));
    EXPECT_TRUE(game::zoneInSight(app, eye(), rig.root, *exposed.parts.head, 500));
    // This same spread chose the body above; being visible comes before being wide enough.
    auto seen = game::sightTarget(app, eye(), rig.root, t, 500, body * 3);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->zone->tag, "Head");
    // Out of the gun's reach it is not seen at all.
    EXPECT_FALSE(game::sightTarget(app, eye(), rig.root, t, 15, 0));
}

// --- the grenade's arc --------------------------------------------------------------------------

struct ThrowCase {
    Vec3 to;
    float speed;
};

class GrenadeArc : public BotRange, public ::testing::WithParamInterface<ThrowCase> {};

// Asks for the pitch, throws a real grenade at it and compares the landing point with the one
// asked for, so the formula is held against the physics.
TEST_P(GrenadeArc, AGrenadeThrownAtTheGivenPitchComesDownOnThePoint) {
    const ThrowCase& c = GetParam();
    Weapon& grenade = gun("Grenade", WeaponKind::Grenade);
    auto& launcher = grenade.gameObject().addComponent<WeaponLauncher>();
    GrenadeSettings g;
    // Long enough for the grenade to come down before it goes off; the loop below stops watching
    // once it is no longer alive.
    g.fuseTime = 6;
    launcher.projectile = &makeGrenadeTemplate(app, g);
    launcher.speed = c.speed;
    frames(2);

    const Vec3 from = launcher.muzzlePosition();
    const float drag = launcher.projectile->getComponent<Rigidbody>()->drag();
    // Gravity goes in as a positive number, and the drag is the one the thrown body really has.
    // The weapon's lift is included because the result is the pitch of the view, not of the throw.
    auto pitch = game::grenadeViewPitch(from, c.to, c.speed, -world.gravity().y, drag, grenade.throwLift);
    ASSERT_TRUE(pitch);
    // The yaw is taken from the muzzle, where the flight starts, and not from the eye.
    rig.look->setView(glm::degrees(std::atan2(c.to.x - from.x, c.to.z - from.z)), *pitch);
    pressFire();
    GameObject* flying = grenade.lastShot().projectile.get();
    ASSERT_NE(flying, nullptr);
    // Follow it down to the ground.
    Vec3 landed{0};
    // If the grenade never comes down, `landed` stays at the origin, which is over 8 m from each
    // of the points, so the distance check fails.
    for (int i = 0; i < 300 && flying->alive(); ++i) {
        frames(1);
        // A ball resting on the ground has its centre one radius up. The margin catches the first
        // touch, before the grenade can roll far.
        if (flying->transform().position().y <= g.bodyRadius + 0.05f) {
            landed = flying->transform().position();
            break;
        }
    }
    EXPECT_LT(glm::length(Vec2(landed.x - c.to.x, landed.z - c.to.z)), 0.6f) << landed.x << " " << landed.z;

    // Out of reach there is no arc.
    const Vec3 beyond = from + Vec3(0, 0, c.speed * c.speed / 9.81f + 5);
    // Without drag, speed² / g is the longest throw to a point at the muzzle's own height: 22.9 m
    // at speed 15. Drag only shortens it, so 5 m more is out of reach.
    EXPECT_FALSE(game::grenadeViewPitch(from, beyond, c.speed, 9.81f, drag, 12));
}

INSTANTIATE_TEST_SUITE_P(Throws, GrenadeArc,
                         ::testing::Values(ThrowCase{{0, 0, 12}, 15}, ThrowCase{{4, 0, 25}, 18},
                                           ThrowCase{{-6, 0, 6}, 10}));

// --- playing ------------------------------------------------------------------------------------

TEST_F(BotRange, ItTurnsToTheHeadAndFiresOnlyOnceTheAimLiesOnIt) {
    Weapon& w = gun("M4");
    frames(2);
    // Starts well to the side and looking up, so a bot that fired before finishing its turn would
    // waste shots and break the counts below.
    rig.look->setView(70, -20);
    MissionBot& bot = addBot({targetOf(exposed)});
    run(2);

    EXPECT_GT(exposed.callsOn("Head"), 3);
    EXPECT_EQ(int(exposed.log->size()), exposed.callsOn("Head"));  // not a shot elsewhere
    EXPECT_EQ(w.shotsFired(), int(exposed.log->size()));           // nor one that missed
    EXPECT_EQ(bot.shotsFired(), w.shotsFired());
    EXPECT_EQ(bot.currentTarget(), exposed.parts.root);
    EXPECT_EQ(bot.aimedZone(), exposed.parts.head);
}

TEST_F(BotRange, AFallenTargetIsLeftForTheNextAndTheHiddenOneIsNeverShot) {
    gun("M4");
    frames(2);
    // The hidden character comes first in the list, so being listed early must not win over being
    // in sight.
    MissionBot& bot = addBot({targetOf(covered), fallsAfter(near, 3), targetOf(exposed)});
    run(3);

    // Exactly three: the bot has to notice the fall before it fires again.
    EXPECT_EQ(near.log->size(), 3u);
    EXPECT_GT(exposed.callsOn("Head"), 0);
    EXPECT_TRUE(covered.log->empty());
    EXPECT_EQ(bot.currentTarget(), exposed.parts.root);
}

TEST_F(BotRange, AnAnimalIsNeverATargetAndItHoldsFireWhileOneStandsInTheWay) {
    Weapon& w = gun("M4");
    // A rhino standing across the line to the exposed character, and a deer in the open.
    game::AnimalData rhinoData;
    rhinoData.name = "Rhino";
    rhinoData.TypeOfAnimal = game::Animals::Rhino;
    rhinoData.placement.position = {0, 0, 12};
    // Turned side on, so that the body covers the line to the character behind.
    rhinoData.placement.yaw = 90;
    GameObject& rhino = game::buildAnimal(app, rhinoData, nullptr);
    game::AnimalData deerData;
    deerData.name = "Deer";
    deerData.placement.position = {-6, 0, 14};
    GameObject& deer = game::buildAnimal(app, deerData, nullptr);
    for (GameObject* animal : {&rhino, &deer}) animal->getComponent<game::Animal>()->setEnabled(false);  // stays put
    frames(2);
    // Checks the scene's own target list; the bot below gets a list written by hand, so it could
    // not show this.
    for (const BotTarget& t : game::missionTargets(app)) {
        EXPECT_NE(t.root.get(), &rhino);
        EXPECT_NE(t.root.get(), &deer);
    }

    rig.look->setView(0, 0);
    MissionBot& bot = addBot({targetOf(exposed)});
    run(2);
    EXPECT_EQ(w.shotsFired(), 0) << "the rhino hides the target";
    EXPECT_FALSE(rhino.getComponent<game::Animal>()->dead);
    EXPECT_EQ(bot.currentTarget(), nullptr);

    // The same bot goes on running, so it must find the target again by itself.
    app.destroy(rhino);
    run(2);
    EXPECT_GT(exposed.callsOn("Head"), 0) << "in sight again";
    EXPECT_FALSE(deer.getComponent<game::Animal>()->dead);
}

TEST_F(BotRange, ItHoldsFireWhileAStrayBulletCouldHitAnAnimal) {
    struct Case {
        const char* name;
        float spread;  // degrees
        Vec3 deerAt;
        bool fires;
    };
    // A spread of 4 degrees reaches about 1.7 m aside at 24 m, more than the deer's 0.8. The last
    // deer stands some 30 degrees off the line, far outside it.
    const Case cases[] = {
        {"behind the target, every shot hits it", 0, {0.8f, 0, 24}, true},
        {"behind the target, a shot may miss it", 4, {0.8f, 0, 24}, false},
        {"well aside", 4, {-14, 0, 24}, true},
    };
    Weapon& w = gun("M4");
    frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both spreads are set so that the case holds with the sights up or down.
        w.spread = w.zoomedSpread = c.spread;
        game::AnimalData data;
        data.name = "Deer";
        data.placement.position = c.deerAt;
        GameObject& deer = game::buildAnimal(app, data, nullptr);
        deer.getComponent<game::Animal>()->setEnabled(false);  // it stays put
        rig.look->setView(0, 0);
        MissionBot& bot = addBot({targetOf(exposed)});
        // The gun is shared by the cases and its counter keeps rising, so only the difference
        // counts.
        const int before = w.shotsFired();
        run(1.5f);
        EXPECT_EQ(w.shotsFired() > before, c.fires);
        EXPECT_FALSE(deer.getComponent<game::Animal>()->dead);
        // The bot and the deer both go before the next case; otherwise an old bot would play on
        // beside the new one.
        app.destroy(bot);
        app.destroy(deer);
        frames(2);
    }
}

TEST_F(BotRange, WithNothingInSightItHoldsFireAndReloadsThePartClip) {
    Weapon& w = gun("M4");
    // Short enough for the reload to finish within the run.
    w.reloadTime = 1;
    frames(2);
    MissionBot& bot = addBot({targetOf(covered), fallsAfter(near, 3)});
    run(3);

    EXPECT_EQ(w.shotsFired(), 3);
    EXPECT_EQ(bot.currentTarget(), nullptr);
    EXPECT_FALSE(record->firePress);
    EXPECT_EQ(w.ammoInClip, w.clipSize);
    // The three rounds fired were made up from the reserve, so the clip is full and the reserve is
    // three short.
    EXPECT_EQ(w.reserveAmmo, w.maxReserveAmmo - 3);
}

TEST_F(BotRange, AnEmptyGunIsSwitchedForTheNext) {
    Weapon& empty = gun("M1911");
    // The reserve is emptied too, since otherwise a reload would do instead of a switch.
    empty.ammoInClip = empty.reserveAmmo = 0;
    Weapon& m4 = gun("M4");
    frames(2);
    ASSERT_EQ(rig.order->current(), &empty);
    MissionBot& bot = addBot({targetOf(exposed)});
    run(2);

    EXPECT_EQ(rig.order->current(), &m4);
    EXPECT_EQ(bot.weaponSwitches(), 1);
    EXPECT_GT(exposed.callsOn("Head"), 0);
    EXPECT_EQ(empty.shotsFired(), 0);
}

struct SightsCase {
    float zoomDistance;
    bool zoomed;
    const char* zone;
};

class LongRange : public BotRange, public ::testing::WithParamInterface<SightsCase> {};

TEST_P(LongRange, AGunWithSightsIsUsedThroughThemBeyondTheZoomDistance) {
    Weapon& sniper = gun("Sniper", WeaponKind::Scoped);
    sniper.zoomLevels = {4};
    // At 20 m, 3 degrees is about 1 m aside, far more than the body's 0.22, so from the hip the
    // bot settles for the body, while the sights' spread of 0 allows the head.
    sniper.spread = 3;  // hopeless from the hip at 20 m
    sniper.zoomedSpread = 0;
    sniper.fireRate = 1;
    frames(2);
    MissionBot& bot = addBot({fallsAfter(exposed, 2)});
    // The two cases set the distance on either side of where the character stands: 15 brings the
    // sights up, 30 leaves them down.
    bot.zoomDistance = GetParam().zoomDistance;
    run(0.5f);
    EXPECT_EQ(record->zoomHold, GetParam().zoomed);
    EXPECT_EQ(rig.sights->zoomed(), GetParam().zoomed);
    ASSERT_NE(bot.aimedZone(), nullptr);
    EXPECT_EQ(bot.aimedZone()->tag, GetParam().zone);

    if (!GetParam().zoomed) return;
    run(2.5f);
    // Two hits are all it takes to fell the target, and at this slow rate of fire no third shot
    // may follow.
    EXPECT_EQ(exposed.callsOn("Head"), 2);
    // The target is down and nothing else is in sight: the sights come down.
    EXPECT_FALSE(record->zoomHold);
}

INSTANTIATE_TEST_SUITE_P(Distances, LongRange,
                         ::testing::Values(SightsCase{15, true, "Head"}, SightsCase{30, false, "Body"}));

class CarRange : public BotRange {
protected:
    // Both pointers stay null until carAndBot() has run.
    HitRecorder* hits = nullptr;
    Weapon* grenade = nullptr;

    // A car standing at `at`, an M4 drawn and grenades thrown at `throwSpeed`.
    MissionBot& carAndBot(const Vec3& at, float throwSpeed) {
        GameObject& car = app.createObject("Car");
        car.transform().setPosition(at);
        car.addComponent<BoxCollider>().size = Vec3(2, 1.6f, 4);
        hits = &car.addComponent<HitRecorder>();
        // Each bullet is recorded as exactly 10, so the tests can tell bullets from a grenade's
        // blast by the number alone.
        hits->fixedBulletWorth = 10;

        gun("M4");
        grenade = &gun("Grenade", WeaponKind::Grenade);
        grenade->clipSize = grenade->ammoInClip = 1;
        grenade->reserveAmmo = 3;
        auto& launcher = grenade->gameObject().addComponent<WeaponLauncher>();
        GrenadeSettings g;
        g.fuseTime = 1.5f;
        launcher.projectile = &makeGrenadeTemplate(app, g);
        launcher.speed = throwSpeed;
        frames(2);

        BotTarget t;
        t.root = &car;
        // The car has no separate parts, so its root is also its only zone.
        t.zones = {&car};
        t.vehicle = true;
        return addBot({t});
    }
};

TEST_F(CarRange, ACarOutOfThrowingRangeIsLeftForAWhileThenShot) {
    // At speed 10 a throw carries about 100 / 9.81 = 10 m, and the car is some 40 m away.
    MissionBot& bot = carAndBot({-8, 0.8f, 40}, 10);
    // Stops half a second before the wait ends, when the car must be the chosen target but not yet
    // shot at. The next run goes a second past it.
    run(bot.grenadeWaitSeconds - 0.5f);
    EXPECT_TRUE(hits->hits.empty());
    ASSERT_NE(bot.currentTarget(), nullptr);
    EXPECT_EQ(bot.currentTarget()->name, "Car");
    run(1.5f);
    EXPECT_EQ(bot.grenadesThrown(), 0);
    EXPECT_FALSE(hits->hits.empty());
}

TEST_F(CarRange, ItThrowsOneGrenadeAtACarAndShootsItToo) {
    // Speed 16 carries about 26 m, well beyond the car at 14 m.
    MissionBot& bot = carAndBot({2, 0.8f, 14}, 16);
    Weapon& grenade = *this->grenade;
    HitRecorder& hits = *this->hits;
    run(3);

    EXPECT_EQ(bot.grenadesThrown(), 1);
    // One in the clip and three in reserve make four. The sum is three after one throw, whether or
    // not the next grenade has been loaded.
    EXPECT_EQ(grenade.ammoInClip + grenade.reserveAmmo, 3);
    // Anything above 10 must be the blast, since a bullet counts for exactly 10.
    auto blast = std::find_if(hits.hits.begin(), hits.hits.end(), [](float h) { return h > 10; });
    EXPECT_NE(blast, hits.hits.end()) << "the grenade came down too far from the car";
    EXPECT_GT(std::count(hits.hits.begin(), hits.hits.end(), 10.f), 0);
}

// The reaction times are the run's random draws: one seed, one game.
TEST(MissionBotSeed, TheSameSeedPlaysTheSameShots) {
    // Each call builds a new range and app, so the seed is all that the two games share.
    auto play = [](uint64_t seed) {
        struct Range : BotRange {
            // A fixture is abstract without a test body. The empty one lets the range be built
            // directly, outside the framework's own run.
            void TestBody() override {}
            std::vector<long> shots(uint64_t seed) {
                // Seeded before the bot is added, so its draws start from the same state in each
                // game.
                app.random().seed(seed);
                Weapon& w = gun("M4");
                w.spread = 0.5f;
                frames(2);
                addBot({fallsAfter(near, 2), fallsAfter(exposed, 2)});
                std::vector<long> at;
                for (int i = 0, last = 0; i < 180; ++i) {
                    frames(1);
                    // Notes the frame of each shot, so two games match only if their timing does,
                    // not just their number of shots.
                    if (w.shotsFired() != last) at.push_back(i);
                    last = w.shotsFired();
                }
                return at;
            }
        } range;
        return range.shots(seed);
    };
    std::vector<long> first = play(11);
    // Two games without a shot would also compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(play(11), first);
}

}  // namespace
}  // namespace fpskittest
