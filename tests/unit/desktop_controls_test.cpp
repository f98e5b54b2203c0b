// The mission's desktop controls in the real mission scene: SDL key, mouse and pad events, made by hand,
// reach the fields of the player's input record that the kit reads; Tab, the wheel and the number keys
// draw only the mission's own guns; Escape and a lost focus pause and resume; the cursor is free while
// the game stands still and handed back when the mission ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/SdlEventPump.hpp"
#include "frame_test_support.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/mission/PauseMenu.hpp"
#include "game/player/DesktopControls.hpp"
#include "game/player/InGameController.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/SceneList.hpp"
#include "tests/support/SuiteNavCache.hpp"

using namespace game;
using frametest::kFrame;

namespace {

SDL_Event key(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    return e;
}
SDL_Event mouseButton(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}
SDL_Event wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    return e;
}
SDL_Event padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 1;
    e.cbutton.button = uint8_t(button);
    return e;
}
SDL_Event padAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 1;
    e.caxis.axis = uint8_t(axis);
    e.caxis.value = int16_t(value * 32767);
    return e;
}
SDL_Event focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

class DesktopMission : public ::testing::Test {
protected:

    // Level 2 of the primary series: level index 1, where the rocket launcher is taken away. "MK 11"
    // is not bought, so the available list is M1911, MP5, M4, Shotgun, Sniper.
    void SetUp() override {
        eng::installLogRecord();
        app = std::make_unique<eng::Application>(longshot::test::seededConfig());
        app->addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
        app->runState<MissionFiles>().navCacheDirectory = longshot::test::suiteNavCache();
        registerScenes(*app);
        app->prefs().setString("GPSeason", "Glasgow");
        app->prefs().setString("GPSeries", "Primary");
        app->prefs().setInt("GlasgowPrimary_Level", 2);
        app->prefs().setString("MK 11_status", "unpurchased");
        app->prefs().setString("Rifle_CurrentGunName", "M4");
        app->loadScene(kGamePlaySceneIndex);
        app->frame(kFrame);
        ASSERT_EQ(app->sceneName(), kGamePlaySceneName);

        eng::GameObject* player = app->find("Player");
        ASSERT_NE(player, nullptr);
        hub = player->getComponent<InputControl>();
        ASSERT_NE(hub, nullptr);
        desk = player->getComponent<DesktopControls>();
        if (!desk) desk = &player->addComponent<DesktopControls>();
        order = app->findObjectOfType<eng::fps::WeaponOrder>();
        sights = app->findObjectOfType<eng::fps::Sights>();
        controller = app->findObjectOfType<GamePlayController>();
        ASSERT_TRUE(order && sights && controller);
        // The level's riflemen open fire after a few seconds; these tests are about the keys, so the
        // player must outlive them (a death would end the mission and take the scene away mid-test).
        auto* body = player->getComponent<eng::fps::PlayerBody>();
        ASSERT_NE(body, nullptr);
        body->maxHealth = body->health = 1e9f;
        // The loadout's own start: the kit's guns given, the equipped one drawn, its request let go.
        run(2.1f);
        ASSERT_EQ(drawn(), "M4");
    }

    void feed(const SDL_Event& e) { pump().handle(e); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(kFrame);
    }
    void run(float seconds) { frametest::run(*app, seconds); }
    void tap(const SDL_Event& down, const SDL_Event& up) {
        feed(down);
        frames(1);
        feed(up);
        frames(1);
    }
    void tapKey(SDL_Scancode k) { tap(key(k, true), key(k, false)); }
    // Presses a key and waits for the loadout's request to end and the kit to draw.
    void draw(SDL_Scancode k) {
        tapKey(k);
        run(1.5f);
    }

    eng::SdlEventPump& pump() { return eng::SdlEventPump::of(*app); }
    eng::InputSystem& devices() { return eng::InputSystem::of(*app); }
    std::string drawn() const { return order->current() ? order->current()->gameObject().name : "none"; }
    bool paused() const { return app->findObjectOfType<PauseMenu>() != nullptr; }

    std::unique_ptr<eng::Application> app;
    InputControl* hub = nullptr;
    DesktopControls* desk = nullptr;
    eng::fps::WeaponOrder* order = nullptr;
    eng::fps::Sights* sights = nullptr;
    GamePlayController* controller = nullptr;
};

