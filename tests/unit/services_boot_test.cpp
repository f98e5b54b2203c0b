// The boot scene's services facade: its settings, the start of the ads, and one facade per run however
// often the boot scene loads.
#include <gtest/gtest.h>

#include "engine/ads/VideoAdService.hpp"
#include "engine/core/Log.hpp"
#include "game/scenes/BootScene.hpp"
#include "game/services/IntegrationManager.hpp"

namespace {

using eng::Application;
using eng::Ref;
using game::IntegrationManager;

// The real boot scene at index 0 and a stand-in menu at index 1, which the start-up screen loads.
struct BootRun {
    Application app;
    // Stops after a single frame of the boot scene: the facade exists by then but has not started
    // the ads, a state the first test relies on.
    BootRun() {
        app.registerScene(game::kBootSceneName, game::kBootSceneIndex, game::buildBootScene);
        app.registerScene("Main", 1, [](Application& a) { a.createObject("MainMarker"); });
        app.loadScene(game::kBootSceneIndex);
        app.frame();
    }
    void runUntilScene(const std::string& name) {
        // Waits until the scene has the name and no load is in progress, for at most 20 frames, so
        // a boot that hangs fails instead of looping. The assertion leaves only this helper; the
        // calling test goes on.
        for (int i = 0; i < 20 && (app.sceneName() != name || app.loading()); ++i) app.frame();
        ASSERT_EQ(app.sceneName(), name);
    }
};

TEST(BootFacadeTest, TheBootSceneMakesTheFacadeWithThisBuildsSettings) {
    BootRun run;
    IntegrationManager* facade = IntegrationManager::Instance(run.app);
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->gameObject().name, "IntegrationManager");
    EXPECT_TRUE(facade->hasVantaAds);
    EXPECT_TRUE(facade->VantaTestAds);
    EXPECT_FALSE(facade->VantaAds_AndroidID.empty());
    EXPECT_FALSE(facade->VantaAds_zoneID.empty());
    EXPECT_FALSE(facade->hasInappPurchases) << "the start-up screen continues the boot";
    EXPECT_TRUE(facade->NeedPopup);
    EXPECT_FALSE(facade->PopUpObj);
    EXPECT_EQ(facade->CanvasObj.get(), run.app.find("Canvas"));

    auto& ads = eng::VideoAdService::of(run.app);
    // The ads are not started in the frame that makes the facade but in the next one, so this
    // check has to come before the further frame below.
    EXPECT_FALSE(ads.isInitialized());
    eng::LogRecord::instance().clear();
    run.app.frame();
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(ads.gameId(), facade->VantaAds_AndroidID);
    EXPECT_TRUE(ads.testMode());
    EXPECT_TRUE(eng::LogRecord::instance().contains("Initialize Vanta Ads using Game ID " + facade->VantaAds_AndroidID +
                                                    " with Test Mode enabled."));
    EXPECT_TRUE(ads.isReady(facade->VantaAds_zoneID));
}

TEST(BootFacadeTest, LoadingTheBootSceneAgainKeepsTheOneFacade) {
    BootRun run;
    // A Ref turns false once its object is destroyed, which a plain pointer could not show after
    // the change of scene.
    Ref<IntegrationManager> first(IntegrationManager::Instance(run.app));
    ASSERT_TRUE(first);
    run.runUntilScene("Main");
    ASSERT_TRUE(first) << "the facade outlives the boot scene";

    // Drops the first start's lines, so that only a second start could put the text back.
    eng::LogRecord::instance().clear();
    run.app.loadScene(game::kBootSceneIndex);
    run.app.frame();
    // The first facade had started the ads after two frames, so a second one would have done so by
    // now as well.
    run.app.frame();
    // Comparing with a list of one rules out a duplicate and a replacement together.
    EXPECT_EQ(run.app.findObjectsOfType<IntegrationManager>(), std::vector<IntegrationManager*>{first.get()});
    EXPECT_EQ(IntegrationManager::Instance(run.app), first.get());
    EXPECT_FALSE(eng::LogRecord::instance().contains("Vanta Ads")) << "the ads are started once";

    run.runUntilScene("Main");
    EXPECT_EQ(run.app.findObjectsOfType<IntegrationManager>(), std::vector<IntegrationManager*>{first.get()});
}

}  // namespace
