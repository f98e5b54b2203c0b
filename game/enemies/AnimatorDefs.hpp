#pragma once
// The animation controllers of the mission's characters: the parameter and state names the enemy
// components write and query, the layers, and how each body's pose is read from them.
//
// Rifleman (every rank, roof sniper and rocket launcher):
//   parameters "IsDead", "VerAimAngle", "HorAimAngle", "Vertical", "Horizontal", "InputMagnitude",
//   "StandingPose", "IsShoot", "IsStopRU", "IsStopLU", "IsReload", "ReloadTrg", "HitTrg";
//   layer 0 "Base Layer": "Idle" <-> "Locomotion" (walk / run by "Vertical"), any state -> "Death" on "IsDead";
//   layer 1 "Upper Body": "Aim" <-> "Shoot" on "IsShoot";
//   layer 2 "Hit": "Empty" -> "Hit_Reaction" on "HitTrg", back when it has played;
//   layer 3 "Reload": "Empty" -> "Rifle_Reload_2" on "ReloadTrg", back when it has played.
// Sky diver: the rifleman's controller, starting in "SkyDive" (hanging from the parachute) on the base
//   layer until the rifleman's first stance ("InputMagnitude" above 0.25) after landing.
// Parachute: a single "Parachute_Fold" state, played once when its animator is enabled at landing.
// Ground enemy: "Walk" (bool), "HitTrg" and "Death" (triggers); base layer "Idle" <-> "Walk",
//   any state -> "Death"; layer 1 hit reactions.

#include <memory>

#include "engine/anim/AnimatorController.hpp"

namespace game {

inline constexpr int kRiflemanBaseLayer = 0;
inline constexpr int kRiflemanUpperBodyLayer = 1;
inline constexpr int kRiflemanHitLayer = 2;
inline constexpr int kRiflemanReloadLayer = 3;
inline constexpr float kRifleReloadSeconds = 2.0f;

std::shared_ptr<const eng::AnimatorController> riflemanController();
std::shared_ptr<const eng::AnimatorController> skyDiverController();
std::shared_ptr<const eng::AnimatorController> parachuteController();
std::shared_ptr<const eng::AnimatorController> groundEnemyController();

}  // namespace game
