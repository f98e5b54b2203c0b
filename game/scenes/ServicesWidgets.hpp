#pragma once
// The services' pieces of the menu scene: the MORE GAMES screen (the feed's featured title and icon
// row), the mission card's more-games list, the consent toggle of the country look-up (on the privacy
// pop-up and in Settings), the privacy-policy button and the privacy reminder.

#include "engine/core/Application.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

class PolicyPopUp;

// Fills the "MoreGames" menu panel: featured image `Feature`, the row `IconRow` of items "1", "2", ...,
// the status text `MoreGamesStatus`.
void buildMoreGamesMenu(eng::Application& app, eng::GameObject& menu);
// Fills the mission card's more-games panel with `buttons` title buttons "MoreGame 1" ... and the
// status text `MoreGamesStatus`.
void buildMoreGamesList(eng::Application& app, eng::GameObject& panel, int buttons);
// The consent toggle "CountryLookup" at `layout` in `parent`.
eng::GameObject& makeCountryLookupToggle(eng::Application& app, eng::GameObject& parent, const Layout& layout);
// The same toggle as a template, for the privacy pop-up's copies (placed low on the pop-up's panel).
eng::GameObject& buildCountryLookupToggleTemplate(eng::Application& app);
// The privacy-policy button "PrivacyPolicyBtn" of the publisher's account.
void makePrivacyPolicyButton(eng::Application& app, eng::GameObject& parent, const Layout& layout);
// The privacy reminder on `screen`, raising copies of `popUpTemplate`.
PolicyPopUp& addPrivacyReminder(eng::Application& app, eng::GameObject& screen, eng::GameObject& popUpTemplate);

}  // namespace game
