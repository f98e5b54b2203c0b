// The daily login gift's pop-up over the whole menu, and the gift check on the hub's object.

#include "engine/effects/ParticleEffect.hpp"
#include "game/menus/CheckDailyBonuns.hpp"
#include "game/menus/DailyBonusUiController.hpp"
#include "game/menus/GameController.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

// Cash of days 1 to 7.
const std::vector<int> kGiftAmounts{100, 200, 300, 400, 500, 750, 1000};
// Seven tiles and six gaps take 7 * 118 + 6 * 12 = 898, which must stay within the panel's width
// of 960.
constexpr float kDayWidth = 118;
constexpr float kDayGap = 12;

using DayOperation = void (DailyBonusUiController::*)();
// One operation per day, because they take no day number: the tile at index i calls entry i. The
// order must follow the days, as in kGiftAmounts.
constexpr DayOperation kDayOperations[] = {
    &DailyBonusUiController::RewardCollected_Day1, &DailyBonusUiController::RewardCollected_Day2,
    &DailyBonusUiController::RewardCollected_Day3, &DailyBonusUiController::RewardCollected_Day4,
    &DailyBonusUiController::RewardCollected_Day5, &DailyBonusUiController::RewardCollected_Day6,
    &DailyBonusUiController::RewardCollected_Day7};

// A burst that does not repeat: 60 per second over 0.6 seconds gives about 36 coins, which shrink
// to 0.3 of their size and fade to clear. It is a template, handed to the controller rather than
// shown from here.
eng::GameObject& makeCoinBurstTemplate(eng::Application& app) {
    eng::GameObject& burst = app.createTemplate("CoinsEffect");
    burst.addComponent<eng::ui::RectTransform>().setFill();
    eng::EmitterSettings settings;
    settings.playOnAwake = true;
    settings.loop = false;
    settings.duration = 0.6f;
    settings.rateOverTime = 60;
    settings.lifetime = {0.4f, 0.9f};
    settings.speed = {1, 3};
    settings.size = {0.05f, 0.1f};
    settings.endSizeScale = 0.3f;
    settings.startColor = {1, 0.85f, 0.2f, 1};
    settings.endColor = {1, 0.85f, 0.2f, 0};
    settings.shape = eng::EmitterShape::Sphere;
    settings.radius = 0.2f;
    settings.gravity = 0.5f;
    burst.addComponent<eng::ParticleEffect>(settings);
    return burst;
}

// One day: child 0 the collected mark, child 1 the amount, then the day's name.
eng::ui::Button& makeDayButton(eng::Application& app, eng::GameObject& panel, int index) {
    // Centre of the first tile when the row is centred on the panel: -898 / 2 + 59 = -390. Each
    // next one lies 130 further right, so the seventh is at 390.
    const float left = -(7 * kDayWidth + 6 * kDayGap) / 2 + kDayWidth / 2;
    auto& box = makeImage(app, "RewardCollected_Day" + std::to_string(index + 1), panel,
                          Layout::anchored({0.5f, 0.5f}, {left + float(index) * (kDayWidth + kDayGap), 10}, {kDayWidth, 170}),
                          Color{0.16f, 0.24f, 0.3f, 1});
    eng::GameObject& day = box.gameObject();
    // Must be made first and the amount second, since these children are known by their position.
    auto& mark = makeImage(app, "Collected", day, Layout::anchored({0.5f, 1}, {0, -8}, {104, 30}), Color{0.25f, 0.6f, 0.3f, 1});
    makeText(app, "Label", mark.gameObject(), Layout::fill(), "COLLECTED", 14).bold = true;
    mark.gameObject().setActive(false);
    auto& amount = makeText(app, "Amount", day, Layout::anchored({0.5f, 0.5f}, {0, 4}, {110, 40}), "", 26);
    amount.color = Color{1, 0.85f, 0.2f, 1};
    amount.bold = true;
    makeText(app, "DayName", day, Layout::anchored({0.5f, 0}, {0, 12}, {110, 30}), "DAY " + std::to_string(index + 1), 20);
    // The button goes on the object that holds the tile's image, not on a child of it.
    return day.addComponent<eng::ui::Button>();
}

}  // namespace

// Builds the pop-up in full, wires its controller, and only then hides it. The gift check sits on
// the hub's object, apart from the pop-up it refers to, since that one starts inactive.
void buildDailyBonusPopUp(const MenuScreenContext& context, eng::GameObject& canvas) {
    eng::Application& app = context.app;
    // Over the whole canvas: the menu below takes no clicks while the gift shows.
    auto& cover = makeImage(app, "DailyBonus", canvas, Layout::fill(), Color{0, 0, 0, 0.65f});
    eng::GameObject& popUp = cover.gameObject();
    auto& panel = makeImage(app, "Panel", popUp, Layout::anchored({0.5f, 0.5f}, {0, 20}, {960, 400}), palette::kPanel);
    makeText(app, "Title", panel.gameObject(), Layout::anchored({0.5f, 0}, {0, 24}, {800, 50}), "DAILY GIFT", 40).bold = true;
    auto& hint = makeText(app, "Message", panel.gameObject(), Layout::anchored({0.5f, 0}, {0, 76}, {800, 30}),
                          "Come back every day for a bigger gift", 22);
    hint.color = palette::kCaption;

    auto& controller = popUp.addComponent<DailyBonusUiController>();
    // The count of 7 also stands in makeDayButton's row width and has to match the operations and
    // the amounts. RewardImages is filled in day order, so index 0 is day 1.
    for (int i = 0; i < 7; ++i) {
        eng::ui::Button& day = makeDayButton(app, panel.gameObject(), i);
        day.onClick.addListener(controller, kDayOperations[i]);
        controller.RewardImages.push_back(&day);
    }
    controller.RewardAmount = kGiftAmounts;
    controller.CoinsEffect = &makeCoinBurstTemplate(app);
    controller.CoinSound = SoundBank::of(app).coin;
    makeButton(app, "ClosePress", panel.gameObject(), Layout::anchored({0.5f, 1}, {0, -24}, {220, 56}), "CLOSE")
        .onClick.addListener(controller, &DailyBonusUiController::ClosePress);
    popUp.setActive(false);

    auto& check = context.hub.gameObject().addComponent<CheckDailyBonuns>();
    check.DailyBonus = &popUp;
}

}  // namespace game
