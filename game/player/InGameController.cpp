/*
 * Turns the hub's current gun name into a slot of the kit's weapon order and requests that slot
 * through InputControl, clearing the request after a fixed hold. Start fills the references, then
 * runs a routine that gives the weapons, requests the slot and lets go. The switch button moves
 * the hub to its next gun and makes the same kind of request with a shorter hold.
 */
#include "game/player/InGameController.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/InGameMenu.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "game/player/InputControl.hpp"

namespace game {

namespace {
// The kit keeps the requested slot drawn as long as the flag is held; these end the request.
constexpr float kGiveWeaponsDelay = 0.5f;
constexpr float kStartRequestSeconds = 1.5f;
constexpr float kSwitchRequestSeconds = 1.f;
}  // namespace

void InGameController::Start() {
    SetInitialRefernce();
    startRoutine(GunLoadatStart(), "GunLoadatStart");
}

void InGameController::SetInitialRefernce() {
    if (!inputcontroller) inputcontroller = app().findObjectOfType<InputControl>();
    if (!menucontroller) menucontroller = app().findObjectOfType<eng::fps::InGameMenu>();
    if (!weaponList) weaponList = app().findObjectOfType<eng::fps::WeaponOrder>();
    if (!inputcontroller) eng::logWarning("{}: InGameController.inputcontroller: no InputControl in the scene", name());
    if (!menucontroller) eng::logWarning("{}: InGameController.menucontroller: no InGameMenu in the scene", name());
    if (!weaponList) eng::logWarning("{}: InGameController.weaponList: no WeaponOrder in the scene", name());
    // Comes last because it needs both the hub and the weapon order found above.
    UpdateWeaponIndex();
}

int InGameController::slotNamed(const std::string& gunName) const {
    eng::fps::WeaponOrder* order = weaponList.get();
    if (!order) return -1;
    // The loop runs to the end, so if two slots hold weapons of the same name, the later slot
    // wins.
    int found = -1;
    for (int slot = 0; slot < order->slotCount(); ++slot) {
        eng::fps::Weapon* w = order->weaponAt(slot);
        if (w && w->gameObject().name == gunName) found = slot;
    }
    return found;
}

void InGameController::UpdateWeaponIndex() {
    if (!inputcontroller) return;
    if (int slot = slotNamed(inputcontroller->CurrentGunName); slot >= 0) WeaponIndex = slot;
}

eng::Routine InGameController::GunLoadatStart() {
    co_await eng::wait(kGiveWeaponsDelay);
    if (menucontroller) menucontroller->giveAllWeapons();
    // WeaponIndex is read after the wait, so a switch made during the first half second decides
    // which gun is drawn here.
    if (inputcontroller) inputcontroller->ChangeWeapon(WeaponIndex);
    co_await eng::wait(kStartRequestSeconds);
    if (inputcontroller) inputcontroller->RemoveAllWeapons();
}

void InGameController::ChangeWeapon() {
    if (!inputcontroller || inputcontroller->Sniper.empty()) return;
    const std::string next = inputcontroller->GetNextGunNumber();
    // A gun missing from the weapon order keeps the previous slot.
    if (int slot = slotNamed(next); slot >= 0) WeaponIndex = slot;
    inputcontroller->ChangeWeapon(WeaponIndex);
    startRoutine(RemoveAllWeapons());
}

eng::Routine InGameController::RemoveAllWeapons() {
    co_await eng::wait(kSwitchRequestSeconds);
    if (inputcontroller) inputcontroller->RemoveAllWeapons();
}

}  // namespace game
