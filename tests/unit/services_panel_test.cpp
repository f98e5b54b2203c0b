// The developer's services panel: its buttons reach the facade (an ad moment shows the default
// placement, the purchase test raises the facade's pop-up, the entry points without a service show
// nothing), and without a facade they do nothing at all.
#include <gtest/gtest.h>

#include "app/ObjectPath.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/scenes/IntegrationTestScene.hpp"
#include "services_test_support.hpp"

namespace {

// A fixed seed makes any random choice in the application come out the same on each run.
eng::AppConfig seeded() {
    eng::AppConfig config;
    config.seed = 1;
    return config;
}

using game::IntegrationManager;

struct PanelRun {
    eng::Application app{seeded()};
    // Stays empty in a run without a facade, so only tests that asked for one may use it.
    eng::Ref<IntegrationManager> facade;

    explicit PanelRun(bool withFacade) {
        if (withFacade) {
            // The facade is made before the scene is loaded, because the panel looks for it to
            // hand over its canvas.
            auto& f = app.createObject("IntegrationManager").addComponent<IntegrationManager>();
            f.hasVantaAds = true;
            f.NeedPopup = true;
            f.VantaAds_AndroidID = servicestest::kGameId;
            f.VantaAds_zoneID = servicestest::kZone;
            facade = &f;
        }
        // The scene is registered under its real name and index, and the frames after loading let
        // its components start before anything is pressed.
        app.registerScene(game::kIntegrationTestSceneName, game::kIntegrationTestSceneIndex,
                          game::buildIntegrationTestScene);
        app.loadScene(game::kIntegrationTestSceneName);
        for (int i = 0; i < 3; ++i) app.frame();
    }
    bool click(const std::string& path) {
        eng::GameObject* target = longshot::resolvePath(app, path, longshot::PathPreference::Clickable);
        // A path that leads nowhere and a press that does not land both give false; the null check
        // has to come first because the target is dereferenced.
        return target && eng::ui::clickObject(app, *target).ok();
    }
};

TEST(IntegrationTestPanelTest, ButtonsDriveTheFacade) {
    struct Case {
        const char* button;
        size_t shows;  // ad show requests it makes
    } cases[] = {
        {"GameFailPanel", 1},       {"EveryLoadingScreen", 1}, {"ReplayButton", 1},
        {"ShowVanta_SkipableVideo", 1}, {"ShowVantaAds_RewardedVideo", 1},
        {"ShowBanner", 0},          {"ExitGamePanel", 0},      {"HideBanner", 0},
        {"ShowChartBoost_RewardedVideo", 0}, {"LocalNotifications", 0}, {"Share", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new application for each button keeps one button's advert or pop-up from getting in
        // the way of the next.
        PanelRun run(true);
        ASSERT_EQ(run.facade->GetCanvas(), run.app.find("Canvas")) << "the panel hands the facade its canvas";
        // Only the difference is compared, so a show request made while the scene was starting
        // would not be charged to the button.
        const size_t before = eng::VideoAdService::of(run.app).shows().size();
        ASSERT_TRUE(run.click(std::string("IntegrationTestPanel/") + c.button));
        for (int i = 0; i < 3; ++i) run.app.frame();
        EXPECT_EQ(eng::VideoAdService::of(run.app).shows().size() - before, c.shows);
    }
}

// No purchase manager has been set up in this run, so the answer is the facade's message saying
// so, shown in a pop-up under the canvas the panel handed over.
TEST(IntegrationTestPanelTest, ThePurchaseTestAnswersWithTheFacadesPopUp) {
    PanelRun run(true);
    ASSERT_TRUE(run.click("IntegrationTestPanel/TestPurchase"));
    run.app.frame();
    eng::GameObject* popUp = longshot::resolvePath(run.app, "Canvas/MyPopup", longshot::PathPreference::Active);
    // The pop-up must be there before its message is looked up, as the next line dereferences what
    // it finds.
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(longshot::textOf(*longshot::resolvePath(run.app, "MyPopup/msg", longshot::PathPreference::Active))->text,
              "Inapp manager not initiated (Inapp)");
}

TEST(IntegrationTestPanelTest, WithoutAFacadeTheButtonsDoNothing) {
    PanelRun run(false);
    eng::LogRecord::instance().clear();
    // Each press must still land: the buttons exist and can be clicked, and it is their action
    // that comes to nothing without a facade.
    for (const char* button : {"GameFailPanel", "TestPurchase", "ShowVantaAds_RewardedVideo", "Share"})
        EXPECT_TRUE(run.click(std::string("IntegrationTestPanel/") + button)) << button;
    run.app.frame();
    EXPECT_TRUE(eng::VideoAdService::of(run.app).shows().empty());
    EXPECT_EQ(run.app.find("MyPopup"), nullptr);
    EXPECT_EQ(servicestest::logged(eng::LogLevel::Error, ""), 0);
}

}  // namespace
