// The real game in a window, driven by scripts as a reviewer would: the main menu, the mission card, a
// mission in progress and the view through the sniper's scope each give a picture that shows what it
// should. Run under xvfb-run with Mesa's software OpenGL.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "app/DataDir.hpp"
#include "app/Launch.hpp"
#include "app/ObjectPath.hpp"
#include "app/ScriptRunner.hpp"
#include "app/WindowCommands.hpp"
#include "app/WindowLoop.hpp"
#include "engine/effects/Minimap.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/ViewModel.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/render/FpsOverlay.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/purchases/PurchaseCard.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/Animal.hpp"
#include "tests/support/TempDir.hpp"
#include "window_test_support.hpp"

namespace {

using windowtest::PixelRect;

// Today's login gift already seen, so the menu starts with no overlay (docs/automation.md).
constexpr const char* kQuietMenu = R"(pref set HasLogin int 0
pref set LoginDayTime string 2026-01-05T09:00:00
pref set PolicyAgreed float 1
)";

constexpr const char* kMissionHandOff = R"(wait 2
pref set GPSeason string Glasgow
pref set GPSeries string Primary
pref set GlasgowPrimary_Level int 2
pref set GlasgowPrimary_LevelComp int 3
scene GamePlay
)";

eng::WindowSettings gameWindow() {
    eng::WindowSettings s;
    s.visible = false;
    s.frameCap = 0;
    s.vSyncCount = 0;
    s.samples = 0;
    return s;
}

longshot::LaunchOptions launchOptions(const std::filesystem::path& dataDir) {
    longshot::LaunchOptions options;
    options.dataDir = dataDir;
    options.contentDir = longshot::defaultContentDir().value_or("content");
    options.now = eng::WallTime(std::chrono::seconds(1767603600));  // 2026-01-05 09:00 UTC
    options.seed = 1;
    options.headless = false;
    return options;
}

class WindowGameTest : public ::testing::Test {
protected:
    longshot::test::TempDir data;
    std::unique_ptr<eng::Application> app = longshot::createGame(launchOptions(data.path()));
    eng::Window window{gameWindow()};
    longshot::WindowFrames frames{*app, window, longshot::defaultWindowHooks(), data.path()};
    std::ostringstream out, err;
    longshot::ScriptRunner runner{*app, out, err};

    void SetUp() override {
        app->prefs().setString("Tutorial", "Done");  // a quiet menu: the first-run guide is done
        longshot::presentEveryFrame(*app, frames);
        longshot::addWindowCommands(runner, frames);
    }
    void TearDown() override { app->shutdown(); }

    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(runner.run(in, "test.lsh"), 0) << err.str();
    }

    // The pixels of a widget on screen.
    PixelRect rectOf(std::string_view path) const {
        eng::GameObject* obj = longshot::resolvePath(*app, path, longshot::PathPreference::Active);
        if (!obj) ADD_FAILURE() << "no object " << path;
        if (!obj) return {};
        const eng::ui::Rect r = eng::ui::screenRectOf(*obj);
        return {int(r.x), int(r.y), int(r.width), int(r.height)};
    }

    // What the same frame looks like without the screens: the 3D scene alone.
    eng::Image sceneOnly() {
        eng::Image picture;
        {
            longshot::WindowFrames bare(*app, window, {}, data.path());
            bare.present(0);
            picture = bare.lastPicture();
        }
        longshot::presentEveryFrame(*app, frames);
        return picture;
    }

    eng::Vec4 skyColour() const {
        const eng::Vec3 c = app->runState<eng::RenderSettings>().skyHorizonColor;
        return {c, 1};
    }
};

// A widget shows something: within its rectangle some pixels differ from its corner, and not all do.
void expectShowsSomething(const eng::Image& image, PixelRect r, std::string_view what) {
    ASSERT_GT(r.w, 2) << what;
    ASSERT_GT(r.h, 2) << what;
    const float share = windowtest::shareUnlike(image, r, image.at(r.x + 1, r.y + 1), 0.1f);
    EXPECT_GT(share, 0.01f) << what << " shows nothing";
}

