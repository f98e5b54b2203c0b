/*
 * Assembles a helicopter, a parachuting soldier, the helicopter's shell and its fire from simple
 * shapes and components, and returns references to them. They are created under the mission's
 * template group. The fire and the shell come first because the helicopter's controller is handed
 * both. The soldier is a copy of the mission's rifleman with its ground behaviour switched off and
 * a parachute added. Helper functions build the visible parts, while the larger builders add
 * colliders, physics and scripts and wire them to each other.
 */
#include "game/scenes/AirTemplates.hpp"

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/effects/PathMover.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/AirVisuals.hpp"
#include "game/enemies/HeliAIController.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/Projectiles.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/ShapeParts.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

const Vec4 kHullColor{0.27f, 0.31f, 0.24f, 1};   // olive drab
const Vec4 kDarkColor{0.12f, 0.12f, 0.13f, 1};
const Vec4 kGlassColor{0.35f, 0.55f, 0.65f, 0.55f};
const Vec4 kCanopyColor{0.78f, 0.42f, 0.16f, 1};  // a bright chute, easy to see against the sky
const Vec4 kLineColor{0.85f, 0.85f, 0.8f, 1};

// A thin box from `a` to `b` (in the parent's space): a strut, a parachute line.
GameObject& rod(eng::Application& app, std::string name, GameObject& parent, const Vec3& a, const Vec3& b,
                float thickness, const Vec4& color, const char* material) {
    // The two ends must lie apart, since the direction is divided by the length. The box is made
    // with its length on z, and the look rotation then turns z onto the line from `a` to `b`.
    const Vec3 along = b - a;
    const float length = glm::length(along);
    GameObject& obj = makeShape(app, std::move(name), parent, (a + b) * 0.5f,
                                sharedMesh(eng::makeBox({thickness, thickness, length})), color, material);
    obj.transform().setLocalRotation(eng::lookRotation(along / length));
    return obj;
}

// --- the helicopter ----------------------------------------------------------------------------------

void buildHull(eng::Application& app, GameObject& root) {
    // The cabin: a capsule lying along the flight, the cockpit's glass dome at its nose.
    GameObject& cabin = makeShape(app, "Fuselage", root, {0, 0, 0.3f}, sharedMesh(eng::makeCapsule(1.15f, 5.4f, 12, 3)),
                                  kHullColor, "metal");
    // The quarter turn about x lays the capsule's length along z, the direction of flight.
    cabin.transform().setLocalRotation(eng::eulerToQuat({90, 0, 0}));
    GameObject& glass = makeShape(app, "CockpitGlass", root, {0, 0.25f, 2.35f}, sharedMesh(eng::makeSphere(1.0f, 12, 6)),
                                  kGlassColor, "glass");
    glass.transform().setLocalScale({0.95f, 0.8f, 1.05f});
    makeShape(app, "TailBoom", root, {0, 0.35f, -4.6f}, sharedMesh(eng::makeBox({0.45f, 0.5f, 5.0f})), kHullColor,
              "metal");
    makeShape(app, "TailFin", root, {0, 1.05f, -6.9f}, sharedMesh(eng::makeBox({0.12f, 1.5f, 0.9f})), kHullColor, "metal");
    makeShape(app, "Stabiliser", root, {0, 0.45f, -6.4f}, sharedMesh(eng::makeBox({1.8f, 0.08f, 0.5f})), kHullColor,
              "metal");
    makeShape(app, "GunPod", root, {0, -1.0f, 3.0f}, sharedMesh(eng::makeBox({0.3f, 0.3f, 1.4f})), kDarkColor, "metal");
    makeShape(app, "Engine", root, {0, 1.2f, -0.4f}, sharedMesh(eng::makeBox({1.1f, 0.5f, 2.0f})), kDarkColor, "metal");
    for (float x : {-1.05f, 1.05f}) {
        makeShape(app, "Skid", root, {x, -1.65f, 0.2f}, sharedMesh(eng::makeBox({0.12f, 0.12f, 4.4f})), kDarkColor,
                  "metal");
        // Each strut starts inside the cabin's curve and ends inside the skid, so no gap shows: at
        // x 1.05 it runs from x 0.58, y -0.9 down to y -1.62, and the skid's box spans y -1.71 to
        // -1.59.
        for (float z : {-1.0f, 1.4f})
            rod(app, "SkidStrut", root, {x * 0.55f, -0.9f, z}, {x, -1.62f, z}, 0.1f, kDarkColor, "metal");
    }
}

