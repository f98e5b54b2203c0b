// The pause menu of a mission (open, resume, close, sensitivity) and the HUD's health bar, which shows
// the kit body's health.
#include <gtest/gtest.h>

#include <string>

#include "engine/fpskit/KitHooks.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "game/mission/PlayerDamage.hpp"
#include "mission_controller_test_support.hpp"

namespace {

using missiontest::kFrame;
using missiontest::MissionOptions;
using missiontest::MissionRun;

// --- the pause menu ---

TEST(MissionPauseTest, PauseOpensOneMenuUnderTheCanvasAndFreezesTheMission) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    run.seconds(1);
    gc.Hud("settings");
    EXPECT_EQ(run.countNamed("PauseMenu"), 0) << "only \"pause\" pauses";

    // Set before the pause so that the click is heard; the preference is the string "True", not a
    // number.
    run.app.prefs().setString("Sounds", "True");
    gc.Hud("pause");
    EXPECT_TRUE(gc.gameObject().getComponent<eng::AudioSource>()->isPlaying()) << "the click";
    EXPECT_TRUE(gc.isPause);
    EXPECT_EQ(run.app.time().timeScale, 0.f);
    ASSERT_NE(run.pauseMenu(), nullptr);
    EXPECT_EQ(run.pauseMenu()->gameObject().parent(), &run.object("Canvas"));
    // One more press in the same frame and another a frame later: neither may add a second menu
    // over the first.
    gc.Hud("pause");
    run.frames(1);
    gc.Hud("pause");
    EXPECT_EQ(run.countNamed("PauseMenu"), 1);

    // With the time scale at 0 the mission clock does not move at all, so the comparison after
    // three seconds is exact and needs no tolerance.
    const float left = gc.time;
    run.seconds(3);
    EXPECT_EQ(gc.time, left);

    run.pauseMenu()->ClickButton("resume");
    EXPECT_FALSE(gc.isPause);
    EXPECT_EQ(run.app.time().timeScale, 1.f);
    // The flag and the time scale change during the press itself, but the menu object is counted
    // only after a frame has run.
    run.frames(1);
    EXPECT_EQ(run.countNamed("PauseMenu"), 0);
    run.seconds(1);
    // The clock counts down, so one second of play leaves `left` - 1. The tolerance covers the
    // rounding to whole frames.
    EXPECT_NEAR(gc.time, left - 1, 0.05f) << "the clock goes on from where it stopped";
    gc.Hud("pause");
    EXPECT_EQ(run.countNamed("PauseMenu"), 1) << "and the player can pause again";
}

// A press with any other name only closes the menu: the game stays frozen, but the pause button can
// bring the menu back.
TEST(MissionPauseTest, AnyOtherButtonOnlyClosesTheMenu) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    game::GamePlayController& gc = run.gc();
    gc.Hud("pause");
    run.pauseMenu()->ClickButton("settings");
    run.frames(1);
    EXPECT_EQ(run.countNamed("PauseMenu"), 0);
    EXPECT_TRUE(gc.isPause);
    EXPECT_EQ(run.app.time().timeScale, 0.f);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMission);
    // isPause is still true at this point, yet the menu must open. Whatever keeps a second menu
    // away therefore can't rest on isPause alone, or the player would be stuck in a frozen game.
    gc.Hud("pause");
    EXPECT_EQ(run.countNamed("PauseMenu"), 1);
}

// The wait before the return to the menu runs on game time: 1 s passes, the 10 s of pause don't
// count, 1 + 2.8 = 3.8 s is still short of 4, and 4.1 s is past it.
TEST(MissionPauseTest, PausingDuringTheCompletionWaitHoldsIt) {
    MissionRun run;
    run.handOff("Glasgow", "Primary", 3, 4);
    run.start();
    game::GamePlayController& gc = run.gc();
    gc.LevelCompleted();
    EXPECT_EQ(run.app.prefs().getInt("GlasgowPrimary_LevelComp"), 5) << "stored with the result, once";
    run.seconds(1);
    gc.Hud("pause");
    run.seconds(10);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMission);
    run.pauseMenu()->ClickButton("resume");
    run.seconds(2.8f);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMission) << "3 s of the 4 s wait were left";
    run.seconds(0.3f);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
    // Read again after the pause and the scene change: the result must not have been counted a
    // second time.
    EXPECT_EQ(run.app.prefs().getInt("GlasgowPrimary_LevelComp"), 5);
}

