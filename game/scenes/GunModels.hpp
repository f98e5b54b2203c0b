#pragma once
// The game's guns as low-poly models made of shapes: the M1911 pistol, the MP5, the M4, the pump
// shotgun, the two sniper rifles (the bolt-action "Sniper" and the "MK 11"), the RPG and the grenade.
// One description serves the gun in the player's hands (with gloved hands and sleeves), the showcase and
// the pictures of the gun store and the mission card, so all of them show the same gun.
//
// Model space: the origin is where the right hand grips, +z out of the muzzle, +y up. Named points:
// "Muzzle" (where the flash shows), "CasePort" (where spent cases leave).

#include <memory>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/fpskit/ViewModel.hpp"
#include "engine/render/Model.hpp"

namespace game {

// The gun alone; an unknown name gives an empty model. Built once per run and shared.
std::shared_ptr<const eng::Model> gunModel(eng::Application& app, std::string_view name);
// The gun with the hands that hold it, for the view.
std::shared_ptr<const eng::Model> heldGunModel(eng::Application& app, std::string_view name);
// Where the gun sits in view and how it kicks.
eng::fps::HeldPose heldPoseOf(std::string_view name);

// Every gun's picture, under the gun's name (the sprite names of the gun store and the mission card).
void registerGunPictures(eng::Application& app);

}  // namespace game
