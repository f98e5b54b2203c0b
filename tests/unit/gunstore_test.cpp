// The gun store screen in the real menu scene with the game's catalogue: seeding of the gun keys, the
// gun on show, buying with cash and gold, equipping, the tabs and the steps between guns. Catalogue
// guns used here: Rifle MP5 (500 cash), M1911 (900 cash), M4 (3000 cash), Shotgun (80 gold); Sniper
// MK 11 (1200 cash), Sniper (120 gold).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/GunStore.hpp"
#include "game/services/SoundBank.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::MenuRun;

// Object name of the pop-up that reports purchases and refusals; takePopUp builds the paths of its
// title, message and button from it.
const char* const kPopUp = "GenericPopUp(Clone)";

// A menu scene run with the store open. `setUp` changes the store before any component starts.
struct StoreRun {
    // Owns the running scene; the helpers below all read or drive it, so they show what the player
    // would see at that moment.
    MenuRun run;

    // The order is the point here: the scene must be loaded before its preferences can be changed,
    // and they must be changed before start, because the gun keys are seeded and the first gun is
    // chosen from what is stored by then. The short run at the end lets the menu change finish
    // before a test looks at the screen.
    template <class SetUp>
    explicit StoreRun(SetUp setUp) {
        run.load();
        setUp(run.prefs());
        run.start();
        run.hub().OpenMenu("GunStore");
        run.seconds(0.2f);
    }
    StoreRun() : StoreRun([](eng::PrefStore&) {}) {}

    // Looks the component up on each call and dereferences it directly, so it may be used only
    // while the scene holds a GunStore.
    game::GunStore& store() { return *run.app.findObjectOfType<game::GunStore>(); }
    std::string shown() { return run.text("GunStore/CurrentGunName"); }
    // The sprite of the buy button tells the state of the gun on show: "buy" for one not owned,
    // "equip" for one owned but not in its slot, "equipped" for the one in the slot.
    std::string look() { return run.object("GunStore/buyBtn").getComponent<eng::ui::Image>()->sprite; }
    std::string pref(const std::string& key) { return run.prefs().getString(key); }
    float fill(const std::string& bar) {
        return run.object("GunStore/" + bar).getComponent<eng::ui::Image>()->fillAmount();
    }
    // Clicks a control below the store and runs one frame so that the effects can be read at once.
    // The result is that of the click, so a test can stop when the control could not be pressed.
    bool press(const std::string& control) {
        bool ok = run.click("GunStore/" + control);
        run.frames(1);
        return ok;
    }
    // The pop-up on screen, as "title | message", closed with its button.
    std::string takePopUp() {
        // Returns a marker instead of an empty string, so a test can state that no pop-up is
        // expected and a failure message stays readable.
        if (!run.find(kPopUp)) return "<no pop-up>";
        // The texts must be read before the click, because the button closes the pop-up.
        std::string seen = run.text(std::string(kPopUp) + "/title") + " | " + run.text(std::string(kPopUp) + "/msg");
        run.click(std::string(kPopUp) + "/PopUpAction");
        run.frames(1);
        return seen;
    }
};

// --- first start ---

TEST(GunStoreStartTest, AFreshPlayerHasEveryRifleUnpurchasedBothSlotsEmptyAndSeesTheMp5ToBuy) {
    StoreRun s;
    for (const std::string rifle : {"MP5", "M1911", "M4", "Shotgun"})
        EXPECT_EQ(s.pref(rifle + "_status"), "unpurchased") << rifle;
    // Sniper guns get no status key at seeding. The absence carries meaning: later tests show that
    // such a gun counts as owned.
    for (const std::string sniper : {"MK 11", "Sniper"})
        EXPECT_FALSE(s.run.prefs().hasKey(sniper + "_status")) << sniper;
    // "NAN" is the stored text for an empty slot, not a number.
    EXPECT_EQ(s.pref("Sniper_CurrentGunName"), "NAN");
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "NAN");

    EXPECT_EQ(s.shown(), "MP5");
    EXPECT_EQ(s.run.text("GunStore/CurrentGunPrice"), "500");
    EXPECT_EQ(s.run.object("GunStore/priceIcon").getComponent<eng::ui::Image>()->sprite, "cashIcon");
    EXPECT_EQ(s.run.object("GunStore/GunImg").getComponent<eng::ui::Image>()->sprite, "MP5");
    EXPECT_FLOAT_EQ(s.fill("rangeBar"), 0.30f);
    EXPECT_FLOAT_EQ(s.fill("clipBar"), 0.70f);
    EXPECT_FLOAT_EQ(s.fill("damageBar"), 0.35f);
    EXPECT_FLOAT_EQ(s.fill("accuracyBar"), 0.55f);
    EXPECT_EQ(s.look(), "buy");
    EXPECT_EQ(s.run.text("GunStore/buyBtn"), "BUY");
    EXPECT_EQ(s.store().priceType, "cash");
    EXPECT_EQ(s.store().priceOfGun, "500");
}

