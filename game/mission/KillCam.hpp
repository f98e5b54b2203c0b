#pragma once
// Which of the player's shots the bullet camera follows, and the launch of its cinematic bullet. One
// KillCam sits in the mission scene; the kit asks it through the run's hooks (registerKillCamHooks)
// about every bullet that meets something.
//
// It takes the bullet of a sniper-class gun (a scoped weapon) fired through its scope that meets an
// enemy's hit zone, when the "BulletCam" setting asks for it: "LastKill" (the default) when the shot will
// kill the mission's last living enemy, "Headshots" also for every headshot, "Off" never. The bullet's
// damage then travels with the cinematic bullet (Bullet_Preset_Controller) and lands at its impact.
// While the bullet flies the player's guns hold their fire.
//
// The cinematic bullet:
//   "Bullet Camera"     Bullet_Preset_Controller, at the view, facing the target
//     "ChildBullet"     the brass bullet, spinning
//     "Trail"           a fading streak behind it (Extras)
//     "Cam"             the bullet's camera (a PlayerCamera above the player's, so the window draws it)
//     "Explosion"       a copy of `explosion`, inactive until the impact

#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "game/mission/Bullet_Preset_Controller.hpp"

namespace game {

class KillCam : public eng::Component {
public:
    eng::Ref<eng::GameObject> explosion;  // template copied for the impact
    eng::Ref<Bullet_Preset_Controller> flying;

    // A cinematic bullet is in the air (or holding on its impact).
    bool running() const { return flying && !flying->finished(); }

    // Whether the bullet camera follows this bullet; when it does, the bullet is launched and true
    // returned (the kit delivers nothing now).
    bool takeBullet(eng::fps::Weapon& weapon, const eng::RaycastHit& hit, const eng::fps::ShotDamage& shot);
    // Whether the shot qualifies, without launching anything.
    bool follows(const eng::fps::Weapon& weapon, const eng::RaycastHit& hit, const eng::fps::ShotDamage& shot) const;

    Bullet_Preset_Controller& launch(const eng::Vec3& from, const eng::RaycastHit& hit,
                                     const eng::fps::ShotDamage& shot);
};

// Sets the kit's hooks of the run to ask the mission's KillCam (when the scene has one).
void registerKillCamHooks(eng::Application& app);

}  // namespace game
