#pragma once
// The calls the kit makes into the game, registered once per run (app.runState): the mission
// controller answers "player dead", the riflemen's alert answers "first shot". A hook that is not set
// is simply not called. Hooks outlive scenes, so they look up what they call (a scene search or a Ref)
// rather than hold a raw pointer into one scene.

#include <functional>

#include "engine/core/Application.hpp"
#include "engine/fpskit/ShotRay.hpp"

namespace eng::fps {

class PlayerBody;
class Weapon;

struct KitHooks {
    // The player's health is gone (called once per death).
    std::function<void(PlayerBody&)> playerDead;
    // A weapon fired its very first shot (called once per weapon).
    std::function<void(Weapon&)> firstShot;
    // Whether a weapon may fire now: false holds every trigger (while a cinematic runs).
    std::function<bool(Weapon&)> mayFire;
    // A bullet of a weapon has met something: true when the game carries that bullet on itself (a bullet
    // camera) and delivers its damage later with deliverShot; the kit then delivers nothing now.
    std::function<bool(Weapon&, const RaycastHit&, const ShotDamage&)> takeBullet;

    static KitHooks& of(Application& app) { return app.runState<KitHooks>(); }
};

}  // namespace eng::fps