TEST(GunStoreStartTest, StoredOwnershipAndSlotsAreKeptAndShown) {
    // Leaves M1911 without a status on purpose, to show that seeding fills the one gap without
    // touching the values beside it.
    StoreRun s([](eng::PrefStore& prefs) {
        prefs.setString("MP5_status", "equiped");
        prefs.setString("M4_status", "purchased");
        prefs.setString("Rifle_CurrentGunName", "MP5");
        prefs.setString("Sniper_CurrentGunName", "Sniper");
    });
    EXPECT_EQ(s.pref("MP5_status"), "equiped");
    EXPECT_EQ(s.pref("M4_status"), "purchased");
    EXPECT_EQ(s.pref("M1911_status"), "unpurchased");
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "MP5");
    EXPECT_EQ(s.pref("Sniper_CurrentGunName"), "Sniper");
    EXPECT_EQ(s.look(), "equipped");
    EXPECT_EQ(s.run.text("GunStore/buyBtn"), "EQUIPPED");
    // M4 is owned but the rifle slot holds the MP5, so the button offers to equip it.
    s.store().getDataForGun("Rifle", "M4");
    EXPECT_EQ(s.look(), "equip");
}

// --- stepping and tabs ---

TEST(GunStoreBrowseTest, NextAndPreviousStepThroughTheShownTypeAndWrapRound) {
    StoreRun s;
    // Each entry is a control and the gun expected after it, starting from the MP5. The rifles run
    // MP5, M1911, M4, Shotgun, so the fourth step forward wraps to the MP5 and one step back from
    // there gives the Shotgun. The sniper tab restarts at MK 11 and wraps between two guns.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"nextGun", "M1911"}, {"nextGun", "M4"},           {"nextGun", "Shotgun"}, {"nextGun", "MP5"},
        {"previousGun", "Shotgun"}, {"openSniperTab", "MK 11"}, {"nextGun", "Sniper"}, {"nextGun", "MK 11"},
        {"previousGun", "Sniper"},  {"openGunType Rifle", "MP5"}};
    for (const auto& [control, expected] : steps) {
        // Stops the test on a failed press, since each step starts from the gun the previous one
        // left on screen.
        ASSERT_TRUE(s.press(control));
        EXPECT_EQ(s.shown(), expected) << "after " << control;
    }
    EXPECT_EQ(s.run.text("GunStore/CurrentGunPrice"), "500");
}

TEST(GunStoreBrowseTest, TheRifleTabEquipsTheMp5EvenUnboughtAndNotesTheType) {
    StoreRun s;
    ASSERT_TRUE(s.press("openGunType Rifle"));
    // The tab fills the slot, which was "NAN" on a fresh start, without looking at ownership.
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "MP5");
    EXPECT_EQ(s.pref("CurrentGunType"), "Rifle");
    EXPECT_EQ(s.pref("MP5_status"), "unpurchased");
    // The missing purchase outweighs the slot: the MP5 is in the rifle slot, yet the button still
    // offers to buy it.
    EXPECT_EQ(s.look(), "buy");

    s.store().openGunType("Sniper");  // only the rifle tab does anything
    EXPECT_EQ(s.shown(), "MP5");
    EXPECT_EQ(s.pref("Sniper_CurrentGunName"), "NAN");
}

