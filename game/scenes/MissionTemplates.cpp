/*
 * Builds the hidden objects a mission copies from: impact effects, explosion, bullet, rocket,
 * ragdolls, riflemen, car and walker. buildMissionTemplates puts them under one inactive group and
 * fills a MissionTemplates with references to them. The order there matters, since later templates
 * point at earlier ones: the rocket and the car at the explosion, the riflemen at the bullet and
 * the rocket. Ragdolls and living characters take their meshes from one shared SoldierWardrobe.
 * Afterwards the lookup methods pick a template by name or kind, and bulletWithDamage adds further
 * bullets to the same group on demand.
 */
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
#include "engine/physics/Ragdoll.hpp"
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
#include "game/scenes/SoldierLook.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

// Shared by the characters, their nav agents, the health canvas and the ragdoll, so a fallen body
// has the size of the man it replaces. The heights written as plain numbers, such as 1.38 for the
// muzzle and 1.65 for the head, do not follow it and need changing by hand.
constexpr float kBodyHeight = 1.8f;
// Used for both the character's capsule and its nav agent, so paths are planned for the width that
// really moves.
constexpr float kCapsuleRadius = 0.4f;
// The muzzle sits at chest height, well clear of the movement capsule, so a bullet never starts
// inside its own rifleman.
const Vec3 kMuzzle{0.18f, 1.38f, 0.8f};
// Part of the muzzle's clearance: with the muzzle 0.8 ahead and the capsule reaching 0.4, a bullet
// of 0.05 starts with 0.35 to spare. Enlarging the bullet or the capsule eats into that.
constexpr float kBulletRadius = 0.05f;
// On the muzzle's line, 0.36 behind it.
const Vec3 kHeldPoint{0.18f, 1.38f, 0.44f};  // where the hands hold the gun (SoldierLook's held part)

// A layer belongs to a single object and is not inherited, so the whole tree is walked.
void setLayerOfTree(GameObject& obj, int layer) {
    obj.layer = layer;
    for (GameObject* child : obj.children()) setLayerOfTree(*child, layer);
}

// --- effects -----------------------------------------------------------------------------------------

GameObject& buildImpact(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("BulletImpact", &group);
    eng::EmitterSettings s;
    s.duration = 0.2f;
    // No loop and no steady rate: the single burst of 12 at time 0 is everything this effect
    // emits.
    s.loop = false;
    s.rateOverTime = 0;
    s.bursts = {{0, 12}};
    s.lifetime = {0.2f, 0.5f};
    s.speed = {1.5f, 4};
    s.size = {0.03f, 0.08f};
    // The chips shrink to 0.3 of their size while their colour fades to alpha 0, so they do not
    // pop out of view.
    s.endSizeScale = 0.3f;
    s.startColor = {0.75f, 0.7f, 0.6f, 1};
    s.endColor = {0.5f, 0.48f, 0.45f, 0};
    s.coneAngle = 40;
    s.radius = 0.02f;
    s.gravity = 1;
    obj.addComponent<eng::ParticleEffect>(s);
    return obj;
}

// A short burst of `count` puffs of `colour`, thrown out along the hit's normal (the object's forward).
eng::EmitterSettings burst(int count, eng::Range speed, eng::Range size, const Vec4& colour, const Vec4& endColour) {
    // Common base of the flesh, head and spark effects. Callers adjust the returned settings
    // before passing them to a ParticleEffect. Everything leaves at time 0, so with the lifetime
    // set here the last puff is gone after 0.6 seconds.
    eng::EmitterSettings s;
    s.duration = 0.2f;
    s.loop = false;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.lifetime = {0.25f, 0.6f};
    s.speed = speed;
    s.size = size;
    s.startColor = colour;
    s.endColor = endColour;
    s.coneAngle = 45;
    s.radius = 0.03f;
    s.gravity = 1;
    return s;
}

// A bullet in a man: a red puff and a few drops.
GameObject& buildFleshImpact(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("FleshImpact", &group);
    eng::EmitterSettings puff = burst(10, {0.4f, 1.4f}, {0.08f, 0.18f}, {0.55f, 0.05f, 0.04f, 0.9f}, {0.3f, 0.02f, 0.02f, 0});
    // The puff swells and sinks slowly, while the drops below keep the full gravity of burst() and
    // fall away from it.
    puff.endSizeScale = 1.8f;
    puff.gravity = 0.3f;
    obj.addComponent<eng::ParticleEffect>(puff);
    // One ParticleEffect takes one set of settings, so the second look needs its own object. As a
    // child it is copied, placed and removed along with the first.
    GameObject& drops = app.createObject("Drops", &obj);
    drops.addComponent<eng::ParticleEffect>(burst(8, {1.5f, 3.5f}, {0.03f, 0.05f}, {0.45f, 0.03f, 0.03f, 1}, {0.3f, 0.02f, 0.02f, 0}));
    return obj;
}

