// The menu hub: the scene it starts in, menus and their fades, task sub-panels, the back action and
// the back key, the results panel after a mission, and the button router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/GenericPopUp.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/services/DisplaySettings.hpp"
#include "game/services/Loading.hpp"
#include "game/state/GameDataReader.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::MenuRun;

// The full-screen menus only. The sub-panels of Tasks are left out, since they may be at alpha 1
// together with their menu.
const std::vector<std::string> kMenus = {"MainMenu", "SeasonSelection", "LevelSelection",
                                         "MissionSelection", "GunStore", "GameStore",
                                         "Tasks", "MoreGames", "Settings"};

// The one menu at alpha 1, or "" when none (or several) is.
std::string visibleMenu(MenuRun& run) {
    std::string visible;
    for (const std::string& menu : kMenus) {
        // The comparison is exact, so a menu in the middle of a fade does not count as visible.
        // This relies on a fade ending at 1 itself and not near it.
        if (run.alpha(menu) != 1) continue;
        if (!visible.empty()) return "";
        visible = menu;
    }
    return visible;
}

// Opens `menu` and lets its fade finish.
void showMenu(MenuRun& run, const std::string& menu) {
    run.hub().OpenMenu(menu);
    // Twice the tenth of a second a fade takes.
    run.seconds(0.2f);
}

// --- the scene ---

