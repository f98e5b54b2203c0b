#pragma once
// The services facade: the one object through which the game reaches outside services. It lives for
// the whole run (the boot scene creates it; it survives every scene change) and is reached through
// IntegrationManager::Instance(app).
//
// Two services are live: the video-ad service (engine/ads), which the facade starts on its first frame,
// shows the default placement at the moments screens name (EveryLoadingScreen, GamePausePanel, ...),
// and runs the rewarded video whose result doubles a mission's rewards or pays 100 cash; and the
// purchase service (engine/purchases), through which the pack store buys its packs. Notifications,
// sharing, analytics, the other ad networks and the banner have no service behind them: their entry
// points are listed together below and do nothing on purpose.
//
// The screens the rewarded video reports to are reached through the small interfaces below, found by
// type in the scene, so the facade needs none of their classes.

#include <functional>
#include <string>

#include "engine/ads/AdTypes.hpp"
#include "engine/purchases/PurchaseTypes.hpp"
#include "engine/core/Application.hpp"

namespace game {

// The mission results panel: told whether a double-reward video was watched ("completed") or could
// not be shown ("failed").
class DoubleRewardReceiver {
public:
    virtual ~DoubleRewardReceiver() = default;
    virtual void doubleReward(const std::string& msg) = 0;
};

// The menu hub: holds the pop-up template in which a finished cash video tells the player about the
// 100 cash; the pop-up is placed under the hub's own object.
class CashRewardHost {
public:
    virtual ~CashRewardHost() = default;
    virtual eng::GameObject* rewardPopUpTemplate() const = 0;
};

// The shared pop-up: a title, a message, one button label and the action key its button runs.
class PopUpContent {
public:
    virtual ~PopUpContent() = default;
    virtual void setPopUp(const std::string& label, const std::string& des, const std::string& btnText,
                          const std::string& act) = 0;
};

enum class typeOfSharing {
    Native_Text = 0,
    Native_ScreenShot = 1,
    Facebook_Text = 2,
    Facebook_ScreenShot = 3,
    Facebook_Texture = 4,
    WhatsApp = 5,
    Twitter_text = 6,
    Twitter_ScreenShot = 7,
};

class IntegrationManager;

// The facade's class-wide state, one per run (app.runState<IntegrationManagerState>()).
struct IntegrationManagerState {
    eng::Ref<IntegrationManager> _instance;  // the remembered instance
    bool ObjCreated = false;                 // set by the first instance; later ones destroy themselves
};

class IntegrationManager : public eng::Component {
public:
    // --- scene settings ---
    bool NeedPopup = false;              // show the facade's own failure pop-ups
    eng::Ref<eng::GameObject> CanvasObj; // where those pop-ups go; screens may replace it
    // The pop-up template for those pop-ups. Until the shared pop-up exists it is left unset and a
    // pop-up is logged instead (see showPopUp).
    eng::Ref<eng::GameObject> PopUpObj;
    bool hasVantaAds = false;            // start the video-ad service on the first frame
    bool hasInappPurchases = false;      // a purchase service is expected (read by the boot loaders)
    bool hasPurchaseService = false;     // the purchase service is attached: packs can be bought
    bool VantaTestAds = false;           // start the video-ad service in test mode
    std::string VantaAds_AndroidID;      // the game's identifier at the video-ad service
    std::string VantaAds_zoneID;         // the placement of the rewarded video
    bool CanShare = true;
    typeOfSharing ShareType = typeOfSharing::Native_Text;

    // --- the pending rewarded video: written by a request with a reward (or the Chartboost entry),
    // spent when a rewarded video's result is handled ---
    int _value = 0;
    std::string _reward;

    // The run's facade: the remembered one while it lives, otherwise the first one found in the scene
    // (then remembered). Null when there is none (a test scene): callers then do nothing.
    static IntegrationManager* Instance(eng::Application& app);

    void Awake() override;
    void Start() override;

    void StartVantaAds();

