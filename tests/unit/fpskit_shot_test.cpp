// Bullets: the ray from the player's view, what stops it, what it reaches and what it tells.
#include <cmath>

#include "engine/effects/ShotTrails.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "fpskit_test_support.hpp"

namespace fpskittest {
namespace {

// `kind` decides how many rays a shot sends, and `zone` names the part of the exposed character
// that is aimed at.
struct BulletCase {
    const char* gun;
    WeaponKind kind;
    const char* zone;
};

void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.gun << " at " << c.zone; }

class BulletShots : public KitRange, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletShots, AShotReachesTheZoneItIsAimedAtThroughThePlayersOwnFiringPath) {
    const BulletCase& c = GetParam();
    Weapon& w = gun(c.gun, c.kind);
    frames(2);
    aimAt(exposed.zone(c.zone));
    pressFire();

    // A shotgun sends one ray per pellet, and each ray makes its own damage call; the other kinds
    // send one.
    int rays = c.kind == WeaponKind::Shotgun ? w.pellets : 1;
    ASSERT_EQ(int(exposed.log->size()), rays);
    EXPECT_EQ(exposed.callsOn(c.zone), rays);
    // front() needs a log with something in it, which the ASSERT on its size guarantees.
    const DamageCall& hit = exposed.log->front();
    EXPECT_FLOAT_EQ(hit.damage, 25);
    EXPECT_TRUE(hit.isPlayer);
    EXPECT_FALSE(hit.isExplosion);
    EXPECT_EQ(hit.attacker, rig.root);
    // The hit names the player's root as the attacker, but its position is the camera's: bullets
    // start at the eye.
    Vec3 eye = rig.camera->transform().position();
    EXPECT_LT(distance(hit.attackerPos, eye), 1e-4f);
    Vec3 toZone = glm::normalize(exposed.zone(c.zone).transform().position() - eye);
    EXPECT_GT(glm::dot(hit.attackDir, toZone), 0.9999f);
    EXPECT_TRUE(covered.log->empty());
    // A shot costs one round whatever the number of pellets.
    EXPECT_EQ(w.ammoInClip, w.clipSize - 1);
}

INSTANTIATE_TEST_SUITE_P(EachBulletWeaponAndZone, BulletShots,
                         ::testing::Values(BulletCase{"M4", WeaponKind::Hitscan, "Head"},
                                           BulletCase{"M1911", WeaponKind::Hitscan, "Legs"},
                                           BulletCase{"Shotgun", WeaponKind::Shotgun, "Body"},
                                           BulletCase{"Sniper", WeaponKind::Scoped, "Head"},
                                           BulletCase{"Sniper", WeaponKind::Scoped, "Legs"}),
                         [](const auto& info) { return std::string(info.param.gun) + info.param.zone; });

// The window draws a flash and tracers from what the guns publish, never from the guns themselves.
TEST_F(KitRange, EachBulletShotIsPublishedAsATrailToItsImpacts) {
    // A shotgun has several impacts per shot, which shows that one trail carries the ends of all
    // its pellets.
    Weapon& w = gun("Shotgun", WeaponKind::Shotgun);
    frames(2);
    aimAt(covered.zone("Body"));
    pressFire();

    // This refers to the live list, so the second shot below appears in it too.
    const std::vector<ShotTrail>& trails = ShotTrails::of(app).recent();
    ASSERT_EQ(trails.size(), 1u);
    // Points into that list, so it must not be used after the second shot: a vector that grows may
    // move its elements.
    const ShotTrail& trail = trails.front();
    const ShotReport& shot = w.lastShot();
    EXPECT_EQ(trail.time, shot.time);
    EXPECT_LT(distance(trail.origin, shot.origin), 1e-5f);
    EXPECT_GT(glm::dot(trail.aim, shot.aim), 0.9999f);
    EXPECT_FLOAT_EQ(trail.range, w.range);
    ASSERT_EQ(trail.ends.size(), shot.impacts.size());
    // The ends keep the order of the impacts, so they are compared index by index.
    for (size_t i = 0; i < trail.ends.size(); ++i) EXPECT_LT(distance(trail.ends[i], shot.impacts[i].point), 1e-5f);

    // A shot at nothing flies its range: no ends.
    rig.look->lookAt(rig.camera->transform().position() + Vec3(0, 60, 5));
    // The wait has to be longer than the fire rate, or the second pull would be refused.
    run(w.fireRate + 0.05f);
    pressFire();
    // The first trail is still listed only because the wait was shorter than the second for which
    // trails are kept.
    ASSERT_EQ(trails.size(), 2u);
    EXPECT_TRUE(trails.back().ends.empty());
}

