/*
 * Builds the series-mode screen below a menu object and wires it to a single PlayModes component
 * on that object. Two tab buttons choose the series, while both series entries hold pointers to
 * the same panel widgets, so drawing one series replaces what the other had put there. The widgets
 * are made first and their addresses stored in the component afterwards; the texts created empty
 * are for that component to fill. Clicks on the tabs, the equip button and Play go to PlayModes,
 * and only the back button goes to the router.
 */
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/PlayModes.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/LoadingTemplate.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

// Places a widget by its offset from the parent's centre, with y growing downwards: y = -140 is
// above the middle and y = 85 below it.
Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

// A caption on the left and its value (a field of the screen) on the right of one panel row.
eng::ui::Text& panelRow(eng::Application& app, eng::GameObject& panel, const std::string& field,
                        const std::string& caption, float y) {
    // Both rows name this object "Caption", so only the value, named after its field, can be told
    // apart by name.
    auto& label = makeText(app, "Caption", panel, Layout::anchored({0, 0}, {30, y}, {200, 36}), caption, 24);
    label.alignment = eng::ui::TextAlign::MiddleLeft;
    label.color = palette::kCaption;
    auto& value = makeText(app, field, panel, Layout::anchored({0, 0}, {240, y}, {380, 36}), "", 26);
    value.alignment = eng::ui::TextAlign::MiddleLeft;
    return value;
}

}  // namespace

