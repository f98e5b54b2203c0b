// The mission scene "GamePlay" as the build loads it from a hand-off: the level's world and enemies in
// their step groups, the player at the start with every gun of the guns file, the HUD and its templates,
// the controllers wired and waking in order; a hand-off without a playable level goes back to "Main"
// with no result pending; the kit's hooks reach the mission, and enemy bullets meet the player's capsule
// but pass through riflemen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/enemies/AutomaticDoorSystem.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/mission/GunSettings.hpp"
#include "game/mission/KillCam.hpp"
#include "engine/render/FpsOverlay.hpp"
#include "game/level/LevelReader.hpp"
#include "game/mission/MissionHooks.hpp"
#include "game/mission/PauseMenu.hpp"
#include "game/mission/PlayerDamage.hpp"
#include "game/player/CursorLockHide.hpp"
#include "game/player/DesktopControls.hpp"
#include "game/player/InGameController.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/SceneList.hpp"
#include "game/services/Loading.hpp"
#include "game/state/UnplayableMission.hpp"
#include "level_test_support.hpp"
#include "tests/support/SuiteNavCache.hpp"
#include "tests/support/TempDir.hpp"

using namespace game;
using frametest::kFrame;

namespace {

using leveltest::loggedErrors;

// The first object of the scene by name, active or not, optionally below `within`.
eng::GameObject* named(eng::Application& app, const std::string& name, const std::string& within = "") {
    eng::GameObject* found = nullptr;
    app.forEachObject([&](eng::GameObject& object) {
        bool inside = within.empty();
        for (eng::GameObject* up = object.parent(); up && !inside; up = up->parent()) inside = up->name == within;
        if (inside && object.name == name) found = &object;
        return found == nullptr;
    });
    return found;
}

// The shared pop-up the menu raised for a mission that could not be played.
void expectToldInTheMenu(eng::Application& app, const std::string& message) {
    auto* popUp = app.findObjectOfType<game::GenericPopUp>();
    ASSERT_NE(popUp, nullptr) << "no pop-up in the menu";
    EXPECT_EQ(popUp->title->text, kUnplayableTitle);
    EXPECT_EQ(popUp->msg->text, message);
}

// The HUD's objects: names like "HealthBar" recur on the riflemen's own health canvases.
eng::GameObject* hudObject(eng::Application& app, const std::string& name) { return named(app, name, "Canvas"); }

class MissionScene : public ::testing::Test {
protected:

    void SetUp() override {
        eng::installLogRecord();
        eng::LogRecord::instance().clear();
        useContent(LONGSHOT_CONTENT_DIR);
    }

    void useContent(const std::filesystem::path& content) {
        app = std::make_unique<eng::Application>(longshot::test::seededConfig());
        app->addSystem<eng::Resources>(content);
        app->runState<MissionFiles>().navCacheDirectory = longshot::test::suiteNavCache();
        // Agreed to the privacy reminder long ago: back in the menu, the one pop-up is the mission's.
        app->prefs().setFloat("PolicyAgreed", 1);
        registerScenes(*app);
    }

    void handOff(const std::string& season, const std::string& series, int levelNumber) {
        app->prefs().setString("GPSeason", season);
        app->prefs().setString("GPSeries", series);
        app->prefs().setInt(season + series + "_Level", levelNumber);
    }

    // Loads the mission as the loading overlay does; the scene wakes at the end of the first frame.
    void loadMission() {
        app->loadScene(kGamePlaySceneIndex);
        app->frame(kFrame);
        ASSERT_EQ(app->sceneName(), kGamePlaySceneName) << ::testing::PrintToString(loggedErrors());
    }