// The main menu lies over a level at dusk: the picture holds the sky's and the city's many colours (a
// flat menu screen has a handful), what shows beside and under the buttons is the level (hidden, those
// pixels change), the frames between two drawings of the level show it kept, and the view drifts.
TEST_F(WindowGameTest, TheMainMenuIsDrawnOverALevelAtDusk) {
    run(std::string(kQuietMenu) + "wait 2.5\nexpect scene Main\nexpect active MainMenu\n");
    const eng::Image image = frames.lastPicture();
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    ASSERT_TRUE(frames.lastView().hasCamera);
    EXPECT_GT(frames.sceneStats().shapes, 12) << "the level's buildings, quay and river";
    const int colours = windowtest::colourCount(image, windowtest::whole(image));
    std::cout << "main menu: " << colours << " colours, edge share "
              << windowtest::edgeShare(image, windowtest::whole(image)) << "\n";
    EXPECT_GT(colours, 40);

    eng::GameObject* backdrop = app->find("MenuBackdrop");
    ASSERT_NE(backdrop, nullptr);
    // The backdrop is drawn every third frame; the frames between show it kept, as fresh as a new one.
    EXPECT_GT(frames.reusedScenes(), 0);
    const PixelRect besideTheButtons{1150, 300, 130, 380}, underTheButtons{280, 590, 720, 110};
    run("frames 2\n");
    EXPECT_LT(windowtest::shareChanged(frames.lastPicture(), sceneOnly(), besideTheButtons, 0.06f), 0.05f);

    for (auto* shape : backdrop->getComponentsInChildren<eng::ShapeRenderer>()) shape->setEnabled(false);
    run("frames 3\n");  // one of them draws the scene anew
    const eng::Image bare = frames.lastPicture();
    for (auto* shape : backdrop->getComponentsInChildren<eng::ShapeRenderer>()) shape->setEnabled(true);
    // The far city fades into the dusk haze, near the sky's own colours: a good part of the pixels,
    // not all, tell the level from the bare sky.
    for (PixelRect open : {besideTheButtons, underTheButtons})
        EXPECT_GT(windowtest::shareChanged(image, bare, open, 0.02f), 0.2f) << "no level at " << open.x << "," << open.y;

    expectShowsSomething(image, rectOf("MainMenu/Title"), "the title");
    expectShowsSomething(image, rectOf("MainMenu/play_to_levels"), "the play button");
    expectShowsSomething(image, rectOf("MainMenu/settings/Icon"), "the settings button's icon");
    const eng::Vec3 before = frames.lastView().cameraPosition;
    run("wait 1\n");
    EXPECT_GT(glm::distance(frames.lastView().cameraPosition, before), 0.05f) << "the view drifts";
}

TEST_F(WindowGameTest, TheMissionCardIsDrawn) {
    run(std::string(kQuietMenu) + R"(wait 2
frames 2
click MainMenu/play_to_levels
wait 0.2
click SeasonSelection/OpenMenu MissionSelection
wait 0.2
expect text MissionSelection/LEVEL = 1/20
)");
    const eng::Image image = frames.lastPicture();
    EXPECT_GT(windowtest::shareUnlike(image, windowtest::whole(image), skyColour()), 0.5f);
    expectShowsSomething(image, rectOf("MissionSelection/LEVEL"), "the level number");
    expectShowsSomething(image, rectOf("MissionSelection/PlayGame"), "the play button");
}

TEST_F(WindowGameTest, TheSeasonScreenIsDrawn) {
    run(std::string(kQuietMenu) + "wait 2\nframes 2\nclick MainMenu/play_to_levels\nwait 0.5\n");
    const eng::Image image = frames.lastPicture();
    for (const char* card : {"SeasonSelection/selectSeason spring", "SeasonSelection/selectSeason snow",
                             "SeasonSelection/selectSeason autumn", "SeasonSelection/OpenMenu MissionSelection"})
        expectShowsSomething(image, rectOf(card), card);
    expectShowsSomething(image, rectOf("SeasonSelection/temperatureText"), "the temperature");
    expectShowsSomething(image, rectOf("SeasonSelection/LeftMove"), "the carousel's arrow");
}

