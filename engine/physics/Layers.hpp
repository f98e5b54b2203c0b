#pragma once
// Object layers as the physics sees them. Every object sits on one layer, 0..31 (GameObject::layer).
// The collision matrix of PhysicsWorld decides which layers touch; queries take a layer mask, bit i
// standing for layer i.
//
// The engine names only the layers it knows itself; the game names the rest. Known by convention:
// layer 22 holds enemy hit zones, which the first-person kit's weapon ray looks for.

#include <cstdint>

namespace eng {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;

constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < kLayerCount ? LayerMask(1) << layer : 0; }

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// What a query sees when it is given no mask: every layer but "ignore raycast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~layerBit(kIgnoreRaycastLayer);

}  // namespace eng