    std::unique_ptr<eng::Application> app;
};

// Scene two of the build; a background load builds it over several frames, so the loading bar moves.
TEST_F(MissionScene, IsSceneTwoAndLoadsInStages) {
    handOff("Glasgow", "Primary", 1);
    std::shared_ptr<eng::AsyncOperation> load = app->loadSceneAsync(2);
    ASSERT_NE(load, nullptr);
    std::vector<float> progress;
    for (int frame = 0; frame < 30 && !load->isDone; ++frame) {
        app->frame(kFrame);
        if (progress.empty() || load->progress > progress.back()) progress.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(app->sceneName(), kGamePlaySceneName);
    EXPECT_EQ(app->sceneBuildIndex(), 2);
    EXPECT_GE(progress.size(), 5u) << ::testing::PrintToString(progress);
    EXPECT_NE(app->findObjectOfType<GamePlayController>(), nullptr);
    // The level's navigation mesh, made while the old scene still ran, is the one the player walks on.
    auto* agent = app->find("Player")->getComponent<eng::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(MissionScene, FromAHandOffHoldsTheLevelThePlayerAndTheControllersWired) {
    handOff("Glasgow", "Primary", 2);
    loadMission();
    std::optional<LevelData> level = readLevel(*app, "level_02");
    ASSERT_TRUE(level.has_value());

    // The mission controller woke first: the stage controller read its level in its own wake-up.
    auto* controller = app->findObjectOfType<GamePlayController>();
    auto* stages = app->findObjectOfType<Brio_GamePlayController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(controller->level, 1);
    EXPECT_EQ(stages->currentLevel, 1);

    // Every level of the longest series has an entry; only the running one is filled.
    ASSERT_EQ(stages->TotalLevel.size(), 20u);
    for (size_t i = 0; i < stages->TotalLevel.size(); ++i)
        if (i != 1) {
            EXPECT_FALSE(stages->TotalLevel[i].Level.CurrentLevel) << i;
        }
    const Brio_GamePlayController::LevelSteps& running = stages->TotalLevel[1].Level;
    ASSERT_TRUE(running.CurrentLevel);
    EXPECT_EQ(running.CurrentLevel->name, level->LevelName);
    ASSERT_EQ(running.Enemies.size(), level->steps.size());
    ASSERT_EQ(running.PlayerPosition.size(), level->steps.size());
    for (size_t step = 0; step < level->steps.size(); ++step) {
        ASSERT_TRUE(running.Enemies[step]) << step;
        EXPECT_EQ(int(running.Enemies[step]->children().size()), level->steps[step].enemyCount()) << step;
        EXPECT_EQ(running.PlayerPosition[step]->name, level->steps[step].positionName) << step;
    }
    EXPECT_TRUE(running.specialHeli.empty());
    // The roof door, switched on by the set-up, with its two leaves.
    ASSERT_EQ(running.AutomaticDoorsUsed.size(), level->doors.size());
    ASSERT_EQ(running.AutomaticDoorsUsed.size(), 1u);
    ASSERT_TRUE(running.AutomaticDoorsUsed[0]);
    EXPECT_EQ(running.AutomaticDoorsUsed[0]->name, "Roof Door");
    EXPECT_FALSE(running.AutomaticDoorsUsed[0]->activeSelf()) << "until the stage set-up";
    auto* door = running.AutomaticDoorsUsed[0]->getComponent<game::AutomaticDoorSystem>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->doors.size(), 2u);
    EXPECT_EQ(door->tags, std::vector<std::string>{"Player"});

    // The player at the level's start, with the input hub, the loadout and the navigation agent.
    eng::GameObject* player = app->find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, kPlayerLayer);
    EXPECT_LT(glm::distance(player->transform().position(), level->PlayerStartingPoint.position), 0.05f);
    EXPECT_EQ(stages->Player.get(), player);
    auto* input = player->getComponent<InputControl>();
    ASSERT_NE(input, nullptr);
    EXPECT_NE(player->getComponent<InGameController>(), nullptr);
    EXPECT_NE(player->getComponent<CursorLockHide>(), nullptr);
    auto* desk = player->getComponent<DesktopControls>();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->inputControl.get(), input);
    EXPECT_EQ(&desk->PauseButton->gameObject(), hudObject(*app, "PauseButton"));
    EXPECT_EQ(&desk->SwitchWeaponButton->gameObject(), hudObject(*app, "SwitchWeaponButton"));
    EXPECT_NE(player->getComponent<eng::NavMeshAgent>(), nullptr);
    eng::GameObject* head = app->find("PlayerHead");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->transform().isChildOf(player->transform()));
    EXPECT_EQ(controller->inputControl.get(), input);
    EXPECT_EQ(stages->ref_InputControl.get(), input);
    EXPECT_EQ(stages->ref_GamePlayController.get(), controller);
}