// A headshot: a burst that is seen from afar, through the scope.
GameObject& buildHeadImpact(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("HeadImpact", &group);
    eng::EmitterSettings mist = burst(26, {0.8f, 2.6f}, {0.14f, 0.3f}, {0.7f, 0.06f, 0.05f, 0.95f}, {0.35f, 0.03f, 0.03f, 0});
    // The largest puff grows from 0.3 to 0.72 (0.3 x 2.4), and the wider cone and longer life
    // below add to the size seen at a distance.
    mist.endSizeScale = 2.4f;
    mist.coneAngle = 70;
    mist.lifetime = {0.4f, 0.9f};
    mist.gravity = 0.4f;
    obj.addComponent<eng::ParticleEffect>(mist);
    GameObject& drops = app.createObject("Drops", &obj);
    eng::EmitterSettings spray = burst(18, {2.5f, 5.5f}, {0.035f, 0.07f}, {0.5f, 0.03f, 0.03f, 1}, {0.3f, 0.02f, 0.02f, 0});
    spray.coneAngle = 60;
    drops.addComponent<eng::ParticleEffect>(spray);
    return obj;
}

// A bullet on metal: quick bright sparks.
GameObject& buildSparkImpact(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("SparkImpact", &group);
    eng::EmitterSettings sparks = burst(14, {3, 7}, {0.02f, 0.045f}, {1, 0.9f, 0.55f, 1}, {1, 0.45f, 0.1f, 0});
    // Short lives keep the sparks close to the hit: the fastest, at 7, covers about 2.1 in its 0.3
    // seconds.
    sparks.lifetime = {0.1f, 0.3f};
    sparks.gravity = 2;
    sparks.coneAngle = 55;
    obj.addComponent<eng::ParticleEffect>(sparks);
    GameObject& smoke = app.createObject("Smoke", &obj);
    smoke.addComponent<eng::ParticleEffect>(burst(4, {0.3f, 0.8f}, {0.06f, 0.12f}, {0.4f, 0.4f, 0.4f, 0.6f}, {0.5f, 0.5f, 0.5f, 0}));
    return obj;
}

// One explosion template serves both the rocket's hit and the car's destruction, so a change here
// shows in both.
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
    // Thrown out in all directions, unlike the bullet impacts, which spray in a cone along the
    // hit's normal.
    fire.shape = eng::EmitterShape::Sphere;
    fire.radius = 0.5f;
    fire.gravity = -0.1f;  // hot gas rises
    obj.addComponent<eng::ParticleEffect>(fire);

    // Smoke comes as a stream after the flash: 30 a second for 1.5 seconds, about 45 puffs. The
    // last can live 2.5 seconds more, so a copy needs some 4 seconds before it can be removed
    // without cutting the smoke off.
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
    // Only 0.05 in radius, which is why the body below needs continuous collision: a fast ball
    // this small could otherwise pass a thin wall between two physics steps.
    obj.addComponent<eng::SphereCollider>().radius = kBulletRadius;
    auto& body = obj.addComponent<eng::Rigidbody>();
    // Rifle bullets fly straight at the player: no drop over the few dozen metres of a level.
    body.setUseGravity(false);
    body.setContinuousCollision(true);
    body.setMass(1);
    // Without drag the bullet keeps the speed it was fired with.
    body.setDrag(0);
    body.setAngularDrag(0);
    auto& bullet = obj.addComponent<bulletNormal>();
    // Set per template, so bullets of different damage are separate templates with otherwise equal
    // parts.
    bullet.Damage = damage;
    bullet.rig = &body;
    // Drawn as a 0.25 long streak, though only the small sphere collides.
    obj.addComponent<eng::ShapeRenderer>(sharedMesh(eng::makeCapsule(0.03f, 0.25f, 8, 2)), Vec4{1, 0.85f, 0.4f, 1}, "metal");
    return obj;
}