    // --- moments at which the default video ad is shown ---
    void EveryLoadingScreen();
    void GamePausePanel();
    void GameFailPanel();
    void GameCompletePanel();
    void MoreGameExitPanel();
    void ExitGamePanel();
    void ReplayButton();
    void HomeButton();
    void SettingsGamePanel();  // logs "settings" first

    void SpecialAdsCalling();    // ShowVanta_SkipableVideo()
    void SpecialRewardedAds();   // ShowVantaAds_RewardedVideo()
    void ShowVanta_SkipableVideo();  // the default placement, only when it is ready

    // The rewarded video with a reward ("cash" or "doubleReward") and its value.
    void ShowVantaAds_RewardedVideo(const std::string& typeOfReward, int valueOfReward);
    // The rewarded video for whatever reward is pending.
    void ShowVantaAds_RewardedVideo();
    // What a rewarded video's result does.
    void HandleShowResult(eng::AdResult result);

    bool hasVantaAds_SkippableVideo() const { return true; }
    bool hasVantaAds_RewardedVideo() const { return true; }
    bool hasHeyzapAds_RewardedVideo() const { return false; }
    bool hasChartBoostAds_RewardedVideo() const { return false; }

    // Stores the pending reward like a rewarded request, and shows nothing.
    void ShowChartBoost_RewardedVideo(const std::string& typeOfReward, int valueOfReward);

    // --- pop-up canvas, purchases ---
    void SetCanvas(eng::GameObject* _ParentForPopUp) { CanvasObj = _ParentForPopUp; }
    eng::GameObject* GetCanvas() const { return CanvasObj.get(); }
    void TestPurchase();  // "Inapp manager not initiated (Inapp)" when NeedPopup
    // Buys one product through the purchase service; `onResult` hears Purchased, Cancelled or Failed at
    // the end of a later frame. Without a purchase service: TestPurchase(), and no answer.
    void Purchase_Consumable(const eng::PurchaseOffer& offer, std::function<void(eng::PurchaseResult)> onResult);
    std::string getLocalizePrice(const std::string& /*ProductID*/) const { return ""; }

    // --- entry points with no service behind them: no effect, on purpose ---
    // Other ad networks, interstitials and the banner.
    void SpecialStaticAds() {}
    void ShowAdmobInterstetials() {}
    void ShowBanner() {}
    void HideBanner() {}
    void StartAdmob() {}
    void LoadRewardedVideoAd() {}
    void ShowRewardedVideoAd() {}
    void RewardedLoaded() {}
    void RewardedClosed() {}
    void HeyzappFetch() {}
    void ShowHeyzApp_SkipableVideo_Or_Interstitial() {}
    void ShowHeyzApp_RewardsVideo() {}
    void ShowHeyzApp_RewardsVideo(const std::string& /*typeOfReward*/, int /*valueOfReward*/) {}
    void ShowChartBoost_Interstitial() {}
    void ShowChartBoost_RewardedVideo() {}
    void ShowMoreGames() {}
    // Local notifications and analytics.
    void LocalNotifications() {}
    void UpdateAnalytics(const std::string& /*ScreenName*/) {}
    void UpdateAnalytics(const std::string& /*Cat*/, const std::string& /*Act*/, const std::string& /*Label*/,
                         int /*value*/) {}
    void StartGoogleAnalytics() {}
    // Sharing, whatever CanShare and ShareType say.
    void Share() {}
    void Share_Native_Text() {}
    void Share_Native_ScreenShot() {}
    void Share_Facebook_Text() {}
    void Share_Facebook_ScreenShot() {}
    void Share_Facebook_Texture() {}
    void Share_Twitter_text() {}
    void Share_Twitter_ScreenShot() {}
    void Share_WhatsApp_Texture() {}

private:
    void showDefaultAd();
    void showRewardedPlacement();
    void showCashRewardPopUp();
    void reportDoubleReward(const std::string& msg);
    // The facade's own pop-up "MyPopup" under CanvasObj, with an "OK" button.
    void showPopUp(const std::string& title, const std::string& text);

    bool duplicate_ = false;  // a later instance, going away at the end of its first frame
};

}  // namespace game
