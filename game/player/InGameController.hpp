#pragma once
// Arms the player at the start of a mission (gives the kit's weapons, then draws the equipped gun) and
// serves the on-screen weapon-switch button, which cycles through the mission's available guns.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/InGameMenu.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "game/player/InputControl.hpp"

namespace game {

class InGameController : public eng::Component {
public:
    eng::Ref<InputControl> inputcontroller;
    eng::Ref<eng::fps::InGameMenu> menucontroller;
    eng::Ref<eng::fps::WeaponOrder> weaponList;
    int WeaponIndex = 0;  // slot in the kit's weapon order of the gun to draw

    void Start() override;  // SetInitialRefernce, then GunLoadatStart

    void SetInitialRefernce();
    void UpdateWeaponIndex();
    void ChangeWeapon();  // the weapon-switch button

private:
    eng::Routine GunLoadatStart();
    eng::Routine RemoveAllWeapons();
    // The slot whose weapon's object is named `gunName`, or -1.
    int slotNamed(const std::string& gunName) const;
};

}  // namespace game