// Returns the pivot rather than a blade, so turning that one object spins the mast and blades
// together. Each blade box is centred on the mast and makes two arms of 5.75; the second, a
// quarter turn round, completes a cross of four.
GameObject& buildMainRotor(eng::Application& app, GameObject& root) {
    GameObject& rotor = makePart(app, "MainRotor", root, {0, 1.65f, -0.2f});
    makeShape(app, "Mast", rotor, {0, -0.1f, 0}, sharedMesh(eng::makeCylinder(0.12f, 0.4f, 8)), kDarkColor, "metal");
    auto blade = sharedMesh(eng::makeBox({11.5f, 0.05f, 0.42f}));
    makeShape(app, "Blade", rotor, {0, 0.1f, 0}, blade, kDarkColor, "metal");
    makeShape(app, "Blade", rotor, {0, 0.1f, 0}, blade, kDarkColor, "metal")
        .transform()
        .setLocalRotation(eng::eulerToQuat({0, 90, 0}));
    return rotor;
}

GameObject& buildTailRotor(eng::Application& app, GameObject& root) {
    // The pivot stands beside the tail fin, whose half thickness is 0.06, so the blades at x 0.25
    // clear it. They are thin in x, and the second is turned about x, which makes x the axis to
    // spin around.
    GameObject& rotor = makePart(app, "TailRotor", root, {0.2f, 1.0f, -7.1f});
    auto blade = sharedMesh(eng::makeBox({0.05f, 2.2f, 0.22f}));
    makeShape(app, "Blade", rotor, {0.05f, 0, 0}, blade, kDarkColor, "metal");
    makeShape(app, "Blade", rotor, {0.05f, 0, 0}, blade, kDarkColor, "metal")
        .transform()
        .setLocalRotation(eng::eulerToQuat({90, 0, 0}));
    return rotor;
}

// Reads `air.burning` and `air.shell`, so both must be filled in before this is called.
GameObject& buildHelicopter(eng::Application& app, GameObject& group, const AirTemplates& air) {
    GameObject& root = app.createObject("Helicopter", &group);
    // On the world layer: the kit's bullets and blasts reach it, as they reach a car.
    root.layer = eng::kDefaultLayer;
    // Two boxes approximate the hull. The cabin's spans z -2.5 to 3.3 and the tail's z -7.4 to
    // -2.6, so they nearly meet without overlapping. Moving or resizing the visible hull means
    // adjusting these by hand.
    auto& cabinBox = root.addComponent<eng::BoxCollider>();
    cabinBox.center = {0, -0.1f, 0.4f};
    cabinBox.size = {2.3f, 2.4f, 5.8f};
    auto& tail = makePart(app, "TailCollider", root, {0, 0.5f, -5.0f});
    tail.addComponent<eng::BoxCollider>().size = {0.7f, 1.6f, 4.8f};
    auto& body = root.addComponent<eng::Rigidbody>();
    body.setMass(3000);
    body.setKinematic(true);  // the path mover flies it; it falls only once brought down
    body.setUseGravity(false);

    auto& mover = root.addComponent<eng::PathMover>();
    mover.faceTravelDirection = true;
    mover.moveToPath = true;  // from where it waits to the first waypoint
    mover.loopType = eng::PathLoop::Loop;

    buildHull(app, root);
    GameObject& mainRotor = buildMainRotor(app, root);
    GameObject& tailRotor = buildTailRotor(app, root);

    auto& sound = root.addComponent<eng::AudioSource>();
    sound.clip = SoundBank::of(app).rotor;
    sound.loop = true;
    sound.playOnAwake = true;
    sound.spatialBlend = 1;
    sound.minDistance = 12;
    sound.maxDistance = 450;
    sound.volume = 0.8f;

    // The pod ends at z 3.7 and the cabin's box at 3.3. A shell of radius 0.12 placed at 3.9
    // reaches back to 3.78, so it starts clear of the helicopter's own collider.
    GameObject& muzzle = makePart(app, "firePoint", root, {0, -1.0f, 3.9f});  // past the gun pod, out of the cabin

    // The strength bar: a long bar over the rotor, hidden until the first hit.
    HealthCanvas canvas = makeHealthCanvas(app, root, 3.2f, 3.5f);
    canvas.canvas->name = "PowerCanvas";
    canvas.bar->gameObject().name = "powerBar";
    canvas.bar->color = eng::ui::Color{0.95f, 0.55f, 0.1f, 1};
    canvas.pointer->gameObject().setActive(false);
    canvas.canvas->setActive(false);

    auto& heli = root.addComponent<HeliAIController>();
    heli.engine.powerBar = canvas.bar;
    heli.engine.fireParticle = air.burning;
    heli.fire.bulletPrefab = air.shell;
    heli.fire.firePoint = &muzzle;

    // The rotor script gets the two pivots, the controller and the sound source, so these must
    // exist by now.
    auto& rotors = root.addComponent<HeliRotors>();
    rotors.mainRotor = &mainRotor;
    rotors.tailRotor = &tailRotor;
    rotors.heli = &heli;
    rotors.rotorSound = &sound;
    return root;
}