TEST(ShotTrailsList, KeepsTheShotsOfTheLastSecondOnly) {
    auto shotAt = [](double time) {
        ShotTrail shot;
        shot.time = time;
        return shot;
    };
    ShotTrails trails;
    // When the shot at 1.4 is added, the one at 0.0 is 1.4 s old and goes, while the one at 0.5 is
    // 0.9 s old and stays.
    for (double t : {0.0, 0.5, 1.2, 1.4}) trails.add(shotAt(t));
    std::vector<double> kept;
    for (const ShotTrail& s : trails.recent()) kept.push_back(s.time);
    EXPECT_EQ(kept, (std::vector<double>{0.5, 1.2, 1.4}));
    // The clock starting again (a new run's shots) drops what lies in its future.
    trails.add(shotAt(0.1));
    // Seen from 0.1, the shots at 0.5, 1.2 and 1.4 all lie ahead, so only the new one is left.
    ASSERT_EQ(trails.recent().size(), 1u);
    EXPECT_EQ(trails.recent().front().time, 0.1);
}

class WallShots : public KitRange, public ::testing::WithParamInterface<WeaponKind> {};

TEST_P(WallShots, AWallBetweenStopsTheShot) {
    Weapon& w = gun("Gun", GetParam());
    frames(2);
    // The aim is at the covered character itself, so it is the wall on the way that stops the
    // shot.
    aimAt(covered.zone("Body"));
    pressFire();

    EXPECT_TRUE(covered.log->empty());
    ASSERT_FALSE(w.lastShot().impacts.empty());
    // The wall is recorded as an impact, but not as a damaged one, and so the hit marker stays
    // hidden.
    EXPECT_EQ(w.lastShot().impacts.front().object.get(), wall);
    EXPECT_FALSE(w.lastShot().impacts.front().damaged);
    EXPECT_FALSE(rig.hitMarker->visible());
}

INSTANTIATE_TEST_SUITE_P(EachBulletKind, WallShots,
                         ::testing::Values(WeaponKind::Hitscan, WeaponKind::Shotgun, WeaponKind::Scoped),
                         [](const auto& info) { return std::string(kindName(info.param)); });

TEST_F(KitRange, TheRayPassesTheMovementCapsuleThatSurroundsTheZones) {
    gun("M4");
    frames(2);
    aimAt(exposed.zone("Body"));
    Vec3 eye = rig.camera->transform().position();
    Vec3 dir = glm::normalize(exposed.zone("Body").transform().position() - eye);
    // A ray that sees every layer stops at the character's capsule first...
    auto any = world.raycast(eye, dir, 100, kAllLayers, QueryTriggers::Ignore, rig.root);
    ASSERT_TRUE(any);
    // Shows that the capsule really is in the way; without this the test could pass with nothing
    // around the zones.
    EXPECT_EQ(any->object, exposed.parts.root);
    // ...the shot goes on to the zone inside it.
    pressFire();
    EXPECT_EQ(exposed.callsOn("Body"), 1);
}

TEST_F(KitRange, ATargetBeyondTheWeaponsRangeIsNotReached) {
    Weapon& w = gun("M1911");
    w.range = 15;
    frames(2);
    aimAt(exposed.zone("Body"));
    pressFire();
    EXPECT_TRUE(exposed.log->empty());
    // An empty log proves something only if the shot was fired, so that is checked as well.
    EXPECT_EQ(w.shotsFired(), 1);
}

TEST_F(KitRange, HitReceiversTakeWhatABulletIsWorthToThem) {
    Weapon& w = gun("M4");
    w.damage = 35;
    // A ground enemy takes the weapon's damage; a car counts every bullet as 10. The car's receiver sits
    // on its root, above the panel the bullet meets.
    GameObject& enemy = app.createObject("Enemy");
    enemy.transform().setPosition({-3, 1, 12});
    enemy.addComponent<BoxCollider>().size = Vec3(0.6f, 2, 0.6f);
    // This receiver sits on the same object as the collider, while the car's has to be found on a
    // parent of the panel that was hit.
    auto& walker = enemy.addComponent<HitRecorder>();
    GameObject& car = app.createObject("Car");
    car.transform().setPosition({-8, 0, 12});
    auto& carHits = car.addComponent<HitRecorder>();
    carHits.fixedBulletWorth = 10;
    GameObject& panel = app.createObject("Door", &car);
    panel.transform().setLocalPosition({0, 1, 0});
    panel.addComponent<BoxCollider>().size = Vec3(2, 1.2f, 0.1f);
    frames(2);

    aimAt(enemy);
    pressFire();
    // Lets the fire rate pass before the second shot.
    run(0.2f);
    aimAt(panel);
    pressFire();

    EXPECT_EQ(walker.hits, std::vector<float>{35});
    EXPECT_EQ(carHits.hits, std::vector<float>{10});
    // Hits on receivers count for the marker just as hits on a character's zones do.
    EXPECT_EQ(rig.hitMarker->hits(), 2);
}

