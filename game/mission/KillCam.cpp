/*
 * Decides which shots get a cinematic follow and builds the object tree that flies them. The kit
 * comes in through two hooks: one offers each bullet to takeBullet, which asks follows and then
 * calls launch, and the other asks whether a gun may fire. The shared state is `flying`, the
 * controller of the latest launch: until it reports finished, no second bullet is followed and the
 * guns stay silent.
 */
#include "game/mission/KillCam.hpp"

#include <memory>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/fpskit/KitHooks.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/render/MotionBlur.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GameUp.hpp"
#include "game/mission/Vorm_DamageManager.hpp"
#include "game/state/BulletCamSetting.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;

constexpr float kCameraFieldOfView = 40;
constexpr int kCameraDepth = 10;  // above the player's view
constexpr float kTrailLength = 2.5f;

// The health left to the living enemy whose zone `object` is: the sky diver's while its zones are its
// own (in the air), else the rifleman's. Nothing for anything else, or for the dead.
std::optional<float> healthOfLivingOwner(const GameObject& object) {
    // The tag filter comes first, so scenery never reaches the component lookups.
    if (object.tag != "Head" && object.tag != "Body" && object.tag != "Legs") return std::nullopt;
    const auto* zone = object.getComponent<Vorm_DamageManager>();
    // Both outcomes return from this branch, so a sky diver's zone never falls through to the
    // rifleman search.
    if (zone && zone->typeOfEnemy == Vorm_DamageManager::Type::SkyDiver) {
        const SkyDiver* diver = object.getComponentInParent<SkyDiver>();
        if (!diver || diver->dead || diver->Health <= 0) return std::nullopt;
        return diver->Health;
    }
    // The owner named by the zone wins; the search up the parents covers objects without a zone
    // component or with no owner set.
    const SniperEnemies* owner = zone ? zone->damageManager.get() : nullptr;
    if (!owner) owner = object.getComponentInParent<SniperEnemies>();
    if (!owner || owner->dead || owner->Health <= 0) return std::nullopt;
    return owner->Health;
}

std::shared_ptr<const eng::Mesh> shared(eng::Mesh mesh) { return std::make_shared<const eng::Mesh>(std::move(mesh)); }

}  // namespace

// Every condition must hold, and nothing is changed. The health read here is that before the hit,
// as the shot's damage has not landed yet.
bool KillCam::follows(const eng::fps::Weapon& weapon, const eng::RaycastHit& hit,
                      const eng::fps::ShotDamage& shot) const {
    const BulletCamMode mode = bulletCamMode(prefs());
    if (mode == BulletCamMode::Off || running() || !hit.object) return false;
    if (weapon.kind != eng::fps::WeaponKind::Scoped) return false;
    // A scoped weapon is not enough: the player must be looking through the scope at this moment.
    const auto* sights = eng::fps::findOnPlayer<eng::fps::Sights>(weapon);
    if (!sights || !sights->scoped()) return false;
    if (app().runState<MissionRunState>().isOver) return false;
    const std::optional<float> health = healthOfLivingOwner(*hit.object);
    if (!health) return false;
    // A headshot need not kill to be followed in this mode. Other hits go on to the last-enemy
    // rule below.
    if (mode == BulletCamMode::Headshots && hit.object->tag == "Head") return true;
    const auto* stages = app().findObjectOfType<Brio_GamePlayController>();
    // With 5 enemies in all and 4 dead the difference is 1, so the living one just hit is the
    // last.
    const bool lastEnemy = stages && stages->totalEnemy - stages->totalEnemyDie == 1;
    // Damage equal to the remaining health counts as a kill: 80 against 80 is followed, 79 is not.
    return lastEnemy && shot.damage >= *health;
}

bool KillCam::takeBullet(eng::fps::Weapon& weapon, const eng::RaycastHit& hit, const eng::fps::ShotDamage& shot) {
    if (!follows(weapon, hit, shot)) return false;
    launch(shot.origin, hit, shot);
    return true;
}

