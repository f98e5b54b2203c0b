/*
 * Passes button presses on to the services facade. Start hands over the panel's canvas, and each
 * handler looks the facade up afresh through onFacade, so no pointer to it is kept between
 * presses. When Instance returns null the press is dropped silently. What a press does is decided
 * by the facade, where some of these entry points have empty bodies.
 */
#include "game/services/IntegrationTest.hpp"

#include "game/services/IntegrationManager.hpp"

namespace game {

namespace {
// Calls `op` on the facade when there is one.
template <class Op>
void onFacade(eng::Application& app, Op op) {
    // `op` runs at once and is not stored, so a lambda that captures `this` cannot outlive the
    // component.
    if (IntegrationManager* facade = IntegrationManager::Instance(app)) op(*facade);
}
}  // namespace

void IntegrationTest::Start() {
    // SetCanvas overwrites CanvasObj without a check, so this panel's Canvas replaces one that
    // another screen had set.
    onFacade(app(), [this](IntegrationManager& f) { f.SetCanvas(Canvas.get()); });
}

void IntegrationTest::ShowBanner() { onFacade(app(), [](IntegrationManager& f) { f.ShowBanner(); }); }
void IntegrationTest::ExitGamePanel() { onFacade(app(), [](IntegrationManager& f) { f.ShowBanner(); }); }
void IntegrationTest::ShowAdmobInterstetials() { onFacade(app(), [](IntegrationManager& f) { f.ShowAdmobInterstetials(); }); }
void IntegrationTest::ShowVanta_SkipableVideo() { onFacade(app(), [](IntegrationManager& f) { f.ShowVanta_SkipableVideo(); }); }
void IntegrationTest::ShowHeyzApp_SkipableVideo_Or_Interstitial() {
    onFacade(app(), [](IntegrationManager& f) { f.ShowHeyzApp_SkipableVideo_Or_Interstitial(); });
}
void IntegrationTest::EveryLoadingScreen() { onFacade(app(), [](IntegrationManager& f) { f.EveryLoadingScreen(); }); }
void IntegrationTest::GamePausePanel() { onFacade(app(), [](IntegrationManager& f) { f.GamePausePanel(); }); }
void IntegrationTest::GameFailPanel() { onFacade(app(), [](IntegrationManager& f) { f.GameFailPanel(); }); }
void IntegrationTest::GameCompletePanel() { onFacade(app(), [](IntegrationManager& f) { f.GameCompletePanel(); }); }
void IntegrationTest::MoreGameExitPanel() { onFacade(app(), [](IntegrationManager& f) { f.MoreGameExitPanel(); }); }
void IntegrationTest::ReplayButton() { onFacade(app(), [](IntegrationManager& f) { f.ReplayButton(); }); }
void IntegrationTest::HomeButton() { onFacade(app(), [](IntegrationManager& f) { f.HomeButton(); }); }
void IntegrationTest::SettingsGamePanel() { onFacade(app(), [](IntegrationManager& f) { f.SettingsGamePanel(); }); }
void IntegrationTest::ShowChartBoost_Interstitial() {
    onFacade(app(), [](IntegrationManager& f) { f.ShowChartBoost_Interstitial(); });
}
void IntegrationTest::ShowVantaAds_RewardedVideo() {
    // The overload without arguments names no reward: the one pending in the facade's `_reward`
    // and `_value` counts.
    onFacade(app(), [](IntegrationManager& f) { f.ShowVantaAds_RewardedVideo(); });
}
void IntegrationTest::TestPurchase() { onFacade(app(), [](IntegrationManager& f) { f.TestPurchase(); }); }
void IntegrationTest::LocalNotifications() { onFacade(app(), [](IntegrationManager& f) { f.LocalNotifications(); }); }
void IntegrationTest::Share() { onFacade(app(), [](IntegrationManager& f) { f.Share(); }); }

}  // namespace game
