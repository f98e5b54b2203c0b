#pragma once
// The weapons the player holds, slot 0 first, and which one is drawn. Only the drawn weapon's object
// is active. A slot "exists" when it holds a weapon that is carried.
//
// Each frame it reads the input record:
//   - slot-request flags: while flag N is set and slot N exists and is not drawn, slot N is drawn
//     (flags are looked at from slot 0 up; the first that applies wins);
//   - selectNextPress / selectPrevPress: the next / previous carried gun (grenades left out), cyclic;
//   - selectGrenPress: the next carried grenade kind;
//   - grenadeHold rising: a grenade is thrown at once, from the drawn grenade or else from the first
//     carried grenade kind that has one, without drawing it.
// At its start it draws `startSlot` if that slot exists, else the first slot that does.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class Weapon;

class WeaponOrder : public Component {
public:
    std::vector<Ref<Weapon>> weapons;
    int startSlot = 0;

    int executionOrder() const override { return 50; }

    int slotCount() const { return int(weapons.size()); }
    Weapon* weaponAt(int slot) const;
    bool hasSlot(int slot) const;
    Weapon* current() const { return weaponAt(current_); }
    int currentSlot() const { return current_; }
    // The slot holding `weapon`, or -1.
    int slotOf(const Weapon& weapon) const;

    // Appends a weapon (holstered unless nothing is drawn yet and the order has started).
    void add(Weapon& weapon);
    // Draws the weapon of `slot`; false when the slot does not exist or is drawn already.
    bool selectSlot(int slot);
    bool selectNext();
    bool selectPrevious();
    bool selectNextGrenade();
    bool throwGrenade();

    void Start() override;
    void Update() override;

private:
    bool cycle(int step, bool grenades);
    void showOnly(int slot);

    int current_ = -1;
    bool started_ = false;
    bool grenadeWasHeld_ = false;
};

}  // namespace eng::fps
