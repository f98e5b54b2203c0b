#include "game/services/IntegrationManager.hpp"

#include <utility>

#include "engine/ads/VideoAdService.hpp"
#include "engine/purchases/PurchaseService.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

// A copy of the shared pop-up must carry the pop-up component; a template without one is a fault of
// the scene set-up, which stops the call that meets it (the engine logs it).
PopUpContent& popUpOf(eng::GameObject& copy) {
    if (auto* popUp = copy.getComponent<PopUpContent>()) return *popUp;
    throw eng::MissingReference("pop-up template \"" + copy.name + "\" carries no pop-up");
}

}  // namespace

IntegrationManager* IntegrationManager::Instance(eng::Application& app) {
    auto& state = app.runState<IntegrationManagerState>();
    if (!state._instance || state._instance->duplicate_) {
        state._instance = nullptr;
        for (IntegrationManager* found : app.findObjectsOfType<IntegrationManager>()) {
            if (found->duplicate_) continue;
            state._instance = found;
            break;
        }
    }
    return state._instance.get();
}

void IntegrationManager::Awake() {
    auto& state = app().runState<IntegrationManagerState>();
    if (state.ObjCreated) {
        duplicate_ = true;
        app().destroy(gameObject());
        return;
    }
    app().dontDestroyOnLoad(gameObject());
    state.ObjCreated = true;
}

void IntegrationManager::Start() {
    if (duplicate_) return;
    if (hasVantaAds) StartVantaAds();
}

void IntegrationManager::StartVantaAds() {
    eng::VideoAdService& ads = eng::VideoAdService::of(app());
    if (VantaAds_AndroidID.empty()) {
        eng::logError("Failed to initialize Vanta Ads. Game ID is null or empty.");
        return;
    }
    if (!ads.isSupported()) {
        eng::logWarning("Unable to initialize Vanta Ads. Platform not supported.");
        return;
    }
    if (ads.isInitialized()) {
        eng::logMessage("Vanta Ads is already initialized.");
        return;
    }
    eng::logMessage("Initialize Vanta Ads using Game ID {} with Test Mode {}.", VantaAds_AndroidID,
                    VantaTestAds ? "enabled" : "disabled");
    ads.initialize(VantaAds_AndroidID, VantaTestAds);
}

// --- the default video ad ---

void IntegrationManager::showDefaultAd() { eng::VideoAdService::of(app()).show(); }

void IntegrationManager::EveryLoadingScreen() { showDefaultAd(); }
void IntegrationManager::GamePausePanel() { showDefaultAd(); }
void IntegrationManager::GameFailPanel() { showDefaultAd(); }
void IntegrationManager::GameCompletePanel() { showDefaultAd(); }
void IntegrationManager::MoreGameExitPanel() { showDefaultAd(); }
void IntegrationManager::ExitGamePanel() { showDefaultAd(); }
void IntegrationManager::ReplayButton() { showDefaultAd(); }
void IntegrationManager::HomeButton() { showDefaultAd(); }

void IntegrationManager::SettingsGamePanel() {
    eng::logMessage("settings");
    showDefaultAd();
}

void IntegrationManager::SpecialAdsCalling() { ShowVanta_SkipableVideo(); }
void IntegrationManager::SpecialRewardedAds() { ShowVantaAds_RewardedVideo(); }

void IntegrationManager::ShowVanta_SkipableVideo() {
    eng::VideoAdService& ads = eng::VideoAdService::of(app());
    if (ads.isReady()) ads.show();
}

// --- the rewarded video ---

void IntegrationManager::showRewardedPlacement() {
    // The result comes in a later frame, when this facade may be gone; it is handled like any of
    // its calls, so a fault in it stops only that call.
    eng::Ref<IntegrationManager> self(this);
    eng::VideoAdService::of(app()).show(VantaAds_zoneID, [self](eng::AdResult result) {
        if (!self) return;
        self->app().guarded(*self.get(), "HandleShowResult", [&] { self->HandleShowResult(result); });
    });
}