// A mission whose series has no level of its own for it (a catalogue listing a mission before its level
// is made) plays the Glasgow Primary level of its number, and Primary 1's tutorial stays Primary 1's.
TEST_F(MissionScene, AMissionWithoutItsOwnLevelPlaysPrimarysOfItsNumberWithoutTheTutorial) {
    longshot::test::TempDir content;
    std::filesystem::copy(LONGSHOT_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    for (const char* own : {"GlasgowDaily/level_01.xml", "GlasgowSupport/level_04.xml", "SnowSniper/level_03.xml"})
        std::filesystem::remove(content.path() / "levels" / own);
    struct Case {
        const char* season;
        const char* series;
        int number;
        const char* level;
        bool tutorial;
    };
    for (const Case& c : {Case{"Glasgow", "Primary", 1, "level_01", true}, Case{"Glasgow", "Daily", 1, "level_01", false},
                          Case{"Glasgow", "Support", 4, "level_04", false},
                          Case{"Snow", "Sniper", 3, "level_03", false}}) {
        SCOPED_TRACE(std::string(c.season) + c.series + " " + std::to_string(c.number));
        SetUp();
        useContent(content.path());
        handOff(c.season, c.series, c.number);
        loadMission();
        std::optional<LevelData> level = readLevel(*app, c.level);
        ASSERT_TRUE(level.has_value());
        auto* stages = app->findObjectOfType<Brio_GamePlayController>();
        ASSERT_NE(stages, nullptr);
        const Brio_GamePlayController::LevelSteps& running = stages->TotalLevel[size_t(c.number - 1)].Level;
        ASSERT_TRUE(running.CurrentLevel);
        EXPECT_EQ(running.CurrentLevel->name, level->LevelName);
        EXPECT_EQ(stages->tutorialLevel(), c.tutorial);
        EXPECT_TRUE(loggedErrors().empty()) << ::testing::PrintToString(loggedErrors());
    }
}

// Every series has its levels: a mission plays its own, not Primary's of its number, and no Daily
// mission replays the tutorial.
TEST_F(MissionScene, AMissionWithItsOwnLevelPlaysIt) {
    struct Case {
        const char* season;
        const char* series;
        int number;
    };
    for (const Case& c : {Case{"Glasgow", "Daily", 1}, Case{"Glasgow", "Support", 7}, Case{"Autumn", "Sniper", 10}}) {
        SCOPED_TRACE(std::string(c.season) + c.series + " " + std::to_string(c.number));
        SetUp();
        handOff(c.season, c.series, c.number);
        loadMission();
        std::optional<LevelData> own = readLevel(*app, levelNameFor(MissionRef{c.season, c.series, c.number}));
        std::optional<LevelData> primary = readLevel(*app, levelNameFor(c.number - 1));
        ASSERT_TRUE(own.has_value());
        ASSERT_TRUE(primary.has_value());
        auto* stages = app->findObjectOfType<Brio_GamePlayController>();
        ASSERT_NE(stages, nullptr);
        const Brio_GamePlayController::LevelSteps& running = stages->TotalLevel[size_t(c.number - 1)].Level;
        ASSERT_TRUE(running.CurrentLevel);
        EXPECT_EQ(running.CurrentLevel->name, own->LevelName);
        EXPECT_NE(running.CurrentLevel->name, primary->LevelName);
        EXPECT_FALSE(stages->tutorialLevel());
        EXPECT_TRUE(loggedErrors().empty()) << ::testing::PrintToString(loggedErrors());
    }
}

TEST_F(MissionScene, ArmsThePlayerWithTheGunsOfTheGunsFileInSlotOrder) {
    handOff("Glasgow", "Primary", 1);
    loadMission();
    auto guns = readGunSettings(*app);
    ASSERT_TRUE(guns.has_value());
    auto* input = app->findObjectOfType<InputControl>();
    auto* order = app->findObjectOfType<eng::fps::WeaponOrder>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(order, nullptr);
    // The input hub lists the guns in the order the switch button walks them.
    ASSERT_EQ(input->Guns.size(), kMissionGunList.size());
    for (size_t i = 0; i < kMissionGunList.size(); ++i) {
        ASSERT_NE(input->Guns[i].get(), nullptr);
        EXPECT_EQ(input->Guns[i]->gameObject().name, kMissionGunList[i]);
    }
    ASSERT_EQ(order->weapons.size(), kMissionGunOrder.size());
    EXPECT_EQ(kMissionGunOrder[size_t(order->startSlot)], kMissionStartGun);
    for (size_t slot = 0; slot < kMissionGunOrder.size(); ++slot) {
        const GunSettings& gun = (*guns)[slot];
        eng::fps::Weapon* weapon = order->weapons[slot].get();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->gameObject().name, kMissionGunOrder[slot]);
        EXPECT_EQ(weapon->kind, gun.kind) << gun.name;
        EXPECT_FLOAT_EQ(weapon->damage, gun.damage) << gun.name;
        EXPECT_EQ(weapon->clipSize, gun.clip) << gun.name;
        EXPECT_EQ(weapon->maxReserveAmmo, gun.reserve) << gun.name;
        EXPECT_EQ(weapon->zoomLevels, gun.zoomLevels) << gun.name;
        // The rocket launcher and the grenade fire the kit's projectiles.
        auto* launcher = weapon->gameObject().getComponent<eng::fps::WeaponLauncher>();
        if (weapon->throwsProjectiles()) {
            ASSERT_NE(launcher, nullptr) << gun.name;
            ASSERT_TRUE(launcher->projectile) << gun.name;
            EXPECT_FLOAT_EQ(launcher->speed, gun.speed) << gun.name;
            auto* explosive = launcher->projectile->getComponent<eng::fps::Explosive>();
            ASSERT_NE(explosive, nullptr) << gun.name;
            EXPECT_FLOAT_EQ(explosive->blastRadius, gun.blastRadius) << gun.name;
            EXPECT_TRUE(explosive->effect) << gun.name;
        } else {
            EXPECT_EQ(launcher, nullptr) << gun.name;
            EXPECT_TRUE(weapon->impactEffect) << gun.name;
        }
    }
}