TEST(MissionPauseTest, TheSensitivitySliderWritesSensAndTurnsTheLookAtOnce) {
    MissionRun run;
    // Adds a head with a mouse look for the slider to act on. It is set before start(), like the
    // other extras in these tests.
    run.extras = [](eng::Application& a) {
        eng::GameObject& head = a.createObject("Head");
        a.createObject("Camera", &head);
        head.addComponent<eng::fps::MouseLook>();
    };
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    run.frames(1);
    auto* look = run.app.findObjectOfType<eng::fps::MouseLook>();
    ASSERT_NE(look, nullptr);
    run.gc().Hud("pause");
    run.frames(1);
    game::PauseMenu& menu = *run.pauseMenu();
    // No frame runs between the slider's change and the checks, so both the stored preference and
    // the live look must change within the call.
    menu.setValue(0.3f);
    EXPECT_FLOAT_EQ(run.app.prefs().getFloat("sens"), 0.3f);
    EXPECT_FLOAT_EQ(look->sensitivity, 0.3f);
    EXPECT_EQ(menu.mouse.get(), look);
    menu.setValue(0.8f);
    EXPECT_FLOAT_EQ(look->sensitivity, 0.8f);
}

// --- the health bar ---

struct Bar {
    // Plain pointers to components that the application owns: they are null until addBar has run
    // and must not be used after the MissionRun is gone.
    game::PlayerDamage* damage = nullptr;
    eng::ui::Image* health = nullptr;
    eng::ui::Image* blood = nullptr;
};

Bar addBar(eng::Application& a) {
    eng::GameObject& object = a.createObject("PlayerDamage");
    Bar bar;
    bar.health = &a.createObject("HealthBar", &object).addComponent<eng::ui::Image>();
    bar.blood = &a.createObject("BloodEffect", &object).addComponent<eng::ui::Image>();
    // The flash starts clear, so a later alpha of 1 can only come from a hit.
    bar.blood->color.a = 0;
    bar.damage = &object.addComponent<game::PlayerDamage>();
    bar.damage->HealthBar = bar.health;
    bar.damage->bloodEffect = bar.blood;
    return bar;
}

TEST(MissionHealthBarTest, TheBarFollowsTheKitBodyAndFlashesAfterEachDrop) {
    MissionRun run;
    Bar bar;
    run.extras = [&](eng::Application& a) { bar = addBar(a); };
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    run.frames(1);
    auto& body = *run.object("Player").getComponent<eng::fps::PlayerBody>();
    // A maximum other than 100 shows that the bar draws a fraction, not the bare health: after a
    // hit of 50 it must read 150 / 200 = 0.75. The frame that follows lets the bar take in the new
    // values before the first hit.
    body.maxHealth = 200;
    body.health = 200;
    run.frames(1);
    EXPECT_FLOAT_EQ(bar.health->fillAmount(), 1.f);
    EXPECT_FALSE(bar.damage->getAttack);

    body.applyDamage(50);
    run.frames(1);
    EXPECT_FLOAT_EQ(bar.health->fillAmount(), 0.75f);
    EXPECT_TRUE(bar.damage->getAttack);
    run.seconds(0.25f);
    EXPECT_FLOAT_EQ(bar.blood->color.a, 1.f) << "the flash is up within 0.2 s";
    run.seconds(0.5f);
    body.applyDamage(50);  // a second hit within the 2 s keeps the first one's timer
    // 0.25 + 0.5 + 1.2 = 1.95 s after the first hit, so the attack flag is still up; the next 0.15
    // s takes it past 2 s. Had the second hit restarted the timer, the flag would last until about
    // 2.75 s.
    run.seconds(1.2f);
    EXPECT_FLOAT_EQ(bar.health->fillAmount(), 0.5f);
    EXPECT_TRUE(bar.damage->getAttack);
    run.seconds(0.15f);
    EXPECT_FALSE(bar.damage->getAttack) << "2 s after the first of the hits";
    run.seconds(0.25f);
    EXPECT_FLOAT_EQ(bar.blood->color.a, 0.f);

    body.revive();  // a rise in health is no hit
    run.frames(1);
    EXPECT_FLOAT_EQ(bar.health->fillAmount(), 1.f);
    EXPECT_FALSE(bar.damage->getAttack);
}