// Does not ask follows() itself, and needs a hit with an object, which it dereferences.
Bullet_Preset_Controller& KillCam::launch(const Vec3& from, const eng::RaycastHit& hit, const eng::fps::ShotDamage& shot) {
    eng::Application& a = app();
    const Vec3 way = hit.point - from;
    // A hit almost at the muzzle leaves no usable direction, so below 0.0001 the bullet faces +Z
    // instead.
    const eng::Quat facing = eng::lookRotation(glm::length(way) > 1e-4f ? way : Vec3(0, 0, 1));
    GameObject& root = a.createObject("Bullet Camera");
    root.transform().setPosition(from);
    root.transform().setRotation(facing);

    GameObject& bullet = a.createObject("ChildBullet", &root);
    GameObject& casing = a.createObject("Casing", &bullet);
    casing.transform().setLocalEulerAngles({90, 0, 0});  // the cylinder's axis along the flight
    casing.addComponent<eng::ShapeRenderer>(shared(eng::makeCylinder(0.018f, 0.07f, 10)), eng::Vec4{0.78f, 0.6f, 0.25f, 1},
                                            "metal");
    GameObject& tip = a.createObject("Tip", &bullet);
    // Half the casing's length plus half the cone's, 0.035 + 0.02 = 0.055, seats the tip on the
    // casing's end.
    tip.transform().setLocalPosition({0, 0, 0.055f});
    tip.transform().setLocalEulerAngles({90, 0, 0});
    tip.addComponent<eng::ShapeRenderer>(shared(eng::makeCone(0.018f, 0.04f, 10)), eng::Vec4{0.72f, 0.45f, 0.2f, 1},
                                         "metal");

    GameObject& trail = a.createObject("Trail", &root);
    // The centre lies half the streak's length plus a small gap behind the root: -1.25 - 0.04 =
    // -1.29, so the streak starts 0.04 behind it.
    trail.transform().setLocalPosition({0, 0, -kTrailLength * 0.5f - 0.04f});
    trail.addComponent<eng::ShapeRenderer>(shared(eng::makeBox({0.012f, 0.012f, kTrailLength})),
                                           eng::Vec4{0.95f, 0.95f, 0.9f, 0.35f});
    // A wider, shorter and fainter box centred on the trail, which softens its edge.
    GameObject& wake = a.createObject("Wake", &trail);
    wake.addComponent<eng::ShapeRenderer>(shared(eng::makeBox({0.04f, 0.04f, kTrailLength * 0.6f})),
                                          eng::Vec4{0.85f, 0.88f, 0.95f, 0.15f});

    GameObject& cam = a.createObject("Cam", &root);
    // Behind, above and to one side of the bullet. The parent is the root, not ChildBullet, so the
    // view does not turn with the bullet's spin.
    cam.transform().setLocalPosition({0.07f, 0.05f, -0.45f});
    auto& view = cam.addComponent<eng::fps::PlayerCamera>();
    view.depth = kCameraDepth;
    view.baseFieldOfView = view.fieldOfView = kCameraFieldOfView;
    // The bullet is less than half a unit away, so the near plane has to be very close or it would
    // cut into it.
    view.nearClip = 0.02f;
    cam.addComponent<eng::MotionBlur>().setEnabled(false);  // on in the middle of the flight

    GameObject* boom = nullptr;
    // The template is optional; without one the controller gets a null Explosion.
    if (explosion) {
        boom = &a.instantiate(*explosion, &root);
        boom->name = "Explosion";
        boom->setActive(false);
    }

    auto& controller = root.addComponent<Bullet_Preset_Controller>();
    controller.Cam = &cam;
    controller.ChildBullet = &bullet;
    controller.Explosion = boom;
    controller.Extras = {&trail};
    controller.target = hit.object;
    // Kept in the target's own space, so the point can be found again after the enemy has moved.
    controller.targetLocalPoint = hit.object->transform().inverseTransformPoint(hit.point);
    controller.hitNormal = hit.normal;
    controller.shot = shot;
    controller.shot.attacker = nullptr;  // held weakly below: the shooter may be gone at the impact
    // Read from the parameter, because the controller's copy has just been cleared.
    controller.shooter = shot.attacker;
    flying = &controller;
    eng::logMessage("Bullet camera: following the shot at {} of {}", hit.object->tag,
                    hit.object->parent() ? hit.object->parent()->name : hit.object->name);
    return controller;
}

// The hooks capture only the application and look up the KillCam at each call, so they keep
// working when scenes change.
void registerKillCamHooks(eng::Application& app) {
    auto& hooks = eng::fps::KitHooks::of(app);
    eng::Application* run = &app;
    hooks.takeBullet = [run](eng::fps::Weapon& weapon, const eng::RaycastHit& hit, const eng::fps::ShotDamage& shot) {
        KillCam* cam = run->findObjectOfType<KillCam>();
        // False leaves the bullet to the kit, which is also the answer when the scene has no
        // KillCam or it is disabled.
        return cam && cam->isActiveAndEnabled() && cam->takeBullet(weapon, hit, shot);
    };
    hooks.mayFire = [run](eng::fps::Weapon&) {
        KillCam* cam = run->findObjectOfType<KillCam>();
        // With no KillCam in the scene this is true, and the guns fire freely.
        return !(cam && cam->running());
    };
}

}  // namespace game