TEST_F(DesktopMission, KeysMouseAndPadReachTheRecordFieldsTheKitReads) {
    // The look first, before the walk to the first firing position takes it over.
    // Mouse motion and the right stick turn the same axis.
    ASSERT_FALSE(hub->changePoint);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 20;
    feed(motion);
    frames(1);
    EXPECT_NEAR(hub->lookX, 2, 1e-4f);
    feed(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1));
    pump().endOfEvents(0.1f);
    frames(1);
    EXPECT_NEAR(hub->lookX, 0.1f * pump().pad.lookPixelsPerSecond * 0.1f, 1e-3f);
    feed(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0));

    struct Case {
        const char* what;
        SDL_Event down, up;
        std::function<bool(const InputControl&)> field;
        bool whileHeld;   // the field is on in the frame of the press (and while held) ...
        bool afterwards;  // ... and this once let go (toggles stay on)
    };
    using R = const InputControl&;
    const std::vector<Case> cases = {
        {"Z", key(SDL_SCANCODE_Z, true), key(SDL_SCANCODE_Z, false), [](R r) { return r.zoomHold; }, true, true},
        {"right button", mouseButton(SDL_BUTTON_RIGHT, true), mouseButton(SDL_BUTTON_RIGHT, false),
         [](R r) { return !r.zoomHold; }, true, true},
        {"left trigger", padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1), padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0),
         [](R r) { return r.zoomHold; }, true, true},
        {"R", key(SDL_SCANCODE_R, true), key(SDL_SCANCODE_R, false), [](R r) { return r.reloadPress; }, true, false},
        {"pad X", padButton(SDL_CONTROLLER_BUTTON_X, true), padButton(SDL_CONTROLLER_BUTTON_X, false),
         [](R r) { return r.reloadPress; }, true, false},
        {"G", key(SDL_SCANCODE_G, true), key(SDL_SCANCODE_G, false), [](R r) { return r.grenadeHold; }, true, false},
        {"pad RB", padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
         padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false), [](R r) { return r.grenadeHold; }, true, false},
        {"left button", mouseButton(SDL_BUTTON_LEFT, true), mouseButton(SDL_BUTTON_LEFT, false),
         [](R r) { return r.fireHold; }, true, false},
        {"right trigger", padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1), padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0),
         [](R r) { return r.fireHold; }, true, false},
        {"C", key(SDL_SCANCODE_C, true), key(SDL_SCANCODE_C, false), [](R r) { return r.crouchHold; }, true, true},
        {"pad B", padButton(SDL_CONTROLLER_BUTTON_B, true), padButton(SDL_CONTROLLER_BUTTON_B, false),
         [](R r) { return !r.crouchHold; }, true, true},  // the toggle back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        feed(c.down);
        frames(1);
        EXPECT_EQ(c.field(*hub), c.whileHeld) << "in the frame of the press";
        feed(c.up);
        frames(2);
        EXPECT_EQ(c.field(*hub), c.afterwards) << "after the release";
    }
}

TEST_F(DesktopMission, TabTheWheelAndTheNumberKeysDrawOnlyTheMissionsGuns) {
    const std::vector<std::string> available = {"M1911", "MP5", "M4", "Shotgun", "Sniper"};
    std::vector<std::string> names;
    for (const auto& g : hub->Sniper) names.push_back(g->gameObject().name);
    ASSERT_EQ(names, available);

    draw(SDL_SCANCODE_2);
    EXPECT_EQ(hub->CurrentGunName, "MP5");
    EXPECT_EQ(drawn(), "MP5");
    draw(SDL_SCANCODE_5);
    EXPECT_EQ(drawn(), "Sniper");
    draw(SDL_SCANCODE_4);
    EXPECT_EQ(drawn(), "Shotgun");
    // Past the end of the list (the unbought "MK 11" and the trimmed rocket launcher are not in it).
    for (SDL_Scancode k : {SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_9}) {
        draw(k);
        EXPECT_EQ(hub->CurrentGunName, "Shotgun");
        EXPECT_EQ(drawn(), "Shotgun");
    }

    // Tab and the wheel press the weapon-switch button: the next gun of the list, after the last chosen.
    draw(SDL_SCANCODE_3);
    EXPECT_EQ(drawn(), "M4");
    draw(SDL_SCANCODE_TAB);
    EXPECT_EQ(drawn(), "Shotgun");
    feed(wheel(-1));
    frames(1);
    run(1.5f);
    EXPECT_EQ(drawn(), "Sniper");
    // The pad's Y does the same, from the end of the list round to the start.
    tap(padButton(SDL_CONTROLLER_BUTTON_Y, true), padButton(SDL_CONTROLLER_BUTTON_Y, false));
    EXPECT_EQ(hub->CurrentGunName, "M1911");
    run(1.5f);
    EXPECT_EQ(drawn(), "M1911") << "the pistol is drawn again";

    // Through the scope the wheel steps the zoom and leaves the gun alone.
    draw(SDL_SCANCODE_5);
    ASSERT_EQ(drawn(), "Sniper");
    tapKey(SDL_SCANCODE_Z);
    run(0.5f);
    ASSERT_TRUE(sights->scoped());
    feed(wheel(1));
    frames(1);
    run(1.5f);
    EXPECT_EQ(hub->CurrentGunName, "Sniper");
    EXPECT_EQ(drawn(), "Sniper");
}

