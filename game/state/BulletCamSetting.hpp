#pragma once
// The player's choice of which sniper shots the bullet camera follows, stored under "BulletCam":
// "Off", "LastKill" (the shot through the scope that kills the mission's last enemy; the default) or
// "Headshots" (every headshot through the scope, and the last kill). An absent or unknown value reads
// as the default.

#include <array>
#include <string_view>

#include "engine/prefs/PrefStore.hpp"

namespace game {

enum class BulletCamMode { Off, LastKill, Headshots };

inline constexpr const char* kBulletCamKey = "BulletCam";
inline constexpr std::array<std::string_view, 3> kBulletCamValues{"Off", "LastKill", "Headshots"};

inline std::string_view bulletCamValue(BulletCamMode mode) { return kBulletCamValues[size_t(mode)]; }

inline BulletCamMode bulletCamMode(eng::PrefStore& prefs) {
    const std::string value = prefs.getString(kBulletCamKey);
    for (size_t i = 0; i < kBulletCamValues.size(); ++i)
        if (value == kBulletCamValues[i]) return BulletCamMode(i);
    return BulletCamMode::LastKill;
}

}  // namespace game
