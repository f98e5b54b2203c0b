#pragma once
// The layers the kit works with, one set per run (app.runState). The game changes them before the
// mission scene is built if its layer plan differs.
//
//   hitZoneLayer    colliders of the "Head", "Body" and "Legs" hit zones; shots look for them
//   characterLayer  the movement capsules of the player and of every character; shots pass through
//                   them, so a ray reaches the hit zones inside a character's capsule
//   worldMask       level geometry and props: what stops a shot and what the walker stands on

#include "engine/core/Application.hpp"
#include "engine/physics/Layers.hpp"

namespace eng::fps {

struct KitSettings {
    int hitZoneLayer = 22;
    int characterLayer = 8;
    LayerMask worldMask = kDefaultRaycastLayers & ~layerBit(22) & ~layerBit(8);

    // A shot sees the world and the hit zones, never a movement capsule.
    LayerMask shotMask() const { return (worldMask & ~layerBit(characterLayer)) | layerBit(hitZoneLayer); }
    // The ground and walls the walker meets.
    LayerMask groundMask() const { return worldMask & ~layerBit(characterLayer) & ~layerBit(hitZoneLayer); }

    static KitSettings& of(Application& app) { return app.runState<KitSettings>(); }
};

}  // namespace eng::fps
