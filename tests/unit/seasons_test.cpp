// The season screen: weather texts, the locks with their first-run defaults and the 200-gold purchase,
// choosing a season or Glasgow, the carousel's bounds; and the mission scenery's six looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ObjectPath.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Input.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/menus/LevelScroller.hpp"
#include "game/menus/LevelSelection.hpp"
#include "game/mission/SceneManager1.hpp"
#include "game/scenes/MainScene.hpp"

namespace {

// One frame at 60 frames a second, the step used throughout so that seconds and frame counts
// convert exactly.
constexpr float kFrame = 1.f / 60.f;
const eng::WallTime kStart = eng::WallTime(std::chrono::seconds(1'772'366'400));  // 2026-03-01 12:00 UTC

// --- the weather and the keys of each season ---

TEST(SeasonDataTest, WeatherTextsCarryTheDegreeSignAndUnits) {
    struct Case {
        const char* season;
        const char* temperature;
        const char* visibility;
        const char* fog;
        const char* humidity;
        const char* image;
    };
    const Case cases[] = {
        {"spring", "25\u00B0 C", "5 KM", "10 %", "40 %", "springImage"},
        {"snow", "-17\u00B0 C", "2 KM", "30 %", "65 %", "snowImage"},
        {"autumn", "30\u00B0 C", "10 KM", "3 %", "20 %", "autumnImage"},
    };
    for (const Case& c : cases) {
        const auto weather = game::seasonWeather(c.season);
        // Stops the test here if the name is unknown, since the lines below look inside the
        // result.
        ASSERT_TRUE(weather) << c.season;
        const game::WeatherTexts texts = game::weatherTexts(*weather);
        EXPECT_EQ(texts.temperature, c.temperature) << c.season;
        EXPECT_EQ(texts.visibility, c.visibility) << c.season;
        EXPECT_EQ(texts.fog, c.fog) << c.season;
        EXPECT_EQ(texts.humidity, c.humidity) << c.season;
        EXPECT_EQ(weather->image, c.image) << c.season;
    }
    // Lookup is by exact spelling, and the cold season is called "snow", so "winter" finds
    // nothing.
    EXPECT_FALSE(game::seasonWeather("Snow")) << "names are lower case";
    EXPECT_FALSE(game::seasonWeather("winter"));
}

// A season goes by three spellings: lower case for its lock, capitalised for its name and inside
// its progress key, and a pop-up key that is turned back into the season when the purchase is
// confirmed. Glasgow has no lock to buy, so both lookups must come back empty for it.
TEST(SeasonDataTest, EachSeasonHasItsCapitalisedNameProgressAndPopupKeys) {
    const auto snow = game::seasonKeys("snow");
    ASSERT_TRUE(snow);
    EXPECT_EQ(snow->seasonName, "Snow");
    EXPECT_EQ(snow->progressKey, "SnowSniper_LevelComp");
    EXPECT_EQ(snow->popupKey, "purchaseSeasonSnow");
    EXPECT_EQ(game::seasonOfPopupKey("purchaseSeasonAutumn")->lockKey, "autumn");
    EXPECT_FALSE(game::seasonOfPopupKey("purchaseSeasonGlasgow"));
    EXPECT_FALSE(game::seasonKeys("glasgow"));
    EXPECT_TRUE(game::isSeasonName("Spring"));
    EXPECT_FALSE(game::isSeasonName("Glasgow"));
    EXPECT_FALSE(game::isSeasonName("spring"));
}

// --- the screen in the menu scene ---

struct SeasonRun {
    // Each test has its own application and store, driven frame by frame through the helpers
    // below.
    eng::Application app;

    // `earlier`: a season chosen at an earlier start.
    explicit SeasonRun(const std::string& earlier = {}) : app(config()) {
        // The log record is reached through a shared instance, so lines left by an earlier test in
        // the same process are dropped first.
        eng::LogRecord::instance().clear();
        // Written before the scene is loaded, so the menu starts up with this choice already in
        // the store, as after a restart.
        if (!earlier.empty()) {
            app.prefs().setString("GPSeason", earlier);
            app.prefs().setString("GPSeries", "Sniper");
        }
        app.addSystem<eng::Resources>(std::filesystem::path(LONGSHOT_CONTENT_DIR));
        app.registerScene(game::mainScene());
        // These four prefs must be in place before loadScene, or the start-up pop-ups could cover
        // the screen and take the clicks meant for the cards.
        app.prefs().setInt("HasLogin", 0);  // no login gift, first-run guide or privacy reminder over the menu
        app.prefs().setString("Tutorial", "Done");
        app.prefs().setFloat("PolicyAgreed", 1);  // the privacy reminder agreed to long ago
        // Taken from the application's own clock, not the machine's, so the last login is on the
        // same day as the fixed start time.
        app.prefs().setString("LoginDayTime", eng::toLocalIsoText(app.wallClock().now()));
        app.loadScene(game::kMainSceneName);
        // Twelve frames let the main scene load and settle before its controller is looked up; the
        // 30 after OpenMenu let the season screen come in fully.
        seconds(0.2f);
        hub().OpenMenu("SeasonSelection");
        seconds(0.5f);
    }
    static eng::AppConfig config() {
        eng::AppConfig c;
        c.now = kStart;
        return c;
    }
    // Adding a half before the cut to int rounds to the nearest frame: 0.5 s is 30 frames even
    // when the division in floats gives slightly less than 30.
    void seconds(float s) {
        for (int i = 0, n = int(s / kFrame + 0.5f); i < n; ++i) app.frame(kFrame);
    }
    // Dereferenced without a check, as is scroller() below, so both may be called only once the
    // main scene is in.
    game::GameController& hub() { return *app.findObjectOfType<game::GameController>(); }
    game::LevelScroller& scroller() { return *app.findObjectOfType<game::LevelScroller>(); }
    eng::PrefStore& prefs() { return app.prefs(); }
    // Returns the shown text or, when nothing matches, a marker holding the path, so a failed
    // comparison says which path was wrong and does not pass for an empty text.
    std::string text(const std::string& path) {
        eng::GameObject* found = longshot::resolvePath(app, path, longshot::PathPreference::Active);
        const eng::ui::Text* shown = found ? longshot::textOf(*found) : nullptr;
        return shown ? shown->text : "<no text at " + path + ">";
    }
    // Clicks through the event system, so a covered or disabled button fails with its reason. It
    // returns false without a recorded failure when no object matches, so callers wrap it in
    // ASSERT_TRUE. It runs no frame; callers do that before they look at the result.
    bool click(const std::string& path) {
        eng::GameObject* target = longshot::resolvePath(app, path, longshot::PathPreference::Clickable);
        if (!target) return false;
        eng::ui::ClickResult result = eng::ui::clickObject(app, *target);
        if (!result.ok()) ADD_FAILURE() << "cannot click " << path << ": " << result.detail;
        return result.ok();
    }
    game::GenericPopUp* popUp() { return app.findObjectOfType<game::GenericPopUp>(); }
    // Gives an empty string when there is no pop-up or it has no title, so it can be compared at
    // any time.
    std::string popUpTitle() { return popUp() && popUp()->title ? popUp()->title->text : ""; }
    // Calls the pop-up's action directly instead of clicking its button, then runs a frame so that
    // whatever the action opens or closes is in place. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void pressPopUp() {
        ASSERT_TRUE(popUp());
        popUp()->PopUpAction();
        app.frame(kFrame);
    }
    // A menu counts as shown only when its group is fully opaque, so one that is still fading in
    // gives false. Let about half a second pass after opening a menu before asking.
    bool menuShown(const std::string& name) {
        eng::GameObject* menu = app.find(name);
        auto* group = menu ? menu->getComponent<eng::ui::CanvasGroup>() : nullptr;
        return group && group->alpha() == 1;
    }
    // The Active preference can still hand back an inactive lock when no active one exists, so the
    // state is checked again here.
    bool lockShown(const std::string& season) {
        eng::GameObject* lock = longshot::resolvePath(app, "selectSeason " + season + "/Lock", longshot::PathPreference::Active);
        return lock && lock->activeInHierarchy();
    }
};

TEST(SeasonScreenTest, AFirstRunOpensSpringAloneAndEveryCardCanBePressed) {
    SeasonRun run;
    EXPECT_EQ(run.prefs().getString("spring"), "unlocked");
    EXPECT_EQ(run.prefs().getString("snow"), "locked");
    EXPECT_EQ(run.prefs().getString("autumn"), "locked");
    // The progress of the locked seasons is also filled in on a first run, so opening one later
    // finds its numbers ready.
    EXPECT_EQ(run.prefs().getInt("SnowSniper_LevelComp"), 2);
    EXPECT_EQ(run.prefs().getInt("AutumnSniper_Level"), 1);
    EXPECT_EQ(run.text("SeasonSelection/temperatureText"), "25\u00B0 C");
    EXPECT_EQ(run.text("SeasonSelection/humidityText"), "40 %");
    EXPECT_FALSE(run.lockShown("spring"));
    EXPECT_TRUE(run.lockShown("snow"));
    EXPECT_TRUE(run.lockShown("autumn"));
    // The last card is Glasgow's, named after the menu it opens.
    for (const char* card : {"selectSeason spring", "selectSeason snow", "selectSeason autumn", "OpenMenu MissionSelection"}) {
        eng::GameObject* target =
            longshot::resolvePath(run.app, std::string("SeasonSelection/") + card, longshot::PathPreference::Clickable);
        ASSERT_TRUE(target) << card;
        // The topmost graphic at the card's centre is the card or its own label.
        const std::vector<eng::ui::Graphic*> hits =
            eng::ui::raycast(run.app, eng::ui::screenRectOf(*target).center());
        // Checked before front() is read, which is not allowed on an empty list.
        ASSERT_FALSE(hits.empty()) << card;
        // Climbs from the topmost graphic towards the root until it meets the card. A label inside
        // the card gets there; a foreign graphic ends at null, and the check below then names it.
        const eng::GameObject* top = &hits.front()->gameObject();
        while (top && top != target) top = top->parent();
        EXPECT_EQ(top, target) << card << " is covered by " << hits.front()->gameObject().name;
    }
}

TEST(SeasonScreenTest, ALockedSeasonAsksForGoldAndIsBoughtOnlyWhenTheGoldCoversIt) {
    SeasonRun run;
    // One gold short of the price, to test the boundary from below; further down exactly 200 is
    // enough.
    run.prefs().setInt("total_gold", 199);
    ASSERT_TRUE(run.click("SeasonSelection/selectSeason snow"));
    run.app.frame(kFrame);
    EXPECT_EQ(run.popUpTitle(), "Season Locked");
    EXPECT_EQ(run.popUp()->msg->text, "Do you want to purchase using 200 Gold?");
    EXPECT_EQ(run.popUp()->buttonText->text, "PURCHASE");
    // Only the season that was clicked is ruled out, whatever else the store holds at this point.
    EXPECT_NE(run.prefs().getString("GPSeason"), "Snow") << "a locked season is not chosen";
    EXPECT_FALSE(run.menuShown("LevelSelection"));

    // The first press confirms the purchase, which is refused and replaces the question with a
    // second pop-up. The press after the checks answers that one, so the card can be clicked
    // again.
    run.pressPopUp();
    EXPECT_EQ(run.popUpTitle(), "Insufficient Gold");
    EXPECT_EQ(run.prefs().getString("snow"), "locked");
    EXPECT_EQ(run.prefs().getInt("total_gold"), 199);
    run.pressPopUp();

    // Exactly the price: 200 less 200 leaves 0, so the comparison must let an equal amount
    // through.
    run.prefs().setInt("total_gold", 200);
    ASSERT_TRUE(run.click("SeasonSelection/selectSeason snow"));
    run.app.frame(kFrame);
    run.pressPopUp();
    EXPECT_EQ(run.popUpTitle(), "Congratulations!");
    EXPECT_EQ(run.prefs().getString("snow"), "unlocked");
    EXPECT_EQ(run.prefs().getInt("total_gold"), 0);
    EXPECT_FALSE(run.lockShown("snow"));
    EXPECT_EQ(run.prefs().getString("autumn"), "locked") << "only the season asked for";
}

TEST(SeasonScreenTest, APurchaseTheStoreRefusesSpendsNothingOpensNothingAndSaysSo) {
    SeasonRun run;
    run.prefs().setInt("total_gold", 500);
    ASSERT_TRUE(run.click("SeasonSelection/selectSeason snow"));
    run.app.frame(kFrame);
    // The whole store is copied after the question has opened and before writes are refused, so
    // any key changed by the failed purchase would show up, not just the gold and the lock.
    const auto before = run.prefs().list();
    // From here on the store turns down each write. The purchase touches two values, the gold and
    // the lock, and neither may change without the other.
    run.prefs().setWriteGate([] { return false; });  // a full disk
    run.pressPopUp();
    run.seconds(0.5f);
    EXPECT_EQ(run.prefs().list(), before) << "neither the gold spent nor the season opened";
    EXPECT_EQ(run.popUpTitle(), "Not Saved");
    EXPECT_EQ(run.popUp()->msg->text, "Could not save: the disk is full");
    EXPECT_TRUE(run.lockShown("snow"));
    // 500 and not 300: the header must not show the sum that would have been left after a purchase
    // that was never stored.
    EXPECT_EQ(run.text("goldTxt"), "500") << "the header shows what the store holds";
}

TEST(SeasonScreenTest, APurchaseOfAnOpenSeasonSpendsNothing) {
    SeasonRun run;
    run.prefs().setInt("total_gold", 500);
    // Called directly with the pop-up's key, because the card of an open season offers no
    // purchase. Spring is open from the first run, so a second purchase must take nothing.
    run.app.findObjectOfType<game::LevelSelection>()->purchaseSeason("purchaseSeasonSpring");
    EXPECT_EQ(run.prefs().getInt("total_gold"), 500);
}

TEST(SeasonScreenTest, ChoosingASeasonOpensItsSniperCardAndGlasgowGoesBackToItsOwnSeries) {
    SeasonRun run;
    // Opens the season straight in the store, without the purchase, after the screen is already
    // up; the click below must therefore go by the stored value and not by one read at start-up.
    run.prefs().setString("autumn", "unlocked");
    // The progress value is one above the mission that gets chosen: 4 leads to mission 3, which
    // the card then shows as "3/10".
    run.prefs().setInt("AutumnSniper_LevelComp", 4);
    ASSERT_TRUE(run.click("SeasonSelection/selectSeason autumn"));
    run.seconds(0.5f);
    EXPECT_EQ(run.prefs().getString("GPSeason"), "Autumn");
    EXPECT_EQ(run.prefs().getString("GPSeries"), "Sniper");
    EXPECT_EQ(run.prefs().getInt("AutumnSniper_Level"), 3) << "the highest unlocked mission";
    EXPECT_TRUE(run.menuShown("LevelSelection"));
    EXPECT_EQ(run.text("LevelSelection/SEASON"), "Autumn");
    EXPECT_EQ(run.text("LevelSelection/LEVEL"), "3/10");
    EXPECT_EQ(run.text("SeasonSelection/temperatureText"), "30\u00B0 C");

    // The way back, then the Glasgow card: Glasgow's Primary, never the season's series.
    ASSERT_TRUE(run.click("LevelSelection/back"));
    run.seconds(0.5f);
    EXPECT_TRUE(run.menuShown("SeasonSelection"));
    // The season's series, Sniper, is still stored at this point. Glasgow has to replace it with
    // Primary, whose counter reads "1/20".
    ASSERT_TRUE(run.click("SeasonSelection/OpenMenu MissionSelection"));
    run.seconds(0.5f);
    EXPECT_EQ(run.prefs().getString("GPSeason"), "Glasgow");
    EXPECT_EQ(run.prefs().getString("GPSeries"), "Primary");
    EXPECT_EQ(run.text("MissionSelection/SEASON"), "Glasgow");
    EXPECT_EQ(run.text("MissionSelection/LEVEL"), "1/20");

    // A Glasgow series chosen before is kept.
    run.prefs().setString("GPSeries", "Support");
    // Support is one of Glasgow's own series, so it stays, whereas Sniper was replaced above.
    run.app.findObjectOfType<game::LevelSelection>()->selectGlasgow();
    EXPECT_EQ(run.prefs().getString("GPSeries"), "Support");
}

TEST(SeasonScreenTest, TheGlasgowCardNeverShowsASeasonChosenAtAnEarlierStart) {
    // The store starts out with Spring and Sniper, so this covers a menu that begins in that
    // state, where the test above changes season while the screen is open.
    SeasonRun run("Spring");
    ASSERT_TRUE(run.click("SeasonSelection/OpenMenu MissionSelection"));
    run.seconds(0.5f);
    EXPECT_EQ(run.text("MissionSelection/SEASON"), "Glasgow");
    EXPECT_EQ(run.text("MissionSelection/SERIES"), "Primary");
    EXPECT_EQ(run.prefs().getString("GPSeries"), "Primary");
    EXPECT_EQ(run.prefs().getInt("GlasgowPrimary_Level"), 1);
}

TEST(SeasonScreenTest, TheCarouselRunsFromMinusOneToTwoBeforeTheLast) {
    SeasonRun run;
    game::LevelScroller& scroller = run.scroller();
    ASSERT_EQ(scroller.ContentList.size(), 3u);
    // Four presses are more than the whole range of the index, -1 to 1, so the carousel reaches
    // its end and the surplus presses must do nothing. With three cards the upper bound is 3 - 2 =
    // 1.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(run.click("SeasonSelection/LeftMove"));
    EXPECT_EQ(scroller.CurrentIndex, 1);
    // The cards glide to their places, so positions and sizes are compared only after 30 frames.
    run.seconds(0.5f);
    // A card's place follows from its number less the index. At index 1, card 0 is at -1 and has
    // moved out, card 1 is at 0 in the front place at Scale1, and card 2 is at 1, one place behind
    // at scale2.
    EXPECT_EQ(scroller.ContentList[0]->anchoredPosition, scroller.MoveOut);
    EXPECT_EQ(scroller.ContentList[1]->anchoredPosition, scroller.MoveLeft[0]);
    EXPECT_EQ(scroller.ContentList[1]->sizeDelta, scroller.cardSize * scroller.Scale1);
    EXPECT_EQ(scroller.ContentList[2]->sizeDelta, scroller.cardSize * scroller.scale2);

    // Called directly, again more often than the range allows, so the lower bound is tested the
    // same way.
    for (int i = 0; i < 4; ++i) scroller.RightMove();
    EXPECT_EQ(scroller.CurrentIndex, -1);
    run.seconds(0.5f);
    // At index -1 even the first card is one place back, 0 - (-1) = 1, so it takes the second
    // position and the smaller scale.
    EXPECT_EQ(scroller.ContentList[0]->anchoredPosition, scroller.MoveLeft[1]);
    EXPECT_EQ(scroller.ContentList[0]->sizeDelta, scroller.cardSize * scroller.scale2);
}

// --- the scenery ---

struct Scenery {
    // A mission scene cut down to a player, the scenery and its snow, with nothing loaded from the
    // content folder.
    eng::Application app;
    game::SceneManager1* scenery = nullptr;

    explicit Scenery(const std::string& season, game::TimeOfDay time = game::TimeOfDay::Day) {
        // Stored before the component exists, since the scenery picks its look from this value.
        app.prefs().setString("GPSeason", season);
        // An earlier mission's look is still in the run's settings.
        app.runState<eng::RenderSettings>().sunIntensity = 3;
        eng::GameObject& player = app.createObject("Player");
        scenery = &app.createObject("SceneManager1").addComponent<game::SceneManager1>();
        // The time of day and the snow effect are handed over before the frame below, in which the
        // look is applied; set later, they would come too late for it.
        scenery->timeOfDay = time;
        scenery->SnowEffect = &game::makeSnowEffect(app, player);
        app.frame(kFrame);
    }
    eng::RenderSettings& settings() { return app.runState<eng::RenderSettings>(); }
    const eng::MaterialTexture& material(const std::string& name) { return settings().materials.at(name); }
};

TEST(SceneryTest, ARecordedSeasonStartsItsLook) {
    struct Case {
        const char* season;
        const char* look;
        float intensity;
        bool snowing;
        eng::Vec4 groundTint;
    };
    // Never attached to an object; it only supplies the default ground tints to compare with, so
    // the table need not repeat them.
    const game::SceneManager1 standard;
    // The look is not always the bare season name: Autumn starts in its dusk look even though the
    // time of day here is Day.
    const Case cases[] = {
        {"Spring", "spring", 1, false, standard.spring_textures.Ground.tint},
        {"Snow", "snow", 0.6f, true, standard.snow_textures.Ground.tint},
        {"Autumn", "autumn_dusk", 5.16f, false, standard.autumn_textures.Ground.tint},
    };
    for (const Case& c : cases) {
        Scenery run(c.season);
        EXPECT_EQ(run.scenery->mySeason, c.look) << c.season;
        EXPECT_FLOAT_EQ(run.settings().sunIntensity, c.intensity) << c.season;
        EXPECT_EQ(run.scenery->SnowEffect->isEmitting(), c.snowing) << c.season;
        for (const char* ground : {"ground", "asphalt", "grass"})
            EXPECT_EQ(run.material(ground).tint, c.groundTint) << c.season << " " << ground;
        // The sky is compared with the scenery's own table, so changing a colour there does not
        // break the test, but applying the wrong look does.
        EXPECT_EQ(run.settings().skyZenithColor, run.scenery->skies.at(c.look).zenith) << c.season;
        // The fourth part of a tint says how much of it is applied, and 0 leaves the material as
        // it was. Only the three grounds are recoloured by a season.
        EXPECT_EQ(run.material("brick").tint.w, 0) << "buildings keep their own colour";
    }
    Scenery snow("Snow");
    EXPECT_GT(snow.material("asphalt").tint.x, 0.9f) << "white ground";
    // One long frame of a full second gives the effect time to emit. The check that follows
    // matters, because the loop over the flakes would pass without testing anything if there were
    // none.
    snow.app.frame(1);
    ASSERT_FALSE(snow.scenery->SnowEffect->particles().empty());
    for (const eng::Particle& flake : snow.scenery->SnowEffect->particles()) {
        ASSERT_LT(flake.velocity.y, 0) << "the snow falls";
        ASSERT_GT(flake.position.y, 5) << "from above the player";
    }
}

TEST(SceneryTest, GlasgowLeavesTheLevelAsBuiltAndStopsTheSnow) {
    Scenery run("Glasgow");
    // Freshly made settings hold the defaults. The constructor of Scenery left a sun intensity of
    // 3 behind, so finding the default again shows that the scenery resets the settings even when
    // no season look applies.
    const eng::RenderSettings standard;
    EXPECT_EQ(run.scenery->mySeason, "");
    EXPECT_FLOAT_EQ(run.settings().sunIntensity, standard.sunIntensity) << "no earlier look carries over";
    EXPECT_EQ(run.settings().sunColor, standard.sunColor);
    EXPECT_EQ(run.settings().skyZenithColor, standard.skyZenithColor);
    EXPECT_EQ(run.material("asphalt").tint.w, 0) << "the level's own ground";
    EXPECT_EQ(run.material("ground").tint.w, 0);
    // The effect is present in this scene too, so it must be stopped and not merely left without a
    // season.
    EXPECT_FALSE(run.scenery->SnowEffect->isPlaying());
}

// A level's time of day: a season's dusk look (a season has no night of its own; autumn is at dusk
// anyway), and in the city its own light at dusk and at night, darker each time.
TEST(SceneryTest, ALevelAtDuskOrAtNightTakesItsLight) {
    using game::TimeOfDay;
    struct Case {
        const char* season;
        TimeOfDay time;
        const char* look;
    };
    // Night in a season falls back to its dusk look, so Snow at night gives "snow_dusk". Spring by
    // day is included to show that dusk comes from the time of day and not from the season.
    for (const Case& c : {Case{"Spring", TimeOfDay::Dusk, "spring_dusk"}, Case{"Snow", TimeOfDay::Night, "snow_dusk"},
                          Case{"Autumn", TimeOfDay::Day, "autumn_dusk"}, Case{"Spring", TimeOfDay::Day, "spring"}}) {
        Scenery run(c.season, c.time);
        EXPECT_EQ(run.scenery->mySeason, c.look) << c.season;
    }
    const eng::RenderSettings standard;
    // Intensity times the sum of the colour's three parts, so a sun that is dimmed by its colour
    // alone also counts as darker. It gives a single number to put day, dusk and night in order.
    auto brightness = [](const eng::RenderSettings& s) {
        return s.sunIntensity * (s.sunColor.x + s.sunColor.y + s.sunColor.z);
    };
    // Both scenes are alive at once, and each keeps its settings in its own application, so
    // neither look can spill into the other.
    Scenery dusk("Glasgow", TimeOfDay::Dusk), night("Glasgow", TimeOfDay::Night);
    EXPECT_EQ(dusk.scenery->mySeason, "") << "the city keeps its own materials";
    EXPECT_EQ(night.material("asphalt").tint.w, 0) << "the level's own ground";
    // Only the order is tested, night below dusk below day, so the exact light values can be tuned
    // freely.
    EXPECT_LT(brightness(dusk.settings()), brightness(standard));
    EXPECT_LT(brightness(night.settings()), brightness(dusk.settings()));
    EXPECT_LT(night.settings().skyZenithColor.z, dusk.settings().skyZenithColor.z);
    EXPECT_LT(night.settings().ambientIntensity, standard.ambientIntensity);
    EXPECT_FALSE(night.scenery->SnowEffect->isPlaying());
}

TEST(SceneryTest, TheTestKeysStepThroughTheLooksFromTheFirstWhateverTheStart) {
    Scenery run("Autumn");
    // The key needs one frame down and one frame up. Without the release the next tap of the same
    // key would not count as a new press.
    auto tap = [&](const char* key) {
        run.app.input().press(key);
        run.app.frame(kFrame);
        run.app.input().release(key);
        run.app.frame(kFrame);
    };
    // The scene starts at "autumn_dusk", the last look, yet the first key goes to index 0 and does
    // not carry on from there.
    tap("1");
    EXPECT_EQ(run.scenery->index, 0);
    EXPECT_EQ(run.scenery->mySeason, "spring");
    // Six taps from index 0: five reach the last look at index 5, and the sixth stays there
    // without wrapping round to the first.
    const char* expected[] = {"spring_dusk", "snow", "snow_dusk", "autumn", "autumn_dusk", "autumn_dusk"};
    for (const char* look : expected) {
        tap("2");
        EXPECT_EQ(run.scenery->mySeason, look);
    }
    EXPECT_EQ(run.scenery->index, 5);
    // The valid numbers are 0 to 5, so 6 is the first one past the end and must leave the current
    // look alone.
    run.scenery->changeSeason(6);
    EXPECT_EQ(run.scenery->mySeason, "autumn_dusk") << "no seventh look";
}

}  // namespace