// The snow look: the level's ground turns white and snow falls around the player.
TEST_F(WindowGameTest, TheSnowLookWhitensTheGroundAndSnowFalls) {
    run(R"(wait 2
pref set GPSeason string Snow
pref set GPSeries string Sniper
pref set SnowSniper_Level int 1
scene GamePlay
wait 3
expect log Scenery: snow
)");
    const eng::Image snowing = sceneOnly();
    const PixelRect lower{0, snowing.height * 3 / 4, snowing.width, snowing.height / 4};
    int bright = 0;
    for (int y = lower.y; y < lower.y + lower.h; ++y)
        for (int x = lower.x; x < lower.x + lower.w; ++x) bright += windowtest::luminance(snowing.at(x, y)) > 0.7f;
    EXPECT_GT(float(bright) / float(lower.w * lower.h), 0.4f) << "the ground below the roof is white";

    auto* snow = longshot::resolvePath(*app, "SnowEffect", longshot::PathPreference::Active);
    ASSERT_TRUE(snow);
    auto* effect = snow->getComponent<eng::ParticleEffect>();
    ASSERT_TRUE(effect && effect->particleCount() > 500) << "the snow falls";
    effect->stop(true, true);
    const eng::Image clear = sceneOnly();
    EXPECT_GT(windowtest::shareChanged(snowing, clear, windowtest::whole(snowing), 0.05f), 0.002f)
        << "the flakes are drawn";
}

// The desert: warm sand and rock below the horizon, a blue sky above it, the level's pieces drawn.
TEST_F(WindowGameTest, TheDesertIsSandUnderABlueSky) {
    run(std::string(kQuietMenu) + R"(wait 2
pref set CurrentSeries string rifle
pref set CurrentRifleLevel int 1
scene GamePlayDesert
wait 3
expect log Scenery: desert sunny
)");
    EXPECT_GT(frames.sceneStats().shapes, 20) << "the ridge, the rocks, the ruins, the camp and the riflemen";
    const eng::Image desert = sceneOnly();
    auto share = [&](PixelRect r, auto&& test) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += test(desert.at(x, y));
        return float(n) / float(r.w * r.h);
    };
    const PixelRect ground{0, desert.height * 2 / 3, desert.width, desert.height / 3};
    const PixelRect sky{0, 0, desert.width, desert.height / 5};
    EXPECT_GT(share(ground, [](const eng::Vec4& c) { return c.x > c.z + 0.15f && c.x > 0.25f; }), 0.8f)
        << "sand and the ridge's rock, not grey asphalt or snow";
    EXPECT_GT(share(sky, [](const eng::Vec4& c) { return c.z > c.x + 0.08f; }), 0.6f) << "a clear sky";
}

// The pack store's buy button puts the purchase card over the screen; its BUY, pressed with the
// pointer, buys the pack.
TEST_F(WindowGameTest, ThePurchaseCardIsDrawnAndItsBuyButtonBuys) {
    run(std::string(kQuietMenu) +
        "wait 2\nframes 2\nclick MainMenu/store\nwait 0.2\nclick GameStore/BuyPack longshot.cash.small\nframes 3\n");
    const eng::PurchaseCardLayout l = eng::purchaseCardLayout({1280, 720});
    const eng::Image image = frames.lastPicture();
    const PixelRect card{int(l.cardMin.x), int(l.cardMin.y), int(l.cardMax.x - l.cardMin.x),
                         int(l.cardMax.y - l.cardMin.y)};
    // The card is light on the dark menu, with its words and buttons on it.
    EXPECT_GT(windowtest::shareUnlike(image, card, eng::Vec4(0.08f, 0.1f, 0.12f, 1), 0.3f), 0.8f);
    expectShowsSomething(image, card, "the purchase card");
    EXPECT_EQ(app->prefs().getInt("total_cash"), 1500) << "nothing before the player chooses";

    app->input().setPointer((l.buyMin + l.buyMax) * 0.5f);
    app->input().press("Mouse0");
    run("frames 1\n");
    app->input().release("Mouse0");
    run("wait 1.5\nexpect pref total_cash = 4000\nexpect text PurchaseResult/title = Purchase Successful\n");
}

