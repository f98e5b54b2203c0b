// A weapon's ammunition, reloads, fire rate, drawing and its first shot.
#include "engine/fpskit/PlayerBody.hpp"
#include "fpskit_test_support.hpp"

namespace fpskittest {
namespace {

// Seven rounds exist in all, 3 in the clip and 4 in reserve. The first reload moves 3 and leaves
// 1; the second can move only that one.
TEST_F(KitRange, ShotsEmptyTheClipWhichRefillsFromTheReserveByItself) {
    Weapon& w = gun("MP5");
    w.clipSize = w.ammoInClip = 3;
    w.reserveAmmo = 4;
    w.reloadTime = 1;
    // With no delay between shots, only the ammunition and the reload can hold back a press.
    w.fireRate = 0;
    frames(2);

    for (int i = 0; i < 3; ++i) pressFire();
    EXPECT_EQ(w.ammoInClip, 0);
    EXPECT_TRUE(w.reloading());
    EXPECT_FALSE(w.pullTrigger());  // nothing leaves while reloading
    run(1.05f);
    EXPECT_FALSE(w.reloading());
    EXPECT_EQ(w.ammoInClip, 3);
    EXPECT_EQ(w.reserveAmmo, 1);

    for (int i = 0; i < 3; ++i) pressFire();
    run(1.05f);
    EXPECT_EQ(w.ammoInClip, 1);  // the reserve held only one round
    EXPECT_EQ(w.reserveAmmo, 0);
    pressFire();
    pressFire();  // empty: a click, no shot, no reload
    // 3 + 3 + 1 shots; the pull on the empty clip is not counted.
    EXPECT_EQ(w.shotsFired(), 7);
    EXPECT_EQ(w.ammoInClip, 0);
    EXPECT_FALSE(w.reloading());
}

TEST_F(KitRange, ReloadPressTopsUpAPartClipAndIsRefusedWhenFull) {
    Weapon& w = gun("M4");
    w.clipSize = w.ammoInClip = 10;
    w.reserveAmmo = 20;
    w.reloadTime = 0.5f;
    frames(2);

    // The clip is still full here, so the press must not start a reload.
    record->reloadPress = true;
    frames(1);
    record->reloadPress = false;
    EXPECT_FALSE(w.reloading());

    pressFire();
    run(0.2f);
    pressFire();
    record->reloadPress = true;
    frames(1);
    record->reloadPress = false;
    EXPECT_TRUE(w.reloading());
    run(0.55f);
    EXPECT_EQ(w.ammoInClip, 10);
    // Only the two missing rounds leave the reserve: 20 - 2 = 18.
    EXPECT_EQ(w.reserveAmmo, 18);
}

struct RateCase {
    bool automatic;
    bool pressOnlyOnce;  // the button goes down once and stays held
    int shotsInOneSecond;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << (c.automatic ? "automatic" : "single") << (c.pressOnlyOnce ? ", pressed once and held" : ", pressed every frame");
}

class FireRate : public KitRange, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FireRate, ShotsLeaveNoCloserThanTheFireRate) {
    const RateCase& c = GetParam();
    Weapon& w = gun("Gun");
    w.automatic = c.automatic;
    // Not a whole number of frames: 18 frames are 0.30 s, just too early, so each next shot waits
    // for the 19th. Shots leave on frames 1, 20, 39 and 58 of the 60.
    w.fireRate = 0.31f;
    frames(2);
    for (int i = 0; i < 60; ++i) {
        record->fireHold = true;
        // An automatic weapon goes on firing from fireHold alone, while a single-shot one needs a
        // new firePress for each shot.
        record->firePress = c.pressOnlyOnce ? i == 0 : true;
        frames(1);
    }
    EXPECT_EQ(w.shotsFired(), c.shotsInOneSecond);
}

// Shots at 0.017, 0.333, 0.65 and 0.967 s.
INSTANTIATE_TEST_SUITE_P(AutomaticAndSingle, FireRate,
                         ::testing::Values(RateCase{true, true, 4}, RateCase{false, false, 4},
                                           RateCase{false, true, 1}));

TEST_F(KitRange, TheFirstShotHookIsCalledOncePerWeapon) {
    std::vector<std::string> calls;
    KitHooks::of(app).firstShot = [&](Weapon& w) { calls.push_back(w.name()); };
    Weapon& mp5 = gun("MP5");
    gun("M4");
    frames(2);

    pressFire();
    run(0.2f);
    pressFire();
    rig.order->selectSlot(1);
    frames(1);
    pressFire();
    run(0.2f);
    pressFire();
    // Back to the MP5, whose third shot must not call the hook: the first shot is remembered
    // across weapon switches.
    rig.order->selectSlot(0);
    frames(1);
    pressFire();

    EXPECT_EQ(calls, (std::vector<std::string>{"MP5", "M4"}));
    EXPECT_EQ(mp5.shotsFired(), 3);
}

TEST_F(KitRange, ADrawnWeaponWaitsItsDrawTimeAndHolsteringCancelsAReload) {
    Weapon& rifle = gun("M4");
    Weapon& pistol = gun("M1911");
    pistol.drawTime = 0.5f;
    rifle.reloadTime = 1;
    frames(2);

    pressFire();
    rifle.startReload();
    rig.order->selectSlot(1);
    // 0.3 s is within the pistol's draw time of 0.5 s, so the press is refused; after 0.6 s the
    // next one fires.
    run(0.3f);
    pressFire();
    EXPECT_EQ(pistol.shotsFired(), 0);
    run(0.3f);
    pressFire();
    EXPECT_EQ(pistol.shotsFired(), 1);

    rig.order->selectSlot(0);
    // 1.2 s would have been enough to finish the one-second reload if switching back had resumed
    // it.
    run(1.2f);
    EXPECT_FALSE(rifle.reloading());
    EXPECT_EQ(rifle.ammoInClip, rifle.clipSize - 1);  // the cancelled reload moved nothing
}

TEST_F(KitRange, ADeadPlayerCannotFire) {
    Weapon& w = gun("M4");
    frames(2);
    rig.body->applyDamage(500);
    aimAt(exposed.zone("Head"));
    pressFire();
    // The trigger is also pulled directly, so the refusal has to come from the weapon and not just
    // from the input.
    EXPECT_FALSE(w.pullTrigger());
    EXPECT_EQ(w.shotsFired(), 0);
    EXPECT_TRUE(exposed.log->empty());
}

}  // namespace
}  // namespace fpskittest
