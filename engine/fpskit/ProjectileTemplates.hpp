#pragma once
// Templates of the kit's explosives, ready for a WeaponLauncher: a rocket that flies straight and
// blows up on contact, and a grenade that falls, bounces and blows up when its fuse burns down. Each is
// a small ball with continuous collision (it cannot pass through a thin wall) and a shape to draw.

#include <string>

#include "engine/core/Application.hpp"

namespace eng::fps {

struct RocketSettings {
    std::string name = "Rocket";
    float blastRadius = 6;
    float blastDamage = 200;
    float blastForce = 20;
    float maxLifetime = 8;
    float bodyRadius = 0.08f;
};

struct GrenadeSettings {
    std::string name = "Grenade";
    float blastRadius = 7;
    float blastDamage = 150;
    float blastForce = 15;
    float fuseTime = 3;
    float bodyRadius = 0.06f;
    float mass = 0.4f;
};

GameObject& makeRocketTemplate(Application& app, const RocketSettings& settings = {});
GameObject& makeGrenadeTemplate(Application& app, const GrenadeSettings& settings = {});

}  // namespace eng::fps