TEST(MenuSceneTest, TheSceneIsBuiltInStagesAndLoadsInTheBackground) {
    eng::Application app;
    app.registerScene(game::mainScene());
    EXPECT_GE(game::mainScene().stages.size(), 3u);
    auto op = app.loadSceneAsync(game::kMainSceneName);
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    // The limit of 20 frames turns a load that never finishes into a failed ASSERT. One progress
    // value is noted per frame, so the size of the list is the number of frames the load took.
    for (int frame = 0; frame < 20 && !op->isDone; ++frame) {
        app.frame();
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GE(progress.size(), 3u) << "one stage a frame";
    EXPECT_EQ(app.sceneName(), game::kMainSceneName);
    EXPECT_NE(app.find("MainMenu"), nullptr);
}

TEST(MenuSceneTest, TheNamedObjectsOfTheMenuSceneAreThere) {
    MenuRun run;
    run.start();
    const char* paths[] = {
        "Canvas/MainMenu/Title", "MainMenu/play_to_levels", "MainMenu/GunStore", "MainMenu/store",
        "MainMenu/game_tasks", "MainMenu/settings", "MainMenu/leaderboard", "MainMenu/OpenMenu MoreGames",
        "MainMenu/PopUpBeforeVideo", "MainMenu/rateus", "MainMenu/back", "SeasonSelection/OpenMenu MissionSelection",
        "SeasonSelection/back_to_main", "LevelSelection", "MissionSelection/back", "GunStore/back", "GameStore/back",
        "Tasks/daily_tasks", "Tasks/achievements", "Tasks/DailyTasks", "Tasks/GameAch", "Tasks/back",
        "MoreGames/back", "Settings/Sounds", "Settings/Musics", "Settings/back", "Header/lvlTxt", "Header/xpBar",
        "Header/xpText", "Header/energyBar", "Header/PurchaseEnergy", "Header/cashTxt", "Header/goldTxt",
        "Header/scoreTxt", "Header/callback", "Header/CashEffect", "Header/GoldEffect", "ButtonClickActions",
        "MusicSource", "UIEffects/CashEffect", "UIEffects/GoldEffect", "UIEffects/EnergyEffect/EnergySparks",
        "GameDataReader",
    };
    // A path may begin at any object, not just at the root: the title is found both as
    // Canvas/MainMenu/Title and as MainMenu/Title.
    for (const char* path : paths) EXPECT_NE(run.find(path), nullptr) << path;
    EXPECT_EQ(run.text("MainMenu/Title"), "LONGSHOT");
    EXPECT_EQ(run.text("SeasonSelection/OpenMenu MissionSelection"), "Glasgow");
    EXPECT_EQ(run.app.runState<game::DisplaySettings>().vSyncCount, 0);
}

// The menu scene loads again after every mission and every visit to the leaderboard. Its second
// catalogue goes at the end of the frame it woke in; the screens must keep the run's first one.
TEST(MenuSceneTest, TheStoreAndTheCardKeepWorkingWhenTheSceneLoadsASecondTime) {
    MenuRun run;
    // With this progress stored the Primary card opens at 2/20, which leaves prevLevel a step back
    // to 1/20.
    run.prefs().setInt("GlasgowPrimary_LevelComp", 3);
    run.start();
    run.app.loadScene(game::kMainSceneName);  // back from the leaderboard
    run.frames(3);
    // Checked before the screens are used: exactly one catalogue may be left, or the steps below
    // would not show which one the screens hold on to.
    ASSERT_EQ(run.app.findObjectsOfType<game::GameDataReader>().size(), 1u);

    showMenu(run, "GunStore");
    const std::vector<std::pair<std::string, std::string>> storeSteps = {
        {"nextGun", "M1911"}, {"openSniperTab", "MK 11"}, {"nextGun", "Sniper"}};
    // The steps build on each other: the sniper tab is opened after a move in the first tab, and
    // the second nextGun moves within the sniper tab. Their order is part of the test.
    for (const auto& [control, expected] : storeSteps) {
        ASSERT_TRUE(run.click("GunStore/" + control));
        run.frames(1);
        EXPECT_EQ(run.text("GunStore/CurrentGunName"), expected) << "after " << control;
    }

    showMenu(run, "MissionSelection");
    // Each step holds the button, then the expected SERIES and LEVEL texts.
    const std::vector<std::vector<std::string>> cardSteps = {
        {"Draw Daily", "Daily", "1/5"}, {"Draw Primary", "Primary", "2/20"}, {"prevLevel", "Primary", "1/20"}};
    for (const auto& step : cardSteps) {
        ASSERT_TRUE(run.click("MissionSelection/" + step[0]));
        run.frames(1);
        EXPECT_EQ(run.text("MissionSelection/SERIES"), step[1]) << "after " << step[0];
        EXPECT_EQ(run.text("MissionSelection/LEVEL"), step[2]) << "after " << step[0];
    }
}

// --- menus ---

TEST(MenuHubTest, StartShowsTheMainMenuAndHidesEveryTaskPanel) {
    MenuRun run;
    run.start();
    run.seconds(0.2f);
    EXPECT_EQ(visibleMenu(run), "MainMenu");
    EXPECT_EQ(run.alpha("Tasks/DailyTasks"), 0);
    EXPECT_EQ(run.alpha("Tasks/GameAch"), 0);
    EXPECT_TRUE(run.click("MainMenu/play_to_levels"));
}

TEST(MenuHubTest, OpenMenuFadesTheVisibleMenuOutAndTheNewOneInWithinATenthOfASecond) {
    MenuRun run;
    run.start();
    run.hub().OpenMenu("Settings");
    auto& settings = run.group("Settings");
    auto& main = run.group("MainMenu");
    // Input switches over within the OpenMenu() call, before any frame has run, while the alpha
    // still has its way to go. The outgoing menu must not take a click during its fade.
    EXPECT_TRUE(settings.interactable && settings.blocksRaycasts) << "usable at once";
    EXPECT_FALSE(main.interactable || main.blocksRaycasts);
    // Three frames are 0.05 s, half of the fade, so both menus stand at 0.5; six frames complete
    // it.
    run.frames(3);
    EXPECT_NEAR(settings.alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(main.alpha(), 0.5f, 0.01f);
    run.frames(3);
    EXPECT_FLOAT_EQ(settings.alpha(), 1);
    EXPECT_FLOAT_EQ(main.alpha(), 0);
}

// The visible menu is faded out whether or not the new name exists, so a wrong name leaves the
// player with no menu at all.
TEST(MenuHubTest, AnUnknownMenuNameFadesTheVisibleMenuOutAndShowsNothing) {
    MenuRun run;
    run.start();
    run.hub().OpenMenu("NoSuchMenu");
    run.seconds(0.2f);
    for (const std::string& menu : kMenus) EXPECT_EQ(run.alpha(menu), 0) << menu;
}

TEST(MenuHubTest, AMenuStillFadingInIsNotFadedOutAndStaysUsable) {
    MenuRun run;
    run.start();
    // MainMenu must first be hidden, so that the next call really fades it in from 0.
    showMenu(run, "Settings");
    run.hub().OpenMenu("MainMenu");
    run.frames(2);  // MainMenu below 1
    // OpenMenu() fades out only a menu at full alpha. MainMenu is about a third of the way in, so
    // it is passed over: its fade stops there, and it keeps the input it was given when it was
    // opened.
    run.hub().OpenMenu("Tasks");
    run.seconds(0.2f);
    auto& main = run.group("MainMenu");
    EXPECT_GT(main.alpha(), 0);
    EXPECT_LT(main.alpha(), 1);
    EXPECT_TRUE(main.interactable);
    EXPECT_EQ(run.alpha("Tasks"), 1);
}

TEST(MenuHubTest, AMenuCalledBackWhileItFadesOutComesBackWhole) {
    MenuRun run;
    run.start();
    run.hub().OpenMenu("Settings");
    run.frames(2);
    // MainMenu is partly faded out here. The new fade in has to win over the fade out still
    // running, or the two would pull the alpha in opposite directions.
    run.hub().OpenMenu("MainMenu");
    run.seconds(0.3f);
    EXPECT_FLOAT_EQ(run.alpha("MainMenu"), 1);
}

TEST(MenuHubTest, TaskTabsSwitchTheSubPanelAtOnce) {
    MenuRun run;
    run.start();
    ASSERT_TRUE(run.click("MainMenu/game_tasks"));
    // Read straight after the click, with no frame in between: the button opens Tasks and selects
    // the daily panel in one go.
    EXPECT_EQ(run.alpha("Tasks/DailyTasks"), 1) << "no fade for sub-panels";
    run.seconds(0.2f);
    EXPECT_EQ(visibleMenu(run), "Tasks");

    ASSERT_TRUE(run.click("Tasks/achievements"));
    EXPECT_EQ(run.alpha("Tasks/GameAch"), 1);
    EXPECT_EQ(run.alpha("Tasks/DailyTasks"), 0);
    ASSERT_TRUE(run.click("Tasks/daily_tasks"));
    EXPECT_EQ(run.alpha("Tasks/DailyTasks"), 1);
    EXPECT_EQ(run.alpha("Tasks/GameAch"), 0);
    run.seconds(0.2f);
    EXPECT_EQ(visibleMenu(run), "Tasks") << "the tabs leave the menu as it is";
}

// --- back ---

TEST(MenuHubTest, BackGoesWhereEachMenuLeadsTo) {
    // The missions lead back to the gun store, not to the main menu. "Series" is no menu in
    // kMenus, so opening it shows nothing, yet the hub remembers the name and Back() still finds a
    // way out of it.
    const std::pair<const char*, const char*> cases[] = {
        {"MissionSelection", "GunStore"}, {"GunStore", "MainMenu"},       {"Tasks", "MainMenu"},
        {"MoreGames", "MainMenu"},        {"GameStore", "MainMenu"},      {"Settings", "MainMenu"},
        {"SeasonSelection", "MainMenu"},  {"LevelSelection", "SeasonSelection"}, {"Series", "SeasonSelection"},
    };
    for (auto [from, to] : cases) {
        MenuRun run;
        run.start();
        showMenu(run, from);
        run.hub().Back();
        run.seconds(0.2f);
        EXPECT_EQ(visibleMenu(run), to) << "back from " << from;
        EXPECT_EQ(run.find("Exit"), nullptr) << from;
    }
}

TEST(MenuHubTest, BackOnTheMainMenuAsksOnceWhetherToExit) {
    MenuRun run;
    run.start();
    ASSERT_TRUE(run.click("MainMenu/back"));
    run.frames(1);
    EXPECT_EQ(run.count("Exit"), 1);
    EXPECT_EQ(run.text("Exit/title"), "Exit");
    EXPECT_EQ(run.text("Exit/msg"), "Do you want to exit?");
    EXPECT_EQ(run.text("Exit/buttonText"), "Yes");
    EXPECT_EQ(run.object("Exit").getComponent<game::GenericPopUp>()->action, "quit");
    // The question has to hang below the canvas to be part of the menu's interface.
    EXPECT_EQ(run.object("Exit").parent(), &run.object("Canvas"));
    run.hub().Back();
    run.frames(1);
    EXPECT_EQ(run.count("Exit"), 1) << "a second question is refused";
}

TEST(MenuHubTest, TheBackKeyAsksWhetherToExitUnlessAPopUpOrALoadingScreenIsUp) {
    MenuRun run;
    run.start();
    run.pressKey("Escape");
    EXPECT_EQ(run.count("Exit"), 1);
    run.pressKey("Escape");
    EXPECT_EQ(run.count("Exit"), 1) << "any pop-up refuses it";

    run.object("Exit").getComponent<game::GenericPopUp>()->closePopUp();
    // A pop-up unrelated to leaving, to show that the key is held back by any pop-up and not only
    // by a second exit question.
    run.hub().raisePopUp("Locked", "Can't go way!", "OK", "ok");
    run.pressKey("Escape");
    EXPECT_EQ(run.count("Exit"), 0);

    // Clears every pop-up, so that the loading screen is the only thing left that can refuse the
    // key.
    for (auto* popUp : run.app.findObjectsOfType<game::GenericPopUp>()) popUp->closePopUp();
    run.app.createObject("Loading...", &run.object("Canvas")).addComponent<game::Loading>();
    run.pressKey("Escape");
    run.hub().Back();
    run.frames(1);
    EXPECT_EQ(run.count("Exit"), 0) << "not while a mission loads";
}

// The key and the back button differ: from Settings, Back() returns to the main menu, while Escape
// raises the exit question and leaves the menu where it is.
TEST(MenuHubTest, TheBackKeyDoesNotMoveBetweenMenus) {
    MenuRun run;
    run.start();
    showMenu(run, "Settings");
    run.pressKey("Escape");
    run.seconds(0.2f);
    EXPECT_EQ(visibleMenu(run), "Settings");
    EXPECT_EQ(run.count("Exit"), 1);
}

// --- the results panel ---

TEST(MenuHubTest, APendingResultOpensTheResultsPanelOverTheMissionSelection) {
    for (const char* status : {"GameUp", "GameOver"}) {
        MenuRun run;
        run.prefs().setString("GameStatus", status);
        // load() comes before start() so that the hub exists and its two panels can be replaced
        // before it looks for a pending result.
        run.load();
        run.hub().GameUp = &run.app.createTemplate("GameUpTemplate");
        run.hub().GameOver = &run.app.createTemplate("GameOverTemplate");
        // The opened panel is called "GameUp Menu" for a failed mission too, so these children are
        // what tells which template was used.
        run.app.createObject("Completed", run.hub().GameUp.get());
        run.app.createObject("Failed", run.hub().GameOver.get());
        run.start();
        run.seconds(0.2f);
        EXPECT_EQ(visibleMenu(run), "MissionSelection") << status;
        ASSERT_EQ(run.count("GameUp Menu"), 1) << status;
        EXPECT_EQ(run.object("GameUp Menu").parent(), &run.object("Canvas"));
        const bool completed = std::string(status) == "GameUp";
        EXPECT_NE(run.find(completed ? "GameUp Menu/Completed" : "GameUp Menu/Failed"), nullptr) << status;
    }
}

TEST(MenuHubTest, NoResultPendingOrNoPanelToShowItIn) {
    MenuRun quiet;
    quiet.prefs().setString("GameStatus", "NONE");
    quiet.start();
    quiet.seconds(0.2f);
    EXPECT_EQ(visibleMenu(quiet), "MainMenu");
    EXPECT_EQ(quiet.find("GameUp Menu"), nullptr);

    MenuRun bare;  // a menu that holds no results panel: the result stays for later
    bare.prefs().setString("GameStatus", "GameUp");
    bare.load();
    bare.hub().GameUp = nullptr;
    bare.hub().GameOver = nullptr;
    bare.start();
    bare.seconds(0.2f);
    EXPECT_EQ(visibleMenu(bare), "MissionSelection");
    // The status must not be used up when no panel could show it, or the player would never see
    // the result.
    EXPECT_EQ(bare.prefs().getString("GameStatus"), "GameUp");
    EXPECT_EQ(menustest::logged("holds no results panel"), 1);
}

// --- the router ---

TEST(ButtonRouterTest, MenuKeysOpenTheirMenus) {
    const std::pair<const char*, const char*> cases[] = {
        {"store", "GameStore"},     {"play_to_levels", "SeasonSelection"}, {"game_tasks", "Tasks"},
        {"GunStore", "GunStore"},   {"settings", "Settings"},              {"back_to_main", "MainMenu"},
        {"back", "MainMenu"},
    };
    for (auto [key, menu] : cases) {
        MenuRun run;
        run.start();
        // The main menu is already open after start(), so these two keys would pass without doing
        // anything; they begin from another menu instead.
        if (std::string(key) == "back_to_main" || std::string(key) == "back") showMenu(run, "GameStore");
        run.object("ButtonClickActions").getComponent<game::ButtonClickActions>()->actionOfButton(key);
        run.seconds(0.2f);
        EXPECT_EQ(visibleMenu(run), menu) << key;
    }
}

TEST(ButtonRouterTest, TheCheatKeysCreditAndTheRestChangeNothing) {
    MenuRun run;
    run.start();
    auto& router = *run.object("ButtonClickActions").getComponent<game::ButtonClickActions>();
    const auto before = run.prefs().list();
    // Keys are matched exactly: "achievements " with its trailing space and "Store" with a capital
    // are not the names of working buttons. The whole store is compared afterwards, so a change to
    // any key would be noticed.
    for (const char* key : {"energy", "rateus", "achievements ", "Store", ""}) router.actionOfButton(key);
    run.seconds(0.2f);
    EXPECT_EQ(run.prefs().list(), before);
    EXPECT_EQ(visibleMenu(run), "MainMenu");
    EXPECT_EQ(run.app.findObjectsOfType<game::GenericPopUp>().size(), 0u);

    // Worth 50 cash, 100 gold and 10 experience on top of the starting 1500, 100 and 0.
    router.actionOfButton("cash");
    router.actionOfButton("gold");
    router.actionOfButton("xp");
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1550);
    EXPECT_EQ(run.prefs().getInt("total_gold"), 200);
    EXPECT_EQ(run.prefs().getInt("curr_xp"), 10);
}

TEST(ButtonRouterTest, TheLeaderboardLoadsBuildIndexThree) {
    MenuRun run;
    run.start();
    ASSERT_TRUE(run.click("MainMenu/leaderboard"));
    // A failed load only logs and leaves the menu in place, which is why the same button can be
    // pressed again below.
    EXPECT_EQ(menustest::logged("build index 3 couldn't be loaded"), 1) << "no leaderboard scene in this build";

    run.app.registerScene("LeaderBoard", 3, [](eng::Application& a) { a.createObject("Board"); });
    ASSERT_TRUE(run.click("MainMenu/leaderboard"));
    run.frames(1);
    EXPECT_EQ(run.app.sceneName(), "LeaderBoard");
}

TEST(ButtonRouterTest, TheFreeCashButtonOpensOneFreeCashPanel) {
    MenuRun run;
    run.start();
    ASSERT_TRUE(run.click("MainMenu/PopUpBeforeVideo"));
    run.frames(1);
    EXPECT_EQ(run.count("FreeCashPanel"), 1);
    EXPECT_EQ(run.count("WatchVideo"), 0) << "the panel replaces the video pop-up";
    // Calls the router directly, so the second request arrives even with the panel open over the
    // menu.
    run.app.findObjectOfType<game::ButtonClickActions>()->actionOfButton("PopUpBeforeVideo");
    run.frames(1);
    EXPECT_EQ(run.count("FreeCashPanel"), 1) << "one panel at a time";
}

TEST(ButtonRouterTest, ButtonsClickOnlyWhileSoundsAreOn) {
    for (const char* sounds : {"True", "False"}) {
        MenuRun run;
        run.prefs().setString("Sounds", sounds);
        run.start();
        // Counted from here, so that sounds played while the menu started do not matter.
        const int before = run.plays("Click");
        ASSERT_TRUE(run.click("MainMenu/store"));
        EXPECT_EQ(run.plays("Click") - before, std::string(sounds) == "True" ? 1 : 0) << sounds;
    }
}

TEST(ButtonRouterTest, TheSeasonCardOpensTheMissionSelection) {
    MenuRun run;
    run.start();
    ASSERT_TRUE(run.click("MainMenu/play_to_levels"));
    run.seconds(0.2f);
    ASSERT_TRUE(run.click("SeasonSelection/OpenMenu MissionSelection"));
    run.seconds(0.2f);
    EXPECT_EQ(visibleMenu(run), "MissionSelection");
    // The click is refused although the button still exists: its menu gave up its input when it
    // was faded out.
    EXPECT_FALSE(eng::ui::clickObject(run.app, run.object("MainMenu/play_to_levels")).ok())
        << "a hidden menu takes no clicks";
}

}  // namespace