// Damage goes to the kit body, whose death hook ends the mission once; the bar does not end it itself.
TEST(MissionHealthBarTest, DamageGoesThroughTheKitBodyWhoseHookEndsTheMission) {
    // Runs the same damage without and with the death hook, to show that the hook alone links the
    // body's death to the end of the mission.
    for (bool hookRegistered : {false, true}) {
        MissionRun run;
        Bar bar;
        int deaths = 0;
        if (hookRegistered)
            eng::fps::KitHooks::of(run.app).playerDead = [&](eng::fps::PlayerBody&) {
                ++deaths;
                run.gc().PlayerDead();
            };
        run.extras = [&](eng::Application& a) { bar = addBar(a); };
        run.handOff("Glasgow", "Primary", 1, 2);
        run.start();
        run.frames(1);
        auto& body = *run.object("Player").getComponent<eng::fps::PlayerBody>();
        // The body starts at 100, so 70 is left. The bar and the flag are checked with no frame
        // between, so Damage must update them itself.
        bar.damage->Damage(30);
        EXPECT_FLOAT_EQ(body.health, 70.f);
        EXPECT_FLOAT_EQ(bar.health->fillAmount(), 0.7f);
        EXPECT_TRUE(bar.damage->getAttack);
        bar.damage->Damage(80);
        // The first 80 kills the body, which had 70 left. The second hits a dead body and must not
        // call the hook again, so `deaths` stays at 1.
        bar.damage->Damage(80);
        EXPECT_TRUE(body.dead());
        EXPECT_FLOAT_EQ(bar.health->fillAmount(), 0.f);
        EXPECT_EQ(deaths, hookRegistered ? 1 : 0);
        // Without the hook the body is dead and the bar empty, but the mission stays undecided and
        // no status is written.
        EXPECT_EQ(run.gc().missionDecided(), hookRegistered);
        EXPECT_EQ(run.status(), hookRegistered ? "GameOver" : "");
    }
}

TEST(MissionHealthBarTest, WithoutAKitBodyTheBarKeepsItsOwnHealthAndEndsTheMission) {
    // With no player there is no kit body to take the damage, so the bar falls back on its own
    // PlayerHealth.
    MissionRun run(MissionOptions{.player = false});
    Bar bar;
    run.extras = [&](eng::Application& a) { bar = addBar(a); };
    run.handOff("Glasgow", "Primary", 1, 2);
    run.start();
    run.frames(1);
    game::PlayerDamage& damage = *bar.damage;
    // Three hits at once take 100 down to 10, still alive. They share one timer, so the flag is
    // down 2.1 s later.
    for (int i = 0; i < 3; ++i) damage.Damage(30);
    EXPECT_FLOAT_EQ(damage.PlayerHealth, 10.f);
    EXPECT_FLOAT_EQ(bar.health->fillAmount(), 0.1f);
    EXPECT_TRUE(damage.getAttack);
    EXPECT_FALSE(run.gc().missionDecided());
    run.seconds(2.1f);
    EXPECT_FALSE(damage.getAttack) << "2 s after the first of the hits";

    // 10 - 9.5 leaves 0.5, which already counts as dead: the bar shows 0, not 0.005, and the
    // mission ends. Waiting for exactly 0 would break this.
    damage.Damage(9.5f);
    EXPECT_FLOAT_EQ(bar.health->fillAmount(), 0.f);
    EXPECT_TRUE(run.gc().missionDecided());
    EXPECT_FALSE(run.gc().isGameStarted);
    EXPECT_EQ(run.status(), "GameOver");
    // A hit after the end must not upset the return to the menu, which has taken place 1.1 s
    // later.
    damage.Damage(10);
    run.seconds(1.1f);
    EXPECT_EQ(run.app.sceneName(), missiontest::kMain);
}

}  // namespace
