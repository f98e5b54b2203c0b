#pragma once
// How a sky diver takes over its hit zones while it falls, and gives them back to its rifleman once
// landed. The hit zones (the mission's damage router) implement SkyDiverRoutable; the diver implements
// SkyDiverHitTarget. Kept here so the enemies never include the mission's router.

namespace game {

// What a sky diver offers its hit zones.
class SkyDiverHitTarget {
public:
    virtual ~SkyDiverHitTarget() = default;
    virtual void damageHit(float dmg) = 0;
};

// A hit zone whose damage goes to its rifleman, or to a sky diver while it falls.
class SkyDiverRoutable {
public:
    virtual ~SkyDiverRoutable() = default;
    // From now on hits go to `diver`.
    virtual void UseSkyDiver(SkyDiverHitTarget* diver) = 0;
    // From now on hits go to the rifleman again.
    virtual void UseRifleman() = 0;
};

}  // namespace game
