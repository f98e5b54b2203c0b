#pragma once
// The player's guns in a mission, as data: every value of each gun (damage, fire rate, clip, reserve,
// reload, spread, range, pellets, zoom levels, its kind and its projectile) comes from the guns file
// content/mission/Guns.xml, so that tuning a gun needs no build. The mission scene makes one kit weapon
// per entry, in slot order.
//
// A file with any fault (not well-formed, an unknown attribute, a number that does not parse, a value
// out of range, a gun missing, unknown or listed twice) is reported as one error in the log,
// "<file>:<line>:<column>: <what is wrong>", and the reader returns nothing: never a partial set.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

// The guns of the mission in the kit's weapon order, slot 0 first. The tutorial asks for slots 2 (MP5),
// 3 (M4), 4 (Shotgun) and 5 (Sniper) by number, so this order is part of the game. A gun request never
// names slot 0, so it holds the grenade, which is thrown with its own button and never drawn; the
// pistol, drawn at the start when no rifle is equipped, sits where the switch button reaches it.
inline constexpr std::array<std::string_view, 8> kMissionGunOrder = {"Grenade", "RPG",    "MP5",   "M4",
                                                                     "Shotgun", "Sniper", "M1911", "MK 11"};
// The gun the player holds before the loadout draws the equipped one.
inline constexpr std::string_view kMissionStartGun = "M1911";
// The order in which the mission lists its guns (InputControl.Guns): the weapon-switch button walks the
// available ones in this order, and the keys 1 to 9 pick the first to ninth of them.
inline constexpr std::array<std::string_view, 8> kMissionGunList = {"M1911",   "RPG",    "MP5",   "M4",
                                                                    "Shotgun", "Sniper", "MK 11", "Grenade"};
inline constexpr std::string_view kGunsResource = "mission/Guns";

struct GunSettings {
    std::string name;  // the gun's object name
    eng::fps::WeaponKind kind = eng::fps::WeaponKind::Hitscan;
    float damage = 0;
    float fireRate = 0;  // seconds between two shots
    bool automatic = false;
    int clip = 0;
    int reserve = 0;  // also the reserve the kit's give-all-weapons refills to
    float reload = 0;
    float draw = 0.3f;
    float spread = 1;  // degrees
    float zoomedSpread = 0.1f;
    float movingSpread = 2;
    float range = 0;
    int pellets = 1;                // Shotgun
    std::vector<float> zoomLevels;  // magnifications through the sights; none: no sights
    float impactForce = 2;
    std::optional<GunSound> sound;  // its shot; none for grenades

    // Launcher and Grenade: what leaves the muzzle.
    float speed = 0;
    float blastRadius = 0;
    float blastDamage = 0;
    float blastForce = 0;
    float fuse = 3;  // Grenade
};

// Reads content/mission/Guns.xml of the run's content directory: one entry per gun of
// kMissionGunOrder, in that order.
std::optional<std::vector<GunSettings>> readGunSettings(eng::Application& app);
// The same from text; `source` names it in messages.
std::optional<std::vector<GunSettings>> readGunSettingsText(std::string source, std::string text);

// Gives a kit weapon the gun's values (a full clip, a full reserve, its shot sound).
void applyGunSettings(eng::Application& app, const GunSettings& gun, eng::fps::Weapon& weapon);

}  // namespace game