TEST(GunStoreBrowseTest, OpenGunNameShowsRiflesOnly) {
    StoreRun s;
    s.store().openGunName("M4");
    EXPECT_EQ(s.shown(), "M4");
    s.store().openGunName("Sniper");  // a sniper gun: no rifle picture of that name
    EXPECT_EQ(s.shown(), "M4");
}

TEST(GunStoreBrowseTest, TheHubOpensTheStoreOnAGunOfEitherType) {
    StoreRun s;
    // Leaves the store first, so that the hub has to open it again and choose the gun, rather than
    // change a store already on screen.
    s.run.hub().OpenMenu("MainMenu");
    s.run.seconds(0.2f);
    ASSERT_TRUE(s.run.hub().openGunStoreOn("Sniper"));
    s.run.seconds(0.2f);
    EXPECT_EQ(s.run.alpha("GunStore"), 1);
    EXPECT_EQ(s.shown(), "Sniper");
    EXPECT_EQ(s.store().TypeOfGun, "Sniper");
    EXPECT_EQ(s.run.object("GunStore/priceIcon").getComponent<eng::ui::Image>()->sprite, "goldIcon");
    EXPECT_EQ(s.look(), "equip");  // a sniper gun without a status counts as owned
}

TEST(GunStoreBrowseTest, TheEmptyInventoryPopUpOpensTheStoreOnTheRecommendedGun) {
    StoreRun s;
    s.run.hub().OpenMenu("MainMenu");
    s.run.seconds(0.2f);
    // The fourth argument names the recommended gun and the fifth the pop-up object, which the
    // click below uses as its path.
    s.run.hub().raisePopUp("Empty Inventory", "You need a sniper gun", "GUN STORE", "Sniper", "EmptyInventory");
    s.run.frames(1);
    ASSERT_TRUE(s.run.click("EmptyInventory/PopUpAction"));
    s.run.seconds(0.2f);
    EXPECT_EQ(s.run.alpha("GunStore"), 1);
    EXPECT_EQ(s.shown(), "Sniper");
    EXPECT_EQ(s.run.text("GunStore/CurrentGunPrice"), "120");
    EXPECT_EQ(s.run.object("GunStore/GunImg").getComponent<eng::ui::Image>()->sprite, "Sniper");
}

// --- buying ---

TEST(GunStoreBuyTest, AShortBalanceIsRefusedAndChangesNothing) {
    // One refused purchase: the starting balances, the gun to try, and the control that leads to
    // it. A null step means staying on the MP5, which is shown first.
    struct Case {
        const char* name;
        int cash, gold;
        const char* gun;  // reached from the MP5
        const char* step;
        const char* title;
    };
    // Each case is one short of the price, 499 against 500 cash and 79 against 80 gold, while the
    // other currency would cover the number. A check against the wrong balance would let the
    // purchase through.
    for (const Case& c : {Case{"cash", 499, 100, "MP5", nullptr, "Insufficient Cash"},
                          Case{"gold", 1500, 79, "Shotgun", "previousGun", "Insufficient Gold"}}) {
        SCOPED_TRACE(c.name);
        StoreRun s([&](eng::PrefStore& prefs) {
            prefs.setInt("total_cash", c.cash);
            prefs.setInt("total_gold", c.gold);
        });
        if (c.step) {
            ASSERT_TRUE(s.press(c.step));
        }
        ASSERT_EQ(s.shown(), c.gun);
        ASSERT_TRUE(s.press("buyBtn"));
        // The title names the currency that is short, but the message is the same for both and
        // speaks of cash even for a gold gun.
        EXPECT_EQ(s.takePopUp(), std::string(c.title) + " | Get contracts and earn more cash");
        EXPECT_EQ(s.run.prefs().getInt("total_cash"), c.cash);
        EXPECT_EQ(s.run.prefs().getInt("total_gold"), c.gold);
        EXPECT_EQ(s.pref(std::string(c.gun) + "_status"), "unpurchased");
        // This key is written when a rifle is bought, so a refused purchase must not leave it
        // behind.
        EXPECT_FALSE(s.run.prefs().hasKey("Rifle_Gun"));
        EXPECT_EQ(s.look(), "buy");
        EXPECT_GE(menustest::logged("buy gun nameRifle"), 1);
    }
}

