#include "game/mission/MissionHooks.hpp"

#include "engine/fpskit/KitHooks.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/mission/KillCam.hpp"

namespace game {

void registerMissionHooks(eng::Application& app) {
    auto& hooks = eng::fps::KitHooks::of(app);
    // The hooks live as long as the run, so they take the scene's components as they find them.
    hooks.playerDead = [&app](eng::fps::PlayerBody&) {
        if (auto* controller = app.findObjectOfType<GamePlayController>())
            app.guarded(*controller, "PlayerDead", [controller] { controller->PlayerDead(); });
    };
    hooks.firstShot = [&app](eng::fps::Weapon&) {
        for (SniperEnemies* rifleman : app.findObjectsOfType<SniperEnemies>())
            app.guarded(*rifleman, "getAlert", [rifleman] { rifleman->getAlert(); });
    };
    registerKillCamHooks(app);
}

void setMissionLayers(eng::Application& app) {
    auto& kit = eng::fps::KitSettings::of(app);
    // The player's capsule and the bullets are no ground to walk on and no wall to stop a shot.
    kit.worldMask &= ~eng::layerBit(kPlayerLayer) & ~eng::layerBit(kEnemyBulletLayer);

    auto& world = eng::PhysicsWorld::of(app);
    world.setLayersCollide(kEnemyBulletLayer, kit.characterLayer, false);
    world.setLayersCollide(kEnemyBulletLayer, kit.hitZoneLayer, false);
    world.setLayersCollide(kEnemyBulletLayer, kEnemyBulletLayer, false);
    world.setLayersCollide(kEnemyBulletLayer, kPlayerLayer, true);
}

void setLayerRecursively(eng::GameObject& object, int layer) {
    object.layer = layer;
    for (eng::GameObject* child : object.children()) setLayerRecursively(*child, layer);
}

}  // namespace game