TEST_F(WindowGameTest, TheLoginGiftAndTheTaskAndAchievementRowsAreDrawn) {
    run("pref set PolicyAgreed float 1\nwait 2\nframes 2\nexpect active DailyBonus\n");  // the gift alone
    expectShowsSomething(frames.lastPicture(), rectOf("DailyBonus/RewardCollected_Day1"), "the first day's gift");
    expectShowsSomething(frames.lastPicture(), rectOf("DailyBonus/ClosePress"), "the close button");
    run("click DailyBonus/ClosePress\nframes 1\nclick MainMenu/game_tasks\nwait 0.3\n");
    expectShowsSomething(frames.lastPicture(), rectOf("timer_Taskday_1/TaskTitle"), "the timer task's title");
    expectShowsSomething(frames.lastPicture(), rectOf("kill_target_Taskday_1/btn"), "the kill task's button");
    run("click Tasks/achievements\nframes 2\n");
    expectShowsSomething(frames.lastPicture(), rectOf("ach_cash_5000_Achi/taskStatus"), "a goal's progress");
}

TEST_F(WindowGameTest, AMissionInProgressShowsTheLevelAndTheHud) {
    // The shadows are the high quality's: the software renderer's own default leaves them out.
    run("pref set GraphicsQuality string High\n" + std::string(kMissionHandOff) + "wait 2\nexpect scene GamePlay\n");
    const eng::Image image = frames.lastPicture();
    ASSERT_TRUE(frames.lastView().hasCamera);
    EXPECT_GT(frames.sceneStats().shapes, 20) << "the level's buildings, ground and enemies";
    EXPECT_TRUE(frames.sceneStats().shadows);
    // The level below the horizon is not the sky.
    const PixelRect lower{0, image.height * 2 / 3, image.width, image.height / 3};
    EXPECT_GT(windowtest::shareUnlike(image, lower, skyColour(), 0.1f), 0.5f);
    // The clock is drawn over the scene.
    const eng::Image scene = sceneOnly();
    const PixelRect clock = rectOf("GameTimerTxt");
    EXPECT_GT(windowtest::shareChanged(image, scene, clock), 0.03f) << "the HUD clock region shows the sky";
}

// A hit from the player's right puts a red mark on the right of the ring around the centre, none on the
// left; the minimap's disc, its markers and the player's arrow are drawn in the top right corner.
TEST_F(WindowGameTest, TheHudShowsWhereAHitCameFromAndAMinimap) {
    run(std::string(kMissionHandOff) + "wait 3\n");
    auto* body = app->findObjectOfType<eng::fps::PlayerBody>();
    auto* camera = app->findObjectOfType<eng::fps::PlayerCamera>();
    ASSERT_TRUE(body && camera);
    const eng::Transform& view = camera->transform();
    body->applyDamage(1, nullptr, false, view.position() + view.right() * 40.f);
    run("frames 2\n");
    const eng::Image image = frames.lastPicture();
    const eng::Image scene = sceneOnly();
    const int ring = int(eng::overlay::kDamageRingRadius);
    auto redShare = [&](PixelRect r) {
        long red = 0, all = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x, ++all) {
                const eng::Vec4 c = image.at(x, y);
                red += c.x > 0.6f && c.y < 0.35f && c.z < 0.35f;
            }
        return float(red) / float(all);
    };
    EXPECT_GT(redShare({640 + ring - 10, 360 - 30, 30, 60}), 0.15f) << "no mark on the right";
    EXPECT_LT(redShare({640 - ring - 20, 360 - 30, 30, 60}), 0.02f) << "a mark on the left";

    const int mapX = 1280 - int(eng::overlay::kMinimapFromTopRight.x), mapY = int(eng::overlay::kMinimapFromTopRight.y);
    const PixelRect map{mapX - 50, mapY - 50, 100, 100};
    EXPECT_GT(windowtest::shareChanged(image, scene, map), 0.5f) << "no minimap disc";
    const eng::Vec4 arrow = image.at(mapX, mapY + 2);
    EXPECT_GT(windowtest::luminance(arrow), 0.8f) << "no player arrow at the map's centre";
    EXPECT_GT(eng::Minimap::of(*app).markerCount(), 3u) << "the step's enemies on the map";
}

