/*
 * Builds the widgets that front the game's services: the more-games screen and list, the country
 * look-up toggle, the privacy-policy button and the privacy reminder. Each builder creates the
 * objects, adds the service's component and hands it pointers to the widgets it is to drive. The
 * toggle is made in two ways, as a live object and as a template, and both share the same label
 * text, styling and component.
 */
#include "game/scenes/ServicesWidgets.hpp"

#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/services/CountryLookupToggle.hpp"
#include "game/services/LoadAssets.hpp"
#include "game/services/PolicyPopUp.hpp"
#include "game/services/ReadData.hpp"

namespace game {

namespace {

Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

constexpr int kToggleLabelSize = 18;

constexpr float kCheckBoxRoom = 56;  // the toggle's check box sits at its left edge

// The label in smaller type, clear of the check box.
void styleToggleLabel(eng::GameObject& toggle) {
    // The label is found by its child name, so a toggle without a child "Label" is left as it was.
    eng::Transform* label = toggle.transform().find("Label");
    if (!label) return;
    if (auto* text = label->gameObject().getComponent<eng::ui::Text>()) text->fontSize = kToggleLabelSize;
    if (auto* rect = label->gameObject().getComponent<eng::ui::RectTransform>()) {
        // With the pivot in the middle, taking 56 off the width and moving right by 28 keeps the
        // right edge in place and shifts only the left one: a label from 0 to 300 becomes one from
        // 56 to 300.
        rect->sizeDelta.x -= kCheckBoxRoom;
        rect->anchoredPosition.x += kCheckBoxRoom / 2;
    }
}

}  // namespace

void buildMoreGamesMenu(eng::Application& app, eng::GameObject& menu) {
    // The component comes first because the feature button's listener binds to it.
    auto& feed = menu.addComponent<LoadAssets>();
    auto& feature = makeImage(app, "Feature", menu, at(0, -60, {220, 220}), palette::kPanel);
    feature.gameObject().addComponent<eng::ui::Button>().onClick.addListener(feed, &LoadAssets::OnFeatureClick);
    feed.Feature = &feature;

    eng::GameObject& row = makeGroup(app, "IconRow", menu, at(0, 170, {200, 180}));
    feed.Panel = row.getComponent<eng::ui::RectTransform>();
    // The pattern for one icon of the row. At 170 high it leaves 5 units above and below within
    // the row's 180.
    eng::GameObject& item = app.createTemplate("MoreGamesItem");
    auto& itemRect = item.addComponent<eng::ui::RectTransform>();
    itemRect.setCentered({0, 0}, {170, 170});
    item.addComponent<eng::ui::Image>().color = palette::kPanel;
    item.addComponent<eng::ui::Button>();
    feed.ItemPrefeb = &item;

    feed.StatusText = &makeText(app, "MoreGamesStatus", menu, at(0, 40, {900, 40}), "", 26);
}

void buildMoreGamesList(eng::Application& app, eng::GameObject& panel, int buttons) {
    auto& list = panel.addComponent<ReadData>();
    list.StoreName = Store::Mirrowen;
    const float width = 250, gap = 20;
    // Centres the row around x = 0. With 3 buttons the step is 270 and left is -270, giving
    // centres at -270, 0 and 270; a single button lands at 0.
    const float left = -(buttons - 1) * (width + gap) / 2;
    for (int i = 0; i < buttons; ++i) {
        auto& button = makeButton(app, "MoreGame " + std::to_string(i + 1), panel,
                                  at(left + i * (width + gap), -40, {width, 200}), "", 20);
        button.gameObject().setActive(false);  // shown once a title fills it
        // The list keeps creation order, so index 0 is "MoreGame 1".
        list.MoreGamesPanel.push_back(&button);
    }
    list.StatusText = &makeText(app, "MoreGamesStatus", panel, at(0, 100, {900, 40}), "", 24);
}

eng::GameObject& makeCountryLookupToggle(eng::Application& app, eng::GameObject& parent, const Layout& layout) {
    eng::GameObject& toggle = makeToggle(app, "CountryLookup", parent, layout, kCountryLookupLabel).gameObject();
    toggle.addComponent<CountryLookupToggle>();
    styleToggleLabel(toggle);
    return toggle;
}

eng::GameObject& buildCountryLookupToggleTemplate(eng::Application& app) {
    eng::GameObject& root = app.createTemplate("CountryLookupToggle");
    // Assembled by hand because the template's root must itself be the toggle. The negative y
    // lifts it from the parent's bottom edge.
    root.addComponent<eng::ui::RectTransform>().setAnchored({0.5f, 1}, {0, -108}, {600, 60});
    root.addComponent<eng::ui::Image>().color = eng::ui::Color{0.12f, 0.18f, 0.22f, 1};
    root.addComponent<eng::ui::Toggle>();
    makeText(app, "Label", root, Layout::fill(), kCountryLookupLabel, kToggleLabelSize);
    // Has to follow the making of "Label", which it looks up; the type size is already right, but
    // the room for the check box is not.
    styleToggleLabel(root);
    root.addComponent<CountryLookupToggle>();
    return root;
}

void makePrivacyPolicyButton(eng::Application& app, eng::GameObject& parent, const Layout& layout) {
    auto& button = makeButton(app, "PrivacyPolicyBtn", parent, layout, "PRIVACY POLICY", 22);
    // Lives on the button's own object, so the listener's target goes away with the button.
    auto& policy = button.gameObject().addComponent<PolicyUI>();
    policy.accountName = PolicyUI::Accounts::VeltranoGames;
    button.onClick.addListener(policy, &PolicyUI::PrivacyPolicyBtn);
}

PolicyPopUp& addPrivacyReminder(eng::Application& app, eng::GameObject& screen, eng::GameObject& popUpTemplate) {
    auto& reminder = screen.addComponent<PolicyPopUp>();
    reminder.popUpPrefab = &popUpTemplate;
    // Each call creates a further toggle template, so one call per screen is enough.
    reminder.consentTogglePrefab = &buildCountryLookupToggleTemplate(app);
    return reminder;
}

}  // namespace game
