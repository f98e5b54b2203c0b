// The desert scene "GamePlayDesert": the series level it plays, the desert's look, and a series mission's
// end: a win advances only the series' level key (the last level is played again), a loss touches
// neither the season's series nor the daily mission, and the results panel opens over the series
// screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSettings.hpp"
#include "game/menus/GameController.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/mission/SceneManager1.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/GamePlayDesertScene.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/SceneList.hpp"
#include "game/state/GameConstants.hpp"
#include "tests/support/SuiteNavCache.hpp"

using namespace game;

namespace {

// Simulated time advances in steps of this length and not by the wall clock, so a wait of some
// seconds is a fixed number of frames on a fast or a slow machine.
constexpr float kFrame = 1.f / 60.f;

// gtest runs SetUp once per test, and the tests with a table of cases call it again by hand for
// each case. SetUp must therefore build a complete application by itself and leave nothing over
// from the case before.
class DesertScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The log record is one shared instance that outlives the application, so it is emptied
        // here; otherwise a look logged by an earlier case could satisfy a later one.
        eng::installLogRecord();
        eng::LogRecord::instance().clear();
        app = std::make_unique<eng::Application>();
        app->addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
        // Set before a scene is loaded, while the run state is still that of a new application.
        app->runState<MissionFiles>().navCacheDirectory = longshot::test::suiteNavCache();
        registerScenes(*app);
        // A quiet menu to come back to.
        app->prefs().setInt("HasLogin", 0);
        app->prefs().setString("Tutorial", "Done");
        app->prefs().setFloat("PolicyAgreed", 1);
    }
    // Writes what the series screen would leave behind for the desert: the series and that series'
    // own level key. Any name other than "rifle" goes to the shotgun key, and the other series'
    // key is not written.
    void handOff(const std::string& series, int level) {
        app->prefs().setString("CurrentSeries", series);
        app->prefs().setInt(series == "rifle" ? "CurrentRifleLevel" : "CurrentShotgunLevel", level);
    }
    // One frame follows the load, so the checks see the scene after it has run once. A scene that
    // sends the player back needs more frames than this.
    void loadDesert() {
        app->loadScene(kDesertSceneIndex);
        app->frame(kFrame);
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame: 0.2 s gives 12 frames and 6 s gives 360.
        // Plain truncation could lose a frame when the float division lands just below a whole
        // number.
        for (int i = 0, n = int(s / kFrame + 0.5f); i < n; ++i) app->frame(kFrame);
    }
    // Looked up afresh on each call, since SetUp replaces the application. The result is not
    // checked for null, so callers first assert that the desert is the current scene.
    GamePlayController& controller() { return *app->findObjectOfType<GamePlayController>(); }

    std::unique_ptr<eng::Application> app;
};

