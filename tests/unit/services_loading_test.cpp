// The loading overlay and the two boot loaders that use or mirror it (Initializer, StartGame).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Widgets.hpp"
#include "game/scenes/LoadingTemplate.hpp"
#include "game/services/Initializer.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/Loading.hpp"
#include "game/services/StartGame.hpp"

namespace {

using eng::Application;
using eng::GameObject;
using eng::Ref;
using game::Initializer;
using game::IntegrationManager;
using game::Loading;

// The number of steps in loading "Target". The bar tests derive from it how many frames they
// expect to record.
constexpr int kTargetStages = 3;

// Records, each frame, a bar's fill and the progress of the load it shows, as its owner saw them.
struct BarProbe : eng::Component {
    using Seen = std::vector<std::pair<float, float>>;
    // The samples are shared, not owned by the probe alone: the probe is destroyed with the old
    // scene, and the test reads them after that through its own copy of the pointer.
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    // Empty until the test sets it, and frames before that record nothing. It reads the load's
    // progress through a pointer, so the load must have begun by the first sample.
    std::function<std::pair<float, float>()> read;
    void LateUpdate() override {
        if (read) seen->push_back(read());
    }
};

// Three checks work together. A bar stuck at 0 beside a load stuck at 0 would pass the comparison
// and the order, as equal neighbours count as sorted; the last check, above one half, catches it.
void expectFillFollowsProgress(const BarProbe::Seen& seen) {
    ASSERT_FALSE(seen.empty());
    for (auto [fill, progress] : seen) EXPECT_FLOAT_EQ(fill, progress);
    std::vector<float> fills;
    for (auto [fill, progress] : seen) fills.push_back(fill);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), 0.5f);
}

// A run with a scene to start from ("Origin", a canvas) and scenes to load ("Target", several stages,
// index 2; "Main", index 1).
struct LoadRun {
    Application app;
    Ref<GameObject> loadingTemplate;
    // Called while "Origin" is being built, so a test has to set it before start(). Left empty,
    // the scene has only its canvas.
    std::function<void(Application&)> originExtras;

    LoadRun() {
        // The builder keeps a pointer to this run, so a LoadRun must stay where it was made for as
        // long as its application lives.
        app.registerScene("Origin", 0, [this](Application& a) {
            a.createObject("Canvas").addComponent<eng::ui::Canvas>();
            if (originExtras) originExtras(a);
        });
        eng::SceneDef target;
        target.name = "Target";
        target.buildIndex = 2;
        // One object is made in each stage, target0 to target2, so that the load takes several
        // steps and its progress has values between start and end.
        for (int i = 0; i < kTargetStages; ++i)
            target.stages.push_back([i](Application& a) { a.createObject("target" + std::to_string(i)); });
        app.registerScene(std::move(target));
        app.registerScene("Main", 1, [](Application& a) { a.createObject("MainMarker"); });
        // The template is built once, before any scene is loaded, and the overlays are copies of
        // it.
        loadingTemplate = &game::buildLoadingTemplate(app);
    }
    void start() {
        app.loadScene("Origin");
        app.frame();
    }
    // The copy gets the name "Loading..." so that tests can find it below a canvas. The result is
    // a reference, so the template must carry a Loading component.
    Loading& overlayUnder(GameObject* parent) {
        GameObject& copy = app.instantiate(*loadingTemplate, parent);
        copy.name = "Loading...";
        return *copy.getComponent<Loading>();
    }
    void runUntilScene(const std::string& name) {
        // The limit of 20 frames keeps a load that never finishes from hanging the test.
        for (int i = 0; i < 20 && app.sceneName() != name; ++i) app.frame();
        ASSERT_EQ(app.sceneName(), name);
    }
};

// --- Loading ---

TEST(LoadingTest, TheTemplateCopiesIntoAnOverlayWithItsOwnBar) {
    LoadRun run;
    run.start();
    EXPECT_EQ(run.app.find("Loading"), nullptr) << "a template is not in the scene";
    Loading& overlay = run.overlayUnder(run.app.find("Canvas"));
    ASSERT_TRUE(overlay.bar);
    EXPECT_EQ(overlay.bar->gameObject().name, "bar");
    // The copy's bar must lie under the copy. A reference still pointing at the template's bar
    // would fill a bar nobody sees.
    EXPECT_TRUE(overlay.bar->gameObject().transform().isChildOf(overlay.transform()));
    EXPECT_EQ(overlay.bar->type, eng::ui::ImageType::Filled);
    EXPECT_FLOAT_EQ(overlay.bar->fillAmount(), 0.f);
    // No load is attached until levelName is called.
    EXPECT_EQ(overlay.a, nullptr);
    // It covers the whole screen, so nothing below it can be pressed while it loads.
    auto* rect = overlay.gameObject().getComponent<eng::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->canvasRect(), (eng::ui::Rect{0, 0, 1280, 720}));
    EXPECT_TRUE(overlay.gameObject().getComponent<eng::ui::Image>()->raycastTarget);
}