// The explosion has to be built before this call, since the rocket keeps a reference to that
// template.
GameObject& buildRocket(eng::Application& app, GameObject& group, GameObject& explosion) {
    GameObject& obj = app.createObject("EnemyRocket", &group);
    obj.addComponent<eng::SphereCollider>().radius = 0.1f;
    auto& body = obj.addComponent<eng::Rigidbody>();
    body.setUseGravity(false);
    // As with the bullet, stops a fast rocket from skipping through thin geometry.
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
    // The drawn shell is a child so that it can be turned on its own: the capsule mesh stands
    // upright, and turning the rocket itself would turn its forward direction too.
    GameObject& shell = makeShape(app, "Shell", obj, {0, 0, 0}, sharedMesh(eng::makeCapsule(0.06f, 0.5f, 10, 3)),
                              {0.3f, 0.33f, 0.28f, 1}, "metal");
    shell.transform().setLocalRotation(eng::eulerToQuat({90, 0, 0}));  // along the flight
    return obj;
}

// A shape below `parent` at `position` (parent's space), with no collider: a drawn piece of a body.
GameObject& lookOn(eng::Application& app, const char* name, GameObject& parent, const Vec3& position,
                   std::shared_ptr<const eng::Mesh> mesh, const char* material) {
    // The piece follows its parent part, so it moves with whatever physics does to that part.
    GameObject& obj = makePart(app, name, parent, position);
    obj.addComponent<eng::ShapeRenderer>(std::move(mesh), Vec4(1), material);
    return obj;
}

// The body in jointed physics parts (eng::Ragdoll), standing as the man stood; it falls as the last
// hit throws it (SniperEnemies knocks it). The drawn pieces of the uniform ride on the parts.
GameObject& buildRagdoll(eng::Application& app, GameObject& group, std::string name, const SoldierMeshes& looks) {
    using eng::Ragdoll;
    GameObject& obj = app.createObject(std::move(name), &group);
    // Everything the body needs is added here, while it hangs under the inactive group; nothing
    // wakes before a copy is made active.
    obj.addComponent<RagDollManager>();
    // Around the body for its first second, passed through by everything.
    auto& box = obj.addComponent<eng::BoxCollider>();
    box.isTrigger = true;
    // Half the height up, so the box stands on the ground and spans 0 to 1.8.
    box.center = {0, kBodyHeight / 2, 0};
    box.size = {0.5f, kBodyHeight, 0.4f};
    obj.addComponent<Ragdoll>();
    // Creates the named parts that the lookups below search for, so it has to run before them.
    Ragdoll::buildParts(app, obj, kBodyHeight, 70);

    const RagdollMeshes& r = looks.ragdoll;
    // The result is dereferenced without a test, so a name passed here must be one that buildParts
    // makes.
    auto on = [&](std::string_view part) -> GameObject& { return *obj.findInChildren(part); };
    // The meshes in RagdollMeshes are modelled around their own part, hence the zero offsets.
    lookOn(app, "Look Pelvis", on("Pelvis"), Vec3(0), r.pelvis, "cloth");
    lookOn(app, "Look Torso", on("Torso"), Vec3(0), r.torso, "cloth");
    // The head and headgear meshes are the ones the living man wears, not ragdoll meshes, so they
    // need an offset: their place on the body, 1.65 up, minus where the Head part rests. If that
    // part rested at 1.6, for example, they would sit 0.05 above its origin.
    const Vec3 head = Vec3(0, 1.65f, 0) - Ragdoll::restPosition("Head");
    lookOn(app, "Look Head", on("Head"), head, looks.head, "skin");
    lookOn(app, "Look Headgear", on("Head"), head, looks.headgear, "cloth");
    lookOn(app, "Look Arm", on("ArmLeft"), Vec3(0), r.armLeft, "cloth");
    lookOn(app, "Look Arm", on("ArmRight"), Vec3(0), r.armRight, "cloth");
    // Both legs share one mesh for each half, while the arms above have a mesh per side.
    for (const char* leg : {"UpperLegLeft", "UpperLegRight"}) lookOn(app, "Look Leg", on(leg), Vec3(0), r.upperLeg, "cloth");
    for (const char* leg : {"LowerLegLeft", "LowerLegRight"}) lookOn(app, "Look Leg", on(leg), Vec3(0), r.lowerLeg, "cloth");

    // A look with an empty gun mesh drops nothing. The pointer itself must be set even then,
    // because it is read here.
    if (!r.gun->indices.empty()) {
        // The gun leaves the hands and falls on its own.
        GameObject& gun = lookOn(app, "Dropped Gun", obj, kHeldPoint, r.gun, "kit");
        auto& gunBox = gun.addComponent<eng::BoxCollider>();
        // Shifted forward along the gun: the box reaches from 0.3 behind the held point to 0.5
        // ahead of it.
        gunBox.center = {0, 0, 0.1f};
        gunBox.size = {0.08f, 0.14f, 0.8f};
        auto& body = gun.addComponent<eng::Rigidbody>();
        body.setMass(4);
    }
    return obj;
}