// A full disk once said "Congratulations!" and showed the new balance while nothing was stored.
TEST(GunStoreBuyTest, APurchaseTheStoreRefusesSaysSoAndLeavesCashAndGunAsStored) {
    StoreRun s;
    // From here on the store refuses every write, which stands in for a full disk. The gate is set
    // after the start, so seeding has already gone through.
    s.run.prefs().setWriteGate([] { return false; });
    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.run.find(kPopUp), nullptr) << "no congratulations";
    ASSERT_NE(s.run.find("SaveFailed"), nullptr);
    EXPECT_EQ(s.run.text("SaveFailed/msg"), "Could not save: the disk is full");
    ASSERT_TRUE(s.run.click("SaveFailed/PopUpAction"));
    s.run.frames(1);
    EXPECT_EQ(s.run.prefs().getInt("total_cash"), 1500);
    EXPECT_EQ(s.pref("MP5_status"), "unpurchased");
    // The balance on screen must match what is stored, not what the purchase would have left.
    EXPECT_EQ(s.run.text("cashTxt"), "1500");
    EXPECT_EQ(s.look(), "buy");

    // An empty gate lets writes through again. The same press now succeeds and takes 500 from
    // 1500, which shows that the refused attempt left nothing half done.
    s.run.prefs().setWriteGate({});
    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.takePopUp(), "Congratulations! | You have successfully purchased\nMP5");
    EXPECT_EQ(s.run.prefs().getInt("total_cash"), 1000);
    EXPECT_EQ(s.pref("MP5_status"), "purchased");
}

TEST(GunStoreBuyTest, AGoldGunIsBoughtThenEquippedThenReportedAsEquipped) {
    StoreRun s;
    // One step back from the MP5 wraps to the Shotgun, the rifle priced in gold.
    ASSERT_TRUE(s.press("previousGun"));
    ASSERT_EQ(s.shown(), "Shotgun");

    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.takePopUp(), "Congratulations! | You have successfully purchased\nShotgun");
    // 100 gold at the start minus the price of 80 leaves 20; the cash balance must not move.
    EXPECT_EQ(s.run.prefs().getInt("total_gold"), 20);
    EXPECT_EQ(s.run.prefs().getInt("total_cash"), 1500);
    EXPECT_EQ(s.run.text("Header/goldTxt"), "20");
    EXPECT_EQ(s.pref("Shotgun_status"), "purchased");
    EXPECT_EQ(s.pref("Rifle_Gun"), "Unlocked");
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "NAN");  // owned, not yet equipped
    EXPECT_EQ(s.look(), "equip");

    // The same button now equips, since the gun is owned. Equipping is silent, so no pop-up is
    // expected.
    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.takePopUp(), "<no pop-up>");
    EXPECT_EQ(s.pref("Shotgun_status"), "equiped");
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "Shotgun");
    EXPECT_EQ(s.look(), "equipped");

    // A third press only reports the state; the gold checked below shows that the gun is not
    // charged again.
    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.takePopUp(), "Already Equiped | Shotgun is already equiped");
    EXPECT_EQ(s.look(), "equipped");
    EXPECT_EQ(s.run.prefs().getInt("total_gold"), 20);
}

TEST(GunStoreBuyTest, EquippingASecondGunMovesTheSlotAndTheFirstKeepsItsStatus) {
    StoreRun s([](eng::PrefStore& prefs) {
        prefs.setString("MP5_status", "equiped");
        prefs.setString("M1911_status", "purchased");
        prefs.setString("Rifle_CurrentGunName", "MP5");
    });
    ASSERT_TRUE(s.press("nextGun"));
    ASSERT_EQ(s.shown(), "M1911");
    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.pref("M1911_status"), "equiped");
    // Both guns now carry the status "equiped", so the status alone does not tell which one is in
    // use. The slot key decides that, and the button look follows it.
    EXPECT_EQ(s.pref("MP5_status"), "equiped");
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "M1911");
    EXPECT_EQ(s.run.prefs().getInt("total_cash"), 1500);
    ASSERT_TRUE(s.press("previousGun"));
    EXPECT_EQ(s.look(), "equip");  // the MP5 is owned but no longer in the slot
}