TEST_F(WindowGameTest, TheScopeBlacksOutAllButItsCircle) {
    run(std::string(kMissionHandOff) + "wait 9\nweapon Sniper\nclick ZoomButton\nwait 0.5\n");
    auto* sights = app->findObjectOfType<eng::fps::Sights>();
    ASSERT_NE(sights, nullptr);
    ASSERT_TRUE(sights->scoped());
    const eng::Image image = frames.lastPicture();
    // Outside the lens (a circle as tall as the window) it is black but for the HUD's few widgets;
    // inside it the zoomed view.
    const eng::Vec2 centre{image.width * 0.5f, image.height * 0.5f};
    const float radius = image.height * 0.5f;
    long outside = 0, outsideBlack = 0, inside = 0, insideBlack = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float d = glm::length(eng::Vec2(float(x), float(y)) - centre);
            const bool black = windowtest::difference(image.at(x, y), {0, 0, 0, 1}) < 0.08f;
            if (d > radius + 8) {
                ++outside;
                outsideBlack += black;
            } else if (d < radius * 0.8f) {
                ++inside;
                insideBlack += black;
            }
        }
    ASSERT_GT(outside, 0);
    EXPECT_GT(double(outsideBlack) / double(outside), 0.75);
    EXPECT_LT(double(insideBlack) / double(inside), 0.2);
}

TEST_F(WindowGameTest, TheScreenshotCommandWritesWhatIsOnScreen) {
    const auto file = data / "shots/menu.png";
    run("wait 0.5\nscreenshot " + file.string() + "\n");
    const eng::Image written = eng::readPng(file);
    EXPECT_EQ(written.width, 1280);
    EXPECT_EQ(written.rgba, frames.lastPicture().rgba);

    std::istringstream bad("screenshot " + (data / "shots/menu.png/inside.png").string() + "\n");
    EXPECT_EQ(runner.run(bad, "bad.lsh"), 1);
    EXPECT_NE(err.str().find("bad.lsh:1: cannot write the screenshot"), std::string::npos) << err.str();
}


