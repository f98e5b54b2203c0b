/*
 * Builds the widgets of the mission selection screen and binds them to one UIManager that sits on
 * the menu object. buildMissionCard makes the common part: title, back button, mission card, gun
 * panel, arrows, play button and loading template. buildMissionSelectionMenu calls it first,
 * because the UIManager it returns is what the tabs, series panels and more-games panel are then
 * attached to. Text fields start empty or with a placeholder; no mission data is read here, the
 * screen only receives pointers to the widgets it fills. Button presses go to methods of that
 * screen, except "back", which goes to the router.
 */
#include "engine/audio/AudioSource.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/MissionSelection.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/LoadingTemplate.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/ServicesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

// Offsets count from the middle of the parent, with y growing downwards: the tabs at y -220 stand
// above the card at y 40.
Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

// A caption on the left and its value (a field of the screen) on the right of one card row.
eng::ui::Text& cardRow(eng::Application& app, eng::GameObject& card, const std::string& field, const std::string& caption,
                       float y) {
    // The caption never changes, so no pointer to it is kept. It takes x 30 to 230 and the value x
    // 240 to 620, which keeps both inside the 660 wide card.
    makeText(app, "Caption", card, Layout::anchored({0, 0}, {30, y}, {200, 36}), caption, 24).alignment =
        eng::ui::TextAlign::MiddleLeft;
    // The widget is named after the screen's field, and stays empty until the screen writes to it.
    auto& value = makeText(app, field, card, Layout::anchored({0, 0}, {240, y}, {380, 36}), "", 26);
    value.alignment = eng::ui::TextAlign::MiddleLeft;
    return value;
}

// The ring and the marker of one series tab; they spin and light up while the series is shown.
MissionsEffects makeTabHighlight(eng::Application& app, eng::GameObject& tab, const std::string& series) {
    // Rounder and Selector differ only in name and size, so both come from this helper, as
    // children of the tab's button.
    auto part = [&](const char* name, eng::Vec2 size) -> eng::GameObject& {
        auto& image = makeImage(app, name, tab, Layout::anchored({0, 0.5f}, {-30, 0}, size), Color{1, 1, 1, 1});
        // The images lie over the tab's edge; as raycast targets they would take clicks meant for
        // the button.
        image.raycastTarget = false;
        // Starts disabled, so a freshly built tab stands still until its highlight is switched on.
        image.gameObject().addComponent<SpinTween>().setEnabled(false);
        return image.gameObject();
    };
    MissionsEffects effect;
    // The same string that the tab's Draw listener passes, so an effect can be matched to the
    // series being drawn. Keep the two equal.
    effect.name = series;
    effect.Rounder = &part("Rounder", {40, 40});
    effect.Selector = &part("Selector", {20, 20});
    return effect;
}

}  // namespace

