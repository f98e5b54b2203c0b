// Blasts, rockets and grenades.
#include "engine/fpskit/Blast.hpp"
#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/ProjectileTemplates.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "fpskit_test_support.hpp"

namespace fpskittest {
namespace {

// Checks blast damage at three levels: the falloff formula alone, a blast set off directly in the
// scene, and rockets and grenades fired by a launcher. The scene tests build targets, let a few
// frames pass, trigger the blast and then read what the hit logs, health values and projectile
// handles recorded. Fired projectiles need simulated time to fly or burn down, so those tests
// check the state before and after that wait.
struct ShareCase {
    float distance;
    float share;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShareCase. The 4 repeats the radius used in the test below.
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.distance << " m of 4"; }

class BlastShare : public ::testing::TestWithParam<ShareCase> {};

// Half the damage is lost evenly across the radius: at 2 m of 4 the share is 100 * (1 - 0.5 * 2 /
// 4) = 75. The edge itself still counts, so 4 m gives 50 and 4.01 m drops straight to 0.
TEST_P(BlastShare, DamageFallsLinearlyToHalfAtTheRadiusAndIsNothingBeyond) {
    EXPECT_FLOAT_EQ(blastShareAt(100, GetParam().distance, 4), GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(Distances, BlastShare,
                         ::testing::Values(ShareCase{0, 100}, ShareCase{2, 75}, ShareCase{4, 50}, ShareCase{4.01f, 0}));

// A blast 3 m short of the open target, in its lane.
class Blasts : public KitRange {
protected:
    // Leaves attacker unset, so the blast belongs to nobody unless the test fills it in.
    Blast at(const Vec3& center, float radius) {
        Blast b;
        b.center = center;
        b.radius = radius;
        b.damage = 100;
        b.force = 10;
        return b;
    }
};

TEST_F(Blasts, ABlastReachesEveryZoneWithinItsRadiusAndNothingBeyond) {
    frames(1);
    // The open target's zones are 3 to 3.4 m away; the covered one's more than 6 m.
    BlastReport report = explode(app, at({0, 1, 17}, 5));

    EXPECT_EQ(exposed.callsOn("Head"), 1);
    EXPECT_EQ(exposed.callsOn("Body"), 1);
    EXPECT_EQ(exposed.callsOn("Legs"), 1);
    EXPECT_TRUE(covered.log->empty());
    EXPECT_EQ(report.receiversReached, 3);
    for (const DamageCall& c : *exposed.log) {
        EXPECT_TRUE(c.isExplosion);
        EXPECT_FALSE(c.isPlayer);
        float d = distance(exposed.zone(c.zone).transform().position(), Vec3(0, 1, 17));
        // Distance is taken to the zone's own position, so each zone gets its own share: one 3 m
        // away takes 100 * (1 - 0.5 * 3 / 5) = 70.
        EXPECT_FLOAT_EQ(c.damage, blastShareAt(100, d, 5)) << c.zone;
        EXPECT_GT(c.attackDir.z, 0.9f);  // away from the centre
    }
    EXPECT_TRUE(explode(app, at({0, 1, 13}, 5)).damaged.empty());  // 7 m short: out of reach
}

TEST_F(Blasts, AWallShieldsWhatStandsBehindIt) {
    frames(1);
    // Just in front of the wall in the covered lane; the target stands 10 m further, behind it.
    explode(app, at({6, 1, 9.5f}, 12));
    EXPECT_TRUE(covered.log->empty());

    // Repeating the same blast without the wall proves that 12 m is enough to reach the target, so
    // the empty log above was due to shielding and not to range.
    wall->setActive(false);
    frames(1);
    explode(app, at({6, 1, 9.5f}, 12));
    EXPECT_EQ(covered.log->size(), 3u);
}

TEST_F(Blasts, BodiesAreThrownReceiversAndPlayersHurtButNeverWhoSetItOff) {
    GameObject& barrel = app.createObject("Barrel");
    barrel.transform().setPosition({2, 0.5f, 0});
    barrel.addComponent<BoxCollider>().size = Vec3(0.5f);
    auto& rb = barrel.addComponent<Rigidbody>();
    GameObject& car = app.createObject("Car");
    car.transform().setPosition({-2, 0.75f, 0});
    car.addComponent<BoxCollider>().size = Vec3(2, 1.5f, 4);
    auto& carHits = car.addComponent<HitRecorder>();
    carHits.fixedBulletWorth = 10;  // a blast does not ask what a bullet is worth
    frames(2);

    explode(app, at({0, 0.5f, 0}, 4));  // at the player's feet, set off by nobody
    EXPECT_GT(rb.velocity().x, 0.5f);
    ASSERT_EQ(carHits.hits.size(), 1u);
    // Anything within the radius takes at least half of 100, while using fixedBulletWorth would
    // have given 10.
    EXPECT_GT(carHits.hits[0], 50);
    EXPECT_LT(rig.body->health, 100);

    float health = rig.body->health;
    // Same place and strength, now owned by the player. The car's second hit below shows that this
    // blast did go off, so the unchanged health comes from the attacker being spared.
    Blast own = at({0, 0.5f, 0}, 4);
    own.attacker = rig.root;
    explode(app, own);
    EXPECT_FLOAT_EQ(rig.body->health, health);
    EXPECT_EQ(carHits.hits.size(), 2u);
}

TEST_F(Blasts, ARocketFromTheLauncherBlowsUpOnTheTargetAndReachesItsZones) {
    std::vector<std::string> firstShots;
    // The hook keeps a reference to the local vector, so shots must be fired while this test body
    // is running.
    KitHooks::of(app).firstShot = [&](Weapon& w) { firstShots.push_back(w.name()); };
    Weapon& rpg = gun("RPG", WeaponKind::Launcher);
    rpg.clipSize = rpg.ammoInClip = 1;
    auto& launcher = rpg.gameObject().addComponent<WeaponLauncher>();
    RocketSettings rocket;
    rocket.blastRadius = 3;
    rocket.blastDamage = 120;
    launcher.projectile = &makeRocketTemplate(app, rocket);
    launcher.muzzle = &app.createObject("Muzzle", &rpg.gameObject());
    launcher.muzzle->transform().setLocalPosition({0.25f, -0.2f, 0.5f});
    // At 50 m/s the 20 m to the target take about 0.4 s, well inside the one second run below.
    launcher.speed = 50;
    frames(2);

    aimAt(exposed.zone("Body"));
    pressFire();
    // The raw pointer is only good for this check; after the flight the test asks the handle in
    // lastShot() again, because the rocket is gone by then.
    GameObject* shot = rpg.lastShot().projectile.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(exposed.log->empty());  // still on its way
    run(1);

    EXPECT_FALSE(rpg.lastShot().projectile);  // gone with its blast
    EXPECT_EQ(exposed.callsOn("Head"), 1);
    EXPECT_EQ(exposed.callsOn("Body"), 1);
    EXPECT_EQ(exposed.callsOn("Legs"), 1);
    for (const DamageCall& c : *exposed.log) {
        EXPECT_TRUE(c.isExplosion);
        EXPECT_TRUE(c.isPlayer);
        EXPECT_EQ(c.attacker, rig.root);
    }
    EXPECT_TRUE(covered.log->empty());
    EXPECT_FLOAT_EQ(rig.body->health, 100);
    // Three zones were damaged by one blast, yet the marker counts a single hit.
    EXPECT_EQ(rig.hitMarker->hits(), 1);
    EXPECT_EQ(firstShots, std::vector<std::string>{"RPG"});
}

TEST_F(Blasts, ARocketAimedAtTheCoveredTargetBlowsUpOnTheWall) {
    Weapon& rpg = gun("RPG", WeaponKind::Launcher);
    auto& launcher = rpg.gameObject().addComponent<WeaponLauncher>();
    RocketSettings rocket;
    rocket.blastRadius = 3;
    launcher.projectile = &makeRocketTemplate(app, rocket);
    frames(2);
    aimAt(covered.zone("Body"));
    pressFire();
    run(1);
    // Without this check an empty log could also mean that the rocket was still in flight.
    EXPECT_FALSE(rpg.lastShot().projectile);
    EXPECT_TRUE(covered.log->empty());
}

TEST_F(Blasts, AGrenadeThrownFromItsSlotBlowsUpWhenItsFuseBurnsDown) {
    Target near = target("Near", {0, 0, 7});
    Weapon& grenade = gun("Grenade", WeaponKind::Grenade);
    grenade.clipSize = grenade.ammoInClip = 1;
    grenade.reserveAmmo = 2;
    auto& launcher = grenade.gameObject().addComponent<WeaponLauncher>();
    GrenadeSettings g;
    g.fuseTime = 2;
    g.blastRadius = 4;
    launcher.projectile = &makeGrenadeTemplate(app, g);
    launcher.speed = 9;
    frames(2);

    rig.look->setView(0, 10);  // a little below the horizon, toward the near target
    pressFire();
    EXPECT_EQ(grenade.ammoInClip, 0);
    run(1.8f);
    EXPECT_TRUE(near.log->empty());  // still burning
    ASSERT_TRUE(grenade.lastShot().projectile);
    Vec3 landed = grenade.lastShot().projectile->transform().position();
    // The limit equals blastRadius: the grenade has to lie this close for the zone hits below to
    // be possible.
    EXPECT_LT(distance(landed, near.parts.root->transform().position()), 4.f);
    run(0.4f);

    EXPECT_FALSE(grenade.lastShot().projectile);
    EXPECT_EQ(near.callsOn("Head"), 1);
    EXPECT_EQ(near.callsOn("Body"), 1);
    EXPECT_EQ(near.callsOn("Legs"), 1);
    EXPECT_TRUE(exposed.log->empty());  // 13 m further
    EXPECT_FLOAT_EQ(rig.body->health, 100);  // 7 m away: beyond the radius
}

TEST_F(Blasts, ALauncherFiresFromInsideItsShooterWithoutTouchingIt) {
    // An enemy rocket man: the muzzle lies inside his own capsule.
    Target shooter = target("Rocketman", {-10, 0, 0});
    GameObject& muzzle = app.createObject("Muzzle", shooter.parts.root);
    muzzle.transform().setLocalPosition({0, 1.4f, 0.1f});
    auto& launcher = muzzle.addComponent<WeaponLauncher>();
    launcher.projectile = &makeRocketTemplate(app);
    launcher.speed = 20;
    frames(1);

    GameObject* rocket = launcher.fire();
    ASSERT_NE(rocket, nullptr);
    // The launcher sits on the muzzle, but the owner is the shooter's root object.
    EXPECT_EQ(rocket->getComponent<Explosive>()->owner.get(), shooter.parts.root);
    run(0.25f);
    ASSERT_TRUE(rocket->alive());
    // 0.25 s at 20 m/s is 5 m, plus the 0.1 m muzzle offset, which the tolerance covers. A rocket
    // stopped by the capsule would not get here.
    EXPECT_NEAR(rocket->transform().position().z, 5, 0.5f);
    EXPECT_TRUE(shooter.log->empty());
}

}  // namespace
}  // namespace fpskittest