// The stored level counts from 1 and the controller's from 0, and a stored level past the end
// plays the last one: rifle 3 gives index 2, while shotgun 8 in a series of five gives index 4.
TEST_F(DesertScene, PlaysTheCurrentLevelOfTheSeriesUnderItsOwnSky) {
    struct Case {
        const char* series;
        int stored;
        int index;
        const char* levelRoot;
        const char* look;
        const char* gunKey;
    };
    const Case cases[] = {
        {"rifle", 1, 0, "Dune Sea", "Scenery: desert sunny", "current_rifle"},
        {"rifle", 3, 2, "Caravanserai", "Scenery: desert cloudy", "current_rifle"},
        {"shotgun", 2, 1, "Well Square", "Scenery: desert sunny", "current_shotgun"},
        {"shotgun", 8, 4, "Chief's Stand", "Scenery: desert sunny", "current_shotgun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.series) + " " + std::to_string(c.stored));
        // Replaces the application, so preferences, scene and log start afresh for this row.
        SetUp();
        // A season chosen earlier must not dress the desert.
        app->prefs().setString("GPSeason", "Snow");
        handOff(c.series, c.stored);
        loadDesert();
        ASSERT_EQ(app->sceneName(), kDesertSceneName);
        // The load goes through the constant, so the plain number here is what notices when the
        // scene's place in the build order changes.
        EXPECT_EQ(app->sceneBuildIndex(), 6);
        EXPECT_NE(app->find(c.levelRoot), nullptr);
        EXPECT_EQ(controller().level, c.index);
        EXPECT_EQ(controller().seriesName, c.series);
        EXPECT_EQ(controller().seriesLevelCount, 5);
        EXPECT_FALSE(app->findObjectOfType<Brio_GamePlayController>()->tutorialLevel());
        EXPECT_EQ(app->findObjectOfType<InputControl>()->equippedGunKey, c.gunKey);
        EXPECT_EQ(app->findObjectOfType<SceneManager1>(), nullptr) << "no season's look in the desert";
        EXPECT_EQ(app->runState<eng::RenderSettings>().snowCover, 0);
        bool lookLogged = false;
        // The whole line must match; a longer line that merely contains the look does not count.
        for (const eng::LogLine& line : eng::LogRecord::instance().lines()) lookLogged |= line.text == c.look;
        EXPECT_TRUE(lookLogged);
    }
}

// "Primary" names neither series, so there is no level to play. The scene must leave by itself
// within 12 frames and store "NONE", which keeps the visit from passing for a win or a loss.
TEST_F(DesertScene, AHandOffWithoutASeriesGoesBackToTheMenuWithNoResult) {
    app->prefs().setString("CurrentSeries", "Primary");
    loadDesert();
    seconds(0.2f);
    EXPECT_EQ(app->sceneName(), kMainSceneName);
    EXPECT_EQ(app->prefs().getString("GameStatus"), "NONE");
}

TEST_F(DesertScene, AWinAdvancesOnlyTheSeriesLevelUpToItsLast) {
    struct Case {
        int played, next;
    };
    // The next level is the played one plus 1, held at the series' five: 1 gives 2, 4 gives 5, and
    // 5 stays 5.
    for (const Case& c : {Case{1, 2}, Case{4, 5}, Case{5, 5}}) {
        SCOPED_TRACE(c.played);
        SetUp();
        // Stale season keys from the last Glasgow mission.
        app->prefs().setString("GPSeason", "Glasgow");
        app->prefs().setString("GPSeries", "Daily");
        app->prefs().setInt("GlasgowDaily_Level", 2);
        app->prefs().setInt("GlasgowDaily_LevelComp", 3);
        app->prefs().setInt("CurrentShotgunLevel", 3);
        handOff("rifle", c.played);
        loadDesert();
        ASSERT_EQ(app->sceneName(), kDesertSceneName);
        seconds(0.5f);
        // Ends the mission directly instead of playing it; the six seconds after it let the ending
        // run its course and load the menu.
        controller().LevelCompleted();
        seconds(6);
        ASSERT_EQ(app->sceneName(), kMainSceneName);
        EXPECT_EQ(app->prefs().getInt("CurrentRifleLevel"), c.next);
        EXPECT_EQ(app->prefs().getInt("CurrentShotgunLevel"), 3) << "the other series is not touched";
        EXPECT_EQ(app->prefs().getInt("GlasgowDaily_LevelComp"), 3);
        EXPECT_NE(GameConstants::getDailyMission(), "Done") << "no daily mission was played";
        EXPECT_EQ(app->prefs().getString("GameStatus"), "GameUp");
        EXPECT_EQ(app->prefs().getString(kResultSceneKey), kDesertSceneName);
        seconds(0.5f);
        EXPECT_NE(app->find("GameUp Menu"), nullptr);
        eng::GameObject* series = app->find("Series");
        ASSERT_NE(series, nullptr);
        // Finding the object is not enough, because a menu can exist while its group is
        // transparent; full alpha shows that this screen is the open one.
        EXPECT_EQ(series->getComponent<eng::ui::CanvasGroup>()->alpha(), 1) << "the results over the series screen";
    }
}

// The result, the scene it came from and the series' next level are one change: a refused one holds
// none of them and the menu waits; once the store takes it, all three are there.
TEST_F(DesertScene, AWinTheStoreRefusesAdvancesNothingUntilItsResultHolds) {
    handOff("rifle", 2);
    loadDesert();
    ASSERT_EQ(app->sceneName(), kDesertSceneName);
    seconds(0.5f);
    // Closed only after the hand-off and the load, so those writes go through and just the
    // mission's result is refused.
    app->prefs().setWriteGate([] { return false; });
    controller().LevelCompleted();
    seconds(6);
    // The win test reaches the menu in these same six seconds, so still being in the desert means
    // the scene is waiting and not merely slow.
    EXPECT_EQ(app->sceneName(), kDesertSceneName) << "the menu is not loaded before the result holds";
    EXPECT_FALSE(app->prefs().hasKey("GameStatus"));
    EXPECT_FALSE(app->prefs().hasKey(kResultSceneKey));
    EXPECT_EQ(app->prefs().getInt("CurrentRifleLevel"), 2);

    // An empty function takes the gate away. LevelCompleted is not called again: the frames that
    // follow must store the pending result by themselves.
    app->prefs().setWriteGate({});
    seconds(6);
    ASSERT_EQ(app->sceneName(), kMainSceneName);
    EXPECT_EQ(app->prefs().getString("GameStatus"), "GameUp");
    EXPECT_EQ(app->prefs().getString(kResultSceneKey), kDesertSceneName);
    // One step from 2, however often the store was tried in the meantime.
    EXPECT_EQ(app->prefs().getInt("CurrentRifleLevel"), 3);
}

TEST_F(DesertScene, ALossLeavesTheDailyMissionAndTheSeriesLevelAlone) {
    app->prefs().setString("GPSeries", "Daily");
    // Set to "Done" beforehand, so a loss that reset the daily mission would show. With "Daily"
    // still stored as the season's series, the desert has to ignore that key.
    GameConstants::setDailyMission("Done");
    handOff("shotgun", 2);
    loadDesert();
    ASSERT_EQ(app->sceneName(), kDesertSceneName);
    seconds(0.5f);
    // Ends the mission as a loss without playing it; three seconds are enough for the menu to come
    // back.
    controller().PlayerDead();
    seconds(3);
    ASSERT_EQ(app->sceneName(), kMainSceneName);
    EXPECT_EQ(app->prefs().getString("GameStatus"), "GameOver");
    EXPECT_EQ(GameConstants::getDailyMission(), "Done");
    EXPECT_EQ(app->prefs().getInt("CurrentShotgunLevel"), 2);
}

}  // namespace
