#pragma once
// The templates of what comes by air, next to the other mission templates (in their inactive group):
//
//   "Helicopter"    HeliAIController on a PathMover, a kinematic rigid body with its colliders on the
//                   world layer, low-poly body (fuselage, cockpit glass, tail boom and fin, skids, gun
//                   pod), turning main and tail rotors (HeliRotors), the rotor's sound in 3D, the
//                   strength bar's world-space canvas (hidden until hit) and the gun's "firePoint"
//   "SkyDiver"      the rifleman with a SkyDiver on top: rifleman and agent disabled until landing, hit
//                   zones routed to the diver, a "GroundCheck" point looking down, and a "Parachute"
//                   (canopy and lines, its own Animator, folded by ParachuteFold after landing)
//   "HeliShell"     the gun's shell: a Brio_BulletMover aimed at "Player", with the bullet impact
//   "HeliFire"      the burning of a helicopter brought down: flames and smoke, looping

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "game/scenes/MissionTemplates.hpp"

namespace game {

struct AirTemplates {
    eng::Ref<eng::GameObject> helicopter;
    eng::Ref<eng::GameObject> skyDiver;
    eng::Ref<eng::GameObject> shell;
    eng::Ref<eng::GameObject> burning;
};

// Minimap sprites of a sky diver: falling, landed.
inline constexpr const char* kSkyDiverFallingSprite = "SkyDiverFalling";
inline constexpr const char* kSkyDiverLandedSprite = "SkyDiverLanded";

// Builds them in the group of `mission` (which must have been built).
AirTemplates buildAirTemplates(eng::Application& app, const MissionTemplates& mission);

}  // namespace game