// --- characters ----------------------------------------------------------------------------------

struct RiflemanParts {
    // Borrowed pointers, used only while the riflemen are being built. The bullet and rocket in
    // here must already be set.
    const MissionTemplates* templates;
    const SoundBank* sounds;
    SoldierWardrobe* wardrobe;
};

// Builds both kinds of shooter. They share body, agent, AI and damage routing; the flag changes
// the name, the look, the muzzle position and the fire sound, and adds a launcher.
GameObject& buildRifleman(eng::Application& app, GameObject& group, const RiflemanParts& parts, bool rocketLauncher) {
    eng::fps::HitZoneCharacterSettings settings;
    settings.name = rocketLauncher ? "RocketLauncher" : "Rifleman";
    settings.height = kBodyHeight;
    settings.capsuleRadius = kCapsuleRadius;
    // The zones are for hits only; dressCharacter supplies what is seen.
    settings.drawZones = false;
    eng::fps::HitZoneCharacter character = eng::fps::buildHitZoneCharacter(app, &group, settings);
    GameObject& root = *character.root;
    dressCharacter(app, character, parts.wardrobe->meshesOf(rocketLauncher ? Enemies::rocketLauncher : Enemies::Soldier));

    auto& agent = root.addComponent<eng::NavMeshAgent>();
    // Same radius and height as the character's capsule, so the agent does not plan through gaps
    // the body cannot pass.
    agent.radius = kCapsuleRadius;
    agent.height = kBodyHeight;
    agent.acceleration = 12;
    agent.angularSpeed = 360;
    root.addComponent<eng::Animator>(riflemanController());
    // The fire clips' source; the rifleman adds the one for his voice and reloads when he wakes.
    auto& fireSource = root.addComponent<eng::AudioSource>();
    fireSource.playOnAwake = false;
    // Fully positional, so the player can hear where the shots come from; the distances below set
    // how far they carry.
    fireSource.spatialBlend = 1;
    fireSource.minDistance = 5;
    fireSource.maxDistance = 300;

    // The gun (a rifle at the chest, or a tube on the shoulder) is the look's held part.
    GameObject& muzzle = makePart(app, "BulletSpawnPoint", root,
                              rocketLauncher ? Vec3{kMuzzle.x, kMuzzle.y + 0.12f, kMuzzle.z + 0.1f} : kMuzzle);

    // Floats 0.35 above the head, at 2.15.
    HealthCanvas canvas = makeHealthCanvas(app, root, kBodyHeight + 0.35f);

    auto& rifleman = root.addComponent<SniperEnemies>();
    // A reference to the shared template, not a bullet of his own: changing that template changes
    // the shots of every rifleman still pointing at it.
    rifleman.bullet = parts.templates->bullet;
    rifleman.bulletSpawnPoint = &muzzle;
    rifleman.HealthBar = canvas.bar;
    rifleman.mainTargetPointer = canvas.pointer;
    rifleman.CanvasObject = canvas.canvas;
    const SoundBank& bank = *parts.sounds;
    rifleman.FireSound = {bank.gunShot(rocketLauncher ? GunSound::RocketLaunch : GunSound::Rifle)};
    rifleman.AlertSounds = bank.alertShouts;
    rifleman.DeadSound = {bank.deathCry};
    // Two different sounds for being hit: the man's grunt and the impact itself.
    rifleman.HitSound = {bank.hurtGrunt, bank.hit};
    rifleman.ReloadSound = {bank.reload};

    // Each zone gets a router that leads to the same SniperEnemies, so damage to head, body and
    // legs ends up with one man. A zone left out of this list would have no path to him through a
    // router.
    for (GameObject* zone : {character.head, character.body, character.legs}) {
        auto& router = zone->addComponent<Vorm_DamageManager>();
        router.headShot = bank.hit;
        router.typeOfEnemy = Vorm_DamageManager::Type::Normal;
        router.damageManager = &rifleman;
    }

    // For a plain rifleman ref_weaponLauncher stays unset.
    if (rocketLauncher) {
        GameObject& launcherObj = makePart(app, "Launcher", root, {0, 0, 0});
        auto& launcher = launcherObj.addComponent<eng::fps::WeaponLauncher>();
        launcher.projectile = parts.templates->rocket;
        // The raised muzzle made above, at y 1.5 and z 0.9 for this kind, so rockets leave from
        // the tube on the shoulder.
        launcher.muzzle = &muzzle;
        launcher.shooter = &root;
        // Equal to the Speed that buildRocket gives the rocket's mover; change the two together.
        launcher.speed = 30;
        launcher.fireSound = bank.gunShot(GunSound::RocketLaunch);
        rifleman.ref_weaponLauncher = &launcher;
    }
    return root;
}

