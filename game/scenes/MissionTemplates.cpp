#include "game/scenes/MissionTemplates.hpp"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/AnimatorDefs.hpp"
#include "game/enemies/CarMoveAndDestory.hpp"
#include "game/enemies/EnemyAIController.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/Projectiles.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "game/scenes/ShapeParts.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

constexpr float kBodyHeight = 1.8f;
constexpr float kCapsuleRadius = 0.4f;
// The muzzle sits at chest height, well clear of the movement capsule, so a bullet never starts
// inside its own rifleman.
const Vec3 kMuzzle{0.18f, 1.38f, 0.8f};
constexpr float kBulletRadius = 0.05f;

void setLayerOfTree(GameObject& obj, int layer) {
    obj.layer = layer;
    for (GameObject* child : obj.children()) setLayerOfTree(*child, layer);
}

// --- effects -----------------------------------------------------------------------------------------

GameObject& buildImpact(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("BulletImpact", &group);
    eng::EmitterSettings s;
    s.duration = 0.2f;
    s.loop = false;
    s.rateOverTime = 0;
    s.bursts = {{0, 12}};
    s.lifetime = {0.2f, 0.5f};
    s.speed = {1.5f, 4};
    s.size = {0.03f, 0.08f};
    s.endSizeScale = 0.3f;
    s.startColor = {0.75f, 0.7f, 0.6f, 1};
    s.endColor = {0.5f, 0.48f, 0.45f, 0};
    s.coneAngle = 40;
    s.radius = 0.02f;
    s.gravity = 1;
    obj.addComponent<eng::ParticleEffect>(s);
    return obj;
}

GameObject& buildExplosion(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("Explosion", &group);
    eng::EmitterSettings fire;
    fire.duration = 0.3f;
    fire.loop = false;
    fire.rateOverTime = 0;
    fire.bursts = {{0, 60}};
    fire.lifetime = {0.4f, 1.1f};
    fire.speed = {3, 9};
    fire.size = {0.4f, 1.2f};
    fire.endSizeScale = 2.5f;
    fire.startColor = {1, 0.75f, 0.25f, 1};
    fire.endColor = {0.35f, 0.1f, 0.05f, 0};
    fire.shape = eng::EmitterShape::Sphere;
    fire.radius = 0.5f;
    fire.gravity = -0.1f;  // hot gas rises
    obj.addComponent<eng::ParticleEffect>(fire);

    GameObject& smoke = app.createObject("Smoke", &obj);
    eng::EmitterSettings s;
    s.duration = 1.5f;
    s.loop = false;
    s.rateOverTime = 30;
    s.lifetime = {1.5f, 2.5f};
    s.speed = {1, 2.5f};
    s.size = {0.8f, 1.6f};
    s.endSizeScale = 3;
    s.startColor = {0.25f, 0.24f, 0.23f, 0.8f};
    s.endColor = {0.4f, 0.4f, 0.4f, 0};
    s.shape = eng::EmitterShape::Sphere;
    s.radius = 0.8f;
    s.gravity = -0.05f;
    smoke.addComponent<eng::ParticleEffect>(s);
    return obj;
}

// --- projectiles and the ragdoll -------------------------------------------------------------------

GameObject& buildBullet(eng::Application& app, GameObject& group, std::string name, float damage) {
    GameObject& obj = app.createObject(std::move(name), &group);
    obj.addComponent<eng::SphereCollider>().radius = kBulletRadius;
    auto& body = obj.addComponent<eng::Rigidbody>();
    // Rifle bullets fly straight at the player: no drop over the few dozen metres of a level.
    body.setUseGravity(false);
    body.setContinuousCollision(true);
    body.setMass(1);
    body.setDrag(0);
    body.setAngularDrag(0);
    auto& bullet = obj.addComponent<bulletNormal>();
    bullet.Damage = damage;
    bullet.rig = &body;
    obj.addComponent<eng::ShapeRenderer>(sharedMesh(eng::makeCapsule(0.03f, 0.25f, 8, 2)), Vec4{1, 0.85f, 0.4f, 1}, "metal");
    return obj;
}

GameObject& buildRocket(eng::Application& app, GameObject& group, GameObject& explosion) {
    GameObject& obj = app.createObject("EnemyRocket", &group);
    obj.addComponent<eng::SphereCollider>().radius = 0.1f;
    auto& body = obj.addComponent<eng::Rigidbody>();
    body.setUseGravity(false);
    body.setContinuousCollision(true);
    body.setMass(2);
    body.setDrag(0);
    auto& mover = obj.addComponent<Brio_BulletMover>();
    mover.Lifetime = 6;
    mover.Speed = 30;  // leaves the tube slowly and speeds up: the player has a moment to duck
    mover.SpeedMax = 60;
    mover.SpeedMult = 30;
    mover.damage = 30;
    mover.hitEffect = &explosion;
    mover.targetTag = {"Player"};
    GameObject& shell = makeShape(app, "Shell", obj, {0, 0, 0}, sharedMesh(eng::makeCapsule(0.06f, 0.5f, 10, 3)),
                              {0.3f, 0.33f, 0.28f, 1}, "metal");
    shell.transform().setLocalRotation(eng::eulerToQuat({90, 0, 0}));  // along the flight
    return obj;
}

