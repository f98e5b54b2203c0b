/*
 * Assembles the player as a chain of root, camera and weapon holder, and returns pointers to the
 * parts. The same height and radius go to the capsule, the walker and the optional agent, so all
 * three start out agreeing on the player's size. addWeapon uses the rig's holder and weapon order
 * without checking them, so it needs a rig that buildPlayerRig has filled.
 */
#include "engine/fpskit/PlayerRig.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/InGameMenu.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"

namespace eng::fps {

PlayerRig buildPlayerRig(Application& app, const PlayerRigSettings& s) {
    PlayerRig rig;
    GameObject& root = app.createObject(s.name);
    root.tag = PlayerBody::kTag;
    root.layer = KitSettings::of(app).characterLayer;
    root.transform().setPosition(s.position);
    root.transform().setRotation(angleAxis(s.yaw, kUp));
    rig.root = &root;

    auto& capsule = root.addComponent<CapsuleCollider>();
    capsule.radius = s.radius;
    capsule.height = s.height;
    // The root's origin is at the feet, so the capsule is raised by half its height: 0.9 for a
    // height of 1.8.
    capsule.center = Vec3(0, s.height / 2, 0);

    // As a child of the root the camera inherits the yaw, while its own pitch leaves the capsule
    // upright.
    GameObject& camera = app.createObject("Camera", &root);
    camera.transform().setLocalPosition({0, s.eyeHeight, 0});
    rig.view = &camera.addComponent<PlayerCamera>();
    camera.addComponent<AudioListener>();
    rig.camera = &camera;
    rig.weapons = &app.createObject("Weapons", &camera);

    rig.body = &root.addComponent<PlayerBody>();
    rig.walker = &root.addComponent<Walker>();
    rig.walker->height = s.height;
    rig.walker->radius = s.radius;
    rig.walker->standingEyeHeight = s.eyeHeight;
    rig.look = &root.addComponent<MouseLook>();
    rig.order = &root.addComponent<WeaponOrder>();
    rig.sights = &root.addComponent<Sights>();
    rig.hitMarker = &root.addComponent<HitMarker>();
    rig.menu = &root.addComponent<InGameMenu>();
    // Set here so that the menu does not have to search for the order.
    rig.menu->weaponOrder = rig.order;
    if (s.navigationAgent) {
        rig.agent = &root.addComponent<NavMeshAgent>();
        rig.agent->updatePosition = false;
        // MouseLook writes the root's rotation, and an agent turning it as well would work against
        // the look.
        rig.agent->updateRotation = false;
        rig.agent->radius = s.radius;
        rig.agent->height = s.height;
    }
    return rig;
}

Weapon& addWeapon(Application& app, const PlayerRig& rig, std::string name) {
    GameObject& gun = app.createObject(std::move(name), rig.weapons);
    auto& weapon = gun.addComponent<Weapon>();
    // Parenting alone does not list the gun: operations that go through the order's slots, such as
    // giveAllWeapons, would miss it.
    rig.order->add(weapon);
    return weapon;
}

}  // namespace eng::fps