void IntegrationManager::ShowVantaAds_RewardedVideo(const std::string& typeOfReward, int valueOfReward) {
    if (eng::VideoAdService::of(app()).isReady(VantaAds_zoneID)) {
        _value = valueOfReward;
        _reward = typeOfReward;
        showRewardedPlacement();
    } else if (typeOfReward == "doubleReward") {
        reportDoubleReward("failed");
    }
}

void IntegrationManager::ShowVantaAds_RewardedVideo() {
    if (eng::VideoAdService::of(app()).isReady(VantaAds_zoneID)) showRewardedPlacement();
}

void IntegrationManager::ShowChartBoost_RewardedVideo(const std::string& typeOfReward, int valueOfReward) {
    _value = valueOfReward;
    _reward = typeOfReward;
}

void IntegrationManager::HandleShowResult(eng::AdResult result) {
    // The pending reward belongs to the video that just ended. Spent here, a later request without a
    // reward (the free-cash panel's) pays cash instead of doubling a results panel long gone.
    const std::string reward = std::exchange(_reward, std::string());
    _value = 0;
    switch (result) {
        case eng::AdResult::Finished:
            eng::logMessage("Video completed. User rewarded credits.");
            if (reward == "doubleReward")
                reportDoubleReward("completed");
            else
                showCashRewardPopUp();
            break;
        case eng::AdResult::Skipped:
            eng::logWarning("Video was skipped.");
            if (NeedPopup) showPopUp("Video Skipped", "You have skipped the video, try again (Vanta) ");
            break;
        case eng::AdResult::Failed:
            eng::logError("Video failed to show.");
            if (NeedPopup) showPopUp("Video Failed", "Check you internet connection (Vanta)");
            break;
    }
}

void IntegrationManager::reportDoubleReward(const std::string& msg) {
    if (auto* resultsPanel = app().findObjectOfType<DoubleRewardReceiver>()) resultsPanel->doubleReward(msg);
}

// The pop-up only tells; the 100 cash is paid when the player presses its button ("addreward").
void IntegrationManager::showCashRewardPopUp() {
    auto* host = app().findObjectOfType<CashRewardHost>();
    if (!host) return;
    eng::GameObject* popUpTemplate = host->rewardPopUpTemplate();
    if (!popUpTemplate) throw eng::MissingReference("the menu hub holds no pop-up template");
    eng::GameObject& hubObject = dynamic_cast<eng::Component&>(*host).gameObject();
    eng::GameObject& copy = app().instantiate(*popUpTemplate, &hubObject);
    popUpOf(copy).setPopUp("Video Reward", "You have been rewarded with 100 Cash.", "CONTINUE", "addreward");
    copy.name = "VideoCompleted";
}

// --- purchases ---

void IntegrationManager::TestPurchase() {
    if (NeedPopup) showPopUp("Error", "Inapp manager not initiated (Inapp)");
}

void IntegrationManager::Purchase_Consumable(const eng::PurchaseOffer& offer,
                                             std::function<void(eng::PurchaseResult)> onResult) {
    if (!hasPurchaseService) {
        TestPurchase();
        return;
    }
    eng::logMessage("Purchase {} ({})", offer.productId, offer.price);
    // The answer may come after this facade is gone (the run ends): then nobody hears it.
    eng::Ref<IntegrationManager> self(this);
    eng::PurchaseService::of(app()).purchase(offer, [self, onResult = std::move(onResult)](eng::PurchaseResult r) {
        if (self && onResult) onResult(r);
    });
}

void IntegrationManager::showPopUp(const std::string& title, const std::string& text) {
    if (!PopUpObj) {
        // No pop-up template in this build yet: the player is not told, the log is.
        eng::logMessage("MyPopup \"{}\": {}", title, text);
        return;
    }
    eng::GameObject& copy = app().instantiate(*PopUpObj, &*CanvasObj);
    copy.name = "MyPopup";
    popUpOf(copy).setPopUp(title, text, "OK", "ok");
}

}  // namespace game