// The car is one solid box for hits; the chassis, cabin and wheels are drawn pieces placed to
// match it.
GameObject& buildCar(eng::Application& app, GameObject& group, GameObject& explosion) {
    GameObject& root = app.createObject("EnemyCar", &group);
    // On the world layer, so that the kit's bullets and blasts reach it.
    root.layer = eng::kDefaultLayer;
    auto& box = root.addComponent<eng::BoxCollider>();
    // Spans y 0.1 to 1.5, which keeps the collider just off the ground.
    box.center = {0, 0.8f, 0};
    box.size = {1.9f, 1.4f, 4.3f};
    auto& agent = root.addComponent<eng::NavMeshAgent>();
    agent.radius = 0.5f;
    agent.height = 2;
    agent.acceleration = 6;
    agent.angularSpeed = 180;
    auto& car = root.addComponent<CarMoveAndDestory>();
    // The explosion template, which therefore has to exist before the car is built.
    car.destoryParticle = &explosion;

    const Vec4 paint{0.55f, 0.08f, 0.08f, 1};
    makeShape(app, "Chassis", root, {0, 0.65f, 0}, sharedMesh(eng::makeBox({1.9f, 0.7f, 4.3f})), paint, "metal");
    // Its underside, at 0.975, dips slightly into the chassis, whose top is at 1.0, so no gap
    // shows between them.
    makeShape(app, "Cabin", root, {0, 1.25f, -0.3f}, sharedMesh(eng::makeBox({1.7f, 0.55f, 2.2f})), {0.2f, 0.25f, 0.3f, 1},
          "glass");
    // One mesh serves all four wheels. They sit at y 0.34, equal to their radius, so they just
    // touch the ground.
    auto wheel = sharedMesh(eng::makeCylinder(0.34f, 0.25f, 16));
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f}) {
            GameObject& w = makeShape(app, "Wheel", root, {x, 0.34f, z}, wheel, {0.08f, 0.08f, 0.08f, 1}, "rubber");
            // The cylinder stands upright as made; a quarter turn about z lays its axle across the
            // car.
            w.transform().setLocalRotation(eng::eulerToQuat({0, 0, 90}));
        }
    return root;
}

// Made like a rifleman up to the agent, but with another animator and AI, no gun and no damage
// routers.
GameObject& buildWalker(eng::Application& app, GameObject& group, SoldierWardrobe& wardrobe) {
    eng::fps::HitZoneCharacterSettings settings;
    settings.name = "EnemyWalker";
    settings.height = kBodyHeight;
    settings.capsuleRadius = kCapsuleRadius;
    settings.drawZones = false;
    eng::fps::HitZoneCharacter character = eng::fps::buildHitZoneCharacter(app, &group, settings);
    GameObject& root = *character.root;
    dressCharacter(app, character, wardrobe.walkerMeshes());
    // Its hit zones carry no router: the kit's shots find the walker's damageHit on the root above them.
    root.tag = "Enemy";
    auto& agent = root.addComponent<eng::NavMeshAgent>();
    agent.radius = kCapsuleRadius;
    agent.height = kBodyHeight;
    root.addComponent<eng::Animator>(groundEnemyController());
    // The bar is handed to the AI below; the pointer beside it is switched off, since both come as
    // one set.
    HealthCanvas canvas = makeHealthCanvas(app, root, kBodyHeight + 0.35f);
    canvas.pointer->gameObject().setActive(false);  // walkers are never the main target
    auto& walker = root.addComponent<EnemyAIController>();
    walker.enemyType = EnemyType::Simple;
    walker.HealthBar = canvas.bar;
    return root;
}

}  // namespace