TEST_F(MissionScene, HoldsTheHudAndTheTemplatesTheControllerUses) {
    handOff("Glasgow", "Primary", 1);
    loadMission();
    auto* controller = app->findObjectOfType<GamePlayController>();
    ASSERT_NE(controller, nullptr);

    struct Expected {
        const char* name;
        bool active;
    };
    for (const char* name : {"Canvas", "Musics", "GamePlayController", "Brio_GamePlayController"})
        EXPECT_NE(app->find(name), nullptr) << name;
    for (const Expected& e :
         {Expected{"hud", true}, Expected{"GameTimerTxt", true}, Expected{"progressTxt", true},
          Expected{"scoreTxt", true}, Expected{"hitText", false}, Expected{"blacky", true},
          Expected{"PauseButton", true}, Expected{"SwitchWeaponButton", true}, Expected{"ZoomButton", true},
          Expected{"GrenadeButton", true}, Expected{"HealthBar", true}, Expected{"IntroPopUp", false},
          Expected{"IntroPopUpButton", true}, Expected{"WeaponHint", false}, Expected{"GrenadeHint", false}}) {
        eng::GameObject* object = hudObject(*app, e.name);
        ASSERT_NE(object, nullptr) << e.name;
        EXPECT_EQ(object->activeSelf(), e.active) << e.name;
    }

    EXPECT_EQ(&controller->GameTimerTxt->gameObject(), hudObject(*app, "GameTimerTxt"));
    EXPECT_EQ(&controller->progressTxt->gameObject(), hudObject(*app, "progressTxt"));
    EXPECT_EQ(&controller->scoreTxt->gameObject(), hudObject(*app, "scoreTxt"));
    EXPECT_EQ(&controller->hitText->gameObject(), hudObject(*app, "hitText"));
    EXPECT_EQ(&controller->blacky->gameObject(), hudObject(*app, "blacky"));
    EXPECT_EQ(controller->CanvasObj.get(), named(*app, "Canvas"));
    ASSERT_TRUE(controller->Musics);
    EXPECT_TRUE(controller->Musics->clip);
    EXPECT_TRUE(controller->click);
    EXPECT_EQ(controller->introPopUp.popUp.get(), hudObject(*app, "IntroPopUp"));
    EXPECT_EQ(controller->introPopUp.hud.get(), hudObject(*app, "hud"));
    ASSERT_EQ(controller->introPopUp.introHud.size(), 2u);
    EXPECT_EQ(controller->introPopUp.introHud[0]->name, "WeaponHint");
    EXPECT_EQ(controller->introPopUp.introHud[1]->name, "GrenadeHint");
    ASSERT_TRUE(controller->introPopUp.title && controller->introPopUp.message && controller->introPopUp.buttonText);
    EXPECT_TRUE(controller->introPopUp.buttonText->gameObject().transform().isChildOf(
        hudObject(*app, "IntroPopUpButton")->transform()));

    auto* health = hudObject(*app, "HealthBar")->getComponent<PlayerDamage>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->body.get(), app->find("Player")->getComponent<eng::fps::PlayerBody>());

    ASSERT_TRUE(controller->LoadingObj);
    EXPECT_TRUE(controller->LoadingObj->isTemplate());
    EXPECT_NE(controller->LoadingObj->getComponent<Loading>(), nullptr);
    ASSERT_TRUE(controller->pauseMenu);
    EXPECT_TRUE(controller->pauseMenu->isTemplate());
    EXPECT_EQ(controller->pauseMenu->name, "PauseMenu");
    auto* pause = controller->pauseMenu->getComponent<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->SensitivitySlider);
    EXPECT_FLOAT_EQ(pause->SensitivitySlider->minValue, 0.1f);
    EXPECT_FLOAT_EQ(pause->SensitivitySlider->maxValue, 2.f);
    for (const char* button : {"ResumeButton", "ReplayButton", "MainButton"})
        EXPECT_NE(controller->pauseMenu->transform().find(std::string("Panel/") + button), nullptr) << button;
}

