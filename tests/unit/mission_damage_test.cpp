// Damage routing through the hit zones, the enemies' projectiles and the ragdolls' clean-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Projectiles.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "mission_stages_test_support.hpp"

namespace {

using eng::GameObject;
using eng::Vec3;
using game::Vorm_DamageManager;
using stagetest::logged;

// Stands in for a sky diver.
struct SkyDiverRecorder : eng::Component, game::SkyDiverHitTarget {
    // Holds one entry per call, in order, so comparing the whole vector catches a lost hit as well
    // as a doubled one.
    std::vector<float> hits;
    void damageHit(float dmg) override { hits.push_back(dmg); }
};

// Stands in for a helicopter: a damage receiver that is no hit zone.
struct HelicopterRecorder : eng::Component, eng::fps::DamageReceiver {
    std::vector<float> hits;
    void ApplyDamage(float damage, Vec3, Vec3, GameObject*, bool, bool) override { hits.push_back(damage); }
};

// 441 silent samples are enough, as the tests only look for the clip's name in the play log.
eng::AudioClipPtr clip(const std::string& name) { return eng::AudioClip::fromFloats(name, std::vector<float>(441, 0.f)); }

// A rifleman made of hit zones (no movement capsule, so projectiles reach the zones), each zone with
// its damage routing. The rifleman's component is switched off: only the hits reach it.
struct Rifleman {
    eng::fps::HitZoneCharacter parts;
    game::SniperEnemies* enemy = nullptr;
    // Plain pointers into components that the zone objects own: they hold only while the
    // application and those objects live.
    std::vector<Vorm_DamageManager*> zones;