GameObject& buildRagdoll(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("EnemyRagdoll", &group);
    obj.addComponent<RagDollManager>();
    // Lying on its back along its own +z, feet at the origin.
    auto& box = obj.addComponent<eng::BoxCollider>();
    box.center = {0, 0.14f, 0.9f};
    box.size = {0.5f, 0.26f, 1.8f};
    makeShape(app, "Legs", obj, {0, 0.12f, 0.42f}, sharedMesh(eng::makeBox({0.36f, 0.24f, 0.85f})), {0.25f, 0.27f, 0.22f, 1},
          "cloth");
    makeShape(app, "Body", obj, {0, 0.13f, 1.17f}, sharedMesh(eng::makeBox({0.44f, 0.26f, 0.65f})), {0.33f, 0.4f, 0.25f, 1},
          "cloth");
    makeShape(app, "Head", obj, {0, 0.13f, 1.64f}, sharedMesh(eng::makeSphere(0.13f)), {0.86f, 0.67f, 0.52f, 1}, "skin");
    return obj;
}

// --- characters ----------------------------------------------------------------------------------

struct RiflemanParts {
    const MissionTemplates* templates;
    const SoundBank* sounds;
};

GameObject& buildRifleman(eng::Application& app, GameObject& group, const RiflemanParts& parts, bool rocketLauncher) {
    eng::fps::HitZoneCharacterSettings settings;
    settings.name = rocketLauncher ? "RocketLauncher" : "Rifleman";
    settings.height = kBodyHeight;
    settings.capsuleRadius = kCapsuleRadius;
    if (rocketLauncher) settings.shirtColor = {0.45f, 0.32f, 0.22f, 1};
    eng::fps::HitZoneCharacter character = eng::fps::buildHitZoneCharacter(app, &group, settings);
    GameObject& root = *character.root;

    auto& agent = root.addComponent<eng::NavMeshAgent>();
    agent.radius = kCapsuleRadius;
    agent.height = kBodyHeight;
    agent.acceleration = 12;
    agent.angularSpeed = 360;
    root.addComponent<eng::Animator>(riflemanController());
    // The fire clips' source; the rifleman adds the one for his voice and reloads when he wakes.
    auto& fireSource = root.addComponent<eng::AudioSource>();
    fireSource.playOnAwake = false;
    fireSource.spatialBlend = 1;
    fireSource.minDistance = 5;
    fireSource.maxDistance = 300;

    // The gun, pointing forward: a rifle at the chest, or a tube on the shoulder.
    if (rocketLauncher) {
        makeShape(app, "Tube", root, {kMuzzle.x, kMuzzle.y + 0.12f, kMuzzle.z * 0.4f},
              sharedMesh(eng::makeBox({0.14f, 0.14f, 1.1f})), {0.28f, 0.32f, 0.24f, 1}, "metal");
    } else {
        makeShape(app, "Rifle", root, {kMuzzle.x, kMuzzle.y, kMuzzle.z * 0.55f}, sharedMesh(eng::makeBox({0.06f, 0.1f, 0.8f})),
              {0.12f, 0.12f, 0.13f, 1}, "metal");
    }
    GameObject& muzzle = makePart(app, "BulletSpawnPoint", root,
                              rocketLauncher ? Vec3{kMuzzle.x, kMuzzle.y + 0.12f, kMuzzle.z + 0.1f} : kMuzzle);

    HealthCanvas canvas = makeHealthCanvas(app, root, kBodyHeight + 0.35f);

    auto& rifleman = root.addComponent<SniperEnemies>();
    rifleman.bullet = parts.templates->bullet;
    rifleman.bulletSpawnPoint = &muzzle;
    rifleman.HealthBar = canvas.bar;
    rifleman.mainTargetPointer = canvas.pointer;
    rifleman.CanvasObject = canvas.canvas;
    const SoundBank& bank = *parts.sounds;
    rifleman.FireSound = {bank.gunShot(rocketLauncher ? GunSound::RocketLaunch : GunSound::Rifle)};
    rifleman.AlertSounds = bank.alertShouts;
    rifleman.DeadSound = {bank.deathCry};
    rifleman.HitSound = {bank.hurtGrunt, bank.hit};
    rifleman.ReloadSound = {bank.reload};

    for (GameObject* zone : {character.head, character.body, character.legs}) {
        auto& router = zone->addComponent<Vorm_DamageManager>();
        router.headShot = bank.hit;
        router.typeOfEnemy = Vorm_DamageManager::Type::Normal;
        router.damageManager = &rifleman;
    }

    if (rocketLauncher) {
        GameObject& launcherObj = makePart(app, "Launcher", root, {0, 0, 0});
        auto& launcher = launcherObj.addComponent<eng::fps::WeaponLauncher>();
        launcher.projectile = parts.templates->rocket;
        launcher.muzzle = &muzzle;
        launcher.shooter = &root;
        launcher.speed = 30;
        launcher.fireSound = bank.gunShot(GunSound::RocketLaunch);
        rifleman.ref_weaponLauncher = &launcher;
    }
    return root;
}

