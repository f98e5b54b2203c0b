/*
 * Maps facts about a moment of play onto clips and enum values by comparison and table look-up,
 * with no state kept between calls. A material name becomes a Surface, which stepOn then folds
 * into a footfall kind.
 */
#include "game/services/SoundChoices.hpp"

#include <utility>

namespace game {

Hearing hearingAt(float metres) {
    // The larger threshold comes first, because 120 m also passes the 35 m test. Both bounds are
    // inclusive: exactly 35 is Far, exactly 110 is Distant.
    if (metres >= kDistantShotMetres) return Hearing::Distant;
    if (metres >= kFarShotMetres) return Hearing::Far;
    return Hearing::Near;
}

const eng::AudioClipPtr& shotHeardAt(const SoundBank& bank, const eng::AudioClipPtr& nearShot, float metres) {
    if (!nearShot) return nearShot;
    // The gun is recognised by clip identity, and its index then picks from the other arrays, so
    // all three must keep the same GunSound order. The result refers to nearShot or into the bank,
    // so it must not outlive them.
    for (size_t i = 0; i < bank.gunShots.size(); ++i) {
        if (bank.gunShots[i] != nearShot) continue;
        switch (hearingAt(metres)) {
            case Hearing::Near: return nearShot;
            case Hearing::Far: return bank.farShots[i];
            case Hearing::Distant: return bank.distantShots[i];
        }
    }
    return nearShot;
}

Surface surfaceOfMaterial(std::string_view material) {
    static constexpr std::pair<std::string_view, Surface> kMaterials[] = {
        {"metal", Surface::Metal},    {"wood", Surface::Wood},    {"glass", Surface::Glass},
        {"windows", Surface::Glass},  {"ground", Surface::Dirt},  {"grass", Surface::Dirt},
        {"foliage", Surface::Dirt},   {"sand", Surface::Dirt},    {"snow", Surface::Snow},
        {"water", Surface::Water},    {"skin", Surface::Flesh},   {"cloth", Surface::Flesh},
        {"rubber", Surface::Dirt},
    };
    for (const auto& [name, surface] : kMaterials)
        if (name == material) return surface;
    // Names match whole and case-sensitively, so "Metal" lands here too.
    return Surface::Concrete;  // brick, concrete, sandstone, rock, tiles, asphalt, plaster, ...
}

StepSound stepOn(Surface surface) {
    switch (surface) {
        case Surface::Metal: return StepSound::Metal;
        case Surface::Dirt:
        case Surface::Water:
        case Surface::Flesh: return StepSound::Soft;
        case Surface::Snow: return StepSound::Snow;
        case Surface::Concrete:
        case Surface::Wood:
        case Surface::Glass: return StepSound::Hard;
    }
    return StepSound::Hard;
}

Ambience ambienceFor(std::string_view season, bool openCountry, float standingHeight) {
    // Wind wins over height: a snowy roof at 10 m still gives Wind.
    if (openCountry || season == "Snow") return Ambience::Wind;
    return standingHeight >= kRooftopMetres ? Ambience::Rooftop : Ambience::City;
}

}  // namespace game
