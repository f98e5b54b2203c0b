/*
 * Works out each frame whether the player is zoomed in and how far, then moves the camera's field
 * of view towards that. Update tests the input, the weapon and the body together, so letting go,
 * reloading or going down ends the zoom on the same frame. scoped() answers from what the last
 * Update stored.
 */
#include "engine/fpskit/Sights.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"

namespace eng::fps {

bool Sights::scoped() const { return zoomed_ && lastWeapon_ && lastWeapon_->kind == WeaponKind::Scoped; }

void Sights::Update() {
    const WeaponOrder* order = findOnPlayer<WeaponOrder>(*this);
    const FpsInputRecord* record = findOnPlayer<FpsInputRecord>(*this);
    const PlayerBody* body = findOnPlayer<PlayerBody>(*this);
    Weapon* weapon = order ? order->current() : nullptr;
    if (weapon != lastWeapon_.get()) {
        zoomLevel = 0;
        lastWeapon_ = weapon;
    }
    reloading = weapon && weapon->reloading();

    zoomed_ = record && record->zoomHold && weapon && weapon->canZoom() && !reloading && !(body && body->down());
    if (zoomed_) {
        int last = int(weapon->zoomLevels.size()) - 1;
        if (weapon->kind == WeaponKind::Scoped && record->mouseWheel != 0)
            zoomLevel += record->mouseWheel > 0 ? 1 : -1;
        zoomLevel = std::clamp(zoomLevel, 0, last);
        targetMagnification_ = std::max(1.f, weapon->zoomLevels[size_t(zoomLevel)]);
    } else {
        zoomLevel = 0;
        targetMagnification_ = 1;
    }

    if (PlayerCamera* view = findOnPlayer<PlayerCamera>(*this)) {
        float target = view->baseFieldOfView / targetMagnification_;
        // The speed covers the whole base angle in `zoomSeconds`: at base 60 and 0.15 s it is 400
        // degrees a second, so easing to magnification 4 (15 degrees) takes about 0.11 s.
        float rate = view->baseFieldOfView / std::max(zoomSeconds, 1e-3f);
        view->fieldOfView = moveTowards(view->fieldOfView, target, rate * time().unscaledDeltaTime);
    }
}

}  // namespace eng::fps
