// The mission-selection screen: the defaults of a first start, the card drawn from the catalogue, the
// series and their locks, Play's refusals and hand-off, and the daily mission's wait on the wall clock.
#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ObjectPath.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/menus/MissionSelection.hpp"
#include "game/services/Loading.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/state/UnplayableMission.hpp"
#include "../support/PrefsTestSupport.hpp"

namespace {

using namespace std::chrono_literals;

// The step of every simulated frame; seconds() divides by it, so 1.6 seconds of a test are 96
// calls of app.frame.
constexpr float kFrame = 1.f / 60.f;
// 2026-03-01 12:00 UTC: the fixed wall clock every run starts at.
const eng::WallTime kStart = eng::WallTime(std::chrono::seconds(1'772'366'400));

// Without a store path the config keeps its default preferences. With one it opens that file, so
// two runs given the same path see each other's keys, which the quit-and-return test relies on.
eng::AppConfig configAt(eng::WallTime now, const std::filesystem::path& store = {}) {
    eng::AppConfig config;
    config.now = now;
    if (!store.empty()) config.prefs = eng::PrefStore::open(store);
    return config;
}

// One run of the menu scene on a fixed wall clock, with the game's content documents.
struct SelectionRun {
    eng::Application app;

    // The log record is one shared instance, so it is emptied here; otherwise logged() would also
    // count lines of earlier runs in the same process. The four keys below are written before any
    // scene loads and overwrite what an existing store holds, while its other keys stay.
    explicit SelectionRun(eng::AppConfig config = configAt(kStart)) : app(std::move(config)) {
        eng::LogRecord::instance().clear();
        app.addSystem<eng::Resources>(std::filesystem::path(LONGSHOT_CONTENT_DIR));
        app.registerScene(game::mainScene());
        // Today's login gift already seen, the privacy reminder agreed to: no overlay over the menu (docs/automation.md).
        app.prefs().setInt("HasLogin", 0);
        // Taken from the run's own clock and not from kStart, because the second run of the quit
        // test starts almost a day later and must still find a login of its own day.
        app.prefs().setString("LoginDayTime", eng::toLocalIsoText(app.wallClock().now()));
        app.prefs().setString("Tutorial", "Done");  // and the first-run guide done
        app.prefs().setFloat("PolicyAgreed", 1);
    }
    // Objects awake (the catalogue read), nothing started: the store and catalogue can still be set up.
    SelectionRun& load() {
        // Loading needs one frame to wake the objects. Tests that edit the catalogue do it after
        // this call and before start(), since the first card is drawn from it during the start
        // frame.
        app.loadScene(game::kMainSceneName);
        app.frame(kFrame);
        return *this;
    }
    // Brings a run to the point where the screen has read the store and drawn its first card.
    // Preferences that should shape that card have to be set before this.
    SelectionRun& start() {
        // A scene that load() already brought up is kept, so catalogue edits made in between are
        // not thrown away by a second load.
        if (app.sceneName() != game::kMainSceneName) load();
        app.frame(kFrame);
        return *this;
    }
    // Rounds to the nearest whole frame: 0.2 s gives 12 and 0.05 s gives 3. Without the added
    // half, a quotient landing just below a whole number would be cut down and lose a frame.
    void seconds(float s) {
        for (int i = 0, n = int(s / kFrame + 0.5f); i < n; ++i) app.frame(kFrame);
    }
    // Long enough for any objective of the catalogue to be typed out.
    void typeOut() { seconds(6); }

    // Like catalogue(), it dereferences the search result at once, so the scene has to be loaded
    // first; prefs() works from construction on.
    game::UIManager& screen() { return *app.findObjectOfType<game::UIManager>(); }
    game::GameDataReader& catalogue() { return *app.findObjectOfType<game::GameDataReader>(); }
    eng::PrefStore& prefs() { return app.prefs(); }
    // Null when nothing matches. The object returned can still be inactive, which is why shown()
    // tests activeInHierarchy as well.
    eng::GameObject* find(const std::string& path) {
        return longshot::resolvePath(app, path, longshot::PathPreference::Active);
    }
    // A missing object or text component yields a message holding the path, so a failed comparison
    // says which path was wrong instead of crashing the test.
    std::string text(const std::string& path) {
        eng::GameObject* found = find(path);
        const eng::ui::Text* shown = found ? longshot::textOf(*found) : nullptr;
        return shown ? shown->text : "<no text at " + path + ">";
    }
    // Both failures return false, but only a target that was found and refused the click adds a
    // failure with its reason. A path that resolves to nothing stays quiet, so callers wrap the
    // call in ASSERT_TRUE.
    bool click(const std::string& path) {
        eng::GameObject* target = longshot::resolvePath(app, path, longshot::PathPreference::Clickable);
        if (!target) return false;
        eng::ui::ClickResult result = eng::ui::clickObject(app, *target);
        if (!result.ok()) ADD_FAILURE() << "cannot click " << path << ": " << result.detail;
        return result.ok();
    }
    // Opens the screen as the location card does.
    void open() {
        // Needs a started scene. The twelve frames that follow give the menu change time to take
        // effect before a test clicks anything on it.
        app.findObjectOfType<game::GameController>()->OpenMenu("MissionSelection");
        seconds(0.2f);
    }
    // The pop-up shown, or null.
    game::GenericPopUp* popUp() { return app.findObjectOfType<game::GenericPopUp>(); }
    // Empty when there is no pop-up or it has no title, so comparing against an expected title
    // fails cleanly in both cases.
    std::string popUpTitle() { return popUp() && popUp()->title ? popUp()->title->text : ""; }
    // Whether the object at `path` is shown (exists and is active).
    bool shown(const std::string& path) {
        eng::GameObject* found = find(path);
        return found && found->activeInHierarchy();
    }
    // Both gun slots hold a gun, so no mission is refused for an empty slot.
    void equipBothSlots() {
        prefs().setString("Sniper_CurrentGunName", "MK 11");
        prefs().setString("Rifle_CurrentGunName", "MP5");
    }
    // The number is the mission's own, counted from 1, and it must exist, as the result is
    // dereferenced unchecked. The reference points into the run's catalogue: edits through it are
    // seen by the screen, and growing the series' list would invalidate it.
    const game::GameDataReader::Levels& mission(const std::string& series, int number) {
        return *catalogue().findLevel("Glasgow", series, number);
    }
};

// Counts lines that contain the text anywhere, so a short text also matches longer messages; a
// line holding it twice counts once.
int logged(const std::string& text) {
    int n = 0;
    for (const eng::LogLine& line : eng::LogRecord::instance().lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

// --- first start and the card ---

TEST(MissionSelectionTest, AFirstStartSeedsTheSelectionAndShowsPrimaryMissionOne) {
    SelectionRun run;
    run.start();
    eng::PrefStore& prefs = run.prefs();
    for (const char* series : {"GlasgowPrimary", "GlasgowDaily", "GlasgowSupport"}) {
        // LevelComp is the first mission still locked, so 2 leaves just mission 1 open. The
        // highest playable number is LevelComp - 1.
        EXPECT_EQ(prefs.getInt(std::string(series) + "_LevelComp"), 2) << series;
        EXPECT_EQ(prefs.getInt(std::string(series) + "_Level"), 1) << series;
    }
    EXPECT_EQ(prefs.getString("GPSeries"), "Primary");
    EXPECT_EQ(prefs.getString("GPSeason"), "Glasgow");
    const auto seeded = eng::fromBinaryTimestamp(prefs.getString("DailyMissionTime"));
    ASSERT_TRUE(seeded.has_value());
    // The clock has moved by the load and start frames, about 33 ms, before the value is compared;
    // the tolerance covers that.
    EXPECT_LT(std::chrono::abs(*seeded - kStart), 100ms) << "the time the screen started";
    // A full day in seconds, the length of the daily wait.
    EXPECT_FLOAT_EQ(prefs.getFloat("DailyMissionRemainingTime"), 86400);

    const auto& first = run.mission("Primary", 1);
    // Read from the catalogue, so the label and bar checks below hold when missions are added to
    // the series.
    const size_t count = run.catalogue().findSeason("Glasgow")->findSeries("Primary")->listOfLevels.size();
    EXPECT_EQ(run.text("MissionSelection/LEVEL"), "1/" + std::to_string(count));
    EXPECT_EQ(run.text("MissionSelection/SERIES"), "Primary");
    EXPECT_EQ(run.text("MissionSelection/SEASON"), "Glasgow");
    // A single space stands for an unlocked mission; a locked one reads "Locked".
    EXPECT_EQ(run.text("MissionSelection/LEVEL_STATUS"), " ");
    EXPECT_EQ(run.text("MissionSelection/GUN"), first.Gun);
    EXPECT_EQ(run.screen().GUN_IMG->sprite, first.Gun);
    EXPECT_FLOAT_EQ(run.screen().STATUS_BAR->fillAmount(), 1.f / float(count));
    EXPECT_TRUE(run.shown("MissionSelection/PrimaryUIObj"));
    EXPECT_FALSE(run.shown("MissionSelection/DailyUIObj"));
    EXPECT_FALSE(run.shown("MissionSelection/SupportUIObj"));
    EXPECT_EQ(logged("NotDone Hello"), 1);

    // The objective appears letter by letter, so it can be compared in full only after the typing
    // has had time to end.
    run.typeOut();
    EXPECT_EQ(run.text("MissionSelection/OBJECTIVE"), first.Objective);
}

TEST(MissionSelectionTest, TheNextVisitOpensAtTheHighestUnlockedMissionOfTheStoredSeries) {
    SelectionRun run;
    run.prefs().setString("GPSeries", "Support");
    run.prefs().setInt("GlasgowSupport_LevelComp", 4);
    run.prefs().setInt("GlasgowSupport_Level", 1);
    run.prefs().setInt("Game_Contracts", 7);
    run.start();
    // The stored level 1 gives way to LevelComp - 1, here 4 - 1 = 3.
    EXPECT_EQ(run.prefs().getInt("GlasgowSupport_Level"), 3);
    // Just the number and the slash are compared, which leaves the length of the Support series
    // out of the test.
    EXPECT_EQ(run.text("MissionSelection/LEVEL").substr(0, 2), "3/");
    EXPECT_EQ(run.text("MissionSelection/SERIES"), "Support");
    EXPECT_EQ(run.text("MissionSelection/CONTRACTS"), "7");
    EXPECT_TRUE(run.shown("MissionSelection/SupportUIObj"));
    EXPECT_FALSE(run.shown("MissionSelection/PrimaryUIObj"));
}

TEST(MissionSelectionTest, TheTimeLimitShowsWholeMinutesAndTheRewardsCarryAQuarterMore) {
    struct Case {
        float levelTime;
        // Shown rewards are the catalogue's times 1.25 with the fraction cut off: 150 gives 187.5
        // and shows 187, 3 gives 3.75 and shows 3. The pair 4 and 8 comes out whole, as 5 and 10.
        int cashReward, goldReward;
        const char* shownTime;
        int cash, gold;
    };
    // Minutes are the total and are not reduced by the hours: 3725 s is 1 hour, 62 whole minutes
    // and 5 seconds, hence "01:62:05". Seconds are cut and not rounded, so 59.9 shows 59 and does
    // not roll over into a minute.
    const Case cases[] = {
        {125, 150, 3, "00:02:05", 187, 3},
        {3725, 250, 2, "01:62:05", 312, 2},
        {59.9f, 4, 8, "00:00:59", 5, 10},
    };
    for (const Case& c : cases) {
        SelectionRun run;
        run.load();
        // The catalogue hands out const missions, so the cast is what lets a case set its own
        // numbers. Each case builds a new run and reads the content again, so no edit carries over
        // to the next.
        auto& mission = const_cast<game::GameDataReader::Levels&>(run.mission("Primary", 1));
        mission.LevelTime = c.levelTime;
        mission.CashReward = c.cashReward;
        mission.GoldReward = c.goldReward;
        run.start();
        EXPECT_EQ(run.text("MissionSelection/LEVEL_TIME"), c.shownTime) << c.levelTime;
        EXPECT_EQ(run.text("MissionSelection/CASH"), std::to_string(c.cash)) << c.cashReward;
        EXPECT_EQ(run.text("MissionSelection/GOLD"), std::to_string(c.gold)) << c.goldReward;
        // The time kept for play stays exact, 59.9 in the last case, while the label loses the
        // fraction.
        EXPECT_FLOAT_EQ(run.screen().GameTime, c.levelTime);
    }
}

TEST(MissionSelectionTest, AMissionTheCatalogueLacksLeavesTheCardAsItWas) {
    SelectionRun run;
    run.start();
    const std::string shown = run.text("MissionSelection/LEVEL");
    // Copies of the text and the gun, so the later comparison is with the state before the three
    // draws.
    const std::string gun = run.screen().recommendedGun;
    // The three calls fail at different depths of the lookup: an unknown number, an unknown
    // series, then an unknown season.
    run.screen().DrawUI("Glasgow", "Primary", 999);
    run.screen().DrawUI("Glasgow", "NoSuchSeries", 1);
    run.screen().DrawUI("Nowhere", "Primary", 1);
    EXPECT_EQ(run.text("MissionSelection/LEVEL"), shown);
    EXPECT_EQ(run.screen().recommendedGun, gun);
    EXPECT_EQ(run.text("MissionSelection/LEVEL_STATUS"), " ");
}

TEST(MissionSelectionTest, DrawingAgainStopsTheObjectiveBeingTyped) {
    SelectionRun run;
    // Opens the card at mission 3, so three different objectives are begun in turn: 3 at the
    // start, then 1, then 2.
    run.prefs().setInt("GlasgowPrimary_LevelComp", 4);
    run.start();
    run.seconds(0.1f);
    EXPECT_FALSE(run.text("MissionSelection/OBJECTIVE").empty()) << "typing has begun";
    run.screen().DrawUI("Glasgow", "Primary", 1);
    // Three frames leave mission 1's objective partly typed when mission 2 is drawn. A typing run
    // left alive would add its letters to the new text, and the final comparison would fail.
    run.seconds(0.05f);
    run.screen().DrawUI("Glasgow", "Primary", 2);
    run.typeOut();
    EXPECT_EQ(run.text("MissionSelection/OBJECTIVE"), run.mission("Primary", 2).Objective);
}

// --- series and stepping ---

TEST(MissionSelectionTest, SteppingCyclesThroughTheUnlockedMissionsOnly) {
    struct Case {
        int levelComp, from;
        bool forward;
        int to;
    };
    // With LevelComp 4 missions 1 to 3 are open: forward from 3 wraps to 1, back from 1 wraps to
    // 3. With LevelComp 2 the cycle is mission 1 alone, so both directions stay there.
    const Case cases[] = {{4, 3, true, 1}, {4, 1, false, 3}, {4, 1, true, 2}, {2, 1, true, 1}, {2, 1, false, 1}};
    for (const Case& c : cases) {
        SelectionRun run;
        run.prefs().setInt("GlasgowPrimary_LevelComp", c.levelComp);
        run.start();
        // start() puts the screen on the highest unlocked mission, so the case's own starting
        // point has to be set after it.
        run.screen().level = c.from;
        run.open();
        ASSERT_TRUE(run.click(c.forward ? "MissionSelection/nextLevel" : "MissionSelection/prevLevel"));
        EXPECT_EQ(run.screen().level, c.to) << c.levelComp << " from " << c.from;
        EXPECT_EQ(run.prefs().getInt("GlasgowPrimary_Level"), c.to);
        EXPECT_EQ(run.text("MissionSelection/LEVEL").substr(0, 2), std::to_string(c.to) + "/");
        EXPECT_EQ(run.text("MissionSelection/LEVEL_STATUS"), " ");
    }
}

TEST(MissionSelectionTest, ASeriesTabStoresTheSeriesShowsItsPanelAndLightsItsTab) {
    SelectionRun run;
    run.prefs().setInt("GlasgowDaily_LevelComp", 3);
    run.start();
    run.open();
    ASSERT_TRUE(run.click("MissionSelection/Draw Daily"));
    EXPECT_EQ(run.prefs().getString("GPSeries"), "Daily");
    // The tab opens its series at the highest unlocked mission too: 3 - 1 = 2.
    EXPECT_EQ(run.prefs().getInt("GlasgowDaily_Level"), 2);
    EXPECT_EQ(run.screen().CurrentSeries, "Daily");
    EXPECT_EQ(run.screen().GunTypeNeed, run.mission("Daily", 2).GunType);
    EXPECT_TRUE(run.shown("MissionSelection/DailyUIObj"));
    EXPECT_FALSE(run.shown("MissionSelection/PrimaryUIObj"));
    // The season is Glasgow before and after the press, so a count of 1 means that the first card
    // and the tab did not both log it.
    EXPECT_EQ(logged("Season : Glasgow"), 1);
    EXPECT_EQ(logged("Series : Daily"), 1);
    EXPECT_EQ(logged("Level : 2"), 1);

    // Goes over all tabs, so it also catches one that stays lit after another has been chosen.
    for (const game::MissionsEffects& tab : run.screen().AllEffects) {
        const bool selected = tab.name == "Daily";
        EXPECT_EQ(tab.Selector->getComponent<game::SpinTween>()->enabled(), selected) << tab.name;
        EXPECT_EQ(tab.Rounder->getComponent<game::SpinTween>()->enabled(), selected) << tab.name;
        const eng::ui::Color white{1, 1, 1, 1};
        // For the selected tab any colour but white passes here, whereas the Rounder below must be
        // exactly red.
        EXPECT_EQ(tab.Selector->getComponent<eng::ui::Image>()->color == white, !selected) << tab.name;
        const eng::ui::Color rounder = selected ? eng::ui::Color{1, 0, 0, 1} : white;
        EXPECT_EQ(tab.Rounder->getComponent<eng::ui::Image>()->color, rounder) << tab.name;
    }
}

// --- play ---

TEST(MissionSelectionTest, PlayOnALockedMissionRefusesAndHandsNothingOver) {
    SelectionRun run;
    // With both slots filled, the lock is the one reason left for a refusal.
    run.equipBothSlots();
    run.start();
    run.open();
    // Drawn directly, because the step buttons cycle through unlocked missions and would not reach
    // mission 2 on a first start.
    run.screen().DrawUI("Glasgow", "Primary", 2);
    EXPECT_EQ(run.text("MissionSelection/LEVEL_STATUS"), "Locked");
    // Mission 1 of Primary's 20. The length is written out here, so this number has to change with
    // the series.
    EXPECT_FLOAT_EQ(run.screen().STATUS_BAR->fillAmount(), 1.f / 20.f) << "the bar keeps the last unlocked mission's";
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    EXPECT_EQ(run.popUpTitle(), "Locked");
    EXPECT_EQ(run.popUp()->msg->text, "Can't go way!");
    // These are among the keys a successful Play writes. Checking that they are absent tells "not
    // handed over" from a mission that really has a zero.
    for (const char* key : {"GPChiefs", "GPTarget", "GPTime", "CashReward", "XpReward"}) EXPECT_FALSE(run.prefs().hasKey(key)) << key;
    EXPECT_EQ(run.find("Loading..."), nullptr);
}

// A mission without a level to play is refused like a locked one, instead of bouncing off the mission
// scene back to the menu. Support has no levels of its own yet and borrows Glasgow Primary's of each
// number (docs/levels.md): grown past Primary's 20 missions, its 21st has none.
TEST(MissionSelectionTest, PlayOnAMissionWithoutALevelToPlayIsRefusedAndLoadsNothing) {
    SelectionRun run;
    run.prefs().setString("GPSeries", "Support");
    // Opens the card at mission 21, one past the last Primary level that Support can borrow.
    run.prefs().setInt("GlasgowSupport_LevelComp", 22);
    run.equipBothSlots();
    run.load();
    // Edited between load() and start(), so the first card already counts the longer list.
    std::vector<game::GameDataReader::Levels>& support =
        const_cast<game::GameDataReader::Series*>(run.catalogue().findSeason("Glasgow")->findSeries("Support"))
            ->listOfLevels;
    // Copies the last mission until there are 21, then numbers each copy by its position. Passing
    // the vector's own last element to push_back is valid even when the vector reallocates.
    while (support.size() < 21) {
        support.push_back(support.back());
        support.back().levelNo = int(support.size());
    }
    run.start();
    run.open();
    ASSERT_EQ(run.text("MissionSelection/SERIES"), "Support");
    // Makes sure the borrowed-out mission is the one on the card, so the refusal below cannot come
    // from another.
    ASSERT_EQ(run.text("MissionSelection/LEVEL"), "21/21");
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    EXPECT_EQ(run.popUpTitle(), "Mission Unavailable");
    EXPECT_EQ(run.popUp()->msg->text, game::kNoLevelMessage);
    EXPECT_EQ(run.popUp()->buttonText->text, "OK");
    for (const char* key : {"GPChiefs", "GPTime", "CashReward"}) EXPECT_FALSE(run.prefs().hasKey(key)) << key;
    EXPECT_EQ(run.find("Loading..."), nullptr);
    ASSERT_TRUE(run.click("GenericPopUp(Clone)/PopUpAction"));
    // Gives the dismissed pop-up a frame to go; the check after the second Play expects none.
    run.app.frame(kFrame);

    // One step back in the same run succeeds, which shows that the refusal belonged to mission 21
    // and not to the padded list or the guns.
    ASSERT_TRUE(run.click("MissionSelection/prevLevel"));
    ASSERT_EQ(run.text("MissionSelection/LEVEL"), "20/21");
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    EXPECT_EQ(run.popUp(), nullptr);
    EXPECT_NE(run.find("Loading..."), nullptr) << "Support 20 plays Primary 20's level";
}

TEST(MissionSelectionTest, PlayWithTheNeededSlotEmptyOffersTheRecommendedGun) {
    SelectionRun run;
    // Opens the card at mission 2, the rifle mission this test needs.
    run.prefs().setInt("GlasgowPrimary_LevelComp", 3);
    run.equipBothSlots();
    // "NAN" marks an empty slot. The sniper slot stays filled, so the refusal shows that Play
    // looks at the slot matching the mission's GunType.
    run.prefs().setString("Rifle_CurrentGunName", "NAN");
    run.start();
    run.open();
    const auto& mission = run.mission("Primary", 2);
    // A precondition on the content document: if mission 2 changes its gun type, the test stops
    // here instead of failing on a missing pop-up.
    ASSERT_EQ(mission.GunType, "Rifle") << "the fixture needs a rifle mission";
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    EXPECT_EQ(run.popUpTitle(), "Empty Inventory");
    EXPECT_EQ(run.popUp()->msg->text, "Check your Gun Inventory");
    EXPECT_EQ(run.popUp()->buttonText->text, "GUN STORE");
    // The pop-up's action carries the name of the mission's gun, not a fixed command.
    EXPECT_EQ(run.popUp()->action, mission.Gun);
    EXPECT_FALSE(run.prefs().hasKey("GPChiefs"));
}

TEST(MissionSelectionTest, ADailyMissionWaitingForItsTurnIsRefusedWhileAPrimaryOneStillPlays) {
    SelectionRun run;
    run.equipBothSlots();
    // "Done" with a win stamped at kStart leaves nearly the whole day to wait.
    run.prefs().setString("Game_Daily_Mission", "Done");
    run.prefs().setString("DailyMissionTime", eng::toBinaryTimestamp(kStart));
    run.start();
    run.open();
    ASSERT_TRUE(run.click("MissionSelection/Draw Daily"));
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    EXPECT_EQ(run.popUpTitle(), "Daily Missions");
    EXPECT_FALSE(run.prefs().hasKey("GPChiefs"));
    ASSERT_TRUE(run.click("GenericPopUp(Clone)/closePopUp"));
    run.app.frame(kFrame);

    ASSERT_TRUE(run.click("MissionSelection/Draw Primary"));
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    // The key was still absent after the daily refusal, so it is the Primary mission that wrote
    // it.
    EXPECT_TRUE(run.prefs().hasKey("GPChiefs"));
    EXPECT_NE(run.find("Loading..."), nullptr);
}

TEST(MissionSelectionTest, PlayHandsTheMissionOverAndLoadsTheMissionSceneBehindTheOverlay) {
    SelectionRun run;
    run.load();
    // Fixed rewards make the handed-over amounts below predictable whatever the content document
    // says.
    auto& mission = const_cast<game::GameDataReader::Levels&>(run.mission("Primary", 1));
    mission.CashReward = 150;
    mission.GoldReward = 3;
    // A non-zero start shows that Play adds the time spent in the menu to the stored total instead
    // of replacing it.
    run.prefs().setFloat("Timer", 10);
    run.equipBothSlots();
    run.start();
    run.open();
    run.seconds(1);
    // Read just before the click with no frame in between, so the sum checked below needs a
    // tolerance for float rounding alone.
    const double inMenu = run.app.time().timeSinceLevelLoad();
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));

    eng::PrefStore& prefs = run.prefs();
    EXPECT_EQ(prefs.getInt("GPChiefs"), mission.Chiefs);
    EXPECT_EQ(prefs.getInt("GPCommandors"), mission.Commandors);
    EXPECT_EQ(prefs.getInt("GPRangers"), mission.Rangers);
    EXPECT_EQ(prefs.getInt("GPSoldiers"), mission.Soldiers);
    EXPECT_EQ(prefs.getString("GPTarget"), mission.MainTarget);
    EXPECT_FLOAT_EQ(prefs.getFloat("GPTime"), mission.LevelTime);
    // Cash and gold are handed over with the quarter added, as on the card (150 gives 187, 3 stays
    // 3), while the XP goes over unchanged.
    EXPECT_EQ(prefs.getInt("CashReward"), 187);
    EXPECT_EQ(prefs.getInt("GoldReward"), 3);
    EXPECT_EQ(prefs.getInt("XpReward"), mission.Xp);
    EXPECT_NEAR(prefs.getFloat("Timer"), 10 + inMenu, 1e-3);

    eng::GameObject* overlay = run.find("Canvas/Loading...");
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->getComponent<game::Loading>(), nullptr);
    EXPECT_EQ(run.text("Loading.../Title"), "Loading...");
    // The scene request comes after the overlay, so some frames have to pass before the log can
    // show it.
    run.seconds(0.5f);
    EXPECT_GE(logged("GamePlay"), 1) << "the mission scene is asked for";
}

TEST(MissionSelectionTest, PlayWithNoMissionOnTheCardStartsNothing) {
    SelectionRun run;
    run.equipBothSlots();
    run.prefs().setString("GPSeries", "Removed");  // a series this catalogue no longer has
    run.start();
    run.open();
    // The button itself still takes the click; it is the empty card behind it that stops the
    // hand-off.
    ASSERT_TRUE(run.click("MissionSelection/PlayGame"));
    EXPECT_FALSE(run.prefs().hasKey("GPChiefs"));
    EXPECT_FALSE(run.prefs().hasKey("GPTime"));
    EXPECT_EQ(run.find("Loading..."), nullptr);
    EXPECT_EQ(logged("no mission on the card: Glasgow Removed"), 1);
}

// --- the daily mission's wait ---

// The store as a mission won a day's wait ago, `closedFor` seconds before the run starts.
void wonDailyMission(eng::PrefStore& prefs, eng::WallTime runStart, double closedFor) {
    prefs.setString("Game_Daily_Mission", "Done");
    // The cast brings the double seconds back to the clock's own duration; without it the
    // subtraction would give a time point of another type.
    const auto won = runStart - std::chrono::duration_cast<eng::WallTime::duration>(std::chrono::duration<double>(closedFor));
    prefs.setString("DailyMissionTime", eng::toBinaryTimestamp(won));
    prefs.setFloat("DailyMissionRemainingTime", 86400);
}

TEST(MissionSelectionTest, TheDailyWaitCountsTheTimeTheGameWasClosedAndEndsOnTime) {
    SelectionRun run;
    wonDailyMission(run.prefs(), kStart, 86398.5);
    run.start();
    // Slightly under 1.5 s are left after the first frames, and the label cuts that to one second.
    EXPECT_EQ(run.text("MissionSelection/DAILY_TIME"), "00h:00m:01s");
    // The flag is true while the wait runs and turns false when it ends, as checked further down.
    EXPECT_TRUE(run.screen().canPlayDailyMission);
    // logged() matches substrings, so a "NotDone Hello" line would count here too; the check
    // therefore comes before the wait runs out.
    EXPECT_EQ(logged("Done Hello"), 1);
    // A little longer than the 1.5 s left, so the end of the wait falls within these frames.
    run.seconds(1.6f);
    EXPECT_EQ(run.prefs().getString("Game_Daily_Mission"), "NotDone");
    EXPECT_EQ(run.text("MissionSelection/DAILY_TIME"), "00h:00m:00s");
    EXPECT_FALSE(run.screen().canPlayDailyMission);
    // The stored wait goes back to a full day for the next win, although the label stays at zero.
    EXPECT_FLOAT_EQ(run.prefs().getFloat("DailyMissionRemainingTime"), 86400);
}

// A NaN wait (an older save) once showed "-7h:-12m:-55s"; a clock set back, more than a day.
TEST(MissionSelectionTest, AStoredWaitThatCannotBeIsTakenAsAFullDay) {
    for (float stored : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
        SCOPED_TRACE(stored);
        SelectionRun run;
        wonDailyMission(run.prefs(), kStart, 10);
        // Has to follow wonDailyMission(), which stores a valid 86400 under the same key.
        run.prefs().setFloat("DailyMissionRemainingTime", stored);
        run.start();
        run.seconds(1.1f);
        // The full day replaces the bad value and the ten closed seconds are not taken off: 86400
        // less about 1.1 s is 86398.9, shown as 23:59:58. Taking them off would show 23:59:48.
        EXPECT_EQ(run.text("MissionSelection/DAILY_TIME"), "23h:59m:58s");
        EXPECT_TRUE(run.screen().canPlayDailyMission);
    }
}

TEST(MissionSelectionTest, AFullDayLeftShowsNoHoursUntilItDropsBelowADay) {
    SelectionRun run;
    run.start();
    // Won this very moment; the time scale holds the countdown at the full day for one frame.
    wonDailyMission(run.prefs(), run.app.wallClock().now(), 0);
    // The screen has already started, so the keys just written are read by calling its setup
    // again.
    run.screen().DailyMissionSetup();
    run.app.setTimeScale(0);
    run.app.frame(kFrame);
    // 86400 s is 24 whole hours, and the hours shown leave out a complete day, so the label reads
    // zero.
    EXPECT_EQ(run.text("MissionSelection/DAILY_TIME"), "00h:00m:00s");
    run.app.setTimeScale(1);
    run.seconds(1.1f);
    EXPECT_EQ(run.text("MissionSelection/DAILY_TIME"), "23h:59m:58s");
}

TEST(MissionSelectionTest, TheDailyWaitIsSavedOnQuitAndGoesOnInTheNextRun) {
    // Declared before the runs so that it is destroyed last, and the store file outlives
    // everything that opens it.
    longshot::test::TempDir dir;
    const auto store = dir / "prefs.sqlite";
    {
        SelectionRun first(configAt(kStart, store));
        wonDailyMission(first.prefs(), kStart, 0);
        first.start();
        first.seconds(10);
        // The quit that saves the wait. The block then ends, so this run is gone before the file
        // is opened again.
        first.app.shutdown();
    }
    {
        eng::AppConfig probe = configAt(kStart, store);
        // Reads the store without building an Application, so nothing counts the wait down before
        // it is checked.
        const float saved = probe.prefs->getFloat("DailyMissionRemainingTime");
        EXPECT_NEAR(saved, 86390, 0.05) << "ten seconds of the menu, on the wall clock";
    }
    // Closed until one and a half seconds of the day are left.
    SelectionRun second(configAt(kStart + 86398500ms, store));
    second.start();
    EXPECT_EQ(second.text("MissionSelection/DAILY_TIME"), "00h:00m:01s");
    second.seconds(1.6f);
    EXPECT_EQ(second.prefs().getString("Game_Daily_Mission"), "NotDone");
}

TEST(MissionSelectionTest, PausingSavesTheWaitAndResumingCountsThePause) {
    SelectionRun run;
    wonDailyMission(run.prefs(), kStart, 0);
    run.start();
    run.seconds(2);
    run.app.setPaused(true);
    // Pausing stamps the current time together with the wait left. The two belong together: an old
    // stamp beside a new wait would count the time already played twice.
    EXPECT_EQ(run.prefs().getString("DailyMissionTime"), eng::toBinaryTimestamp(run.app.wallClock().now()));
    EXPECT_NEAR(run.prefs().getFloat("DailyMissionRemainingTime"), run.screen().dailyMissionRemainingTime, 0.01);
    // Moves the wall clock alone, with no frame run, so the hour can enter the wait only through
    // the stamp when the game resumes.
    run.app.wallClock().advance(3600s);
    run.app.setPaused(false);
    const double sinceWin = std::chrono::duration<double>(run.app.wallClock().now() - kStart).count();
    // More than the hour plus the two seconds, because the load and start frames count as well;
    // the remaining wait must reflect both the played and the paused part.
    EXPECT_GT(sinceWin, 3602);
    EXPECT_NEAR(run.screen().dailyMissionRemainingTime, 86400 - sinceWin, 0.05);
}

TEST(MissionSelectionTest, TheMoreGamesPanelTakesInputOnlyWhileShown) {
    SelectionRun run;
    run.start();
    run.open();
    eng::ui::CanvasGroup& panel = *run.screen().MoreGameCanvasGroup;
    EXPECT_EQ(panel.alpha(), 0);
    ASSERT_TRUE(run.click("MissionSelection/ShowMoreGames"));
    EXPECT_EQ(panel.alpha(), 1);
    // The panel is hidden through its alpha, so both input flags have to follow it; left on, an
    // invisible panel could still catch clicks meant for the menu.
    EXPECT_TRUE(panel.blocksRaycasts && panel.interactable);
    ASSERT_TRUE(run.click("MoreGamesPanel/ExitMoreGames"));
    EXPECT_EQ(panel.alpha(), 0);
    // Both flags must be off, as either one alone would fail this check.
    EXPECT_FALSE(panel.blocksRaycasts || panel.interactable);
}

}  // namespace