// The touch buttons are out of view with mouse and keys (clear, yet in place and pressable, as scripts
// press them), in view when the player turns them on; the camera and the look take the settings.
TEST_F(MissionScene, TheTouchButtonsAreClearUnlessTurnedOnAndTheViewTakesTheSettings) {
    const char* buttons[] = {"SwitchWeaponButton", "ZoomButton", "GrenadeButton", "FireButton"};
    auto alphaOf = [&](const char* name) {
        auto* image = hudObject(*app, name)->getComponent<eng::ui::Image>();
        return image ? image->effectiveAlpha() : -1.f;
    };
    handOff("Glasgow", "Primary", 2);
    app->prefs().setFloat("FieldOfView", 75);
    app->prefs().setInt("InvertLook", 1);
    loadMission();
    frametest::run(*app, 0.1f);
    for (const char* name : buttons) EXPECT_EQ(alphaOf(name), 0) << name;
    auto* input = app->findObjectOfType<InputControl>();
    const bool zoomBefore = input->zoomHold;
    ASSERT_TRUE(eng::ui::clickObject(*app, *hudObject(*app, "ZoomButton")).ok()) << "clear, yet pressable";
    EXPECT_NE(input->zoomHold, zoomBefore);
    auto* camera = app->findObjectOfType<eng::fps::PlayerCamera>();
    EXPECT_FLOAT_EQ(camera->baseFieldOfView, 75);
    EXPECT_TRUE(app->findObjectOfType<eng::fps::MouseLook>()->invertPitch);

    app->prefs().setInt("TouchButtons", 1);
    loadMission();
    frametest::run(*app, 0.1f);
    for (const char* name : buttons) EXPECT_GT(alphaOf(name), 0.4f) << name;
}

