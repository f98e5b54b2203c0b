#pragma once
// What a shot or a foot meets, for the sound it makes: the surface of an object (a hit zone or the
// player is flesh; level geometry is what its drawn material says, found on the object or the nearest
// parent that is drawn), and how such a strike is played in the world.

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

Surface surfaceOf(const eng::GameObject& object);

// A strike heard in the world: a few metres at full strength, fading with distance.
eng::PointSound impactHearing(float volume = 1);

// Plays the bank's strike on `surface` at `point`.
void playImpactSound(eng::Application& app, Surface surface, const eng::Vec3& point, float volume = 1);

}  // namespace game