    // `parent` and `sound` may both be null, as in the projectile tests, which need neither a
    // mission nor a hit sound.
    Rifleman(eng::Application& app, GameObject* parent, const Vec3& at, const eng::AudioClipPtr& sound) {
        eng::fps::HitZoneCharacterSettings settings;
        settings.name = "Rifleman";
        settings.position = at;
        settings.movementCapsule = false;
        parts = eng::fps::buildHitZoneCharacter(app, parent, settings);
        enemy = &parts.root->addComponent<game::SniperEnemies>();
        enemy->setEnabled(false);
        for (GameObject* zone : {parts.head, parts.body, parts.legs}) {
            auto& routing = zone->addComponent<Vorm_DamageManager>();
            routing.headShot = sound;
            zones.push_back(&routing);
        }
    }
    // Finds a zone by its object's tag, not its name. An unknown tag throws, which fails the test
    // at once instead of handing back a null zone.
    Vorm_DamageManager& zone(const std::string& tag) const {
        for (auto* z : zones)
            if (z->gameObject().tag == tag) return *z;
        throw std::runtime_error("no zone " + tag);
    }
};

// Keeps all arguments but the damage constant, so results differ only by zone, damage and owner.
void hit(Vorm_DamageManager& zone, float damage) { zone.ApplyDamage(damage, Vec3(0, 0, 1), Vec3(0), nullptr, true, false); }

// --------------------------------------------------------------------------------------------------
// Hit zones

TEST(HitZoneRouting, TheZoneSoundsAndHandsTheDamageToItsOwnerAndTellsTheMissionWhichZone) {
    struct Case {
        const char* zone;
        bool skyDiver;
        float damage;
        bool headLabel;
    };
    // With 100 health, the head hit leaves 65 and the body hit 90. The legs hit goes to the sky
    // diver, so the rifleman keeps 100. Only the head hit may show the label.
    for (Case c : {Case{"Head", false, 35, true}, Case{"Legs", true, 20, false}, Case{"Body", false, 10, false}}) {
        SCOPED_TRACE(c.zone);
        eng::Application app{longshot::test::seededConfig()};
        stagetest::Mission mission(app, 0);
        Rifleman rifleman(app, &mission.root, {3, 0, 8}, clip("hit"));
        // Present in all three cases, so those that never call UseSkyDiver also prove that nothing
        // reaches the diver by mistake.
        auto& diver = rifleman.parts.root->addComponent<SkyDiverRecorder>();
        Vorm_DamageManager& zone = rifleman.zone(c.zone);
        if (c.skyDiver) zone.UseSkyDiver(&diver);
        mission.begin();
        auto& audio = eng::Audio::of(app);
        // Cleared after the mission has begun and right before the hit, so the one record expected
        // below can only come from the hit.
        audio.clearPlayLog();

        hit(zone, c.damage);

        // An ASSERT, because front() on an empty log would be undefined.
        ASSERT_EQ(audio.playLog().size(), 1u);
        const eng::PlayRecord& sound = audio.playLog().front();
        EXPECT_EQ(sound.clip, "hit");
        EXPECT_EQ(sound.kind, eng::VoiceKind::AtPoint);
        EXPECT_FLOAT_EQ(sound.volume, 0.6f);
        // The sound is played at the zone's position and yet is not a 3D one, so kind, flag and
        // position are each checked.
        EXPECT_FALSE(sound.is3D);
        EXPECT_NEAR(glm::distance(sound.position, zone.gameObject().transform().position()), 0, 1e-4f);

        if (c.skyDiver) {
            EXPECT_EQ(diver.hits, std::vector<float>{c.damage});
            EXPECT_FLOAT_EQ(rifleman.enemy->Health, 100) << "the rifleman is not consulted";
        } else {
            EXPECT_TRUE(diver.hits.empty());
            EXPECT_FLOAT_EQ(rifleman.enemy->Health, 100 - c.damage);
        }
        EXPECT_EQ(mission.hitLabel->gameObject().activeSelf(), c.headLabel);
    }
}

TEST(HitZoneRouting, AZoneWithoutItsOwnerSoundsWarnsOnceAndPassesNothingOn) {
    eng::Application app{longshot::test::seededConfig()};
    stagetest::Mission mission(app, 0);
    auto& zoneObject = app.createObject("Head", &mission.root);
    // Tagged as a head because a head hit is what shows the label; the label staying hidden then
    // proves that the hit was not passed on.
    zoneObject.tag = "Head";
    auto& zone = zoneObject.addComponent<Vorm_DamageManager>();
    zone.headShot = clip("hit");
    mission.begin();
    eng::Audio::of(app).clearPlayLog();
    eng::LogRecord::instance().clear();

    hit(zone, 35);
    // The second hit separates the two behaviours: the sound comes with each hit (2 records), the
    // warning only with the first.
    hit(zone, 35);
    EXPECT_EQ(eng::Audio::of(app).playLog().size(), 2u);
    EXPECT_EQ(stagetest::loggedAt(eng::LogLevel::Warning), 1);
    EXPECT_FALSE(mission.hitLabel->gameObject().activeSelf());
}

TEST(HitZoneRouting, ACopiedSkyDiverTakesItsOwnHitsAndAGoneOneTakesNone) {
    eng::Application app{longshot::test::seededConfig()};
    stagetest::Mission mission(app, 0);
    GameObject& diverTemplate = app.createTemplate("SkyDiver");
    auto& originalDiver = diverTemplate.addComponent<SkyDiverRecorder>();
    auto& legs = app.createObject("Legs", &diverTemplate);
    legs.tag = "Legs";
    auto& templateZone = legs.addComponent<Vorm_DamageManager>();
    templateZone.typeOfEnemy = Vorm_DamageManager::Type::SkyDiver;
    templateZone.skyDiverEnemy = &originalDiver;  // set on the template, as the scene does
    mission.begin();

    // The copy's zone has to point at the copy's own diver. Had it kept the template's pointer,
    // the 25 would land in originalDiver.hits instead.
    GameObject& copy = app.instantiate(diverTemplate, &mission.root);
    auto* copiedDiver = copy.getComponent<SkyDiverRecorder>();
    auto* copiedZone = copy.findInChildren("Legs")->getComponent<Vorm_DamageManager>();
    app.frame(frametest::kFrame);
    hit(*copiedZone, 25);
    EXPECT_EQ(copiedDiver->hits, std::vector<float>{25});
    EXPECT_TRUE(originalDiver.hits.empty());

    // The sky diver goes first (its zone stays on a detached part).
    copy.findInChildren("Legs")->transform().setParent(&mission.root);
    // Destroying the copy would take its children along, so the legs were moved out first; that
    // keeps copiedZone valid for the hits below. copiedDiver must not be read from here on.
    app.destroy(copy);
    app.frame(frametest::kFrame);
    eng::LogRecord::instance().clear();
    hit(*copiedZone, 25);
    // Hit twice to show that the missing diver is reported once, not per hit.
    hit(*copiedZone, 25);
    EXPECT_EQ(stagetest::loggedAt(eng::LogLevel::Warning), 1);
    EXPECT_FALSE(mission.hitLabel->gameObject().activeSelf());
}

// --------------------------------------------------------------------------------------------------
// Projectiles

// An open range: a player's body (tag "Player") or a wall 5 m ahead of the muzzle at (0, 1, 0).
struct Range {
    eng::Application app{longshot::test::seededConfig()};
    // Must stay below `app`: members are initialised in the order of declaration, and the world is
    // fetched from the application.
    eng::PhysicsWorld& world = eng::PhysicsWorld::of(app);

