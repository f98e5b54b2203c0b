// The weapon order: slot-request flags, cycling, grenades without drawing, and giving all weapons.
#include "engine/audio/Audio.hpp"
#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/InGameMenu.hpp"
#include "engine/fpskit/ProjectileTemplates.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "fpskit_test_support.hpp"

namespace fpskittest {
namespace {

// Checks how input flags on the record decide which weapon is drawn, thrown or carried. The
// fixture adds four guns, and the tests raise a flag, let frames pass so the weapon order can
// react, and then read the current slot or the active gun objects. Flags stay up until the test
// lowers them, so how long one is held is part of what is tested. The menu tests call
// giveAllWeapons directly and then look at the guns.
class Slots : public KitRange {
protected:
    std::vector<Weapon*> guns;
    Slots() {
        // Slots are numbered in the order of adding, so M1911 is slot 0 and Shotgun is slot 3.
        for (const char* name : {"M1911", "MP5", "M4", "Shotgun"}) guns.push_back(&gun(name));
    }
    // The flag stays set for a while, as the game's switch routine holds it.
    void holdFlag(int slot, float seconds) {
        record->setSlotRequest(slot, true);
        run(seconds);
        record->clearSlotRequests();
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (Weapon* w : guns) out.push_back(w->gameObject().activeSelf());
        return out;
    }
};

TEST_F(Slots, FlagNDrawsSlotNWhenItExistsAndIsNotDrawn) {
    frames(2);
    EXPECT_EQ(rig.order->currentSlot(), 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));

    struct Step {
        int flag;
        int expected;
    };
    guns[1]->carried = false;
    // Each step starts from the slot the one before left drawn. Flags 7 and 9 have no slot and
    // slot 1 is not carried, so these three change nothing.
    for (Step s : {Step{2, 2}, Step{7, 2}, Step{1, 2}, Step{3, 3}, Step{0, 0}, Step{9, 0}}) {
        holdFlag(s.flag, 0.1f);
        EXPECT_EQ(rig.order->currentSlot(), s.expected) << "flag " << s.flag;
    }
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Slots, AHeldFlagForTheDrawnSlotDoesNotDrawItAgain) {
    guns[2]->drawTime = 0.5f;
    frames(2);
    // Held for a second: drawn once at its start, so it is ready after half a second.
    record->setSlotRequest(2, true);
    // If the held flag started a new draw each frame, the 0.5 s draw time would never run out and
    // the gun would not be ready here.
    run(0.7f);
    EXPECT_TRUE(guns[2]->ready());
    EXPECT_TRUE(guns[2]->pullTrigger());
    record->clearSlotRequests();
}

TEST_F(Slots, NextAndPreviousCycleThroughCarriedGunsLeavingGrenadesOut) {
    Weapon& grenade = gun("Grenade", WeaponKind::Grenade);
    guns[2]->carried = false;
    frames(2);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Raised for exactly one frame per step. From slot 0 the order goes to 1, skips the
        // uncarried 2 to reach 3, then wraps past the grenade to 0 and on to 1.
        record->selectNextPress = true;
        frames(1);
        record->selectNextPress = false;
        seen.push_back(rig.order->currentSlot());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 0, 1}));
    record->selectPrevPress = true;
    frames(1);
    record->selectPrevPress = false;
    EXPECT_EQ(rig.order->currentSlot(), 0);

    record->selectGrenPress = true;
    frames(1);
    record->selectGrenPress = false;
    EXPECT_EQ(rig.order->current(), &grenade);
}

TEST_F(Slots, GiveAllWeaponsCarriesEveryWeaponWithAFullReserveAndPlaysTheButtonSound) {
    for (Weapon* w : guns) {
        w->carried = false;
        w->reserveAmmo = 0;
        w->maxReserveAmmo = 120;
    }
    guns[0]->carried = true;
    rig.menu->buttonSound = AudioClip::fromFloats("Button", std::vector<float>(441, 0.1f));
    frames(2);
    // Baseline: slot 3 is not carried yet, so the same request that works at the end has no effect
    // here.
    holdFlag(3, 0.1f);
    EXPECT_EQ(rig.order->currentSlot(), 0);

    rig.menu->giveAllWeapons();
    for (Weapon* w : guns) {
        EXPECT_TRUE(w->carried);
        EXPECT_EQ(w->reserveAmmo, 120);
    }
    const auto& plays = Audio::of(app).playLog();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "Button");
    holdFlag(3, 0.1f);
    EXPECT_EQ(rig.order->currentSlot(), 3);
}

TEST_F(Slots, TheMenuFindsThePlayersWeaponOrderWhenNotToldWhichOne) {
    GameObject& hud = app.createObject("HUD");
    auto& menu = hud.addComponent<InGameMenu>();
    guns[3]->carried = false;
    // No frame runs before this call, so finding the weapon order cannot depend on an update.
    menu.giveAllWeapons();
    EXPECT_TRUE(guns[3]->carried);
    EXPECT_EQ(menu.weaponOrder.get(), rig.order);
}

TEST_F(Slots, EachRiseOfGrenadeHoldThrowsOneGrenadeWithoutDrawingIt) {
    Weapon& grenades = gun("Grenade", WeaponKind::Grenade);
    // One in the clip and one in reserve allow two throws in all.
    grenades.clipSize = grenades.ammoInClip = 1;
    grenades.reserveAmmo = 1;
    grenades.reloadTime = 0.5f;
    grenades.fireRate = 0.2f;
    auto& launcher = grenades.gameObject().addComponent<WeaponLauncher>();
    launcher.projectile = &makeGrenadeTemplate(app);
    launcher.speed = 10;
    frames(2);

    auto countGrenades = [&] { return int(app.findObjectsOfType<Explosive>().size()); };
    record->grenadeHold = true;
    // Longer than the 0.5 s reload, so a lack of ammunition is not what limits the hold to one
    // throw.
    run(0.7f);  // held: one throw
    EXPECT_EQ(countGrenades(), 1);
    record->grenadeHold = false;
    // This frame with the flag down is needed: without it the next line would not be a new rise.
    frames(1);
    record->grenadeHold = true;
    frames(1);
    record->grenadeHold = false;
    EXPECT_EQ(countGrenades(), 2);
    EXPECT_EQ(rig.order->currentSlot(), 0);  // the pistol stayed drawn
    EXPECT_FALSE(grenades.hasAmmo());

    frames(1);
    record->grenadeHold = true;
    frames(1);
    EXPECT_EQ(countGrenades(), 2);  // none left
}

}  // namespace
}  // namespace fpskittest
