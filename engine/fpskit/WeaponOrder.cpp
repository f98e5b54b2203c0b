/*
 * Decides which held weapon is drawn. Start makes the first choice itself; later changes go
 * through selectSlot, which holsters the old weapon, activates the new one alone and starts its
 * draw time. throwGrenade stands outside this and can pull the trigger of a weapon that is not
 * drawn. current_ is -1 while nothing is drawn.
 */
#include "engine/fpskit/WeaponOrder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Weapon.hpp"

namespace eng::fps {

Weapon* WeaponOrder::weaponAt(int slot) const {
    // The range check also serves current(), which passes -1 while nothing is drawn and gets null.
    if (slot < 0 || slot >= slotCount()) return nullptr;
    return weapons[size_t(slot)].get();
}

bool WeaponOrder::hasSlot(int slot) const {
    const Weapon* w = weaponAt(slot);
    return w && w->carried;
}

int WeaponOrder::slotOf(const Weapon& weapon) const {
    for (int i = 0; i < slotCount(); ++i)
        if (weaponAt(i) == &weapon) return i;
    return -1;
}

void WeaponOrder::showOnly(int slot) {
    for (int i = 0; i < slotCount(); ++i)
        if (Weapon* w = weaponAt(i)) w->gameObject().setActive(i == slot);
}

void WeaponOrder::add(Weapon& weapon) {
    weapons.emplace_back(&weapon);
    // Before Start the weapon is just listed; Start then picks a slot and sets which objects are
    // active.
    if (!started_) return;
    if (current_ < 0 && weapon.carried) {
        selectSlot(slotCount() - 1);
    } else {
        weapon.gameObject().setActive(false);
    }
}

void WeaponOrder::Start() {
    started_ = true;
    int first = hasSlot(startSlot) ? startSlot : -1;
    for (int i = 0; first < 0 && i < slotCount(); ++i)
        if (hasSlot(i)) first = i;
    current_ = first;
    showOnly(first);
    if (Weapon* w = current()) w->draw();
}

bool WeaponOrder::selectSlot(int slot) {
    if (!hasSlot(slot) || slot == current_) return false;
    if (Weapon* old = current()) old->holster();
    current_ = slot;
    showOnly(slot);
    current()->draw();
    return true;
}

bool WeaponOrder::cycle(int step, bool grenades) {
    int n = slotCount();
    if (n == 0) return false;
    // With nothing drawn, a forward step begins at -1 so that slot 0 is tried first; a backward
    // step begins at 0 and tries the last slot first.
    int from = current_ < 0 ? (step > 0 ? -1 : 0) : current_;
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps the slot from going negative: with 3 slots, one step back from 0
        // gives (-1 + 3) % 3 = 2. At k == n the search is back at its start, where selectSlot
        // refuses the drawn slot.
        int slot = ((from + step * k) % n + n) % n;
        const Weapon* w = weaponAt(slot);
        if (hasSlot(slot) && (w->kind == WeaponKind::Grenade) == grenades) return selectSlot(slot);
    }
    return false;
}

bool WeaponOrder::selectNext() { return cycle(+1, false); }
bool WeaponOrder::selectPrevious() { return cycle(-1, false); }
bool WeaponOrder::selectNextGrenade() { return cycle(+1, true); }

bool WeaponOrder::throwGrenade() {
    Weapon* drawn = current();
    if (drawn && drawn->kind == WeaponKind::Grenade) return drawn->pullTrigger();
    for (int i = 0; i < slotCount(); ++i) {
        Weapon* w = weaponAt(i);
        if (hasSlot(i) && w->kind == WeaponKind::Grenade && w->hasAmmo()) return w->pullTrigger();
    }
    return false;
}

void WeaponOrder::Update() {
    const FpsInputRecord* record = findOnPlayer<FpsInputRecord>(*this);
    const PlayerBody* body = findOnPlayer<PlayerBody>(*this);
    if (!record || (body && body->down())) {
        // Followed even while the body is down, so a button held through that time does not count
        // as a new press afterwards.
        grenadeWasHeld_ = record && record->grenadeHold;
        return;
    }
    for (int slot = 0; slot < FpsInputRecord::kSlotCount; ++slot) {
        if (record->slotRequested(slot) && hasSlot(slot) && slot != current_) {
            selectSlot(slot);
            break;
        }
    }
    if (record->selectNextPress) selectNext();
    if (record->selectPrevPress) selectPrevious();
    if (record->selectGrenPress) selectNextGrenade();
    if (record->grenadeHold && !grenadeWasHeld_) throwGrenade();
    grenadeWasHeld_ = record->grenadeHold;
}

}  // namespace eng::fps