GameObject& buildCar(eng::Application& app, GameObject& group, GameObject& explosion) {
    GameObject& root = app.createObject("EnemyCar", &group);
    // On the world layer, so that the kit's bullets and blasts reach it.
    root.layer = eng::kDefaultLayer;
    auto& box = root.addComponent<eng::BoxCollider>();
    box.center = {0, 0.8f, 0};
    box.size = {1.9f, 1.4f, 4.3f};
    auto& agent = root.addComponent<eng::NavMeshAgent>();
    agent.radius = 0.5f;
    agent.height = 2;
    agent.acceleration = 6;
    agent.angularSpeed = 180;
    auto& car = root.addComponent<CarMoveAndDestory>();
    car.destoryParticle = &explosion;

    const Vec4 paint{0.55f, 0.08f, 0.08f, 1};
    makeShape(app, "Chassis", root, {0, 0.65f, 0}, sharedMesh(eng::makeBox({1.9f, 0.7f, 4.3f})), paint, "metal");
    makeShape(app, "Cabin", root, {0, 1.25f, -0.3f}, sharedMesh(eng::makeBox({1.7f, 0.55f, 2.2f})), {0.2f, 0.25f, 0.3f, 1},
          "glass");
    auto wheel = sharedMesh(eng::makeCylinder(0.34f, 0.25f, 16));
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f}) {
            GameObject& w = makeShape(app, "Wheel", root, {x, 0.34f, z}, wheel, {0.08f, 0.08f, 0.08f, 1}, "rubber");
            w.transform().setLocalRotation(eng::eulerToQuat({0, 0, 90}));
        }
    return root;
}

GameObject& buildWalker(eng::Application& app, GameObject& group) {
    eng::fps::HitZoneCharacterSettings settings;
    settings.name = "EnemyWalker";
    settings.height = kBodyHeight;
    settings.capsuleRadius = kCapsuleRadius;
    settings.shirtColor = {0.2f, 0.22f, 0.3f, 1};
    eng::fps::HitZoneCharacter character = eng::fps::buildHitZoneCharacter(app, &group, settings);
    GameObject& root = *character.root;
    // Its hit zones carry no router: the kit's shots find the walker's damageHit on the root above them.
    root.tag = "Enemy";
    auto& agent = root.addComponent<eng::NavMeshAgent>();
    agent.radius = kCapsuleRadius;
    agent.height = kBodyHeight;
    root.addComponent<eng::Animator>(groundEnemyController());
    HealthCanvas canvas = makeHealthCanvas(app, root, kBodyHeight + 0.35f);
    canvas.pointer->gameObject().setActive(false);  // walkers are never the main target
    auto& walker = root.addComponent<EnemyAIController>();
    walker.enemyType = EnemyType::Simple;
    walker.HealthBar = canvas.bar;
    return root;
}

}  // namespace

GameObject* MissionTemplates::byName(std::string_view name) const {
    for (const eng::Ref<GameObject>* t : {&rifleman, &rocketLauncher, &bullet, &rocket, &ragdoll, &car, &walker,
                                          &impactEffect, &explosionEffect})
        if (GameObject* obj = t->get(); obj && obj->name == name) return obj;
    return nullptr;
}

GameObject* MissionTemplates::riflemanFor(bool rocketLauncherKind) const {
    return rocketLauncherKind ? rocketLauncher.get() : rifleman.get();
}

MissionTemplates buildMissionTemplates(eng::Application& app, GameObject& holder) {
    MissionTemplates t;
    GameObject& group = app.createObject("Mission Templates", &holder);
    group.setActive(false);  // before anything is added: nothing below it may wake
    t.group = &group;

    const SoundBank& sounds = SoundBank::of(app);
    t.impactEffect = &buildImpact(app, group);
    t.explosionEffect = &buildExplosion(app, group);
    t.bullet = &buildBullet(app, group, "EnemyBullet", bulletNormal{}.Damage);
    t.rocket = &buildRocket(app, group, *t.explosionEffect);
    t.ragdoll = &buildRagdoll(app, group);
    RiflemanParts parts{&t, &sounds};
    t.rifleman = &buildRifleman(app, group, parts, false);
    t.rocketLauncher = &buildRifleman(app, group, parts, true);
    t.car = &buildCar(app, group, *t.explosionEffect);
    t.walker = &buildWalker(app, group);
    return t;
}

GameObject* bulletWithDamage(eng::Application& app, const MissionTemplates& templates, float damage) {
    GameObject* group = templates.group.get();
    if (!group) return nullptr;
    std::string name = fmt::format("EnemyBullet {}", damage);
    for (GameObject* child : group->children())
        if (child->name == name) return child;
    GameObject& variant = buildBullet(app, *group, std::move(name), damage);
    // On the layer the scene gave the template's bullet, so it meets what that one meets.
    if (const GameObject* original = templates.bullet.get()) setLayerOfTree(variant, original->layer);
    return &variant;
}

}  // namespace game
