/*
 * Reminds the player of the privacy policy with a pop-up and opens an account's policy page.
 * Enabling a reminder looks at the stored agreement first, then at a counter in the run state that
 * decides whether this enabling shows the pop-up. The button works apart from that: its account
 * becomes a setting name, the name is looked up in the service settings, and an address that is
 * not empty goes to the URL opener.
 */
#include "game/services/PolicyPopUp.hpp"

#include "engine/core/Log.hpp"
#include "engine/net/UrlOpener.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/ServiceSettings.hpp"

namespace game {

void PolicyPopUp::OnEnable() {
    if (prefs().getFloat(kPolicyAgreedKey) != 0.f) return;
    int& counter = app().runState<PolicyPopUpState>().PopUpEnablingCounter;
    if (counter == 0) {
        show();
        ++counter;
        return;
    }
    ++counter;
    // With a delay of 3 the counter goes 0 (shown), 1, 2, 3 and back to 0, so enablings 1, 5 and 9
    // show the pop-up.
    if (counter > DelayNextToShow) counter = 0;
}

void PolicyPopUp::show() {
    if (!popUpParent) popUpParent = app().find("Canvas");
    eng::GameObject& copy = app().instantiate(*popUpPrefab, popUpParent.get());
    copy.name = kPrivacyPopUpName;
    if (auto* content = copy.getComponent<PopUpContent>())
        content->setPopUp("Privacy Policy Guide", "Do you want to subscribe updates ?", "Yes", "PolicyYes");
    if (consentTogglePrefab) {
        // A pop-up without a "Panel" child takes the toggle on its root instead.
        eng::Transform* panel = copy.transform().find("Panel");
        app().instantiate(*consentTogglePrefab, panel ? &panel->gameObject() : &copy).name = "CountryLookup";
    }
}

std::string policyAccountSetting(PolicyUI::Accounts account) {
    using A = PolicyUI::Accounts;
    switch (account) {
        case A::None: return "";
        case A::VeltranoGames: return "VeltranoGames";
        case A::QuorrelStudios: return "QuorrelStudios";
        case A::LumbrixStudios: return "LumbrixStudios";
        case A::OXN:
        case A::Pellito: return "OXN";
        case A::ZantrokeGames: return "ZantrokeGames";
        case A::Mirrowen: return "Mirrowen";
        case A::TaviskGames: return "TaviskGames";
    }
    return "";
}

void PolicyUI::PrivacyPolicyBtn() {
    const std::string account = policyAccountSetting(accountName);
    if (account.empty()) return;
    const ServiceSettings settings = readServiceSettings(app());
    auto it = settings.privacyPolicy.find(account);
    if (it == settings.privacyPolicy.end() || it->second.empty()) {
        eng::logWarning("No privacy-policy page is set for the account {} ({})", account, kServicesDocument);
        return;
    }
    eng::net::UrlOpener::of(app()).open(it->second);
}

}  // namespace game
