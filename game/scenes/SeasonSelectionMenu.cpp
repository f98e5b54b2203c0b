/*
 * Builds the season screen inside a menu object the caller supplies. LevelSelection takes the
 * choice of a season or of Glasgow and owns the lock marks and weather texts, while LevelScroller
 * moves the season cards between fixed stations. Both components are added before the buttons,
 * whose clicks are bound to them. One table of cards drives the loop, which feeds each card to
 * both components, so its order is also the carousel's order.
 */
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/LevelScroller.hpp"
#include "game/menus/LevelSelection.hpp"
#include "game/menus/MissionSelection.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

// Offsets count from the middle of the parent, so the stations serve both for building the cards
// and for the scroller.
Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

// The name also picks the picture: "spring" shows the sprite "springImage".
struct SeasonCard {
    const char* name;   // the lock key and selectSeason's argument
    const char* label;
    Color color;        // the card's tint over its picture
};

// A card's index selects its station and scale, so there can't be more cards than entries in
// kStations and kScales.
const SeasonCard kCards[] = {
    {"spring", "SPRING", Color{0.42f, 0.72f, 0.36f, 1}},
    {"snow", "SNOW", Color{0.86f, 0.91f, 0.97f, 1}},
    {"autumn", "AUTUMN", Color{0.85f, 0.52f, 0.22f, 1}},
};

// The carousel's stations: the current card and the two after it, smaller, to its right; the cards
// before the current one leave past the screen's left edge.
const eng::Vec2 kCardSize{240, 320};
// With the scales below, the widths are 240, 204 and 168, so the cards span -270 to -30, 8 to 212
// and 246 to 414 without touching.
const eng::Vec2 kStations[] = {{-150, 0}, {110, 0}, {330, 0}};
const float kScales[] = {1, 0.85f, 0.7f};

eng::ui::Text& weatherRow(eng::Application& app, eng::GameObject& panel, const std::string& field,
                          const std::string& caption, float x) {
    // Caption and value sit 14 above and 14 below the panel's middle. The value is returned empty
    // for LevelSelection to fill.
    auto& label = makeText(app, "Caption", panel, Layout::anchored({0, 0.5f}, {x, -14}, {170, 26}), caption, 18);
    label.color = palette::kCaption;
    return makeText(app, field, panel, Layout::anchored({0, 0.5f}, {x, 14}, {170, 34}), "", 28);
}

}  // namespace

void buildSeasonSelectionMenu(const MenuScreenContext& context, eng::GameObject& menu, UIManager& seasonCard,
                              UIManager& glasgowCard) {
    eng::Application& app = context.app;
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "SELECT SEASON", 48).bold = true;
    makeBackButton(app, "back_to_main", menu)
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back_to_main"));

    menu.addComponent<eng::AudioSource>().playOnAwake = false;
    auto& seasons = menu.addComponent<LevelSelection>();
    seasons.GC = &context.hub;
    seasons.clicksound = SoundBank::of(app).click;
    seasons.uiManager = &seasonCard;
    seasons.glasgowCard = &glasgowCard;

    // Glasgow, the city of the story missions, stands apart from the carousel. Its name is the one
    // scripts have always pressed to reach the mission selection.
    auto& glasgow = makeButton(app, "OpenMenu MissionSelection", menu, at(-470, 0, kCardSize), "Glasgow", 36);
    // Despite the object's name, the click goes to LevelSelection and not straight to OpenMenu.
    glasgow.onClick.addListener(seasons, &LevelSelection::selectGlasgow);

    // The series mode beside the seasons: the desert's rifle and shotgun series.
    makeButton(app, "OpenMenu Series", menu, Layout::anchored({1, 1}, {-30, -30}, {260, 60}), "SERIES MODE")
        .onClick.addListener(context.hub, &GameController::OpenMenu, std::string("Series"));

    auto& scroller = menu.addComponent<LevelScroller>();
    scroller.cardSize = kCardSize;
    scroller.MoveLeft.assign(std::begin(kStations), std::end(kStations));
    // A card centred here has its right edge at -880 even at full size.
    scroller.MoveOut = {-1000, 0};
    scroller.Scale1 = kScales[0];
    scroller.scale2 = kScales[1];
    scroller.scale3 = kScales[2];
    // Each card is built where the scroller expects it, so nothing jumps at the first move: the
    // second is 204 by 272 at x 110.
    for (size_t k = 0; k < std::size(kCards); ++k) {
        const SeasonCard& card = kCards[k];
        auto& button = makeButton(app, std::string("selectSeason ") + card.name, menu,
                                  at(kStations[k].x, kStations[k].y, kCardSize * kScales[k]), card.label, 34);
        button.onClick.addListener(seasons, &LevelSelection::selectSeason, std::string(card.name));
        if (auto* image = button.gameObject().getComponent<eng::ui::Image>()) {
            image->sprite = std::string(card.name) + "Image";
            image->color = card.color;
        }
        // The name is a C string, so it is wrapped to compare text and not addresses. Snow's tint
        // is nearly white and needs a dark label, which is fetched before the lock text is added
        // and could be found in its place.
        if (std::string(card.name) == "snow")
            if (auto* label = button.gameObject().getComponentInChildren<eng::ui::Text>()) label->color = Color{0.1f, 0.16f, 0.26f, 1};
        auto& lock = makeText(app, "Lock", button.gameObject(), Layout::anchored({0.5f, 1}, {0, -24}, {200, 34}),
                              "LOCKED", 24);
        lock.bold = true;
        lock.color = Color{0.75f, 0.08f, 0.08f, 1};
        // Each card starts out marked as locked; LevelSelection finds the mark to switch by the
        // season's name.
        seasons.lockMarkers.emplace_back(card.name, &lock.gameObject());
        scroller.ContentList.emplace_back(button.gameObject().getComponent<eng::ui::RectTransform>());
    }
    // Arrow and method name run opposite ways: "<" calls RightMove and ">" calls LeftMove, which
    // fits cards that leave on the left as the carousel advances.
    makeButton(app, "RightMove", menu, at(-310, 0, {50, 90}), "<", 40)
        .onClick.addListener(scroller, &LevelScroller::RightMove);
    makeButton(app, "LeftMove", menu, at(480, 0, {50, 90}), ">", 40)
        .onClick.addListener(scroller, &LevelScroller::LeftMove);

    // The weather of the season last chosen (spring at first).
    eng::GameObject& panel = makeGroup(app, "WeatherPanel", menu, at(0, 235, {900, 80}));
    panel.addComponent<eng::ui::Image>().color = Color{0.08f, 0.1f, 0.12f, 0.9f};
    seasons.seasonImage = &makeImage(app, "seasonImage", panel, Layout::anchored({0, 0.5f}, {10, 0}, {100, 64}),
                                     Color{1, 1, 1, 1});
    // The columns step by 190 and are 170 wide; the last ends at 880 of the panel's 900.
    seasons.temperatureText = &weatherRow(app, panel, "temperatureText", "TEMPERATURE", 140);
    seasons.visibilityText = &weatherRow(app, panel, "visibilityText", "VISIBILITY", 330);
    seasons.fogText = &weatherRow(app, panel, "fogText", "FOG", 520);
    seasons.humidityText = &weatherRow(app, panel, "humidityText", "HUMIDITY", 710);
}

}  // namespace game
