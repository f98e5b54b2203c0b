#include "game/menus/GenericPopUp.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/LevelSelection.hpp"
#include "game/menus/PlayModes.hpp"

namespace game {

void GenericPopUp::setPopUp(const std::string& label, const std::string& des, const std::string& btnText,
                            const std::string& act) {
    action = act;
    title->text = label;
    msg->text = des;
    buttonText->text = btnText;
}

void GenericPopUp::Start() { Sound(popupSound); }

void GenericPopUp::Sound(const eng::AudioClipPtr& aud) {
    if (prefs().getString("Sounds") != "True" || !aud) return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(aud);
}

void GenericPopUp::PopUpAction() {
    if (pressed_) return;
    pressed_ = true;
    Sound(clicked);
    // Whatever the action meets, the pop-up closes.
    app().guarded(*this, "PopUpAction", [this] { performAction(); });
    closePopUp();
}

void GenericPopUp::closePopUp() { app().destroy(gameObject()); }

void GenericPopUp::performAction() {
    if (action == "ok") return;
    if (action == "PolicyYes") {
        prefs().setFloat("PolicyAgreed", 1.f);
        return;
    }
    if (action == "quit") {
        eng::logMessage("quit from application");
        app().quit();
        return;
    }
    auto* hub = app().findObjectOfType<GameController>();
    if (action == "addreward") {
        if (hub) hub->UpdateCash(100);
        return;
    }
    // Offers whose buttons promise more than closing: the pop-up keeps the promise.
    if (action == "RewardedVideo") {
        if (auto* facade = IntegrationManager::Instance(app())) facade->ShowVantaAds_RewardedVideo("cash", 100);
        return;
    }
    if (action == "energyPurchase") {
        if (hub) hub->buyEnergyForCash();
        return;
    }
    // The series mode's "Low Energy": its PURCHASE offers energy for cash.
    if (action == "energyLowForPlay") {
        if (hub) hub->PurchaseEnergy();
        return;
    }
    // "Gun Required": its EQUIP acts as the series screen's equip button.
    if (action == kEquipSeriesGunAction) {
        if (auto* series = app().findObjectOfType<PlayModes>()) series->EquipGun();
        return;
    }
    // "Season Locked" carries the season's pop-up key: its "PURCHASE" buys the season.
    if (seasonOfPopupKey(action)) {
        if (auto* seasons = app().findObjectOfType<LevelSelection>()) seasons->purchaseSeason(action);
        return;
    }
    // "Empty Inventory" carries the recommended gun's name: its "GUN STORE" button opens the store on it.
    if (hub) hub->openGunStoreOn(action);
}

}  // namespace game
