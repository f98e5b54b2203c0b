#pragma once
// The kit's in-game menu: its give-all-weapons operation, which the mission calls when the player is
// armed. Every weapon of the weapon order becomes carried, with its reserve ammunition full, and the
// button sound plays.

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class WeaponOrder;

class InGameMenu : public Component {
public:
    // The player's weapon order; when unset, the one on this object's player, else the scene's first.
    Ref<WeaponOrder> weaponOrder;
    AudioClipPtr buttonSound;
    float buttonVolume = 1;

    void giveAllWeapons();

private:
    WeaponOrder* order();
};

}  // namespace eng::fps
