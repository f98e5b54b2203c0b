// The mission's weapon loadout: which guns are available, the per-level rule for the rocket launcher,
// the equipped gun drawn at the start, and the weapon-switch button's cycle through the slot requests.
#include <algorithm>

#include "player_test_support.hpp"

namespace playertest {
namespace {

const std::vector<std::string> kStarterGuns = {"M1911", "RPG", "MP5", "M4", "Shotgun", "Sniper"};

TEST_F(PlayerYard, TheSixStarterGunsAreAlwaysAvailableAndOthersOnlyWhenBoughtOrEquipped) {
    struct Case {
        const char* mk11Status;  // "-": no key
        bool available;
    };
    for (const Case c : {Case{"unpurchased", false}, Case{"purchased", true}, Case{"equiped", true},
                         Case{"Purchased", false}, Case{"equipped", false}, Case{"-", false}}) {
        SCOPED_TRACE(c.mk11Status);
        // The store says the starter guns are not owned: creating the player writes them owned first.
        for (const auto& g : kStarterGuns) app.prefs().setString(g + "_status", "unpurchased");
        if (std::string(c.mk11Status) == "-") app.prefs().deleteKey("MK 11_status");
        else app.prefs().setString("MK 11_status", c.mk11Status);

        InputControl& h = extraHub(kSceneGuns);
        std::vector<std::string> expected = kStarterGuns;
        if (c.available) expected.push_back("MK 11");
        EXPECT_EQ(namesOf(h.Sniper), expected);
        for (const auto& g : kStarterGuns) EXPECT_EQ(app.prefs().getString(g + "_status"), "purchased") << g;
        EXPECT_EQ(app.prefs().getString("Sniper_CurrentGunName"), "MK 11");
        app.destroy(h.gameObject());
        frames(1);
    }
}

TEST_F(PlayerYard, TheRocketLauncherIsKeptOnlyOnLevelIndexTwoAndFromSixOn) {
    struct Case {
        int levelNo;
        bool rpgKept;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, false},
                         Case{5, false}, Case{6, true}, Case{7, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.levelNo);
        InputControl& h = extraHub(kSceneGuns);
        h.SetWeaponWithLevel(c.levelNo);
        std::vector<std::string> expected = kStarterGuns;
        if (!c.rpgKept) expected.erase(expected.begin() + 1);
        EXPECT_EQ(namesOf(h.Sniper), expected);
        app.destroy(h.gameObject());
        frames(1);
    }
}

TEST_F(PlayerYard, OnlyTheFirstRocketLauncherIsTrimmedAndTheEquippedIndexIsNotAdjusted) {
    equip("Shotgun");
    InputControl& h = extraHub({"M1911", "RPG", "MP5", "RPG", "Shotgun"});
    ASSERT_EQ(h.activeGunIndex, 4);
    h.SetWeaponWithLevel(3);
    EXPECT_EQ(namesOf(h.Sniper), (std::vector<std::string>{"M1911", "MP5", "RPG", "Shotgun"}));
    EXPECT_EQ(h.activeGunIndex, 4);  // now past the end: the next step starts again at the first gun
    EXPECT_EQ(h.CurrentGunName, "Shotgun");
    EXPECT_EQ(h.GetNextGunNumber(), "M1911");
}

TEST_F(PlayerYard, TheEquippedGunIsDrawnHalfASecondInAndItsRequestEndsAtTwoSeconds) {
    equip("M4");
    for (auto* w : guns) {
        w->carried = w->gameObject().name == "M1911";  // the kit starts with the pistol only
        w->reserveAmmo = 0;
        w->maxReserveAmmo = 90;
    }
    wake();
    EXPECT_EQ(hub->CurrentGunName, "M4");
    EXPECT_EQ(hub->activeGunIndex, 3);
    EXPECT_EQ(controller->WeaponIndex, 3);
    EXPECT_EQ(rig.order->currentSlot(), 0);

    run(0.45f);
    EXPECT_TRUE(requestedSlots(*hub).empty());
    EXPECT_FALSE(gun("M4").carried);

    run(0.1f);  // 0.55 s
    EXPECT_EQ(requestedSlots(*hub), std::vector<int>{3});
    for (auto* w : guns) {
        EXPECT_TRUE(w->carried) << w->gameObject().name;
        EXPECT_EQ(w->reserveAmmo, 90) << w->gameObject().name;
    }
    EXPECT_EQ(rig.order->currentSlot(), 3);
    EXPECT_TRUE(gun("M4").gameObject().activeSelf());

    run(1.4f);  // 1.95 s
    EXPECT_EQ(requestedSlots(*hub), std::vector<int>{3});
    run(0.1f);  // 2.05 s
    EXPECT_TRUE(requestedSlots(*hub).empty());
    run(1);
    EXPECT_EQ(rig.order->currentSlot(), 3);
}

TEST_F(PlayerYard, WithoutAnAvailableEquippedGunNothingIsRequestedAndTheKitKeepsItsFirstGun) {
    for (const char* equipped : {"NAN", "AK47", ""}) {
        SCOPED_TRACE(equipped);
        equip(equipped);
        InputControl& h = extraHub(kSceneGuns);
        EXPECT_EQ(h.CurrentGunName, "non");
        EXPECT_EQ(h.activeGunIndex, 0);
        app.destroy(h.gameObject());
        frames(1);
    }
    equip("NAN");
    wake();
    EXPECT_EQ(controller->WeaponIndex, 0);
    for (int i = 0; i < frametest::framesFor(2.5f); ++i) {
        frames(1);
        ASSERT_TRUE(requestedSlots(*hub).empty()) << "frame " << i;
    }
    EXPECT_EQ(rig.order->currentSlot(), 0);
}

// Presses the switch button every 1.2 s (after the previous request has ended) and returns the gun
// name and the slot requested by each press, with the slot the kit then draws.
struct Press {
    std::string gun;
    std::vector<int> requested;
    int drawn;
};

class SwitchButton : public PlayerYard {
protected:
    std::vector<Press> press(int times) {
        std::vector<Press> out;
        for (int i = 0; i < times; ++i) {
            controller->ChangeWeapon();
            Press p{hub->CurrentGunName, requestedSlots(*hub), -1};
            run(0.1f);
            p.drawn = rig.order->currentSlot();
            run(0.95f);
            EXPECT_TRUE(requestedSlots(*hub).empty()) << "the request of press " << i << " still held at 1.05 s";
            run(0.15f);
            out.push_back(p);
        }
        return out;
    }
    void startMission() {
        wake();
        run(2.1f);  // past the start-of-mission request
    }
};

TEST_F(SwitchButton, CyclesThroughTheAvailableGunsAndWrapsToTheFirst) {
    equip("Shotgun");
    startMission();
    ASSERT_EQ(rig.order->currentSlot(), 4);
    auto presses = press(7);  // Sniper, M1911, RPG, MP5, M4, Shotgun, Sniper (MK 11 is not owned)
    const std::vector<std::pair<std::string, int>> expected = {
        {"Sniper", 5}, {"M1911", 0}, {"RPG", 1}, {"MP5", 2}, {"M4", 3}, {"Shotgun", 4}, {"Sniper", 5}};
    ASSERT_EQ(presses.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(presses[i].gun, expected[i].first);
        // Slot 0 has no request flag: the pistol is asked for with none, and the kit keeps the rifle.
        const std::vector<int> flags = expected[i].second == 0 ? std::vector<int>{} : std::vector<int>{expected[i].second};
        EXPECT_EQ(presses[i].requested, flags);
        EXPECT_EQ(presses[i].drawn, expected[i].second == 0 ? 5 : expected[i].second);
    }
}

TEST_F(SwitchButton, WithOneAvailableGunEveryPressRequestsItsSlotAgain) {
    hub->Guns = {Ref<fps::Weapon>(&gun("MP5"))};
    equip("MP5");
    startMission();
    for (const Press& p : press(3)) {
        EXPECT_EQ(p.gun, "MP5");
        EXPECT_EQ(p.requested, std::vector<int>{2});
        EXPECT_EQ(p.drawn, 2);
    }
}

TEST_F(SwitchButton, AGunMissingFromTheWeaponOrderRenamesTheChoiceButRequestsThePreviousSlot) {
    GameObject& loose = app.createObject("AK47");  // a gun of the scene the kit does not hold
    fps::Weapon& ak = loose.addComponent<fps::Weapon>();
    app.prefs().setString("AK47_status", "purchased");
    hub->Guns = {Ref<fps::Weapon>(&gun("M4")), Ref<fps::Weapon>(&ak), Ref<fps::Weapon>(&gun("Shotgun"))};
    equip("M4");
    startMission();
    auto presses = press(2);
    EXPECT_EQ(presses[0].gun, "AK47");
    EXPECT_EQ(presses[0].requested, std::vector<int>{3});
    EXPECT_EQ(presses[0].drawn, 3);
    EXPECT_EQ(presses[1].gun, "Shotgun");
    EXPECT_EQ(presses[1].requested, std::vector<int>{4});
}

TEST_F(SwitchButton, WithNoAvailableGunThePressDoesNothing) {
    hub->Guns.clear();
    equip("M4");
    startMission();
    controller->WeaponIndex = 3;
    controller->ChangeWeapon();
    EXPECT_EQ(hub->CurrentGunName, "non");
    EXPECT_EQ(hub->activeGunIndex, 0);
    EXPECT_EQ(controller->WeaponIndex, 3);
    EXPECT_TRUE(requestedSlots(*hub).empty());
}

TEST_F(PlayerYard, ASlotRequestSetsOnlyTheFlagOfSlotsOneToNine) {
    wake();
    for (int index : {-1, 0, 1, 2, 5, 9, 10}) {
        SCOPED_TRACE(index);
        hub->selectWeap0Press = true;  // cleared by every request, never set
        hub->selectWeap7Press = true;
        hub->ChangeWeapon(index);
        EXPECT_EQ(requestedSlots(*hub), index >= 1 && index <= 9 ? std::vector<int>{index} : std::vector<int>{});
    }
    hub->RemoveAllWeapons();
    EXPECT_TRUE(requestedSlots(*hub).empty());
}

}  // namespace
}  // namespace playertest