// --- the sky diver -----------------------------------------------------------------------------------

GameObject& buildParachute(eng::Application& app, GameObject& diver) {
    GameObject& chute = makePart(app, "Parachute", diver, {0, 0, 0});
    // Its own animator (no controller): the renderer leaves it out of the diver's pose, and the diver
    // switches it on at landing, which folds the canopy.
    auto& animator = chute.addComponent<eng::Animator>();
    animator.setEnabled(false);
    // The pivot sits at shoulder height, so the dome and line positions below are measured from
    // there. Moving or scaling the canopy carries the dome and the lines along with it.
    GameObject& canopy = makePart(app, "Canopy", chute, {0, 1.55f, 0});
    GameObject& dome = makeShape(app, "Dome", canopy, {0, 2.9f, 0}, sharedMesh(eng::makeSphere(1, 12, 6)), kCanopyColor,
                                 "cloth");
    dome.transform().setLocalScale({3.0f, 0.85f, 2.2f});
    // Lines from the harness at the shoulders to the canopy's rim.
    const Vec3 shoulders[] = {{-0.22f, 0, 0}, {0.22f, 0, 0}};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        // Six lines stand 60 degrees apart on an ellipse slightly smaller than the dome's 3.0 by
        // 2.2 scale. The sign of x picks the nearer shoulder, three lines to each: for i = 2 the
        // cosine is -0.5, so x is -1.375 and the line starts at the left shoulder.
        const float a = float(i) / 6.f * 6.2831853f;
        const Vec3 rim{2.75f * std::cos(a), 2.75f, 1.95f * std::sin(a)};
        const Vec3& from = shoulders[rim.x < 0 ? 0 : 1];
        rod(app, "Line " + std::to_string(++n), canopy, from, rim, 0.025f, kLineColor, "cloth");
    }
    auto& fold = chute.addComponent<ParachuteFold>();
    fold.parachuteAnim = &animator;
    fold.canopy = &canopy;
    return chute;
}

// Copying the rifleman keeps its body, health display and damage parts. Its soldier script and
// navigation agent stay on the object, only disabled, so they can be switched on again without
// being rebuilt.
GameObject& buildSkyDiver(eng::Application& app, GameObject& group, GameObject& rifleman) {
    GameObject& root = app.instantiate(rifleman, &group);
    root.name = "SkyDiver";
    auto* sniper = root.getComponent<SniperEnemies>();
    if (sniper) sniper->setEnabled(false);  // takes over on landing
    if (auto* agent = root.getComponent<eng::NavMeshAgent>()) agent->setEnabled(false);

    // The check starts half a metre above the root, so a ray from it begins over the ground even
    // when the feet touch it.
    GameObject& check = makePart(app, "GroundCheck", root, {0, 0.5f, 0});
    check.transform().setLocalRotation(eng::eulerToQuat({90, 0, 0}));  // its forward looks straight down
    GameObject& chute = buildParachute(app, root);

    auto& diver = root.addComponent<SkyDiver>();
    diver._skyDiver = true;
    diver.rayStartPoint = &check;
    // This is the same animator that ParachuteFold holds, so one switch is seen by both scripts.
    diver.parachuteAnim = chute.getComponent<eng::Animator>();
    diver.mapMarkSprite = {kSkyDiverFallingSprite, kSkyDiverLandedSprite};
    // The diver shares the rifleman's health bar and canvas instead of getting its own. If the
    // soldier script has no canvas set, the first one found among the children is used; without
    // that script both references stay unset.
    if (sniper) {
        diver.HealthBar = sniper->HealthBar;
        diver.CanvasObject = sniper->CanvasObject;
        if (!diver.CanvasObject)
            if (auto* canvas = root.getComponentInChildren<eng::ui::Canvas>(true)) diver.CanvasObject = &canvas->gameObject();
    }
    // The copied damage managers know nothing of the new component, so each one found is handed
    // the diver. This has to come after the diver is added.
    for (auto* router : root.getComponentsInChildren<Vorm_DamageManager>(true)) router->UseSkyDiver(&diver);
    return root;
}