// The two series tabs above one panel that shows the drawn series' current level, the required gun
// with its equip button, and Play.
void buildSeriesModeMenu(const MenuScreenContext& context, eng::GameObject& menu) {
    eng::Application& app = context.app;
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "SERIES MODE", 48).bold = true;
    // Leaving the screen is the router's work, so the listener binds the router with "back" as the
    // action's argument instead of calling PlayModes.
    makeBackButton(app, "back", menu)
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back"));

    // Kept quiet on waking, so opening the menu does not play the source by itself.
    menu.addComponent<eng::AudioSource>().playOnAwake = false;
    auto& screen = menu.addComponent<PlayModes>();
    screen.click = SoundBank::of(app).click;
    screen.sunnyIcon = "sunnyIcon";
    screen.cloudyIcon = "cloudyIcon";

    // The tabs, each with its series' level count below its label.
    struct Tab {
        const char* name;
        const char* label;
        // A pointer to a member function lets one loop bind a different draw method to each tab.
        void (PlayModes::*draw)();
        float x;
    };
    // The order here fixes the index into GameSeries: 0 is the rifle series and 1 the shotgun one,
    // which the code further down relies on. The centres are 340 apart and a tab is 320 wide, so
    // the tabs run from -330 to -10 and from 10 to 330 with a gap of 20.
    const Tab tabs[] = {{"SniperSeriesBtn", "SNIPER SERIES", &PlayModes::DrawingUI_rifle, -170},
                        {"AssaultSeriesBtn", "ASSAULT SERIES", &PlayModes::DrawingUI_shotgun, 170}};
    for (size_t i = 0; i < std::size(tabs); ++i) {
        auto& tab = makeButton(app, tabs[i].name, menu, at(tabs[i].x, -140, {320, 64}), tabs[i].label, 28);
        tab.onClick.addListener(screen, tabs[i].draw);
        // A reference, since the loop has to fill the screen's own entry and not a copy.
        PlayModes::series& entry = screen.GameSeries[i];
        entry.Series_type = i == 0 ? PlayModes::series::type::Rifle : PlayModes::series::type::Shot_Gun;
        entry.mainButton = &tab;
        entry.normalBtn = {"tabNormal"};
        entry.pressedBtn = {"tabPressed"};
        // A child of the tab, so the level count moves and hides together with its button.
        auto& info = makeText(app, "currentLevel_info", tab.gameObject(),
                              Layout::anchored({0.5f, 1}, {0, 22}, {300, 26}), "", 20);
        info.color = palette::kCaption;
        entry.currentLevel_info = &info;
    }
    screen.SniperSeriesBtn = screen.GameSeries[0].mainButton;
    screen.AssaultSeriesBtn = screen.GameSeries[1].mainButton;

    // The panel, shared by both series: the drawn one fills it.
    eng::GameObject& panel = makeGroup(app, "SeriesPanel", menu, at(-140, 85, {660, 320}));
    panel.addComponent<eng::ui::Image>().color = Color{0.08f, 0.1f, 0.12f, 0.9f};
    auto& title = makeText(app, "panel_title_series", panel, Layout::anchored({0, 0}, {30, 14}, {400, 40}), "", 30);
    title.alignment = eng::ui::TextAlign::MiddleLeft;
    title.bold = true;
    auto& level = makeText(app, "panel_currentLevelText", panel, Layout::anchored({1, 0}, {-30, 14}, {160, 40}), "", 30);
    auto& weather = makeImage(app, "weatherIcon", panel, Layout::anchored({1, 0}, {-200, 16}, {40, 36}),
                              Color{1, 0.85f, 0.35f, 1});
    auto& objective = makeText(app, "panel_currentObjText", panel, Layout::anchored({0, 0}, {30, 66}, {600, 110}), "", 22);
    objective.alignment = eng::ui::TextAlign::UpperLeft;
    auto& cash = panelRow(app, panel, "panel_currentCashRewardText", "CASH", 190);
    auto& gold = panelRow(app, panel, "panel_currentGoldRewardText", "GOLD", 235);

    // The required gun and its equip button.
    eng::GameObject& gunPanel = makeGroup(app, "GunPanel", menu, at(340, 85, {280, 320}));
    // Centred at x = 340 and 280 wide, this panel starts at 200; the series panel, centred at -140
    // and 660 wide, ends at 190. A change to either width has to keep that gap of 10.
    gunPanel.addComponent<eng::ui::Image>().color = Color{0.08f, 0.1f, 0.12f, 0.9f};
    auto& gunText = makeText(app, "panel_currentGunText", gunPanel, Layout::anchored({0.5f, 0}, {0, 20}, {260, 40}), "", 26);
    auto& gunPicture = makeImage(app, "panel_currentGun", gunPanel, Layout::anchored({0.5f, 0.5f}, {0, -10}, {240, 140}),
                                 Color{1, 1, 1, 1});
    auto& equip = makeButton(app, "equipBtn", gunPanel, Layout::anchored({0.5f, 1}, {0, -20}, {220, 56}), "EQUIP");
    // The button passes no series along, so EquipGun depends on the screen's own state to know
    // which gun is meant.
    equip.onClick.addListener(screen, &PlayModes::EquipGun);

    // Each entry gets the same addresses. A widget added to the panel has to be set here too, or
    // the entries lack it.
    for (PlayModes::series& entry : screen.GameSeries) {
        entry.panel_title_series = &title;
        entry.panel_currentLevelText = &level;
        entry.weatherIcon = &weather;
        entry.panel_currentObjText = &objective;
        entry.panel_currentCashRewardText = &cash;
        entry.panel_currentGoldRewardText = &gold;
        entry.panel_currentGunText = &gunText;
        entry.panel_currentGun = &gunPicture;
        entry.equipBtn = &equip;
        entry.equip = "equip";
        entry.equiped = "equipped";
    }
    screen.GameSeries[0].myGuns = {"MK 11", "Sniper"};
    // The series type does not limit the kind of gun: the Shot_Gun series also lists an MP5, an M4
    // and an M1911. Guns are known by these exact strings, so the spelling matters.
    screen.GameSeries[1].myGuns = {"Shotgun", "MP5", "M4", "M1911"};

    // Held to the menu's bottom right corner, so unlike the tabs and panels it follows the corner
    // when the menu's size changes.
    auto& play = makeButton(app, "PlayGameBtn", menu, Layout::anchored({1, 1}, {-30, -30}, {240, 70}), "PLAY", 34);
    play.onClick.addListener(screen, &PlayModes::PlayGame);
    screen.PlayGameBtn = &play;
    screen.LoadingObj = &buildLoadingTemplate(app);
}

}  // namespace game