TEST_F(KitRange, TheHitMarkerShowsForAMomentAfterAShotThatDamages) {
    gun("M4");
    frames(2);
    aimAt(covered.zone("Head"));  // behind the wall
    pressFire();
    EXPECT_FALSE(rig.hitMarker->visible());

    run(0.2f);
    aimAt(exposed.zone("Head"));
    pressFire();
    EXPECT_TRUE(rig.hitMarker->visible());
    // The shot into the wall was not counted.
    EXPECT_EQ(rig.hitMarker->hits(), 1);
    run(rig.hitMarker->showSeconds + 0.05f);
    EXPECT_FALSE(rig.hitMarker->visible());
}

TEST_F(KitRange, ABulletPushesARigidBodyAlongItsPath) {
    Weapon& w = gun("M4");
    w.impactForce = 4;
    GameObject& crate = app.createObject("Crate");
    crate.transform().setPosition({-3, 0.5f, 8});
    crate.addComponent<BoxCollider>().size = Vec3(0.5f);
    auto& rb = crate.addComponent<Rigidbody>();
    frames(2);
    aimAt(crate);
    // Taken before the shot, because the crate moves afterwards.
    Vec3 dir = glm::normalize(crate.transform().position() - rig.camera->transform().position());
    pressFire();
    frames(1);
    // Only the level part of the velocity is compared, since gravity and the ground also act on
    // the vertical part.
    Vec3 flat(rb.velocity().x, 0, rb.velocity().z);
    EXPECT_GT(glm::length(flat), 1.f);
    EXPECT_GT(glm::dot(glm::normalize(flat), glm::normalize(Vec3(dir.x, 0, dir.z))), 0.95f);
}

TEST_F(KitRange, SpreadScattersBulletsWithinItsConeAndWalkingWidensIt) {
    Weapon& w = gun("M4");
    w.spread = 2;
    w.movingSpread = 6;
    // With no delay between shots and 1000 rounds, the 80 shots below meet neither the fire rate
    // nor a reload.
    w.fireRate = 0;
    w.clipSize = w.ammoInClip = 1000;
    GameObject& backstop = app.createObject("Backstop");
    backstop.transform().setPosition({0, 1.6f, -30});
    // Wide and high enough for every bullet: at 30 m a spread of 8 degrees reaches only about 4.2
    // m from the aim.
    backstop.addComponent<BoxCollider>().size = Vec3(60, 40, 0.5f);
    frames(2);
    rig.look->setView(180, 0);  // away from the targets, at the backstop

    // Fires the given number of shots and returns the largest angle, in degrees, between a
    // bullet's path and the aim.
    auto widest = [&](int shots) {
        float most = 0, least = 180;
        for (int i = 0; i < shots; ++i) {
            pressFire();
            const ShotReport& s = w.lastShot();
            EXPECT_EQ(s.impacts.size(), 1u);
            // EXPECT does not leave the loop, so a shot without an impact has to be skipped before
            // impacts[0] is read.
            if (s.impacts.empty()) continue;
            Vec3 d = glm::normalize(s.impacts[0].point - s.origin);
            // Rounding can push the dot product a little above 1, where acos gives NaN; the min
            // prevents that.
            float off = glm::degrees(std::acos(std::min(1.f, glm::dot(d, s.aim))));
            most = std::max(most, off);
            least = std::min(least, off);
        }
        EXPECT_LT(least, most);  // not every bullet on one line
        return most;
    };
    EXPECT_LE(widest(40), 2.01f);
    record->moveX = 1;  // strafing
    float walking = widest(40);
    // More than the 2 degrees possible when standing still, so the walk did widen the cone.
    EXPECT_GT(walking, 2.5f);
    // The moving spread is added to the standing one: 2 + 6 = 8 degrees, with a little room for
    // rounding.
    EXPECT_LE(walking, 8.01f);
}

}  // namespace
}  // namespace fpskittest