// The mission card with its arrows, recommended gun and play button. The screen component sits on the
// menu object.
UIManager& buildMissionCard(const MenuScreenContext& context, eng::GameObject& menu, const std::string& title) {
    eng::Application& app = context.app;
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), title, 48).bold = true;
    // Leaving the menu is the router's job, so this listener is bound to context.router; the other
    // buttons made in this function call the screen.
    makeBackButton(app, "back", menu)
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back"));

    auto& source = menu.addComponent<eng::AudioSource>();
    // Keeps the source silent when the menu opens.
    source.playOnAwake = false;
    auto& screen = menu.addComponent<UIManager>();
    screen.GC = &context.hub;
    screen.click = SoundBank::of(app).click;

    // The card.
    eng::GameObject& card = makeGroup(app, "MissionCard", menu, at(-140, 40, {660, 380}));
    card.addComponent<eng::ui::Image>().color = Color{0.08f, 0.1f, 0.12f, 0.9f};
    // The top line holds three texts side by side: SEASON from x 30 to 230, SERIES from 240 to
    // 440, and LEVEL from the right edge, 470 to 630.
    screen.SEASON = &makeText(app, "SEASON", card, Layout::anchored({0, 0}, {30, 14}, {200, 36}), "", 26);
    screen.SERIES = &makeText(app, "SERIES", card, Layout::anchored({0, 0}, {240, 14}, {200, 36}), "", 26);
    screen.LEVEL = &makeText(app, "LEVEL", card, Layout::anchored({1, 0}, {-30, 14}, {160, 36}), "", 30);
    // Ends at y 170 (60 + 110), just above the first row at 180; a taller box would run into TIME.
    screen.OBJECTIVE = &makeText(app, "OBJECTIVE", card, Layout::anchored({0, 0}, {30, 60}, {600, 110}), "", 22);
    screen.OBJECTIVE->alignment = eng::ui::TextAlign::UpperLeft;
    // Rows are 36 high and 36 apart (180, 216, 252, 288), so a new row goes at 324 and would reach
    // the status line below.
    screen.LEVEL_TIME = &cardRow(app, card, "LEVEL_TIME", "TIME", 180);
    screen.CASH = &cardRow(app, card, "CASH", "CASH", 216);
    screen.GOLD = &cardRow(app, card, "GOLD", "GOLD", 252);
    screen.XP = &cardRow(app, card, "XP", "XP", 288);
    screen.LEVEL_STATUS = &makeText(app, "LEVEL_STATUS", card, Layout::anchored({1, 1}, {-30, -14}, {200, 40}), " ", 30);
    // Runs from x 30 to 410 and so ends 20 short of LEVEL_STATUS, which begins at 430.
    eng::GameObject& bar = makeGroup(app, "StatusBarFrame", card, Layout::anchored({0, 1}, {30, -24}, {380, 16}));
    bar.addComponent<eng::ui::Image>().color = Color{0.15f, 0.17f, 0.2f, 1};
    screen.STATUS_BAR = &makeImage(app, "STATUS_BAR", bar, Layout::fill(2), Color{0.3f, 0.8f, 0.4f, 1});
    // The fill amount crops the image only in the Filled type. Zero shows an empty bar until the
    // screen sets the progress.
    screen.STATUS_BAR->type = eng::ui::ImageType::Filled;
    screen.STATUS_BAR->setFillAmount(0);

    // The recommended gun, its picture and the jump to it in the gun store.
    eng::GameObject& gun = makeGroup(app, "GunPanel", menu, at(340, 40, {280, 380}));
    gun.addComponent<eng::ui::Image>().color = Color{0.08f, 0.1f, 0.12f, 0.9f};
    screen.GUN = &makeText(app, "GUN", gun, Layout::anchored({0.5f, 0}, {0, 20}, {260, 40}), "", 28);
    screen.GUN_IMG = &makeImage(app, "GUN_IMG", gun, Layout::anchored({0.5f, 0.5f}, {0, -20}, {240, 140}), Color{0.8f, 0.82f, 0.84f, 1});
    // Names, not loaded images; GUN_IMG gets no sprite here.
    screen.GunSprites = {"MK 11", "Sniper", "MP5", "M1911", "M4", "Shotgun", "RPG"};
    makeButton(app, "EquipAction", gun, Layout::anchored({0.5f, 1}, {0, -20}, {220, 56}), "EQUIP")
        .onClick.addListener(screen, &UIManager::EquipAction);

    makeButton(app, "prevLevel", menu, at(-530, 40, {70, 90}), "<", 40).onClick.addListener(screen, &UIManager::prevLevel);
    makeButton(app, "nextLevel", menu, at(170, 40, {70, 90}), ">", 40).onClick.addListener(screen, &UIManager::nextLevel);
    makeButton(app, "PlayGame", menu, Layout::anchored({1, 1}, {-30, -30}, {240, 70}), "PLAY", 34)
        .onClick.addListener(screen, &UIManager::PlayGame);

    screen.LoadingObj = &buildLoadingTemplate(app);
    return screen;
}