// The HUD's buttons reach what they are bound to, and nothing over them (the black curtain, the blood
// flash) takes their clicks.
TEST_F(MissionScene, HudButtonsPauseSwitchZoomAndThrow) {
    handOff("Glasgow", "Primary", 1);
    loadMission();
    frametest::run(*app, 0.1f);
    auto* controller = app->findObjectOfType<GamePlayController>();
    auto* input = app->findObjectOfType<InputControl>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(input, nullptr);

    // The drawn gun and its rounds.
    auto* order = app->findObjectOfType<eng::fps::WeaponOrder>();
    ASSERT_TRUE(order && order->current());
    eng::fps::Weapon& drawn = *order->current();
    EXPECT_EQ(hudObject(*app, "gunTxt")->getComponent<eng::ui::Text>()->text, drawn.gameObject().name);
    EXPECT_EQ(hudObject(*app, "ammoTxt")->getComponent<eng::ui::Text>()->text,
              std::to_string(drawn.ammoInClip) + " / " + std::to_string(drawn.reserveAmmo));

    bool zoomBefore = input->zoomHold;
    ASSERT_TRUE(eng::ui::clickObject(*app, *hudObject(*app, "ZoomButton")).ok());
    EXPECT_NE(input->zoomHold, zoomBefore);

    int gunBefore = input->activeGunIndex;
    ASSERT_TRUE(eng::ui::clickObject(*app, *hudObject(*app, "SwitchWeaponButton")).ok());
    EXPECT_NE(input->activeGunIndex, gunBefore);

    ASSERT_TRUE(eng::ui::clickObject(*app, *hudObject(*app, "GrenadeButton")).ok());
    EXPECT_TRUE(input->grenadeHold);
    frametest::run(*app, 0.2f);
    EXPECT_FALSE(input->grenadeHold);  // released, so the next press rises again

    eng::ui::ClickResult pause = eng::ui::clickObject(*app, *hudObject(*app, "PauseButton"));
    ASSERT_TRUE(pause.ok()) << pause.detail;
    app->frame(kFrame);
    EXPECT_TRUE(controller->isPause);
    eng::GameObject* menu = app->find("PauseMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->transform().isChildOf(named(*app, "Canvas")->transform()));
    eng::Transform* resume = menu->transform().find("Panel/ResumeButton");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(eng::ui::clickObject(*app, resume->gameObject()).ok());
    app->frame(kFrame);
    EXPECT_FALSE(controller->isPause);
    EXPECT_FLOAT_EQ(app->time().timeScale, 1.f);
}

struct BadHandOff {
    const char* what;
    int levelNumber;  // 0: no key at all when `missing`; written as a string when `asText`
    bool missing;
    bool asText;
    bool asynchronous;  // through the loading overlay's background load
    const char* error;  // part of the one error logged
};

class MissionSceneBadHandOff : public MissionScene, public ::testing::WithParamInterface<BadHandOff> {};

TEST_P(MissionSceneBadHandOff, LogsOneErrorAndGoesBackToMainWithNoResultPending) {
    const BadHandOff& bad = GetParam();
    if (bad.missing) {
        app->prefs().setString("GPSeason", "Glasgow");
        app->prefs().setString("GPSeries", "Primary");
    } else {
        handOff("Glasgow", "Primary", bad.levelNumber);
        if (bad.asText) app->prefs().setString("GlasgowPrimary_Level", std::to_string(bad.levelNumber));
    }
    app->prefs().setString("GameStatus", "GameOver");  // whatever was there, no result is pending after this
    if (bad.asynchronous)
        app->loadSceneAsync(kGamePlaySceneName);
    else
        app->loadScene(kGamePlaySceneName);
    ASSERT_GE(frametest::secondsUntil(
                  *app, [&] { return app->sceneName() == "Main"; }, 2.f),
              0.f);

    std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(bad.error), std::string::npos) << errors[0];
    EXPECT_EQ(app->prefs().getString("GameStatus"), "NONE");
    EXPECT_EQ(named(*app, "Player"), nullptr);
    EXPECT_EQ(app->findObjectOfType<GamePlayController>(), nullptr);
    // It stays in the menu, which tells the player.
    frametest::run(*app, 0.5f);
    EXPECT_EQ(app->sceneName(), "Main");
    expectToldInTheMenu(*app, bad.levelNumber == 21 ? kNoLevelMessage : kLevelUnreadableMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MissionSceneBadHandOff,
    ::testing::Values(BadHandOff{"NoLevelKey", 0, true, false, false, "\"GlasgowPrimary_Level\" is missing"},
                      BadHandOff{"LevelZero", 0, false, false, false, "\"GlasgowPrimary_Level\" holds 0"},
                      BadHandOff{"NegativeLevel", -3, false, false, false, "\"GlasgowPrimary_Level\" holds -3"},
                      BadHandOff{"LevelAsText", 2, false, true, false,
                                 "\"GlasgowPrimary_Level\" holds the string \"2\", not a level number"},
                      BadHandOff{"NoLevelFile", 21, false, false, false, "levels/level_21"},
                      BadHandOff{"LevelZeroInTheBackground", 0, false, false, true,
                                 "\"GlasgowPrimary_Level\" holds 0"}),
    [](const ::testing::TestParamInfo<BadHandOff>& info) { return std::string(info.param.what); });

TEST_F(MissionScene, AGunsFileWithAFaultGoesBackToMain) {
    longshot::test::TempDir content;
    const std::filesystem::path shipped = LONGSHOT_CONTENT_DIR;
    std::filesystem::copy(shipped, content.path(), std::filesystem::copy_options::recursive);
    std::ofstream(content.path() / "mission" / "Guns.xml") << "<Guns>\n  <Gun name=\"M4\"/>\n</Guns>\n";
    useContent(content.path());
    handOff("Glasgow", "Primary", 1);
    app->loadScene(kGamePlaySceneName);
    ASSERT_GE(frametest::secondsUntil(
                  *app, [&] { return app->sceneName() == "Main"; }, 2.f),
              0.f);
    std::vector<std::string> errors = loggedErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Guns.xml:2:3:"), std::string::npos) << errors[0];
    EXPECT_EQ(app->prefs().getString("GameStatus"), "NONE");
    frametest::run(*app, 0.2f);
    expectToldInTheMenu(*app, kLevelUnreadableMessage);
}

// A level file that is there but can't be read ends in a message to the player, over the card he
// pressed Play on, not only in a log line; the message is shown once.
TEST_F(MissionScene, ALevelFileThatCannotBeReadIsToldToThePlayerInTheMenu) {
    longshot::test::TempDir content;
    const std::filesystem::path shipped = LONGSHOT_CONTENT_DIR;
    std::filesystem::copy(shipped, content.path(), std::filesystem::copy_options::recursive);
    std::ofstream(content.path() / "levels" / "level_01.xml", std::ios::trunc) << "<Level>\n  <Stray/>\n";
    useContent(content.path());
    handOff("Glasgow", "Primary", 1);
    app->loadSceneAsync(kGamePlaySceneName);
    ASSERT_GE(frametest::secondsUntil(
                  *app, [&] { return app->sceneName() == "Main"; }, 2.f),
              0.f);
    frametest::run(*app, 0.5f);
    expectToldInTheMenu(*app, kLevelUnreadableMessage);
    auto* selection = hudObject(*app, "MissionSelection");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getComponent<eng::ui::CanvasGroup>()->alpha(), 1.f) << "the card the player came from";

    app->loadScene("Main");
    frametest::run(*app, 0.5f);
    EXPECT_EQ(app->findObjectOfType<game::GenericPopUp>(), nullptr) << "told once";
}

