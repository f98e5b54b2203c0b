#pragma once
// The sights: while the input record's `zoomHold` is set, the view zooms through the drawn weapon's
// sights (its first zoom level; a scope's mouse wheel steps through the others), unless the weapon has
// none, is reloading or the player is down. The camera's field of view eases to base / magnification
// within `zoomSeconds` of real time. Each time the sights come up they start at the first level.
//
// `reloading` mirrors the drawn weapon, for the input hub, which ignores the zoom button meanwhile.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class Weapon;

class Sights : public Component {
public:
    float zoomSeconds = 0.15f;
    bool reloading = false;
    int zoomLevel = 0;

    int executionOrder() const override { return 52; }

    // Looking through the sights (the view may still be easing).
    bool zoomed() const { return zoomed_; }
    // Looking through a scope (the HUD draws its overlay).
    bool scoped() const;
    // The magnification the view is easing to.
    float targetMagnification() const { return targetMagnification_; }

    void Update() override;

private:
    bool zoomed_ = false;
    float targetMagnification_ = 1;
    Ref<Weapon> lastWeapon_;
};

}  // namespace eng::fps