// Glasgow's mission selection: the card with its series tabs, the daily and support panels, and the
// more-games panel.
UIManager& buildMissionSelectionMenu(const MenuScreenContext& context, eng::GameObject& menu) {
    eng::Application& app = context.app;
    UIManager& screen = buildMissionCard(context, menu, "MISSIONS");
    // Series tabs.
    const char* series[] = {"Primary", "Daily", "Support"};
    // Tab centres fall at x -330, 0 and 330; with a width of 240 that leaves gaps of 90.
    for (int i = 0; i < 3; ++i) {
        auto& tab = makeButton(app, std::string("Draw ") + series[i], menu, at(-330 + 330.f * float(i), -220, {240, 56}),
                               series[i]);
        // The listener keeps its own std::string. This text, the label and the highlight's name
        // all come from series[i], so renaming a series changes the three together.
        tab.onClick.addListener(screen, &UIManager::Draw, std::string(series[i]));
        screen.AllEffects.push_back(makeTabHighlight(app, tab.gameObject(), series[i]));
    }

    // One panel per series beside the arrows: the daily wait and the contracts won.
    screen.PrimaryUIObj = &makeGroup(app, "PrimaryUIObj", menu, at(-140, 225, {660, 50}));
    makeText(app, "Caption", *screen.PrimaryUIObj, Layout::fill(), "STORY MISSIONS", 24);
    screen.DailyUIObj = &makeGroup(app, "DailyUIObj", menu, at(-140, 225, {660, 50}));
    makeText(app, "Caption", *screen.DailyUIObj, Layout::anchored({0, 0.5f}, {0, 0}, {300, 50}), "NEXT DAILY MISSION", 24);
    // Placeholder in the shape of a countdown, until the screen writes the real wait.
    screen.DAILY_TIME = &makeText(app, "DAILY_TIME", *screen.DailyUIObj, Layout::anchored({1, 0.5f}, {0, 0}, {300, 50}),
                                  "00h:00m:00s", 26);
    screen.SupportUIObj = &makeGroup(app, "SupportUIObj", menu, at(-140, 225, {660, 50}));
    makeText(app, "Caption", *screen.SupportUIObj, Layout::anchored({0, 0.5f}, {0, 0}, {300, 50}), "CONTRACTS", 24);
    screen.CONTRACTS = &makeText(app, "CONTRACTS", *screen.SupportUIObj, Layout::anchored({1, 0.5f}, {0, 0}, {300, 50}),
                                 "0", 26);

    // The more-games panel: hidden and clicked through until shown.
    makeButton(app, "ShowMoreGames", menu, Layout::anchored({0.5f, 1}, {0, -30}, {240, 60}), "MORE GAMES")
        .onClick.addListener(screen, &UIManager::ShowMoreGames);
    // Added after the other widgets of the menu, so that its nearly opaque, full-size background
    // covers them when shown.
    eng::GameObject& moreGames = makeGroup(app, "MoreGamesPanel", menu, Layout::fill());
    moreGames.addComponent<eng::ui::Image>().color = Color{0.02f, 0.03f, 0.04f, 0.95f};
    makeText(app, "Title", moreGames, at(0, -220, {800, 60}), "MORE GAMES", 40);
    buildMoreGamesList(app, moreGames, 3);
    makeButton(app, "ExitMoreGames", moreGames, at(0, 200, {220, 60}), "CLOSE")
        .onClick.addListener(screen, &UIManager::ExitMoreGames);
    // The panel stays active and is hidden through its group alone. Showing it takes all three
    // settings: with alpha raised but blocksRaycasts still false, the panel would be seen while
    // clicks went to the menu behind it.
    auto& moreGamesGroup = moreGames.addComponent<eng::ui::CanvasGroup>();
    moreGamesGroup.setAlpha(0);
    moreGamesGroup.blocksRaycasts = false;
    moreGamesGroup.interactable = false;
    screen.MoreGameCanvasGroup = &moreGamesGroup;

    return screen;
}

}  // namespace game