TEST_F(MissionScene, ThePlayersDeathFailsTheMission) {
    handOff("Glasgow", "Primary", 2);
    loadMission();
    frametest::run(*app, 0.1f);
    auto* controller = app->findObjectOfType<GamePlayController>();
    auto* body = app->find("Player")->getComponent<eng::fps::PlayerBody>();
    ASSERT_TRUE(controller && body);
    ASSERT_TRUE(controller->isGameStarted);
    body->applyDamage(body->maxHealth * 2);
    EXPECT_FALSE(controller->isGameStarted);
    EXPECT_EQ(app->prefs().getString("GameStatus"), "GameOver");
    EXPECT_TRUE(controller->missionDecided());
}

TEST_F(MissionScene, TheFirstShotOfAGunAlertsTheActiveRiflemen) {
    handOff("Glasgow", "Primary", 2);
    loadMission();
    frametest::run(*app, 1.2f);  // the riflemen set up a second after they start
    std::vector<SniperEnemies*> riflemen = app->findObjectsOfType<SniperEnemies>();
    ASSERT_FALSE(riflemen.empty());
    for (SniperEnemies* rifleman : riflemen) ASSERT_TRUE(rifleman->canAlertOther) << rifleman->gameObject().name;
    ASSERT_FALSE(SniperEnemies::AlertAll(*app));

    auto* order = app->findObjectOfType<eng::fps::WeaponOrder>();
    ASSERT_TRUE(order && order->current());
    eng::fps::Weapon* gun = order->current();
    ASSERT_GE(frametest::secondsUntil(
                  *app, [&] { return gun->pullTrigger(); }, 2.f),
              0.f);
    EXPECT_TRUE(SniperEnemies::AlertAll(*app));
    for (SniperEnemies* rifleman : riflemen) EXPECT_FALSE(rifleman->canAlertOther) << rifleman->gameObject().name;
}

// A rifleman's bullet leaves from inside his own body: it must fly through him (and any other
// character) and hit the player's capsule, but stop at the world.
TEST_F(MissionScene, EnemyBulletsPassCharactersHitThePlayerAndStopAtWalls) {
    handOff("Glasgow", "Primary", 2);
    loadMission();
    frametest::run(*app, 0.1f);
    std::vector<SniperEnemies*> riflemen = app->findObjectsOfType<SniperEnemies>();
    ASSERT_FALSE(riflemen.empty());
    eng::Ref<eng::GameObject> bullet = riflemen.front()->bullet;
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->layer, kEnemyBulletLayer);
    // The level's own riflemen stand still for this: only the test's bullets fly.
    auto* stages = app->findObjectOfType<Brio_GamePlayController>();
    for (auto& group : stages->TotalLevel[1].Level.Enemies) group->setActive(false);

    auto* body = app->find("Player")->getComponent<eng::fps::PlayerBody>();
    eng::GameObject* head = app->find("PlayerHead");
    const eng::Vec3 target = head->transform().position();
    // A shooter three metres above the player's head, the bullet leaving from his chest straight down.
    eng::fps::HitZoneCharacterSettings shooter;
    shooter.name = "Test Shooter";
    shooter.position = target + eng::Vec3(0, 2, 0);
    eng::fps::buildHitZoneCharacter(*app, nullptr, shooter);
    auto fire = [&] {
        eng::GameObject& shot = app->instantiate(*bullet, target + eng::Vec3(0, 3, 0), eng::Quat(1, 0, 0, 0));
        shot.transform().lookAt(target);
        return eng::Ref<eng::GameObject>(&shot);
    };

    float health = body->health;
    fire();
    frametest::run(*app, 0.2f);
    EXPECT_LT(body->health, health) << "the bullet did not reach the player's capsule";

    // The same with a slab of the world between.
    eng::GameObject& wall = app->createObject("Test Wall");
    wall.transform().setPosition(target + eng::Vec3(0, 1, 0));
    wall.addComponent<eng::BoxCollider>().size = eng::Vec3(4, 0.3f, 4);
    app->frame(kFrame);
    health = body->health;
    eng::Ref<eng::GameObject> stopped = fire();
    frametest::run(*app, 0.2f);
    EXPECT_FLOAT_EQ(body->health, health);
    EXPECT_FALSE(stopped && stopped->activeInHierarchy() && stopped->transform().position().y < target.y)
        << "the bullet went through the wall";
}

