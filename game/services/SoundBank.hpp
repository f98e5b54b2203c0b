#pragma once
// Every sound of the game, made in code when the run starts: gun shots, impacts, voices, interface
// ticks and the music loops. Nothing is loaded from disk; building the whole set takes about 80 ms of
// work, spread over a few threads. Clip names (used in the audio play record) are listed in docs/audio.md.

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"

namespace game {

// Each gun's own report (the guns file names them, docs/mission.md).
enum class GunSound { Pistol, Rifle, Shotgun, Sniper, RocketLaunch, SMG, Marksman, Throw };
inline constexpr size_t kGunSounds = 8;

// What a bullet meets, for the sound it makes (SoundChoices.hpp maps materials onto these).
enum class Surface { Flesh, Concrete, Metal, Wood, Glass, Dirt, Snow, Water };
inline constexpr size_t kSurfaces = 8;
enum class StepSound { Hard, Metal, Soft, Snow };
// The bed of sound under a mission: a street, a roof over the city, open ground in the wind.
enum class Ambience { City, Rooftop, Wind };

struct SoundBank {
    std::array<eng::AudioClipPtr, kGunSounds> gunShots;      // by GunSound, as the shooter hears it
    std::array<eng::AudioClipPtr, kGunSounds> farShots;      // "<shot>Far": tens of metres off, duller
    std::array<eng::AudioClipPtr, kGunSounds> distantShots;  // "<shot>Distant": a muffled thud and echo
    std::array<eng::AudioClipPtr, kSurfaces> hits;           // by Surface: a bullet striking it
    std::array<eng::AudioClipPtr, 4> steps;                  // by StepSound: one footfall
    std::array<eng::AudioClipPtr, 3> ambiences;              // by Ambience; loops
    eng::AudioClipPtr rifleCrack;    // a bullet passing close by
    eng::AudioClipPtr explosion;
    eng::AudioClipPtr rotor;         // a helicopter's rotor; loops
    eng::AudioClipPtr ricochet;
    eng::AudioClipPtr hit;           // a bullet striking a body
    eng::AudioClipPtr click;         // interface button
    eng::AudioClipPtr typingTick;    // one typed character
    eng::AudioClipPtr coin;
    eng::AudioClipPtr reload;
    eng::AudioClipPtr footsteps;     // two steps: the start of a walk
    eng::AudioClipPtr hurtGrunt;
    eng::AudioClipPtr deathCry;
    std::vector<eng::AudioClipPtr> alertShouts;  // several voices, for variety
    eng::AudioClipPtr menuMusic;     // loops
    eng::AudioClipPtr missionMusic;  // loops

    static SoundBank build();  // the clips are made on a few threads at once
    // Starts making the run's bank on a worker thread, so that it is ready when the first sound is
    // wanted; the launcher calls it as the run starts, while the window opens.
    static void startBuilding(eng::Application& app);
    // The run's bank: the one in the making (waiting for it), or else built on first use.
    static const SoundBank& of(eng::Application& app);

    const eng::AudioClipPtr& gunShot(GunSound gun) const { return gunShots[size_t(gun)]; }
    std::vector<eng::AudioClipPtr> all() const;
    eng::AudioClipPtr find(std::string_view name) const;  // null when there is no such clip
};

}  // namespace game
