/*
 * Walks the slots of the weapon order and fills up each weapon found, skipping empty slots. The
 * button sound plays even when there is no order.
 */
#include "engine/fpskit/InGameMenu.hpp"

#include "engine/core/Application.hpp"
#include "engine/fpskit/KitSound.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"

namespace eng::fps {

// The result is kept in weaponOrder, so the searches run again only while that tests false.
WeaponOrder* InGameMenu::order() {
    if (!weaponOrder) weaponOrder = findOnPlayer<WeaponOrder>(*this);
    if (!weaponOrder) weaponOrder = app().findObjectOfType<WeaponOrder>();
    return weaponOrder.get();
}

void InGameMenu::giveAllWeapons() {
    if (WeaponOrder* o = order()) {
        for (int slot = 0; slot < o->slotCount(); ++slot) {
            if (Weapon* w = o->weaponAt(slot)) {
                w->carried = true;
                w->reserveAmmo = w->maxReserveAmmo;
            }
        }
    }
    playKitSound(app(), buttonSound, transform().position(), buttonVolume);
}

}  // namespace eng::fps