// Clyde Arc's gunship, seen through the sniper's scope turned onto it: the middle of the picture is the
// helicopter (hidden, the same frame shows what is behind it), with its glass and its turning rotor.
TEST_F(WindowGameTest, TheGunshipAppearsInAMissionFrame) {
    run(R"(wait 2
pref set GPSeason string Glasgow
pref set GPSeries string Primary
pref set GlasgowPrimary_Level int 3
pref set GlasgowPrimary_LevelComp int 4
scene GamePlay
wait 4
weapon Sniper
click ZoomButton
wait 0.3
shoot Ferrymen Gunship
)");
    eng::GameObject* heli = app->find("Ferrymen Gunship");
    ASSERT_NE(heli, nullptr);
    ASSERT_NE(heli->findInChildren("CockpitGlass"), nullptr);
    ASSERT_NE(heli->findInChildren("MainRotor"), nullptr);
    const eng::Quat rotorBefore = heli->findInChildren("MainRotor")->transform().localRotation();
    const eng::Image shown = sceneOnly();
    std::vector<eng::ShapeRenderer*> shapes = heli->getComponentsInChildren<eng::ShapeRenderer>();
    ASSERT_GT(shapes.size(), 10u) << "fuselage, glass, boom, fin, skids, rotors";
    for (auto* shape : shapes) shape->setEnabled(false);
    const eng::Image hidden = sceneOnly();
    for (auto* shape : shapes) shape->setEnabled(true);

    const PixelRect middle{shown.width / 2 - 60, shown.height / 2 - 60, 120, 120};
    EXPECT_GT(windowtest::shareChanged(shown, hidden, middle), 0.3f) << "no helicopter in the middle of the view";
    run("frames 2\n");
    EXPECT_GT(std::abs(glm::dot(rotorBefore, heli->findInChildren("MainRotor")->transform().localRotation())), 0.f);
    EXPECT_LT(std::abs(glm::dot(rotorBefore, heli->findInChildren("MainRotor")->transform().localRotation())), 0.9999f)
        << "the main rotor turns";
}

// A mission's frame holds a city's detail: façades with windows, roofs, kerbs, the skyline, clouds.
// The share of pixels on an edge was about 0.012 with plain boxes under a plain sky.
TEST_F(WindowGameTest, AMissionFrameIsRichInEdgesAndColours) {
    run(std::string(kMissionHandOff) + "wait 2\nexpect scene GamePlay\n");
    const eng::Image scene = sceneOnly();
    const float edges = windowtest::edgeShare(scene);
    RecordProperty("edge_share", std::to_string(edges));
    std::cout << "mission frame edge share: " << edges << "\n";
    EXPECT_GT(edges, 0.03f) << "a flat picture";
    EXPECT_TRUE(app->find("Dressing")) << "the level's generated detail";
}

// A rifleman 30 m ahead through the sniper's scope: a man of many pixels in the colours of his uniform
// (the same frame without him shows what he covers).
TEST_F(WindowGameTest, ARiflemanAtThirtyMetresThroughTheScopeShowsHisUniform) {
    run(std::string(kMissionHandOff) + "wait 9\nweapon Sniper\nclick ZoomButton\nwait 0.5\n");
    auto* sights = app->findObjectOfType<eng::fps::Sights>();
    ASSERT_TRUE(sights && sights->scoped());
    eng::GameObject* soldier = app->find("Quay Soldier 1");
    ASSERT_NE(soldier, nullptr);
    // Still, on the line of sight 30 m out, his chest on the cross-hair, facing the player.
    for (const auto& c : soldier->components())
        if (!dynamic_cast<eng::Animator*>(c.get())) c->setEnabled(false);
    const eng::RenderView view = frames.lastView();
    eng::Vec3 ahead = view.forward();
    soldier->transform().setPosition(view.cameraPosition + ahead * 30.f - eng::Vec3(0, 1.25f, 0));
    ahead.y = 0;
    soldier->transform().setRotation(eng::lookRotation(-glm::normalize(ahead)));
    run("frames 2\n");
    const eng::Image shown = sceneOnly();
    std::vector<eng::ShapeRenderer*> shapes = soldier->getComponentsInChildren<eng::ShapeRenderer>();
    for (auto* shape : shapes) shape->setEnabled(false);
    const eng::Image hidden = sceneOnly();
    for (auto* shape : shapes) shape->setEnabled(true);

    // His pixels, and how many colours they fall into (coarse bins, so light and shade of one cloth
    // mostly count once; a colour counts when it covers 3% of him).
    std::map<int, int> bins;
    int covered = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            if (windowtest::difference(shown.at(x, y), hidden.at(x, y)) <= 0.08f) continue;
            ++covered;
            const eng::Vec4 c = shown.at(x, y);
            const float sum = c.x + c.y + c.z + 1e-3f;
            // Hue by the channels' shares, and light or dark.
            const int key = int(c.x / sum * 8) * 100 + int(c.y / sum * 8) * 10 + int(windowtest::luminance(c) * 3);
            ++bins[key];
        }
    int colours = 0;
    for (const auto& [key, count] : bins) colours += count >= covered * 3 / 100;
    RecordProperty("rifleman_pixels", covered);
    RecordProperty("rifleman_colours", colours);
    std::cout << "rifleman at 30 m: " << covered << " pixels, " << colours << " colours\n";
    EXPECT_GT(covered, 1500);
    EXPECT_GE(colours, 3);
}