TEST(LoadingTest, TheBarFollowsTheLoadAndTheOverlayGoesWithTheOldScene) {
    LoadRun run;
    run.start();
    Loading& overlay = run.overlayUnder(run.app.find("Canvas"));
    // The reference turns false once the overlay is destroyed, which lets the test ask about it
    // without touching it.
    Ref<Loading> alive(&overlay);
    overlay.levelName("Target");
    // The probe comes after levelName because its reader follows overlay.a, which is null before
    // that call.
    auto& probe = overlay.gameObject().addComponent<BarProbe>();
    probe.read = [&overlay] { return std::make_pair(overlay.bar->fillAmount(), overlay.a->progress); };
    // The pointer is copied now, while the probe still exists; after the scene change there is no
    // probe to ask.
    auto seen = probe.seen;

    run.runUntilScene("Target");
    EXPECT_FALSE(alive);
    // One sample for each of the three stages and one more make four.
    EXPECT_EQ(seen->size(), size_t(kTargetStages + 1));
    expectFillFollowsProgress(*seen);
}

TEST(LoadingTest, AnOverlayThatOutlivesTheSceneChangeRemovesItselfOnceTheLoadIsDone) {
    LoadRun run;
    run.start();
    GameObject& lasting = run.app.createObject("LastingCanvas");
    // An object kept across scene changes takes its overlay with it, so here the old scene's end
    // does not remove the overlay.
    run.app.dontDestroyOnLoad(lasting);
    Loading& overlay = run.overlayUnder(&lasting);
    Ref<Loading> alive(&overlay);
    overlay.levelName(2);  // by build index: "Target"

    run.runUntilScene("Target");
    // The overlay must still exist before its load is read on the next line. It lasts until the
    // frame after the scene change, when it sees that the load is done.
    ASSERT_TRUE(alive);
    ASSERT_TRUE(overlay.a->isDone);
    run.app.frame();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(lasting.children().empty());
}

// A name that is not registered starts no load, so the overlay has nothing to follow and its bar
// stays at 0.
TEST(LoadingTest, AnUnknownSceneLeavesTheOverlayAsItIs) {
    LoadRun run;
    run.start();
    Loading& overlay = run.overlayUnder(run.app.find("Canvas"));
    overlay.levelName("Nowhere");
    for (int i = 0; i < 5; ++i) run.app.frame();
    EXPECT_EQ(overlay.a, nullptr);
    EXPECT_FLOAT_EQ(overlay.bar->fillAmount(), 0.f);
    EXPECT_EQ(run.app.sceneName(), "Origin");
}

// --- Initializer ---

struct InitializerRun : LoadRun {
    // None makes no facade. NoCanvas makes one without a canvas, WithCanvas gives it a pop-up
    // canvas of its own, and WithPurchases has no canvas but expects purchases.
    enum class Facade { None, NoCanvas, WithCanvas, WithPurchases };
    Ref<Initializer> initializer;
    Ref<IntegrationManager> facade;
    Ref<GameObject> popUpCanvas;

    explicit InitializerRun(Facade kind) {
        // This is set before start(), which builds the scene and so runs it. `kind` is captured by
        // value because the constructor's argument is gone if the scene is ever built again.
        originExtras = [this, kind](Application& a) {
            if (kind != Facade::None) {
                auto& f = a.createObject("IntegrationManager").addComponent<IntegrationManager>();
                f.hasInappPurchases = kind == Facade::WithPurchases;
                if (kind == Facade::WithCanvas) {
                    popUpCanvas = &a.createObject("PopUpCanvas");
                    f.CanvasObj = popUpCanvas;
                }
                facade = &f;
            }
            auto& init = a.createObject("Initializer").addComponent<Initializer>();
            init.LoadingPrefab = loadingTemplate;
            init.YourFirstGameLevelName = "Target";
            initializer = &init;
        };
        start();
        app.frame();  // the Initializer's first frame
    }
    GameObject* sceneCanvas() { return app.find("Canvas"); }
};

