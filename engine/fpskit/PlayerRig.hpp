#pragma once
// The player as the kit puts it together:
//
//   <name>      tag "Player", character layer, movement capsule; PlayerBody, Walker, MouseLook,
//               WeaponOrder, Sights, HitMarker, InGameMenu (and a NavMeshAgent that steers without
//               moving, when asked for)
//     Camera    at eye height; PlayerCamera and the audio listener
//       Weapons the place for the guns' objects (the game adds them and lists them in the WeaponOrder)
//
// The game adds its input hub (derived from FpsInputRecord) to the root.

#include <string>

#include "engine/core/Application.hpp"

namespace eng {
class NavMeshAgent;
}

namespace eng::fps {

class HitMarker;
class InGameMenu;
class MouseLook;
class PlayerBody;
class PlayerCamera;
class Sights;
class Walker;
class Weapon;
class WeaponOrder;

struct PlayerRigSettings {
    std::string name = "Player";
    Vec3 position{0};
    float yaw = 0;
    float height = 1.8f;
    float radius = 0.35f;
    float eyeHeight = 1.6f;
    bool navigationAgent = false;
};

struct PlayerRig {
    GameObject* root = nullptr;
    GameObject* camera = nullptr;
    GameObject* weapons = nullptr;
    PlayerBody* body = nullptr;
    Walker* walker = nullptr;
    MouseLook* look = nullptr;
    WeaponOrder* order = nullptr;
    Sights* sights = nullptr;
    HitMarker* hitMarker = nullptr;
    InGameMenu* menu = nullptr;
    PlayerCamera* view = nullptr;
    NavMeshAgent* agent = nullptr;
};

PlayerRig buildPlayerRig(Application& app, const PlayerRigSettings& settings = {});

// A gun object named `name` under the rig's "Weapons", listed last in its weapon order.
Weapon& addWeapon(Application& app, const PlayerRig& rig, std::string name);

}  // namespace eng::fps