TEST_F(DesktopMission, EscapePausesAndResumesAndTheStandingGameFreesTheCursorAndFiresNothing) {
    ASSERT_TRUE(devices().cursorLocked());
    ASSERT_FALSE(devices().cursorVisible());
    tapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(paused());
    EXPECT_TRUE(controller->isPause);
    EXPECT_EQ(app->time().timeScale, 0);
    EXPECT_FALSE(devices().cursorLocked());
    EXPECT_TRUE(devices().cursorVisible());

    // A click on the menu is not a shot, nor is the held button after the menu has gone.
    feed(mouseButton(SDL_BUTTON_LEFT, true));
    frames(3);
    EXPECT_FALSE(hub->fireHold);
    EXPECT_FALSE(devices().cursorLocked()) << "the lock waits while the game stands still";
    tapKey(SDL_SCANCODE_Z);
    EXPECT_FALSE(hub->zoomHold) << "the mission's keys rest";

    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(controller->isPause);
    EXPECT_EQ(app->time().timeScale, 1);
    EXPECT_TRUE(devices().cursorLocked());
    EXPECT_FALSE(devices().cursorVisible());
    EXPECT_FALSE(hub->fireHold);
    feed(mouseButton(SDL_BUTTON_LEFT, false));
    frames(1);
    feed(mouseButton(SDL_BUTTON_LEFT, true));
    frames(1);
    EXPECT_TRUE(hub->fireHold) << "a fresh press fires";
    feed(mouseButton(SDL_BUTTON_LEFT, false));

    // The pad's Start pauses too; its B, now that the cursor is free, is the back key and resumes.
    tap(padButton(SDL_CONTROLLER_BUTTON_START, true), padButton(SDL_CONTROLLER_BUTTON_START, false));
    ASSERT_TRUE(paused());
    tap(padButton(SDL_CONTROLLER_BUTTON_B, true), padButton(SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_FALSE(paused());
    EXPECT_EQ(app->time().timeScale, 1);
}

TEST_F(DesktopMission, ATutorialPopupKeepsEscapeAndTabOffTheButtonsItCovers) {
    controller->LevelOneIntro(1);
    frames(1);
    ASSERT_EQ(app->time().timeScale, 0);
    EXPECT_FALSE(devices().cursorLocked()) << "the popup's button must be clickable";
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(paused());
    const std::string before = hub->CurrentGunName;
    const int index = hub->activeGunIndex;
    tapKey(SDL_SCANCODE_TAB);
    tapKey(SDL_SCANCODE_2);
    EXPECT_EQ(hub->CurrentGunName, before);
    EXPECT_EQ(hub->activeGunIndex, index);
}

TEST_F(DesktopMission, LosingTheFocusOpensThePauseMenuOnceAndLeavingTheMissionFreesTheCursor) {
    feed(focus(false));
    EXPECT_TRUE(paused());
    frames(1);
    feed(focus(true));
    feed(focus(false));
    frames(1);
    EXPECT_EQ(app->findObjectsOfType<PauseMenu>().size(), 1u);
    EXPECT_FALSE(devices().cursorLocked());

    feed(focus(true));
    tapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(paused());
    ASSERT_TRUE(devices().cursorLocked());
    app->loadScene(kMainSceneName);
    frames(2);
    ASSERT_EQ(app->sceneName(), kMainSceneName);
    EXPECT_FALSE(devices().cursorLocked());
    EXPECT_TRUE(devices().cursorVisible());
}

// Outside a full mission scene: each missing piece is reported once, and its keys do nothing.
TEST(DesktopControlsAlone, AMissingHubOrButtonIsReportedOnceAndItsKeysDoNothing) {
    eng::installLogRecord();
    eng::LogRecord::instance().clear();
    eng::Application app{longshot::test::seededConfig()};
    auto& desk = app.createObject("Player").addComponent<DesktopControls>();
    app.frame(kFrame);
    EXPECT_TRUE(eng::LogRecord::instance().contains("inputControl is not set"));
    eng::SdlEventPump& pump = eng::SdlEventPump::of(app);
    for (int i = 0; i < 2; ++i) {
        pump.handle(key(SDL_SCANCODE_ESCAPE, true));
        pump.handle(key(SDL_SCANCODE_TAB, true));
        app.frame(kFrame);
        pump.handle(key(SDL_SCANCODE_ESCAPE, false));
        pump.handle(key(SDL_SCANCODE_TAB, false));
        app.frame(kFrame);
    }
    EXPECT_FALSE(desk.pressPause());
    EXPECT_FALSE(desk.drawGun(0));
    int pauseLines = 0;
    for (const eng::LogLine& line : eng::LogRecord::instance().lines())
        pauseLines += line.text.find("PauseButton is not set") != std::string::npos;
    EXPECT_EQ(pauseLines, 1);
    EXPECT_EQ(app.time().timeScale, 1);
}

}  // namespace