// --- the gun's shell and the fire ----------------------------------------------------------------------

GameObject& buildShell(eng::Application& app, GameObject& group, GameObject* impact) {
    GameObject& obj = app.createObject("HeliShell", &group);
    obj.addComponent<eng::SphereCollider>().radius = 0.12f;
    auto& body = obj.addComponent<eng::Rigidbody>();
    body.setUseGravity(false);
    // At 70 m/s and 60 steps a second the shell moves about 1.17 m per step, nearly five times its
    // 0.24 m width, so checks at the end positions alone could skip a thin wall.
    body.setContinuousCollision(true);
    body.setMass(1);
    body.setDrag(0);
    auto& mover = obj.addComponent<Brio_BulletMover>();
    mover.Lifetime = 4;
    mover.Speed = 70;
    mover.SpeedMax = 70;
    mover.damage = 6;
    mover.hitEffect = impact;
    mover.targetTag = {"Player"};
    GameObject& tracer = makeShape(app, "Tracer", obj, {0, 0, 0}, sharedMesh(eng::makeCapsule(0.06f, 0.7f, 8, 2)),
                                   {1, 0.7f, 0.25f, 1}, "metal");
    // Only the visible tracer is turned to lie along z; the root keeps its own forward direction
    // for the flight.
    tracer.transform().setLocalRotation(eng::eulerToQuat({90, 0, 0}));
    return obj;
}

GameObject& buildBurning(eng::Application& app, GameObject& group) {
    GameObject& obj = app.createObject("HeliFire", &group);
    eng::EmitterSettings flames;
    flames.loop = true;
    flames.duration = 1;
    // With lifetimes of 0.3 to 0.8 s, this rate keeps about 33 flames alive at once and at most
    // 48. They shrink to 0.3 of their size while their alpha falls to 0, so none vanishes
    // abruptly.
    flames.rateOverTime = 60;
    flames.lifetime = {0.3f, 0.8f};
    flames.speed = {1.5f, 4};
    flames.size = {0.5f, 1.3f};
    flames.endSizeScale = 0.3f;
    flames.startColor = {1, 0.7f, 0.2f, 1};
    flames.endColor = {0.6f, 0.15f, 0.05f, 0};
    flames.shape = eng::EmitterShape::Sphere;
    flames.radius = 0.9f;
    flames.gravity = -0.3f;  // flames lick upwards
    obj.addComponent<eng::ParticleEffect>(flames);

    // Smoke is a child of the flames, so it goes wherever they are placed. It lives longer and
    // grows to three times its size; 25 a second for up to 3 s means at most 75 puffs at once.
    GameObject& smoke = app.createObject("Smoke", &obj);
    eng::EmitterSettings s;
    s.loop = true;
    s.duration = 1;
    s.rateOverTime = 25;
    s.lifetime = {1.5f, 3};
    s.speed = {1.5f, 3};
    s.size = {1, 2};
    s.endSizeScale = 3;
    s.startColor = {0.15f, 0.14f, 0.13f, 0.85f};
    s.endColor = {0.35f, 0.35f, 0.35f, 0};
    s.shape = eng::EmitterShape::Sphere;
    s.radius = 0.8f;
    s.gravity = -0.1f;
    smoke.addComponent<eng::ParticleEffect>(s);
    return obj;
}

}  // namespace

// Without a group the result comes back with nothing built, and without a rifleman only the sky
// diver is left unset, so callers need to check the references they use.
AirTemplates buildAirTemplates(eng::Application& app, const MissionTemplates& mission) {
    AirTemplates t;
    GameObject* group = mission.group.get();
    if (!group) return t;
    t.burning = &buildBurning(app, *group);
    t.shell = &buildShell(app, *group, mission.impactEffect.get());
    // `t` is passed while still being filled: its fire and shell are already set, the helicopter
    // and sky diver not yet. Moving this call up would leave the controller without either.
    t.helicopter = &buildHelicopter(app, *group, t);
    if (mission.rifleman) t.skyDiver = &buildSkyDiver(app, *group, *mission.rifleman);
    return t;
}

}  // namespace game
