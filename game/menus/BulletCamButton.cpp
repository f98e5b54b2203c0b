/*
 * Keeps no copy of the mode: a press writes the next value to the preferences, then the caption is
 * drawn from what they hold.
 */
#include "game/menus/BulletCamButton.hpp"

#include <string>

namespace game {

const char* BulletCamButton::captionOf(BulletCamMode mode) {
    switch (mode) {
        case BulletCamMode::Off:
            return "BULLET CAM: OFF";
        case BulletCamMode::LastKill:
            return "BULLET CAM: LAST KILL";
        case BulletCamMode::Headshots:
            return "BULLET CAM: HEADSHOTS";
    }
    return "";
}

void BulletCamButton::OnEnable() { show(); }

void BulletCamButton::next() {
    // The modulo wraps the last mode to the first: (2 + 1) % 3 is 0.
    const auto mode = BulletCamMode((int(bulletCamMode(prefs())) + 1) % int(kBulletCamValues.size()));
    prefs().setString(kBulletCamKey, std::string(bulletCamValue(mode)));
    show();
}

void BulletCamButton::show() {
    if (label) label->text = captionOf(bulletCamMode(prefs()));
}

}  // namespace game
