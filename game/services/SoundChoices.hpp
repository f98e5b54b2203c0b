#pragma once
// Which of the bank's clips a moment of play calls for: a shot by how far off it is heard, a bullet's
// strike by what it meets, a footfall by the ground under it, and a mission's ambience by its level
// and season. Plain choices, so they are checked headless; the callers play what they get.

#include <string_view>

#include "game/services/SoundBank.hpp"

namespace game {

// How a shot reaches the ear: as it is, duller tens of metres off, a muffled thud far away.
enum class Hearing { Near, Far, Distant };
inline constexpr float kFarShotMetres = 35;
inline constexpr float kDistantShotMetres = 110;
Hearing hearingAt(float metres);

// `nearShot` (one of the bank's gun shots) as heard `metres` away; a clip that is not a gun shot, as
// it is.
const eng::AudioClipPtr& shotHeardAt(const SoundBank& bank, const eng::AudioClipPtr& nearShot, float metres);

// The surface of a material the renderer knows ("brick", "metal", "grass", ...); a name it does not
// know, or none, reads as stone.
Surface surfaceOfMaterial(std::string_view material);
StepSound stepOn(Surface surface);

// Snow and the open country of the desert sound of wind; a firing position high over the streets
// (a roof) of the city and the wind; otherwise the street.
inline constexpr float kRooftopMetres = 6;
Ambience ambienceFor(std::string_view season, bool openCountry, float standingHeight);

}  // namespace game