// A gun picture drawn from its model: dark shapes over the picture's light backdrop, spread across most
// of its width (a caption of the gun's name, the look without pictures, spans far less), in several
// shades (a lit model, not flat text).
void expectGunPicture(const eng::Image& image, PixelRect r, std::string_view what) {
    const eng::Vec4 backdrop = image.at(r.x + 2, r.y + 2);
    int left = r.x + r.w, right = r.x, top = r.y + r.h, bottom = r.y;
    long covered = 0;
    std::set<int> shades;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const eng::Vec4 c = image.at(x, y);
            if (windowtest::difference(c, backdrop) < 0.12f) continue;
            ++covered;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            shades.insert(int(windowtest::luminance(c) * 32));
        }
    EXPECT_GT(double(covered) / double(r.w * r.h), 0.08) << what;
    EXPECT_GT(right - left, r.w * 6 / 10) << what << ": the gun spans the picture";
    EXPECT_GT(bottom - top, r.h / 4) << what;
    EXPECT_GE(shades.size(), 6u) << what << ": shaded like a lit model";
}

TEST_F(WindowGameTest, TheGunStoreAndTheMissionCardShowDrawnGunPictures) {
    run(std::string(kQuietMenu) + "wait 2\nframes 2\nclick MainMenu/GunStore\nwait 0.3\n");
    expectGunPicture(frames.lastPicture(), rectOf("GunStore/GunImg"), "the store's MP5");
    run("click GunStore/openSniperTab\nframes 2\nexpect text GunStore/CurrentGunName = MK 11\n");
    expectGunPicture(frames.lastPicture(), rectOf("GunStore/GunImg"), "the store's MK 11");
    run("click GunStore/back\nwait 0.3\nclick MainMenu/play_to_levels\nwait 0.3\n"
        "click SeasonSelection/OpenMenu MissionSelection\nwait 0.3\n");
    expectGunPicture(frames.lastPicture(), rectOf("MissionSelection/GUN_IMG"), "the mission card's gun");
}

// Where the gun in hand is in a frame: the pixels that change when its shapes are hidden.
struct GunPixels {
    long count = 0;
    long lowerRight = 0;  // of which in the lower right quarter of the window
    long upperHalf = 0;
    eng::Vec2 centre{0};
};

class GunInHandTest : public WindowGameTest {
protected:
    GunPixels gunPixels() {
        auto* view = app->findObjectOfType<eng::fps::ViewModel>();
        if (!view) ADD_FAILURE() << "no view model";
        if (!view) return {};
        const eng::Image shown = sceneOnly();
        std::vector<eng::ShapeRenderer*> shapes = view->gameObject().getComponentsInChildren<eng::ShapeRenderer>();
        for (auto* shape : shapes) shape->setEnabled(false);
        const eng::Image hidden = sceneOnly();
        for (auto* shape : shapes) shape->setEnabled(true);
        GunPixels g;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                if (windowtest::difference(shown.at(x, y), hidden.at(x, y)) <= 0.08f) continue;
                ++g.count;
                g.lowerRight += x >= shown.width / 2 && y >= shown.height / 2;
                g.upperHalf += y < shown.height / 2;
                g.centre += eng::Vec2(float(x), float(y));
            }
        if (g.count) g.centre /= float(g.count);
        return g;
    }
};

