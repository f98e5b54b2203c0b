#pragma once
// What the mission plugs into the first-person kit and the physics for a run: the kit's hooks (the
// player's death ends the mission, the first shot of each gun alerts the riflemen) and the layers the
// mission's bullets and bodies live on.
//
// Layers (see docs/conventions.md for the ones the engine and kit name):
//   kPlayerLayer       the player's movement capsule. The riflemen's capsules stay on the kit's character
//                      layer (8), so that enemy bullets can meet the one and pass the others.
//   kEnemyBulletLayer  the riflemen's bullets: they meet the world and the player's capsule, never a
//                      character capsule or a hit zone (so never the rifleman who fired them), nor
//                      each other.

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

inline constexpr int kPlayerLayer = 9;
inline constexpr int kEnemyBulletLayer = 23;

// Registers the kit's hooks for the run: playerDead -> the scene's GamePlayController::PlayerDead();
// firstShot -> getAlert() on every SniperEnemies of an active object. The hooks look up what they call
// each time, so they outlive scenes; a scene without a mission controller or riflemen is left alone.
void registerMissionHooks(eng::Application& app);

// Sets the collision matrix and the kit's world mask for the layers above. Repeating it changes nothing.
void setMissionLayers(eng::Application& app);

// Puts an object and everything below it on `layer` (bullet templates, the player's capsule).
void setLayerRecursively(eng::GameObject& object, int layer);

}  // namespace game
