#pragma once
// Privacy consent. `PolicyPopUp` sits on the screens that remind the player of the privacy policy:
// until the player has agreed once ("PolicyAgreed" not 0), the first enabling of a reminder in a run
// raises the shared pop-up, copied and named "PrivacyPolicy", and then every (DelayNextToShow + 1)th
// enabling. The counter is shared by every reminder and lives for the run. The pop-up also carries
// the country look-up's consent toggle when the scene gives one.
//
// `PolicyUI` is the privacy-policy button: it opens its account's page (an address of the content
// document "CustomData/Services") through the safe URL opener.

#include <string>

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kPolicyAgreedKey = "PolicyAgreed";
inline constexpr const char* kPrivacyPopUpName = "PrivacyPolicy";

// The reminders' shared counter: one per run.
struct PolicyPopUpState {
    int PopUpEnablingCounter = 0;
};

class PolicyPopUp : public eng::Component {
public:
    eng::Ref<eng::GameObject> popUpPrefab;   // the shared pop-up's template
    eng::Ref<eng::GameObject> popUpParent;   // unset: the scene's "Canvas"
    eng::Ref<eng::GameObject> consentTogglePrefab;  // optional: placed on the pop-up's panel
    int DelayNextToShow = 3;

    void OnEnable() override;

private:
    void show();
};

class PolicyUI : public eng::Component {
public:
    enum class Accounts { None, VeltranoGames, QuorrelStudios, LumbrixStudios, OXN, Pellito, ZantrokeGames, Mirrowen, TaviskGames };
    Accounts accountName = Accounts::None;

    void PrivacyPolicyBtn();
};

// The setting name of an account ("OXN" for Pellito too); "" for None.
std::string policyAccountSetting(PolicyUI::Accounts account);

}  // namespace game
