/*
 * Steps an eng::Application frame by frame through the boot scene and checks its start-up screen:
 * it shows a tip, starts loading the next scene, fills a bar and reacts to Escape. BootRun pairs
 * the real boot scene with a small staged scene and stops before the screen's first frame, so a
 * test can still change its state. FillProbe samples the bar during a load, and fillsUntilReplaced
 * returns the samples once the boot scene is gone. The scene list tests use the registered scenes
 * instead and check the menu tree. The log record is shared, so tests that count errors clear it
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/BootScene.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/SceneList.hpp"
#include "game/services/DisplaySettings.hpp"
#include "game/services/StartUp.hpp"

namespace {

using eng::Application;
using eng::GameObject;
using eng::Ref;
using game::StartUp;

// Sets how many frames a load stays visible: four stages give five samples, the 0 before the first
// stage and one after each stage.
constexpr int kStandInStages = 4;

// A fixed seed makes a run repeatable, including which tip is drawn.
eng::AppConfig seeded(uint64_t seed) {
    eng::AppConfig config;
    config.seed = seed;
    return config;
}

// Counts over the whole shared record, so a caller that expects 0 has to clear the record before
// the part it checks.
size_t errorCount() {
    auto lines = eng::LogRecord::instance().lines();
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [](const eng::LogLine& l) { return l.level == eng::LogLevel::Error; }));
}

// A run with the real boot scene at index 0 and, at index 1, a stand-in scene of several stages. The
// boot scene is loaded; its start-up screen has not had its first frame yet.
struct BootRun {
    Application app;

    // The order matters: both scenes are registered before the load is requested, and the one
    // frame() call carries that load out. After it the StartUp object can be found, but its op is
    // still null.
    explicit BootRun(uint64_t seed = 7) : app(seeded(seed)) {
        app.registerScene(game::kBootSceneName, game::kBootSceneIndex, game::buildBootScene);
        eng::SceneDef standIn;
        standIn.name = "StandIn";
        standIn.buildIndex = 1;
        // The stage captures i by value because it runs during a later load, long after this loop
        // has ended. Each stage creates one object, standIn0 to standIn3, so a test can see that
        // the scene was built.
        for (int i = 0; i < kStandInStages; ++i)
            standIn.stages.push_back([i](Application& a) { a.createObject("standIn" + std::to_string(i)); });
        app.registerScene(std::move(standIn));
        app.loadScene(game::kBootSceneIndex);
        app.frame();
    }
    // Valid while the boot scene is loaded. The lookup is dereferenced unchecked, so tests that
    // outlast the scene take what they need beforehand.
    StartUp& startUp() { return *app.find("StartUp")->getComponent<StartUp>(); }
};

// Records, at the end of each frame, the bar's fill and the progress the load had during the frame.
struct FillProbe : eng::Component {
    using Seen = std::vector<std::pair<float, float>>;
    // Shared so that the samples outlive the probe, which is destroyed together with the boot
    // scene while the caller still holds the list.
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    // Frames before a load exists add no sample, because op is null until the screen starts one.
    void LateUpdate() override {
        auto* screen = gameObject().getComponent<StartUp>();
        if (screen->op) seen->push_back({screen->loadingBar->fillAmount(), screen->op->progress});
    }
};

// Runs frames until the boot scene is gone; returns the fill of every frame that showed a load.
std::vector<float> fillsUntilReplaced(Application& app, StartUp& startUp) {
    // The Ref turns false when the screen is destroyed, which is the signal that ends the loop
    // below. The plain reference could not tell.
    Ref<StartUp> screen(&startUp);
    auto seen = startUp.gameObject().addComponent<FillProbe>().seen;
    // The limit of 20 frames turns a load that never finishes into a failed expectation instead of
    // an endless loop.
    for (int frame = 0; frame < 20 && screen; ++frame) app.frame();
    EXPECT_FALSE(screen) << "the boot scene is still loaded";
    std::vector<float> fills;
    // The bar has to show the load's progress of the same frame, not that of the frame before.
    for (auto [fill, progress] : *seen) {
        EXPECT_FLOAT_EQ(fill, progress);
        fills.push_back(fill);
    }
    return fills;
}

TEST(StartUpTest, TheBootSceneHoldsTheScreenWiredToItsWidgets) {
    BootRun run;
    StartUp& screen = run.startUp();
    GameObject* canvas = run.app.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->getComponent<eng::ui::Canvas>(), nullptr);
    EXPECT_EQ(canvas->getComponent<eng::ui::Canvas>()->renderMode, eng::ui::RenderMode::ScreenSpace);

    // Stops the test here if a widget is not wired, since the lines below dereference all three.
    ASSERT_TRUE(screen.tipText && screen.LoadingBarObj && screen.loadingBar);
    EXPECT_EQ(screen.tipText->gameObject().name, "tipText");
    EXPECT_EQ(screen.LoadingBarObj->name, "LoadingBarObj");
    EXPECT_EQ(screen.loadingBar->gameObject().name, "loadingBar");
    EXPECT_EQ(screen.loadingBar->gameObject().parent(), screen.LoadingBarObj.get());
    EXPECT_FALSE(screen.LoadingBarObj->activeSelf());
    EXPECT_EQ(screen.loadingBar->type, eng::ui::ImageType::Filled);
    // Before the first frame the bar is empty and hidden and no load exists, the state that the
    // later tests start from.
    EXPECT_FLOAT_EQ(screen.loadingBar->fillAmount(), 0.f);
    EXPECT_EQ(screen.op, nullptr);

    EXPECT_GE(screen.tips.size(), 12u);
    // A set drops duplicates, so equal sizes mean that no tip appears twice.
    EXPECT_EQ(std::set<std::string>(screen.tips.begin(), screen.tips.end()).size(), screen.tips.size());
    for (const auto& tip : screen.tips) EXPECT_GT(tip.size(), 20u) << tip;

    // Title, tip and bar each lie on the 1280 x 720 canvas and none covers another.
    GameObject* title = canvas->findInChildren("Title");
    ASSERT_NE(title, nullptr);
    std::vector<eng::ui::Rect> rects;
    for (GameObject* o : {title, &screen.tipText->gameObject(), screen.LoadingBarObj.get()})
        rects.push_back(o->getComponent<eng::ui::RectTransform>()->canvasRect());
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto& r = rects[i];
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1280 && r.y + r.height <= 720) << "widget " << i;
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const auto& s = rects[j];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges therefore pass: a box spanning x 0 to 100 and one starting at x
            // 100 do not overlap.
            bool apart = r.x + r.width <= s.x || s.x + s.width <= r.x || r.y + r.height <= s.y || s.y + s.height <= r.y;
            EXPECT_TRUE(apart) << "widgets " << i << " and " << j << " overlap";
        }
    }
}

TEST(StartUpTest, FirstFrameShowsATipStartsLoadingAndSetsTheDisplay) {
    BootRun run;
    StartUp& screen = run.startUp();
    // Starts from a slowed clock so that the 1 checked below proves that the frame reset it. The
    // vSyncCount of 1 serves the same purpose for the display.
    run.app.setTimeScale(0.25f);
    ASSERT_EQ(run.app.runState<game::DisplaySettings>().vSyncCount, 1);

    run.app.frame();

    EXPECT_NE(std::find(screen.tips.begin(), screen.tips.end(), screen.tipText->text), screen.tips.end())
        << screen.tipText->text;
    EXPECT_EQ(screen.action, "next");
    ASSERT_NE(screen.op, nullptr);
    EXPECT_EQ(screen.op->sceneName, "StandIn");
    EXPECT_TRUE(screen.LoadingBarObj->activeInHierarchy());
    EXPECT_FLOAT_EQ(run.app.time().timeScale, 1.f);
    EXPECT_EQ(run.app.runState<game::DisplaySettings>().vSyncCount, 0);
}

// The three tips are put in before the first frame, because that frame makes the draw. With 24
// seeds, each of the three has to come up at least once, so a draw that leaves out the first or
// last index fails.
TEST(StartUpTest, EveryTipCanBeDrawn) {
    std::set<std::string> shown;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        BootRun run(seed);
        run.startUp().tips = {"first", "second", "third"};
        run.app.frame();
        shown.insert(run.startUp().tipText->text);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"first", "second", "third"}));
}

TEST(StartUpTest, TheBarFollowsTheLoadUntilTheNextSceneReplacesTheBootScene) {
    BootRun run;
    eng::LogRecord::instance().clear();
    StartUp& screen = run.startUp();
    // Watches an object of the boot scene. It has to be gone at the end, which shows that the new
    // scene replaced the old one instead of joining it.
    Ref<GameObject> tip(&screen.tipText->gameObject());

    std::vector<float> fills = fillsUntilReplaced(run.app, screen);

    // One frame showing 0, then one per stage built; the new scene takes over after the last.
    ASSERT_EQ(fills.size(), size_t(kStandInStages + 1));
    EXPECT_FLOAT_EQ(fills.front(), 0.f);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    // Progress stops at 0.9 on the last frame the boot scene sees. The rest belongs to the switch
    // itself, which destroys the bar.
    EXPECT_FLOAT_EQ(fills.back(), 0.9f);
    EXPECT_EQ(run.app.sceneName(), "StandIn");
    EXPECT_FALSE(tip);
    EXPECT_NE(run.app.find("standIn0"), nullptr);
    EXPECT_EQ(errorCount(), 0u);
}

TEST(StartUpTest, ReleasingEscapeQuitsAlsoWhileLoading) {
    // With 0 the key goes down in the frame that starts the load; with 2 the load is already
    // running. Even then only 2 + 1 + 1 = 4 frames pass, fewer than the five that show a load, so
    // it is still unfinished when the quit is checked.
    for (int framesBefore : {0, 2}) {
        BootRun run;
        for (int i = 0; i < framesBefore; ++i) run.app.frame();
        run.app.input().press("Escape");
        run.app.frame();
        EXPECT_FALSE(run.app.quitRequested()) << "a press alone does not quit";
        run.app.input().release("Escape");
        run.app.frame();
        EXPECT_TRUE(run.app.quitRequested()) << framesBefore;
        ASSERT_NE(run.startUp().op, nullptr);
        EXPECT_FALSE(run.startUp().op->isDone);
    }
}

TEST(StartUpTest, OtherActionsDoNothing) {
    // Near misses of "next": the comparison is exact, so neither a capital letter nor a trailing
    // space is forgiven.
    for (const char* action : {"", "Next", "back", "next "}) {
        BootRun run;
        StartUp& screen = run.startUp();
        screen.action = action;
        screen.BtnAction();
        EXPECT_EQ(screen.op, nullptr) << '"' << action << '"';
        EXPECT_FALSE(screen.LoadingBarObj->activeSelf());
        EXPECT_FALSE(run.app.loading());
    }
}

TEST(StartUpTest, AFurtherCallStartsAFurtherLoad) {
    BootRun run;
    StartUp& screen = run.startUp();
    run.app.frame();
    // Kept before the second call, which puts the new load into op.
    auto first = screen.op;
    screen.BtnAction();
    auto second = screen.op;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    ASSERT_TRUE(run.app.runUntil([&] { return first->isDone; }, 20));
    // Taken between the two loads, so it refers to the object built by the first. The second load
    // must destroy that one and build another of the same name.
    Ref<GameObject> firstStandIn(run.app.find("standIn0"));
    ASSERT_TRUE(run.app.runUntil([&] { return second->isDone; }, 20));
    EXPECT_FALSE(firstStandIn);
    EXPECT_NE(run.app.find("standIn0"), nullptr);
    EXPECT_EQ(run.app.sceneName(), "StandIn");
}

// An empty tip list must not stop the frame: the text stays empty, the load still starts and no
// error is logged.
TEST(StartUpTest, WithoutTipsTheScreenStillLoads) {
    BootRun run;
    StartUp& screen = run.startUp();
    screen.tips.clear();
    eng::LogRecord::instance().clear();
    run.app.frame();
    EXPECT_EQ(screen.tipText->text, "");
    EXPECT_NE(screen.op, nullptr);
    EXPECT_TRUE(screen.LoadingBarObj->activeSelf());
    EXPECT_EQ(errorCount(), 0u);
}

// --- the build's scene list ----------------------------------------------------------------------------

void expectMainMenuTree(Application& app) {
    // A failed ASSERT leaves this helper but not the test that called it; it keeps the lines below
    // from using a null pointer.
    GameObject* canvas = app.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->getComponent<eng::ui::Canvas>(), nullptr);
    GameObject* menu = app.find("MainMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), canvas);
    GameObject* title = menu->findInChildren("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getComponent<eng::ui::Text>(), nullptr);
    EXPECT_FALSE(title->getComponent<eng::ui::Text>()->text.empty());
}

TEST(SceneListTest, BootHandsOverToMainWithProgressOverItsStages) {
    Application app(seeded(3));
    game::registerScenes(app);
    ASSERT_TRUE(app.hasScene("Boot") && app.hasScene("Main"));
    app.loadScene(0);
    app.frame();
    ASSERT_EQ(app.sceneName(), "Boot");

    StartUp* screen = app.find("StartUp")->getComponent<StartUp>();
    std::vector<float> fills = fillsUntilReplaced(app, *screen);

    EXPECT_EQ(fills.size(), game::mainScene().stages.size() + 1);
    EXPECT_GE(game::mainScene().stages.size(), 3u);
    EXPECT_EQ(app.sceneName(), "Main");
    EXPECT_EQ(app.sceneBuildIndex(), 1);
    expectMainMenuTree(app);
}

// Builds the scene in one call instead of stage by stage and applies the same tree check, so the
// two ways of building it cannot drift apart unnoticed.
TEST(SceneListTest, MainBuiltAtOnceHasTheSameTree) {
    Application app;
    app.registerScene("AtOnce", 5, game::buildMainScene);
    app.loadScene("AtOnce");
    app.frame();
    expectMainMenuTree(app);
}

}  // namespace
