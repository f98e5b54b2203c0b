#pragma once
// Every sound of the game, made in code when the run starts: gun shots, impacts, voices, interface
// ticks and the music loops. Nothing is loaded from disk; building the whole set takes a few
// milliseconds. Clip names (used in the audio play record) are listed in docs/audio.md.

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"

namespace game {

enum class GunSound { Pistol, Rifle, Shotgun, Sniper, RocketLaunch };

struct SoundBank {
    std::array<eng::AudioClipPtr, 5> gunShots;  // by GunSound
    eng::AudioClipPtr rifleCrack;    // a bullet passing close by
    eng::AudioClipPtr explosion;
    eng::AudioClipPtr rotor;         // a helicopter's rotor; loops
    eng::AudioClipPtr ricochet;
    eng::AudioClipPtr hit;           // a bullet striking a body
    eng::AudioClipPtr click;         // interface button
    eng::AudioClipPtr typingTick;    // one typed character
    eng::AudioClipPtr coin;
    eng::AudioClipPtr reload;
    eng::AudioClipPtr footsteps;
    eng::AudioClipPtr hurtGrunt;
    eng::AudioClipPtr deathCry;
    std::vector<eng::AudioClipPtr> alertShouts;  // several voices, for variety
    eng::AudioClipPtr menuMusic;     // loops
    eng::AudioClipPtr missionMusic;  // loops

    static SoundBank build();
    // The run's bank, built on first use.
    static const SoundBank& of(eng::Application& app);

    const eng::AudioClipPtr& gunShot(GunSound gun) const { return gunShots[size_t(gun)]; }
    std::vector<eng::AudioClipPtr> all() const;
    eng::AudioClipPtr find(std::string_view name) const;  // null when there is no such clip
};

}  // namespace game