TEST(GunStoreBuyTest, ASniperGunWithoutAStatusIsEquippedWithoutPaying) {
    StoreRun s;
    ASSERT_TRUE(s.press("openSniperTab"));
    ASSERT_EQ(s.shown(), "MK 11");
    // MK 11 costs 1200 cash and the player has 1500, so the purchase would be affordable. Only the
    // unchanged balance at the end proves that no payment took place.
    EXPECT_EQ(s.look(), "equip");
    ASSERT_TRUE(s.press("buyBtn"));
    EXPECT_EQ(s.pref("Sniper_CurrentGunName"), "MK 11");
    EXPECT_EQ(s.pref("MK 11_status"), "equiped");
    EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "NAN");
    EXPECT_EQ(s.run.prefs().getInt("total_cash"), 1500);
}

// A request the catalogue cannot show keeps the previous gun on screen; the button still acts on the
// gun on screen, never on the requested name or under the requested type's slot.
TEST(GunStoreBuyTest, ARequestTheCatalogueLacksLeavesTheButtonOnTheShownGun) {
    // A type and gun pair that getDataForGun cannot show, with a name for the failure trace.
    struct Case {
        const char* name;
        const char* type;
        const char* gun;
    };
    for (const Case& c : {Case{"rifle under the sniper type", "Sniper", "MP5"},
                          Case{"unknown gun", "Rifle", "Ghost"}, Case{"unknown type", "Pistol", "MP5"}}) {
        SCOPED_TRACE(c.name);
        // With 1000 cash the M1911 at 900 leaves exactly 100, which tells its price apart from the
        // 500 of the MP5 that two of the cases request.
        StoreRun s([](eng::PrefStore& prefs) { prefs.setInt("total_cash", 1000); });
        ASSERT_TRUE(s.press("nextGun"));
        ASSERT_EQ(s.shown(), "M1911");
        s.store().getDataForGun(c.type, c.gun);
        // The public fields take over the request even though the screen does not, so they may
        // differ from the gun on show. A buy button that relied on them would act on the wrong
        // gun.
        EXPECT_EQ(s.store().Name, c.gun);
        EXPECT_EQ(s.store().TypeOfGun, c.type);
        EXPECT_EQ(s.shown(), "M1911");
        EXPECT_EQ(s.run.text("GunStore/CurrentGunPrice"), "900");

        ASSERT_TRUE(s.press("buyBtn"));  // buys the M1911 at its own price
        EXPECT_EQ(s.takePopUp(), "Congratulations! | You have successfully purchased\nM1911");
        EXPECT_EQ(s.run.prefs().getInt("total_cash"), 100);
        ASSERT_TRUE(s.press("buyBtn"));  // and equips it in the rifle slot
        EXPECT_EQ(s.pref("Rifle_CurrentGunName"), "M1911");
        EXPECT_EQ(s.pref("Sniper_CurrentGunName"), "NAN");
        EXPECT_EQ(s.pref("MP5_status"), "unpurchased");
        // Neither the unknown name nor the sniper type may leave keys behind, since a stray status
        // would later be read as real ownership.
        EXPECT_FALSE(s.run.prefs().hasKey("Ghost_status"));
        EXPECT_FALSE(s.run.prefs().hasKey("Sniper_Gun"));
    }
}

// --- sound ---

TEST(GunStoreSoundTest, StoreButtonsClickOnlyWhileSoundsAreOn) {
    for (const char* setting : {"True", "False"}) {
        SCOPED_TRACE(setting);
        StoreRun s([&](eng::PrefStore& prefs) { prefs.setString("Sounds", setting); });
        const std::string clip = game::SoundBank::of(s.run.app).click->name();
        // Earlier plays of the clip are subtracted, so only the press below counts.
        const int before = s.run.plays(clip);
        ASSERT_TRUE(s.press("nextGun"));
        EXPECT_EQ(s.run.plays(clip) - before, std::string(setting) == "True" ? 1 : 0);
    }
}

}  // namespace
