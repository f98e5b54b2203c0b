/*
 * Gathers what a first-person overlay needs for one frame into a plain FpsOverlay value, with
 * positions and sizes already in window pixels. fpsOverlay places the minimap first, then looks up
 * the player's parts from the view's camera and fills in the scope, crosshair, damage marks and
 * status from those it finds. The settings switch the separate elements on or off, and a missing
 * part leaves its fields at their defaults.
 */
#include "engine/render/FpsOverlay.hpp"

#include <cmath>

#include "engine/effects/Minimap.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"

namespace eng {

namespace {

// The canvases' rule at the default match: the geometric mean of the two axes' ratios.
float referenceScale(Vec2 window) {
    // An empty window gets scale 1 rather than a zero or undefined root. Otherwise 1920 x 1080
    // gives 1.5, and 2560 x 720 gives about 1.41.
    if (window.x <= 0 || window.y <= 0) return 1;
    return std::sqrt((window.x / 1280.f) * (window.y / 720.f));
}

void placeMinimap(Application& app, FpsOverlay& o) {
    const Minimap* map = app.system<Minimap>();
    // With neither a centre nor a marker there is nothing to map, so this returns before o.minimap
    // is set.
    if (!map || (!map->center && map->markerCount() == 0)) return;
    o.minimap = true;
    o.minimapRadius = overlay::kMinimapRadius * o.scale;
    o.minimapCentre = {o.windowSize.x - overlay::kMinimapFromTopRight.x * o.scale,
                       overlay::kMinimapFromTopRight.y * o.scale};
    for (const MinimapBlip& b : map->blips()) {
        Vec2 offset = b.mapOffset;
        const float length = glm::length(offset);
        const bool atEdge = !b.inRange || length > 1;
        // Offsets are in units of the map's radius, so dividing by the length puts the blip on the
        // rim: (3, 4) becomes (0.6, 0.8). A blip exactly at the centre has no direction and is
        // left there.
        if (atEdge && length > 0) offset /= length;
        // Ahead is up on the map.
        const Vec2 pixel = o.minimapCentre + Vec2(offset.x, -offset.y) * o.minimapRadius;
        // The two-pixel minimum applies before the shrink at the rim. At scale 1 a size of 24
        // gives 4 pixels, or 2.8 at the edge; a size of 6 gives 2, or 1.4 at the edge.
        const float radius = std::max(2.f, b.size / 6 * o.scale) * (atEdge ? 0.7f : 1.f);
        o.blips.push_back({pixel, radius, b.color, atEdge});
    }
}

void placeDamageMarks(Application& app, const fps::PlayerCamera& camera, const fps::PlayerBody& body, FpsOverlay& o) {
    const Transform& view = camera.transform();
    const double now = app.time().time;
    o.damageRingRadius = overlay::kDamageRingRadius * o.scale;
    for (const fps::PlayerBody::Hit& hit : body.recentHits()) {
        const float alpha = damageMarkAlpha(now - hit.time);
        // A hit without a known source has no bearing to show, so it gets no mark.
        if (!hit.from || alpha <= 0) continue;
        o.damageMarks.push_back({damageBearing(view.position(), view.forward(), *hit.from), alpha});
    }
}

}  // namespace

// The horizontal angle from the view's heading to the source, in degrees, positive to the right.
// Facing +z, a source towards +x gives 90 and one towards -x gives -90. Height is ignored; if the
// view points straight up or down, or the source is directly above or below, no angle exists and
// the result is 0.
float damageBearing(const Vec3& viewPosition, const Vec3& viewForward, const Vec3& source) {
    const Vec2 ahead{viewForward.x, viewForward.z};
    const Vec2 way{source.x - viewPosition.x, source.z - viewPosition.z};
    if (glm::length(ahead) < 1e-5f || glm::length(way) < 1e-5f) return 0;
    // +x is right of +z: the right of a heading (x, z) is (z, -x).
    const Vec2 right{ahead.y, -ahead.x};
    const float degrees = glm::degrees(std::atan2(glm::dot(way, right), glm::dot(way, ahead)));
    // atan2 can give -180 for a source straight behind; turning it into 180 keeps the range at
    // (-180, 180].
    return degrees <= -180 ? 180 : degrees;
}

// Full strength during the hold, then a straight fade that reaches 0 at kDamageMarkSeconds;
// halfway through the fade it is 0.5. An age below zero shows nothing.
float damageMarkAlpha(double age) {
    if (age < 0 || age >= overlay::kDamageMarkSeconds) return 0;
    if (age <= overlay::kDamageMarkHold) return 1;
    return float(1 - (age - overlay::kDamageMarkHold) / (overlay::kDamageMarkSeconds - overlay::kDamageMarkHold));
}

FpsOverlay fpsOverlay(Application& app, const RenderView& view) {
    FpsOverlay o;
    o.windowSize = view.windowSize;
    o.centre = view.windowSize * 0.5f;
    o.scale = referenceScale(view.windowSize);
    const FpsOverlaySettings& settings = app.runState<FpsOverlaySettings>();
    // Placed before the camera check, so the minimap appears even when there is no player view.
    if (settings.minimap) placeMinimap(app, o);

    const fps::PlayerCamera* camera = view.hasCamera ? viewCamera(app) : nullptr;
    if (!camera) return o;
    const fps::PlayerBody* body = fps::findOnPlayer<fps::PlayerBody>(*camera);
    const fps::WeaponOrder* order = fps::findOnPlayer<fps::WeaponOrder>(*camera);
    const fps::Sights* sights = fps::findOnPlayer<fps::Sights>(*camera);
    const fps::HitMarker* marker = fps::findOnPlayer<fps::HitMarker>(*camera);
    if (!body && !order && !sights) return o;  // a camera, but not a player's view
    o.present = true;

    const fps::Weapon* weapon = order ? order->current() : nullptr;
    const bool down = body && body->down();
    o.scoped = settings.scope && sights && sights->scoped() && !down;
    if (o.scoped) {
        // Taken from the window's height alone, unlike the other sizes here, which follow o.scale.
        o.lensRadius = overlay::kLensRadius * view.windowSize.y;
        o.zoomLevel = sights->zoomLevel;
        o.zoomLevelCount = weapon ? int(weapon->zoomLevels.size()) : 0;
        o.magnification = camera->magnification();
    }
    o.crosshair = settings.crosshair && weapon && !o.scoped && !down;
    if (o.crosshair) {
        // Zoomed sights that are not scoped, for instance with settings.scope off, still show the
        // crosshair, with the zoomed spread. A negative spread counts as 0, so the gap does not
        // fall below its base.
        const float spread = sights && sights->zoomed() ? weapon->zoomedSpread : weapon->spread;
        o.crosshairGap = (overlay::kCrosshairGap + overlay::kGapPerDegree * std::max(spread, 0.f)) * o.scale;
    }
    o.hitMarker = settings.hitMarker && marker && marker->visible();
    if (settings.damageDirection && body && !down) placeDamageMarks(app, *camera, *body, o);

    o.status = settings.status && (body || weapon);
    // Health and ammo are filled in whenever their part exists, even if settings.status is off.
    if (body) {
        o.health = body->health;
        o.maxHealth = body->maxHealth;
    }
    if (weapon) {
        o.weaponName = weapon->gameObject().name;
        o.ammoInClip = weapon->ammoInClip;
        o.reserveAmmo = weapon->reserveAmmo;
        o.reloading = weapon->reloading();
    }
    return o;
}

}  // namespace eng