TEST(InitializerTest, LoadsTheFirstSceneThroughAnOverlayUnderTheSceneCanvasWhichTheFacadeKeeps) {
    InitializerRun run(InitializerRun::Facade::NoCanvas);
    ASSERT_NE(run.sceneCanvas(), nullptr);
    // With no canvas on the facade, the scene's own is taken and then stored in both places.
    EXPECT_EQ(run.initializer->CanvasObj.get(), run.sceneCanvas());
    EXPECT_EQ(run.facade->CanvasObj.get(), run.sceneCanvas());
    GameObject* overlay = run.sceneCanvas()->findInChildren("Loading...");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), run.sceneCanvas());
    ASSERT_NE(overlay->getComponent<Loading>()->a, nullptr);
    EXPECT_EQ(overlay->getComponent<Loading>()->a->sceneName, "Target");
    run.runUntilScene("Target");
}

// A canvas already on the facade wins over the scene's, and the overlay must go under it alone.
TEST(InitializerTest, UsesTheFacadesCanvasWhenItHasOne) {
    InitializerRun run(InitializerRun::Facade::WithCanvas);
    EXPECT_EQ(run.initializer->CanvasObj, run.popUpCanvas);
    EXPECT_EQ(run.facade->CanvasObj, run.popUpCanvas);
    ASSERT_NE(run.popUpCanvas->findInChildren("Loading..."), nullptr);
    EXPECT_EQ(run.sceneCanvas()->findInChildren("Loading..."), nullptr);
    EXPECT_TRUE(run.app.loading());
}

TEST(InitializerTest, WithPurchasesExpectedItKeepsTheCanvasButLoadsNothing) {
    InitializerRun run(InitializerRun::Facade::WithPurchases);
    EXPECT_EQ(run.facade->CanvasObj.get(), run.sceneCanvas());
    EXPECT_EQ(run.app.findObjectOfType<Loading>(), nullptr);
    EXPECT_FALSE(run.app.loading());
    // The extra frames make sure the load is not merely late.
    for (int i = 0; i < 10; ++i) run.app.frame();
    EXPECT_EQ(run.app.sceneName(), "Origin");
}

// Even the canvas stays unset, although the scene has one that could be found.
TEST(InitializerTest, WithoutAFacadeItDoesNothing) {
    InitializerRun run(InitializerRun::Facade::None);
    EXPECT_FALSE(run.initializer->CanvasObj);
    EXPECT_EQ(run.app.findObjectOfType<Loading>(), nullptr);
    EXPECT_FALSE(run.app.loading());
}

// --- StartGame ---

TEST(StartGameTest, LoadsMainAtItsFirstFrameWithTheBarFollowingTheLoad) {
    LoadRun run;
    // The bar starts at 0 so that the first recorded fill can match a load that has just begun.
    run.originExtras = [](Application& a) {
        auto& bar = a.createObject("Bar").addComponent<eng::ui::Image>();
        bar.type = eng::ui::ImageType::Filled;
        bar.setFillAmount(0);
        auto& startGame = a.createObject("StartGame").addComponent<game::StartGame>();
        startGame.Bar = &bar;
    };
    // "Main" in several stages, so the bar has progress to show.
    eng::SceneDef main;
    // This takes the place of the single-stage "Main" from LoadRun; the object named MainPart at
    // the end shows that this version was loaded.
    main.name = "Main";
    main.buildIndex = 1;
    for (int i = 0; i < 4; ++i) main.stages.push_back([](Application& a) { a.createObject("MainPart"); });
    run.app.registerScene(std::move(main));
    run.start();

    auto* startGame = run.app.findObjectOfType<game::StartGame>();
    EXPECT_EQ(startGame->op, nullptr) << "nothing loads before its first frame";
    auto& probe = startGame->gameObject().addComponent<BarProbe>();
    // `op` is still null here. The reader is safe to install because it runs in a later frame's
    // LateUpdate, after StartGame has begun the load.
    probe.read = [startGame] { return std::make_pair(startGame->Bar->fillAmount(), startGame->op->progress); };
    auto seen = probe.seen;

    run.runUntilScene("Main");
    // Four stages and one more sample make five, the same rule as for the overlay.
    EXPECT_EQ(seen->size(), 5u);
    expectFillFollowsProgress(*seen);
    EXPECT_NE(run.app.find("MainPart"), nullptr);
}

}  // namespace
