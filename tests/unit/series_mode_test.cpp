// The series mode's documents and keys, and its screen in the menu scene: the tabs and the panel, each
// series with its own level count, the equip button, Play's refusals and its hand-off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentDocument.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/menus/PlayModes.hpp"
#include "game/scenes/GamePlayDesertScene.hpp"
#include "game/state/SeriesLevels.hpp"
#include "menus_test_support.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using menustest::MenuRun;

// --- the documents ---

std::optional<game::SeriesLevels> readText(const std::string& text) {
    // Both kinds of failure come back as an empty optional: text that does not open as a document,
    // and a document whose values the reader refuses. Tests that expect a refusal need not tell
    // them apart.
    auto document = eng::openRecordsFromText("TestSeries", text);
    if (!document) return std::nullopt;
    return game::readSeriesLevels(*document);
}

// The lists stay parallel: an element that is missing from an entry still takes up its place, as 0
// or as empty text, so one index reads the same level in each list. The text also holds a comment,
// an unknown element and a gun placed before its number, none of which may disturb the reading.
TEST(SeriesDocumentTest, EachLevelEntryFillsItsIndexAndTheLastWeatherIsTheSeries) {
    const auto levels = readText(R"(<Series><!-- notes --><Levels>
        <Level><number>1</number><objective>First</objective><reward_cash>200</reward_cash>
               <reward_gold>5</reward_gold><xp>30</xp><gun>MK 11</gun><weather>sunny</weather><extra>7</extra></Level>
        <Level><gun>Sniper</gun><number>2</number><weather>cloudy</weather></Level>
        <Level><number>3</number></Level>
    </Levels></Series>)");
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->count(), 3);
    EXPECT_EQ(levels->level_number, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(levels->level_objectives[0], "First");
    EXPECT_EQ(levels->level_reward_cash, (std::vector<int>{200, 0, 0})) << "an absent element leaves 0";
    EXPECT_EQ(levels->level_reward_gold[0], 5);
    EXPECT_EQ(levels->xp[0], 30);
    EXPECT_EQ(levels->level_gun_type, (std::vector<std::string>{"MK 11", "Sniper", ""}));
    EXPECT_EQ(levels->level_weather, (std::vector<std::string>{"sunny", "cloudy", ""}));
    // The third entry has no weather and must not wipe out the "cloudy" of the second.
    EXPECT_EQ(levels->weatherName, "cloudy") << "the last entry that has one";
}