    GameObject& player(const Vec3& at) {
        auto& body = app.createObject("Player");
        body.transform().setPosition(at);
        auto& capsule = body.addComponent<eng::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        body.addComponent<eng::fps::PlayerBody>();
        return body;
    }
    // The 3 x 3 face is centred on `at`, so at height 1 it spans -0.5 to 2.5 and a level shot from
    // the muzzle cannot miss it. It is only 0.2 thick.
    GameObject& block(const std::string& name, const std::string& tag, const Vec3& at) {
        auto& b = app.createObject(name);
        b.tag = tag;
        b.transform().setPosition(at);
        b.addComponent<eng::BoxCollider>().size = Vec3(3, 3, 0.2f);
        return b;
    }
    // A projectile template like the riflemen's: a small ball with a body and the given component.
    template <class T>
    GameObject& projectileTemplate(const std::string& name) {
        // The template is returned so that a test can change its settings before firing; the
        // copies start with those values.
        auto& t = app.createTemplate(name);
        t.addComponent<eng::SphereCollider>().radius = 0.05f;
        // Without it a fast ball could skip a thin block between two steps: at 80 m/s and 50 steps
        // a second it moves 1.6 m per step, against a wall of 0.2 m.
        t.addComponent<eng::Rigidbody>().setContinuousCollision(true);
        t.addComponent<T>();
        return t;
    }
    // Quat takes w first, so this is the identity rotation and the shot flies along +z.
    GameObject& fire(const GameObject& templ) { return app.instantiate(templ, Vec3(0, 1, 0), eng::Quat(1, 0, 0, 0)); }
    void run(float seconds) { frametest::run(app, seconds); }
    // Counts by the exact name that instantiate gives a copy, so the template itself is left out.
    int copiesOf(const std::string& name) {
        int n = 0;
        app.forEachObject([&](GameObject& o) {
            n += o.name == name + "(Clone)";
            return true;
        });
        return n;
    }
};

TEST(BulletNormal, AWallStopsTheBulletHarmlesslyThePlayerTakesItsDamage) {
    struct Case {
        bool wall;
        float health;
    };
    // The player stands at z 8 in both cases, behind the wall at z 5 if there is one. Health 100
    // therefore shows that the wall stopped the bullet; with a free path the bullet takes 5 and
    // leaves 95.
    for (Case c : {Case{true, 100}, Case{false, 95}}) {
        SCOPED_TRACE(c.wall ? "wall" : "player");
        Range r;
        auto& body = r.player({0, 1, 8});
        if (c.wall) r.block("Wall", "Untagged", {0, 1, 5});
        auto& bulletTemplate = r.projectileTemplate<game::bulletNormal>("Bullet");
        // A Ref turns false once its object is destroyed, so it can still be asked afterwards,
        // where a plain reference would dangle.
        eng::Ref<GameObject> bullet(&r.fire(bulletTemplate));
        // Long enough to reach either target, but short of the lifetime: the bullet must still
        // exist here, only inactive.
        r.run(0.3f);

        ASSERT_TRUE(bullet);
        EXPECT_FALSE(bullet->activeSelf()) << "the first contact ends the bullet";
        EXPECT_FLOAT_EQ(body.getComponent<eng::fps::PlayerBody>()->health, c.health);
        EXPECT_EQ(logged(c.wall ? "Wall" : "Player"), 1);
        // Being inactive must not keep the bullet from being removed when its lifetime ends.
        r.run(2);
        EXPECT_FALSE(bullet) << "gone after its lifetime";
    }
}

TEST(BulletNormal, FliesStraightWithoutGravityAtItsMuzzleVelocityAndGoesAfterItsLifeTime) {
    Range r;
    auto& bulletTemplate = r.projectileTemplate<game::bulletNormal>("Bullet");
    // Set on the template, so the copy fired below starts with it: 10 m/s for 1 s puts the bullet
    // at z 10. The tolerance of 0.25 leaves room for one physics step of 0.2 m.
    bulletTemplate.getComponent<game::bulletNormal>()->MuzzleVelocity = 10;
    eng::Ref<GameObject> bullet(&r.app.instantiate(bulletTemplate, Vec3(0, 1, 0), eng::Quat(1, 0, 0, 0)));
    r.run(1);
    ASSERT_TRUE(bullet);
    EXPECT_FALSE(bullet->getComponent<eng::Rigidbody>()->useGravity());
    // Gravity would have pulled it down by nearly 5 m in this second.
    EXPECT_NEAR(bullet->transform().position().y, 1, 1e-3f);
    EXPECT_NEAR(bullet->transform().position().z, 10, 0.25f);
    // Counted from here, after 1 s of flight, so 1 s more means a lifetime of 2 s. The last
    // argument limits the wait.
    float gone = frametest::secondsUntil(r.app, [&] { return !bullet; }, 3);
    EXPECT_NEAR(gone, 1, 2 * frametest::kFrame);
}

TEST(BulletMover, AcceleratesBySpeedMultEachPhysicsStepUpToSpeedMax) {
    Range r;
    auto& moverTemplate = r.projectileTemplate<game::Brio_BulletMover>("Rocket");
    auto& settings = *moverTemplate.getComponent<game::Brio_BulletMover>();
    // SpeedMult is a gain per second, spread over the steps: 20 / 50 = 0.4 per step. From 40, 50
    // steps give 60 and 100 steps give 80, which is SpeedMax; without the limit, 150 steps would
    // give 100.
    settings.Speed = 40;
    settings.SpeedMax = 80;
    settings.SpeedMult = 20;
    // Outlasts the 3 s of flight, so the rocket is still there for the last check.
    settings.Lifetime = 10;
    moverTemplate.getComponent<eng::Rigidbody>()->setUseGravity(false);
    auto& rocket = r.fire(moverTemplate);
    // Read from the copy, since the template's own Speed is not the one that grows.
    auto& mover = *rocket.getComponent<game::Brio_BulletMover>();
    auto* body = rocket.getComponent<eng::Rigidbody>();

    const long first = r.app.fixedStepCount();
    // `n` counts from `first`, not from the previous call, so 50, 100 and 150 are totals. The
    // limit of 1000 makes a stalled run fail the ASSERT instead of looping for ever.
    auto stepsDone = [&](long n) { return r.app.runUntil([&] { return r.app.fixedStepCount() - first >= n; }, 1000); };
    ASSERT_TRUE(stepsDone(50));  // 1 s
    EXPECT_NEAR(mover.Speed, 60, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 60, 1e-3f);
    ASSERT_TRUE(stepsDone(100));  // 2 s
    EXPECT_NEAR(mover.Speed, 80, 1e-3f);
    ASSERT_TRUE(stepsDone(150));
    EXPECT_FLOAT_EQ(mover.Speed, 80) << "it keeps its top speed";
    EXPECT_NEAR(body->velocity().z, 80, 1e-3f);
}

TEST(BulletMover, HurtsWhatCarriesATargetTagAndLeavesAnImpactEffectOnEverythingElse) {
    enum class Hit { Player, Helicopter, Rifleman, Wall };
    struct Case {
        const char* what;
        std::vector<std::string> targetTag;
        Hit hits;
        // Values expected after the one hit of 30: a target with 100 health drops to 70, and a
        // heliDamage of 0 means that no hit was recorded.
        float playerHealth, heliDamage, riflemanHealth;
        int effects;
        bool effectOnTarget;  // the effects are parented to the object hit
        // How many times "else here" is logged. It is written once for each target tag that the
        // object hit does not carry, so the wall, tested against two tags, gives 2, and 2 effects
        // with it.
        int elseHere;
    };
    const std::vector<Case> cases = {
        {"player", {"Player"}, Hit::Player, 70, 0, 100, 1, false, 0},
        {"helicopter, not a target", {"Player"}, Hit::Helicopter, 100, 0, 100, 1, true, 1},
        {"helicopter", {"Helicopter"}, Hit::Helicopter, 100, 30, 100, 1, true, 0},
        {"rifleman's body", {"Body"}, Hit::Rifleman, 100, 0, 70, 1, false, 0},
        {"wall, two tags", {"Player", "Body"}, Hit::Wall, 100, 0, 100, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Range r;
        // All the possible targets exist in every case, but those not under test stand 20 m away
        // from the line of fire, so their untouched values can be checked too.
        auto& body = r.player(c.hits == Hit::Player ? Vec3(0, 1, 4) : Vec3(20, 1, 0));
        auto& heli = r.block("Helicopter", "Helicopter", c.hits == Hit::Helicopter ? Vec3(0, 1, 4) : Vec3(-20, 1, 0));
        auto& heliReceiver = heli.addComponent<HelicopterRecorder>();
        Rifleman rifleman(r.app, nullptr, c.hits == Hit::Rifleman ? Vec3(0, 0, 4) : Vec3(0, 0, -20), nullptr);
        GameObject* wall = c.hits == Hit::Wall ? &r.block("Wall", "Untagged", {0, 1, 4}) : nullptr;
        GameObject& effect = r.app.createTemplate("Impact");
        auto& moverTemplate = r.projectileTemplate<game::Brio_BulletMover>("Rocket");
        auto& settings = *moverTemplate.getComponent<game::Brio_BulletMover>();
        settings.damage = 30;
        settings.hitEffect = &effect;
        settings.targetTag = c.targetTag;
        moverTemplate.getComponent<eng::Rigidbody>()->setUseGravity(false);
        // One frame runs before the log is cleared, so messages from setting up the scene do not
        // count towards the shot.
        r.app.frame(frametest::kFrame);
        eng::LogRecord::instance().clear();

        eng::Ref<GameObject> rocket(&r.fire(moverTemplate));
        r.run(0.3f);

        EXPECT_FALSE(rocket) << "the contact removes the projectile";
        EXPECT_FLOAT_EQ(body.getComponent<eng::fps::PlayerBody>()->health, c.playerHealth);
        EXPECT_FLOAT_EQ(heliReceiver.hits.empty() ? 0.f : heliReceiver.hits[0], c.heliDamage);
        // Only the first entry is compared above, so this rules out a second hit.
        EXPECT_LE(heliReceiver.hits.size(), 1u);
        EXPECT_FLOAT_EQ(rifleman.enemy->Health, c.riflemanHealth);
        EXPECT_EQ(r.copiesOf("Impact"), c.effects);
        EXPECT_EQ(logged("else here"), c.elseHere);

        // For the rifleman the object hit is the body zone, not the root that carries the health.
        GameObject* target = c.hits == Hit::Player       ? &body
                             : c.hits == Hit::Helicopter ? &heli
                             : c.hits == Hit::Wall       ? wall
                                                         : rifleman.parts.body;
        // Counts only effects whose direct parent is the object hit. For the player this must be 0
        // although one effect exists.
        int parented = 0;
        r.app.forEachObject([&](GameObject& o) {
            if (o.name == "Impact(Clone)") parented += o.parent() == target;
            return true;
        });
        EXPECT_EQ(parented, c.effectOnTarget ? c.effects : 0);
        // The contact came within the 0.3 s already run, so 3 s more takes each effect past its
        // end.
        r.run(3);
        EXPECT_EQ(r.copiesOf("Impact"), 0) << "impact effects last 3 s";
    }
}

// --------------------------------------------------------------------------------------------------
// Ragdolls

TEST(RagDollManager, TheBoxColliderGoesAfter1sAndTheRagdollAfterDestroyTimeUnlessKept) {
    struct Case {
        bool isDestroy;
        float destroyTime;
    };
    // The third case uses a shorter time to show that destroyTime is really read; the second must
    // keep its ragdoll despite having a time set.
    for (Case c : {Case{true, 5}, Case{false, 5}, Case{true, 2.5f}}) {
        SCOPED_TRACE("isDestroy " + std::to_string(c.isDestroy) + ", destroyTime " + std::to_string(c.destroyTime));
        eng::Application app{longshot::test::seededConfig()};
        GameObject& ragdollTemplate = app.createTemplate("Ragdoll");
        ragdollTemplate.addComponent<eng::BoxCollider>();
        auto& manager = ragdollTemplate.addComponent<game::RagDollManager>();
        manager.isDestroy = c.isDestroy;
        manager.destroyTime = c.destroyTime;
        eng::Ref<GameObject> ragdoll(&app.instantiate(ragdollTemplate));

        // The ragdoll may be dereferenced here because even the shortest destroyTime, 2.5 s, is
        // well past the 1 s at which the box goes.
        float boxGone = frametest::secondsUntil(app, [&] { return !ragdoll->getComponent<eng::BoxCollider>(); }, 2);
        EXPECT_NEAR(boxGone, 1, 2 * frametest::kFrame);
        // This wait starts when the box is gone, so the two times are added for the total: for 5
        // s, about 1 + 4. A negative result means that the 8 s ran out with the ragdoll still
        // there, as expected of a kept one.
        float gone = frametest::secondsUntil(app, [&] { return !ragdoll; }, 8);
        if (c.isDestroy)
            EXPECT_NEAR(gone + boxGone, c.destroyTime, 2 * frametest::kFrame);
        else
            EXPECT_LT(gone, 0);
    }
}

}  // namespace
