#pragma once
// The developer's test panel for the services facade: each button calls one facade entry point (when
// there is a facade). Its scene is registered only with `longshot --developer`.

#include <string>

#include "engine/core/Application.hpp"

namespace game {

class IntegrationTest : public eng::Component {
public:
    eng::Ref<eng::GameObject> Canvas;  // handed to the facade for its pop-ups

    void Start() override;

    void ShowBanner();
    void ExitGamePanel();
    void ShowAdmobInterstetials();
    void ShowVanta_SkipableVideo();
    void ShowHeyzApp_SkipableVideo_Or_Interstitial();
    void EveryLoadingScreen();
    void GamePausePanel();
    void GameFailPanel();
    void GameCompletePanel();
    void MoreGameExitPanel();
    void ReplayButton();
    void HomeButton();
    void SettingsGamePanel();
    void ShowChartBoost_Interstitial();
    void ShowVantaAds_RewardedVideo();
    void TestPurchase();
    void LocalNotifications();
    void Share();

    // --- nothing behind them ---
    void HideBanner() {}
    void ShowRewardedVideoAd() {}
    void ShowHeyzApp_RewardsVideo() {}
    void ShowChartBoost_RewardedVideo() {}
    void Purchase_Consumable(const std::string& /*InAppID*/) {}
};

}  // namespace game