TEST(SeriesDocumentTest, ANumberThatDoesNotParseStopsTheReader) {
    eng::installLogRecord();
    // One bad number refuses the whole document; the level is not skipped or filled with 0.
    EXPECT_FALSE(readText("<S><Levels><Level><number>one</number></Level></Levels></S>"));
    // A fraction in a whole-number field is refused too, not cut down to 12.
    EXPECT_FALSE(readText("<S><Levels><Level><xp>12.5</xp></Level></Levels></S>"));
    // A document without levels is valid and differs from a failed read: the optional is filled
    // and the count is 0, so code that indexes the lists has to check the count.
    const auto empty = readText("<S><Levels/></S>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(), 0);
}

// The entry is the stored number minus 1, held between 0 and the last index: 5 of 5 gives 4, 7 of
// 5 also gives 4, and -3 gives 0. With no entries at all the answer is -1, which must not be used
// as an index.
TEST(SeriesKeysTest, TheStoredLevelPlaysTheNearestEntryAndNoneMeansNoGun) {
    struct Case {
        int number, count, entry;
    };
    for (const Case& c : {Case{1, 5, 0}, Case{5, 5, 4}, Case{7, 5, 4}, Case{0, 5, 0}, Case{-3, 5, 0}, Case{2, 0, -1}})
        EXPECT_EQ(game::seriesEntryOf(c.number, c.count), c.entry) << c.number << " of " << c.count;

    // The key helpers need only the preferences, so a bare application without scenes is enough.
    eng::Application app;
    EXPECT_EQ(game::storedSeriesLevel(app.prefs(), game::kRifleSeriesKeys), 1) << "absent reads as 1";
    app.prefs().setInt("CurrentShotgunLevel", 3);
    EXPECT_EQ(game::storedSeriesLevel(app.prefs(), game::kShotgunSeriesKeys), 3);
    EXPECT_EQ(game::equippedSeriesGun(app.prefs(), game::kRifleSeriesKeys), "");
    // The stored word "none" reads like a missing key, so callers have a single case to test for.
    app.prefs().setString("current_rifle", "none");
    EXPECT_EQ(game::equippedSeriesGun(app.prefs(), game::kRifleSeriesKeys), "");
    app.prefs().setString("current_rifle", "Sniper");
    EXPECT_EQ(game::equippedSeriesGun(app.prefs(), game::kRifleSeriesKeys), "Sniper");
    // The result points to the shared constant itself, and the name must match in case too:
    // "Rifle" gives null, which callers have to check before use.
    EXPECT_EQ(game::seriesKeysOf("shotgun"), &game::kShotgunSeriesKeys);
    EXPECT_EQ(game::seriesKeysOf("Rifle"), nullptr);
}

// --- the screen ---

// The menu scene with the desert behind it; the series screen opened.
struct SeriesRun : MenuRun {
    // The desert is registered on top of the menu run's own scenes, so that Play has a scene to
    // load. The content directory can be replaced by a test that needs other series documents.
    explicit SeriesRun(const std::filesystem::path& contentDir = LONGSHOT_CONTENT_DIR) : MenuRun(contentDir) {
        app.registerScene(game::gamePlayDesertScene());
    }
    // Starts the menu, opens the screen and lets 0.3 s pass for it to appear. Preferences that
    // should shape the first drawing must be set before this call, since later writes do not
    // redraw the screen by themselves.
    SeriesRun& open() {
        start();
        hub().OpenMenu("Series");
        seconds(0.3f);
        return *this;
    }
    // Not checked for null, so it may be used only once the menu scene is running.
    game::PlayModes& screen() { return *app.findObjectOfType<game::PlayModes>(); }
    game::GenericPopUp* popUp() { return app.findObjectOfType<game::GenericPopUp>(); }
    // Without a pop-up this gives empty text, so a title check fails with a readable message
    // instead of a crash.
    std::string popUpTitle() { return popUp() ? popUp()->title->text : ""; }
    eng::ui::Button& button(const std::string& path) { return *object(path).getComponent<eng::ui::Button>(); }
};

// No preference is set before the start, so what is read here comes from the seeding and from the
// first rifle level in the content documents. The second half walks the way in from the seasons
// and back again.
TEST(SeriesScreenTest, AFirstStartSeedsTheKeysAndDrawsTheRifleSeriesAtLevelOne) {
    SeriesRun run;
    run.open();
    EXPECT_EQ(run.prefs().getString("CurrentSeries"), "rifle");
    EXPECT_EQ(run.prefs().getInt("CurrentRifleLevel"), 1);
    EXPECT_EQ(run.prefs().getInt("CurrentShotgunLevel"), 1);
    EXPECT_EQ(run.text("Series/panel_title_series"), "Sniper Series");
    EXPECT_EQ(run.text("Series/panel_currentLevelText"), "1/5");
    EXPECT_EQ(run.text("SniperSeriesBtn/currentLevel_info"), "1/5");
    EXPECT_EQ(run.text("Series/panel_currentCashRewardText"), "600");
    EXPECT_EQ(run.text("Series/panel_currentGoldRewardText"), "6");
    EXPECT_EQ(run.text("Series/panel_currentGunText"), "Required MK 11");
    EXPECT_EQ(run.object("Series/panel_currentGun").getComponent<eng::ui::Image>()->sprite, "MK 11");
    EXPECT_EQ(run.object("Series/weatherIcon").getComponent<eng::ui::Image>()->sprite, "sunnyIcon");
    // The button can be pressed as long as the required gun is not the equipped one, and gunReady
    // reports the same state to Play.
    EXPECT_TRUE(run.button("Series/equipBtn").interactable) << "nothing is equipped yet";
    EXPECT_FALSE(run.screen().gunReady());
    EXPECT_EQ(run.screen().gunName, "MK 11");
    EXPECT_EQ(menustest::logged("Main Rifle 1"), 1);

    run.hub().OpenMenu("SeasonSelection");
    run.seconds(0.3f);
    ASSERT_TRUE(run.click("SeasonSelection/OpenMenu Series")) << "the entry beside the seasons";
    run.seconds(0.3f);
    EXPECT_EQ(run.alpha("Series"), 1);
    ASSERT_TRUE(run.click("Series/back"));
    run.seconds(0.3f);
    // The way back leads to the season selection, from which the series was entered this time.
    EXPECT_EQ(run.alpha("SeasonSelection"), 1);
}

// Two documents of different lengths: each tab shows its own count.
TEST(SeriesScreenTest, EachSeriesShowsItsOwnLevelCount) {
    // Declared before the run, so it is destroyed after it and the content directory lasts as long
    // as the application reading it. Working on a copy leaves the real documents alone.
    longshot::test::TempDir content;
    std::filesystem::copy(LONGSHOT_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of this statement, so the document is
    // completely written before the run below reads it. Only the rifle series is replaced; the
    // shotgun series keeps its five levels.
    std::ofstream(content / "CustomData/RifleSeries.xml") << R"(<RifleSeries><Levels>
        <Level><number>1</number><gun>MK 11</gun><weather>rainy</weather></Level>
        <Level><number>2</number><gun>MK 11</gun></Level>
        <Level><number>3</number><gun>Sniper</gun></Level>
      </Levels></RifleSeries>)";
    SeriesRun run(content.path());
    run.prefs().setInt("CurrentRifleLevel", 9);  // past the last: the last is drawn
    run.open();
    // The stored 9 is brought down to the document's three levels for the number as well as for
    // the entry, so the panel shows 3/3 and not 9/3.
    EXPECT_EQ(run.text("Series/panel_currentLevelText"), "3/3");
    EXPECT_EQ(run.text("Series/panel_currentGunText"), "Required Sniper");
    EXPECT_EQ(run.object("Series/weatherIcon").getComponent<eng::ui::Image>()->sprite, "")
        << "a weather that is neither sunny nor cloudy keeps the icon";
    ASSERT_TRUE(run.click("Series/AssaultSeriesBtn"));
    EXPECT_EQ(run.text("Series/panel_title_series"), "Assault Series");
    EXPECT_EQ(run.text("Series/panel_currentLevelText"), "1/5");
    EXPECT_EQ(run.text("AssaultSeriesBtn/currentLevel_info"), "1/5");
    // This field serves both tabs and holds the count of whichever document was read last, here
    // the shotgun's five.
    EXPECT_EQ(run.screen().size, 5) << "the document read last";
    EXPECT_EQ(run.screen().seriesName, "shotgun");
    ASSERT_TRUE(run.click("Series/SniperSeriesBtn"));
    // Going back must bring the rifle's own three levels again, although the shared size was 5 a
    // moment ago.
    EXPECT_EQ(run.text("Series/panel_currentLevelText"), "3/3");
}

// The same button has two outcomes, chosen by whether the player owns the gun the drawn level asks
// for: an owned gun is equipped on the spot, any other leads to the gun store.
TEST(SeriesScreenTest, TheEquipButtonEquipsAnOwnedGunAndOpensTheStoreOnAnother) {
    SeriesRun run;
    run.open();
    // The sniper guns count as owned without a status: the rifle series' MK 11 is equipped at once.
    ASSERT_TRUE(run.click("Series/equipBtn"));
    // Equipping writes two keys, the series' current gun and the gun's own status, and the button
    // then locks itself.
    EXPECT_EQ(run.prefs().getString("current_rifle"), "MK 11");
    EXPECT_EQ(run.prefs().getString("MK 11_status"), "equiped");
    EXPECT_FALSE(run.button("Series/equipBtn").interactable);
    EXPECT_EQ(run.text("Series/equipBtn"), "EQUIPPED");
    EXPECT_TRUE(run.screen().gunReady());

    // The shotgun starts unpurchased in the gun store: the button opens the store on it.
    ASSERT_TRUE(run.click("Series/AssaultSeriesBtn"));
    EXPECT_EQ(run.prefs().getString("Shotgun_status"), "unpurchased");
    EXPECT_TRUE(run.button("Series/equipBtn").interactable);
    ASSERT_TRUE(run.click("Series/equipBtn"));
    run.seconds(0.3f);
    EXPECT_EQ(run.alpha("GunStore"), 1);
    EXPECT_EQ(run.text("GunStore/CurrentGunName"), "Shotgun");
    // Being sent to the store is not equipping: the series' key must stay absent until the gun is
    // owned.
    EXPECT_FALSE(run.prefs().hasKey("current_shotgun"));
}

TEST(SeriesScreenTest, PlayRefusesWithoutTheGunOrWithoutEnergyAndHandsNothingOver) {
    struct Case {
        const char* name;
        bool equipped;
        int energy;
        const char* title;
        const char* message;
        const char* button;
    };
    // The third row fixes the order of the checks: with both the gun and the energy missing, the
    // gun is reported first.
    const Case cases[] = {
        {"no gun", false, 10, "Gun Required", "Equip the GUN to play this level.", "EQUIP"},
        {"no energy", true, 0, "Low Energy", "Do you want to Fill energy? or wait for 15 minutes!", "PURCHASE"},
        {"neither", false, 0, "Gun Required", "Equip the GUN to play this level.", "EQUIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeriesRun run;
        // Written before the screen opens, so the first drawing already knows the energy and the
        // gun.
        run.prefs().setInt("curr_energy", c.energy);
        if (c.equipped) run.prefs().setString("current_rifle", "MK 11");
        run.open();
        ASSERT_TRUE(run.click("Series/PlayGameBtn")) << "Play answers even while it looks greyed";
        run.frames(1);
        EXPECT_EQ(run.popUpTitle(), c.title);
        EXPECT_EQ(run.popUp()->msg->text, c.message);
        EXPECT_EQ(run.popUp()->buttonText->text, c.button);
        // The reward key is part of the hand-off, so its absence shows that nothing was handed
        // over; the missing overlay shows that no load was begun.
        EXPECT_FALSE(run.prefs().hasKey("CashReward"));
        EXPECT_EQ(run.find("Loading..."), nullptr);
    }

    // "Gun Required"'s EQUIP acts as the equip button; "Low Energy"'s PURCHASE offers energy.
    SeriesRun run;
    // With no energy from the start, Play is stopped twice in a row: first for the gun, then, once
    // the pop-up's own button has equipped it, for the energy.
    run.prefs().setInt("curr_energy", 0);
    run.open();
    ASSERT_TRUE(run.click("Series/PlayGameBtn"));
    run.frames(1);
    ASSERT_TRUE(run.click("PopUpAction"));
    run.frames(1);
    EXPECT_EQ(run.prefs().getString("current_rifle"), "MK 11");
    EXPECT_TRUE(run.screen().gunReady());
    ASSERT_TRUE(run.click("Series/PlayGameBtn"));
    run.frames(1);
    ASSERT_EQ(run.popUpTitle(), "Low Energy");
    ASSERT_TRUE(run.click("PopUpAction"));
    run.frames(1);
    // The action replaces one pop-up with the next, so the title changes from "Low Energy" to the
    // purchase offer.
    EXPECT_EQ(run.popUpTitle(), "Purchase Energy");
}

// The rewards are those of the level drawn on the chosen tab. No level is stored beforehand, so
// both rows play level 1 of their series.
TEST(SeriesScreenTest, PlayHandsTheDrawnSeriesAndItsRewardsToTheDesert) {
    struct Case {
        const char* tab;
        const char* gunKey;
        const char* gun;
        const char* series;
        int cash, gold, xp;
    };
    const Case cases[] = {
        {"Series/SniperSeriesBtn", "current_rifle", "MK 11", "rifle", 600, 6, 120},
        {"Series/AssaultSeriesBtn", "current_shotgun", "Shotgun", "shotgun", 500, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        SeriesRun run;
        run.prefs().setString(c.gunKey, c.gun);
        // A known starting value, so the check below sees the timer rise and does not pass on just
        // any positive number.
        run.prefs().setFloat("Timer", 10);
        run.open();
        ASSERT_TRUE(run.click(c.tab));
        // Checked first because Play would otherwise raise the gun pop-up, and the failures after
        // it would be misleading.
        ASSERT_TRUE(run.screen().gunReady());
        ASSERT_TRUE(run.click("Series/PlayGameBtn"));
        EXPECT_EQ(run.prefs().getString("CurrentSeries"), c.series);
        EXPECT_EQ(run.prefs().getInt("CashReward"), c.cash);
        EXPECT_EQ(run.prefs().getInt("GoldReward"), c.gold);
        EXPECT_EQ(run.prefs().getInt("XpReward"), c.xp);
        EXPECT_GT(run.prefs().getFloat("Timer"), 10.f);
        // Looked for before another frame runs, so the overlay has to come up within the click
        // itself.
        EXPECT_NE(run.find("Canvas/Loading..."), nullptr) << "the overlay under the hub";
        run.seconds(4);
        EXPECT_EQ(run.app.sceneName(), "GamePlayDesert");
    }
}

// A full disk: the equip and the hand-off are refused whole, the hub says so, and nothing is loaded.
TEST(SeriesScreenTest, AnEquipOrHandOffTheStoreRefusesChangesNothingAndLoadsNothing) {
    SeriesRun run;
    // The stored series differs from the tab drawn below, so even a half-done hand-off would
    // change the list.
    run.prefs().setString("CurrentSeries", "shotgun");  // the drawn tab is written by the hand-off
    run.prefs().setString("current_shotgun", "Shotgun");
    run.open();
    ASSERT_TRUE(run.click("Series/SniperSeriesBtn"));
    // Comparing the complete list covers all keys at once, including ones that a refused write
    // might have added.
    const auto before = run.prefs().list();
    run.prefs().setWriteGate([] { return false; });
    ASSERT_TRUE(run.click("Series/equipBtn"));
    run.frames(1);
    EXPECT_EQ(run.prefs().list(), before);
    EXPECT_TRUE(run.button("Series/equipBtn").interactable) << "still not equipped";
    ASSERT_NE(run.find("SaveFailed"), nullptr);
    EXPECT_EQ(run.text("SaveFailed/title"), "Not Saved");
    // Answers the notice, so that it is out of the way before the second half presses Play.
    run.popUp()->PopUpAction();
    run.frames(1);

    run.prefs().setWriteGate({});
    run.prefs().setString("current_rifle", "MK 11");
    // The gun was written straight to the preferences, past the equip button, so the screen must
    // be drawn again to notice it. Without this Play would stop at the missing gun and never reach
    // the refused store.
    run.screen().DrawingUI_rifle();
    // A new snapshot is needed, because the first one was taken before the gun was stored.
    const auto ready = run.prefs().list();
    run.prefs().setWriteGate([] { return false; });
    ASSERT_TRUE(run.click("Series/PlayGameBtn"));
    run.seconds(1);
    EXPECT_EQ(run.prefs().list(), ready) << "neither the series nor its rewards";
    EXPECT_EQ(run.find("Loading..."), nullptr);
    EXPECT_NE(run.app.sceneName(), "GamePlayDesert");
}

}  // namespace
