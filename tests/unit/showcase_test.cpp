// The weapon showcase: stepping wraps round both ways, a holster takes the shown gun's switch time,
// quick presses each step once, one gun is holstered and drawn again, and only the shown gun fires
// and reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "game/player/Switcher.hpp"
#include "game/scenes/ShowcaseScene.hpp"

namespace {

// The fixed seed makes the run's random numbers the same every time.
eng::AppConfig seeded() {
    eng::AppConfig config;
    config.seed = 1;
    return config;
}

using game::Switcher;
using game::WeaponAnimation;

// Switch times are given in seconds and the tests count frames: at this step 0.5 s takes 30
// frames, so the usual wait of 40 frames, about 0.67 s, outlasts such a holster.
constexpr float kFrame = 1.f / 60.f;

struct ShowcaseRun {
    eng::Application app{seeded()};
    Switcher* switcher = nullptr;

    // The real scene, or a switcher over `names` with holsters of `switchTime`.
    explicit ShowcaseRun(std::vector<std::string> names = {}, float switchTime = 0.5f) {
        if (names.empty()) {
            game::buildShowcaseScene(app);
        } else {
            // Only this branch sets the switcher. The real scene makes its own, which is looked up
            // once the first frame has run.
            switcher = &app.createObject("Switcher").addComponent<Switcher>();
            for (const auto& name : names) {
                eng::GameObject& gun = app.createObject(name);
                gun.addComponent<WeaponAnimation>().switchTime = switchTime;
                switcher->weapons.push_back(&gun);
            }
        }
        frames(1);
        if (!switcher) switcher = app.findObjectOfType<Switcher>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(kFrame);
    }
    // A press takes two frames, one with the key down and one with it up, so that two calls in a
    // row count as two separate presses.
    void key(const char* name) {
        app.input().press(name);
        frames(1);
        app.input().release(name);
        frames(1);
    }
    std::vector<std::string> active() {
        std::vector<std::string> out;
        for (auto& w : switcher->weapons)
            if (w->activeSelf()) out.push_back(w->name);
        return out;
    }
    // While a gun is being holstered, weapIndex still points at it. Call this again after a
    // switch, since a reference kept from before belongs to the old gun.
    WeaponAnimation& shown() { return *switcher->weapons[size_t(switcher->weapIndex)]->getComponent<WeaponAnimation>(); }
};

TEST(SwitcherTest, KeysStepForwardAndBackAndWrapRound) {
    ShowcaseRun run;
    ASSERT_EQ(run.switcher->weapons.size(), 8u);
    EXPECT_EQ(run.active(), std::vector<std::string>{"M1911"});
    EXPECT_EQ(run.switcher->label(), "[ 1 / 8 ] : M1911");
    // Key "1" steps back, so from the first of eight guns it wraps round to the last, and "2"
    // wraps forward again.
    run.key("1");
    EXPECT_EQ(run.active(), std::vector<std::string>{"M1911"}) << "holstering first";
    EXPECT_EQ(run.shown().state(), WeaponAnimation::State::Holstering);
    run.frames(40);
    EXPECT_EQ(run.switcher->label(), "[ 8 / 8 ] : Grenade");
    EXPECT_EQ(run.active(), std::vector<std::string>{"Grenade"});
    run.key("2");
    run.frames(40);
    EXPECT_EQ(run.switcher->label(), "[ 1 / 8 ] : M1911");
    // The label changes as soon as the holster ends, but the new gun still has to be drawn, hence
    // the further wait before it is ready.
    run.frames(40);
    EXPECT_EQ(run.shown().state(), WeaponAnimation::State::Ready);
}

TEST(SwitcherTest, QuickPressesEachStepOnceAndOneGunIsRedrawn) {
    ShowcaseRun three({"A", "B", "C"}, 0.5f);
    // Both presses take four frames, about 0.07 s, so the second falls within the 0.5 s holster
    // and must be remembered: A goes to C.
    three.key("2");
    three.key("2");
    three.frames(40);
    EXPECT_EQ(three.switcher->label(), "[ 3 / 3 ] : C") << "two steps, not one";
    EXPECT_EQ(three.active(), std::vector<std::string>{"C"});

    ShowcaseRun one({"Only"}, 0.2f);
    one.key("1");
    EXPECT_EQ(one.shown().state(), WeaponAnimation::State::Holstering);
    // With the two frames of the key press this makes 17 frames, about 0.28 s, which is past the
    // 0.2 s holster and early enough to catch the gun being drawn.
    one.frames(15);
    EXPECT_EQ(one.active(), std::vector<std::string>{"Only"});
    EXPECT_EQ(one.shown().state(), WeaponAnimation::State::Drawing) << "holstered, then drawn again";
}

TEST(SwitcherTest, OnlyTheDrawnGunFiresAndReloads) {
    ShowcaseRun run;
    run.key("Mouse0");
    EXPECT_EQ(run.shown().shotsFired(), 0) << "still being drawn";
    // Waits 0.5 s for the drawing to end, after which the same key fires exactly one shot.
    run.frames(30);
    run.key("Mouse0");
    EXPECT_EQ(run.shown().shotsFired(), 1);
    run.key("R");
    EXPECT_TRUE(run.shown().reloading());
    run.key("Mouse0");
    EXPECT_EQ(run.shown().shotsFired(), 1) << "no shot while reloading";
    EXPECT_EQ(run.shown().reloads(), 1);
    // The hidden gun was there for the same key presses, so its count of zero shows that input
    // reaches only the gun on display.
    auto* hidden = run.switcher->weapons[1]->getComponent<WeaponAnimation>();
    EXPECT_EQ(hidden->shotsFired(), 0);
}

}  // namespace