TEST_F(GunInHandTest, TheGunInViewCoversPartOfTheLowerRight) {
    run(std::string(kMissionHandOff) + "wait 3\nweapon M4\nwait 1\n");
    auto* view = app->findObjectOfType<eng::fps::ViewModel>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->shown(), nullptr);
    EXPECT_EQ(view->shown()->weapon->gameObject().name, "M4");
    const GunPixels gun = gunPixels();
    const long window = 1280L * 720L;
    EXPECT_GT(gun.lowerRight, window / 4 / 10) << "the gun covers over a tenth of the lower right quarter";
    EXPECT_GT(double(gun.lowerRight) / double(gun.count), 0.7) << "most of it is there";
    EXPECT_LT(gun.upperHalf, gun.count / 10) << "and it leaves the view above the middle open";
    EXPECT_GT(frames.sceneStats().heldShapes, 15) << "a gun of many parts";

    // Through the scope the gun is away.
    run("weapon Sniper\nclick ZoomButton\nwait 0.5\n");
    ASSERT_TRUE(app->findObjectOfType<eng::fps::Sights>()->scoped());
    EXPECT_EQ(gunPixels().count, 0);
}

TEST_F(GunInHandTest, TheGunsRegionStaysPutWhileTheViewTurns) {
    run(std::string(kMissionHandOff) + "wait 3\nweapon M4\nwait 1\n");
    const GunPixels before = gunPixels();
    const eng::Image sceneBefore = sceneOnly();
    auto* look = app->findObjectOfType<eng::fps::MouseLook>();
    ASSERT_NE(look, nullptr);
    // A steady turn to the left, two degrees a frame, looked at while it is under way.
    for (int i = 0; i < 20; ++i) {
        look->setView(look->yaw() - 2, look->pitch());
        run("frames 1\n");
    }
    const GunPixels turning = gunPixels();
    EXPECT_GT(windowtest::shareChanged(sceneBefore, sceneOnly(), windowtest::whole(sceneBefore)), 0.1f)
        << "the view has turned";
    ASSERT_GT(turning.count, 0);
    EXPECT_LT(glm::length(turning.centre - before.centre), 1280 * 0.05f) << "the gun moved with the view";
    EXPECT_NEAR(double(turning.count) / double(before.count), 1, 0.15);
}

}  // namespace

namespace {

// The rhino on level 2's quay road, seen through the sniper's scope: its body is in the picture. Where
// its wander leads depends on the run's draws, and the roof's parapet hides the road's near side from the
// firing position, so the rhino is first held still in the open middle of the road.
TEST_F(WindowGameTest, AnAnimalAppearsInTheMissionFrame) {
    run(std::string(kMissionHandOff) + "wait 9\nweapon Sniper\n");
    eng::GameObject* rhino = app->find("Quay Rhino");
    ASSERT_NE(rhino, nullptr);
    auto* animal = rhino->getComponent<game::Animal>();
    auto* agent = rhino->getComponent<eng::NavMeshAgent>();
    ASSERT_TRUE(animal && agent);
    animal->stopAllRoutines();
    animal->setEnabled(false);
    agent->resetPath();
    ASSERT_TRUE(agent->warp({0, 0, -6}));
    run("look Quay Rhino\nclick ZoomButton\nwait 0.6\nlook Quay Rhino\nframes 2\n");
    const eng::Image with = sceneOnly();
    std::vector<eng::ShapeRenderer*> shapes = rhino->getComponentsInChildren<eng::ShapeRenderer>();
    ASSERT_GT(shapes.size(), 10u) << "a body of many parts";
    for (eng::ShapeRenderer* shape : shapes) shape->setEnabled(false);
    const eng::Image without = sceneOnly();
    for (eng::ShapeRenderer* shape : shapes) shape->setEnabled(true);
    // Its body fills a good part of the middle of the lens.
    const PixelRect middle{with.width / 2 - 150, with.height / 2 - 150, 300, 300};
    EXPECT_GT(windowtest::shareChanged(with, without, middle), 0.05f);
}

}  // namespace