// Looks through the nine references listed here and skips unset ones. The ragdolls by kind, the
// flesh, head and spark impacts and the bullets added by bulletWithDamage are not in the list, so
// their names give nullptr.
GameObject* MissionTemplates::byName(std::string_view name) const {
    for (const eng::Ref<GameObject>* t : {&rifleman, &rocketLauncher, &bullet, &rocket, &ragdoll, &car, &walker,
                                          &impactEffect, &explosionEffect})
        if (GameObject* obj = t->get(); obj && obj->name == name) return obj;
    return nullptr;
}

// Gives nullptr when the template has not been built or is gone.
GameObject* MissionTemplates::riflemanFor(bool rocketLauncherKind) const {
    return rocketLauncherKind ? rocketLauncher.get() : rifleman.get();
}

// A kind without an entry of its own, such as Soldier, gets the common ragdoll, and so does one
// whose entry no longer points at an object.
GameObject* MissionTemplates::ragdollFor(Enemies kind) const {
    auto it = ragdolls.find(kind);
    return it != ragdolls.end() && it->second ? it->second.get() : ragdoll.get();
}

MissionTemplates buildMissionTemplates(eng::Application& app, GameObject& holder) {
    MissionTemplates t;
    GameObject& group = app.createObject("Mission Templates", &holder);
    // Copies must be taken out from under this group or they stay inactive with it.
    group.setActive(false);  // before anything is added: nothing below it may wake
    t.group = &group;

    const SoundBank& sounds = SoundBank::of(app);
    // Held by shared pointer in the result, so the wardrobe outlives this function; the local
    // reference is just shorthand.
    t.wardrobe = std::make_shared<SoldierWardrobe>();
    SoldierWardrobe& wardrobe = *t.wardrobe;
    t.impactEffect = &buildImpact(app, group);
    t.fleshImpactEffect = &buildFleshImpact(app, group);
    t.headImpactEffect = &buildHeadImpact(app, group);
    t.sparkImpactEffect = &buildSparkImpact(app, group);
    t.explosionEffect = &buildExplosion(app, group);
    // Takes the damage from a default bulletNormal, so the standard value is written in one place,
    // in that class.
    t.bullet = &buildBullet(app, group, "EnemyBullet", bulletNormal{}.Damage);
    t.rocket = &buildRocket(app, group, *t.explosionEffect);
    t.ragdoll = &buildRagdoll(app, group, "EnemyRagdoll", wardrobe.meshesOf(Enemies::Soldier));
    // Soldier is missing on purpose of the lookup: ragdollFor falls back to the common ragdoll
    // above, which wears the Soldier look.
    for (Enemies kind : {Enemies::Chief, Enemies::Commandor, Enemies::Ranger, Enemies::Roof, Enemies::rocketLauncher})
        t.ragdolls[kind] = &buildRagdoll(app, group, fmt::format("EnemyRagdoll {}", kindLabel(kind)), wardrobe.meshesOf(kind));
    // Placed after the bullet and rocket, because buildRifleman copies those references out of t.
    // It points at locals and must not be kept beyond this function.
    RiflemanParts parts{&t, &sounds, &wardrobe};
    t.rifleman = &buildRifleman(app, group, parts, false);
    t.rocketLauncher = &buildRifleman(app, group, parts, true);
    t.car = &buildCar(app, group, *t.explosionEffect);
    t.walker = &buildWalker(app, group, wardrobe);
    return t;
}

// Finds or makes a bullet template with the given damage. The group serves as the cache: asking
// again for the same damage returns the same object, which the group owns.
GameObject* bulletWithDamage(eng::Application& app, const MissionTemplates& templates, float damage) {
    GameObject* group = templates.group.get();
    // Without the group there is nowhere to keep a variant, so callers must be ready for nullptr.
    if (!group) return nullptr;
    // The name is the cache key: 12.5 gives "EnemyBullet 12.5". Changing the format here changes
    // what counts as the same bullet.
    std::string name = fmt::format("EnemyBullet {}", damage);
    for (GameObject* child : group->children())
        if (child->name == name) return child;
    // The name is moved only now, after the search has finished with it. The new bullet joins the
    // inactive group, so it lies dormant like the other templates.
    GameObject& variant = buildBullet(app, *group, std::move(name), damage);
    // On the layer the scene gave the template's bullet, so it meets what that one meets.
    if (const GameObject* original = templates.bullet.get()) setLayerOfTree(variant, original->layer);
    return &variant;
}

}  // namespace game