// The bullet camera's flight is shown without the HUD: the counters and buttons fade out, the
// "HEADSHOT" label stays, the minimap leaves the picture; all come back when the cinematic ends, however
// it ends: at its close, by the pause button (still answering while clear), or by leaving the mission.
TEST_F(MissionScene, TheHudLeavesThePictureWhileTheBulletCameraFlies) {
    enum class End { Close, Pause, Leave };
    auto alphaOf = [&](const char* name) {
        eng::GameObject* object = hudObject(*app, name);
        if (auto* text = object->getComponent<eng::ui::Text>()) return text->effectiveAlpha();
        return object->getComponent<eng::ui::Image>()->effectiveAlpha();
    };
    for (const End end : {End::Close, End::Pause, End::Leave}) {
        SCOPED_TRACE(int(end));
        handOff("Glasgow", "Primary", 2);
        loadMission();
        frametest::run(*app, 0.1f);
        const auto& overlay = app->runState<eng::FpsOverlaySettings>();
        ASSERT_TRUE(overlay.minimap);
        EXPECT_EQ(alphaOf("GameTimerTxt"), 1);

        auto* killCam = app->findObjectOfType<KillCam>();
        std::vector<SniperEnemies*> riflemen = app->findObjectsOfType<SniperEnemies>();
        ASSERT_TRUE(killCam && !riflemen.empty());
        eng::GameObject* head = named(*app, "Head", riflemen.front()->gameObject().name);
        ASSERT_NE(head, nullptr);
        eng::RaycastHit hit;
        hit.object = head;
        hit.point = head->transform().position();
        // Fired from three metres short of him on the player's side, so nothing of the city is between.
        const eng::Vec3 player = app->find("PlayerHead")->transform().position();
        const eng::Vec3 from = hit.point + glm::normalize(player - hit.point) * 3.f;
        killCam->launch(from, hit, eng::fps::ShotDamage{1, glm::normalize(hit.point - from), from, nullptr, true, 0});
        auto* controller = app->findObjectOfType<GamePlayController>();
        controller->hitText->gameObject().setActive(true);
        app->frame(kFrame);
        ASSERT_TRUE(killCam->running());
        for (const char* name : {"GameTimerTxt", "scoreTxt", "PauseButton", "HealthBarFrame"})
            EXPECT_EQ(alphaOf(name), 0) << name;
        EXPECT_GT(alphaOf("hitText"), 0.9f);
        EXPECT_FALSE(overlay.minimap);

        switch (end) {
        case End::Close:
            EXPECT_GT(frametest::secondsUntil(*app, [&] { return !killCam->running(); }, 20), 0);
            break;
        case End::Pause:
            ASSERT_TRUE(eng::ui::clickObject(*app, *hudObject(*app, "PauseButton")).ok());
            app->frame(kFrame);
            EXPECT_TRUE(controller->isPause);
            EXPECT_FALSE(killCam->running());
            break;
        case End::Leave:
            app->loadScene(kMainSceneIndex);
            app->frame(kFrame);
            EXPECT_TRUE(app->runState<eng::FpsOverlaySettings>().minimap);
            continue;
        }
        app->frame(kFrame);
        EXPECT_EQ(alphaOf("GameTimerTxt"), 1);
        EXPECT_TRUE(overlay.minimap);
    }
}

}  // namespace
