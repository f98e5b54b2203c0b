#pragma once
// How the kit's components on one player find each other: on their own object or above it first, then
// anywhere under the player's root (inactive objects included, so a holstered weapon is found).

#include "engine/core/GameObject.hpp"

namespace eng::fps {

template <class T>
T* findOnPlayer(const Component& c) {
    if (T* t = c.gameObject().template getComponentInParent<T>()) return t;
    return c.transform().root().gameObject().template getComponentInChildren<T>(true);
}

}  // namespace eng::fps
