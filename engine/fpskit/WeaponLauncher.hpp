#pragma once
// Fires one projectile: a copy of `projectile` leaves `muzzle` (the launcher's own object when unset)
// at `speed`, never touching its shooter. Used by the player's rocket launcher and grenades and by the
// enemies' rocket launchers.
//
// The copy is turned to its flight direction; its rigid body, if it has one, gets the velocity and is
// told to ignore the shooter's colliders; its Explosive, if it has one, learns who launched it.

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class WeaponLauncher : public Component {
public:
    Ref<GameObject> projectile;  // template
    Ref<GameObject> muzzle;
    float speed = 40;            // units per second
    // Whose colliders the projectile passes through; the launcher's root when unset.
    Ref<GameObject> shooter;
    AudioClipPtr fireSound;

    // Along the muzzle's forward axis. Returns the projectile, or null without a template.
    GameObject* fire();
    // Along `direction` (world).
    GameObject* fireToward(const Vec3& direction);

    Vec3 muzzlePosition() const;
    GameObject& shooterRoot() const;
};

}  // namespace eng::fps
