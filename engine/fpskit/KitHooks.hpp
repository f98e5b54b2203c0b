#pragma once
// The calls the kit makes into the game, registered once per run (app.runState): the mission
// controller answers "player dead", the riflemen's alert answers "first shot". A hook that is not set
// is simply not called. Hooks outlive scenes, so they look up what they call (a scene search or a Ref)
// rather than hold a raw pointer into one scene.

#include <functional>

#include "engine/core/Application.hpp"

namespace eng::fps {

class PlayerBody;
class Weapon;

struct KitHooks {
    // The player's health is gone (called once per death).
    std::function<void(PlayerBody&)> playerDead;
    // A weapon fired its very first shot (called once per weapon).
    std::function<void(Weapon&)> firstShot;

    static KitHooks& of(Application& app) { return app.runState<KitHooks>(); }
};

}  // namespace eng::fps
