// The "Tasks" menu: the daily tasks and the achievements, each a list of rows copied from a row
// template, and the two tabs between them.

#include "engine/audio/AudioSource.hpp"
#include "game/menus/DailyTaskComponent.hpp"
#include "game/menus/DailyTasks.hpp"
#include "game/menus/GameAchievement.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

const Color kRowColor{0.15f, 0.19f, 0.23f, 1};
const Color kBarColor{0.95f, 0.7f, 0.2f, 1};

// Places a widget from the row's top-left corner, x to the right and y down, which suits
// everything but the task row's button.
Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0, 0}, {x, y}, size); }

// What the two row kinds share: the widgets their components hold.
struct RowWidgets {
    // Borrowed pointers into the row template's object tree; makeRowWidgets fills every one before
    // wireRow hands them to the row's component.
    eng::ui::Text* title;
    eng::ui::Text* status;
    eng::ui::Text* reward;
    eng::ui::Image* bar;
    eng::ui::Image* icon;
    eng::ui::Button* button;
};

// Positions inside one row, in the row template's own units.
struct RowShape {
    eng::Vec2 size;
    // The two tables below fill these by position, in this order; swapping two names here would
    // still compile and would silently move widgets.
    Layout title, barFrame, status, icon, reward, button;
    int titleSize, textSize;
};

// The title runs from 8 to 48 in the 100 units of height, the bar from 60 to 82 with the status
// text to its right at 390. The button hangs from the middle of the right edge, 20 units in, so it
// follows that edge if the row's width changes.
const RowShape kTaskRow{{960, 100},
                        at(20, 8, {600, 40}),
                        at(20, 60, {360, 22}),
                        at(390, 52, {110, 36}),
                        at(520, 32, {36, 36}),
                        at(564, 26, {150, 48}),
                        Layout::anchored({1, 0.5f}, {-20, 0}, {220, 64}),
                        26,
                        24};
// Three of these side by side take 3 x 320 = 960 units, the width of one task row. The lowest line
// packs icon, reward and button from left to right: 10 to 32, 36 to 164 and 168 to 312, which
// leaves 8 units before the row's edge.
const RowShape kAchievementRow{{320, 80},
                               at(10, 4, {300, 26}),
                               at(10, 34, {190, 14}),
                               at(204, 27, {110, 26}),
                               at(10, 54, {22, 22}),
                               at(36, 51, {128, 28}),
                               at(168, 50, {144, 28}),
                               18,
                               16};

// Builds the same widget tree for either row kind; only the shape differs. Title, status and
// reward start empty and the bar at zero, since the template itself stands for no task.
RowWidgets makeRowWidgets(eng::Application& app, eng::GameObject& row, const RowShape& shape) {
    RowWidgets w{};
    w.title = &makeText(app, "TaskTitle", row, shape.title, "", shape.titleSize);
    w.title->alignment = eng::ui::TextAlign::MiddleLeft;
    w.title->bold = true;
    auto& frame = makeImage(app, "barFrame", row, shape.barFrame, palette::kBarFrame);
    // A child of the frame, inset by 3 on each side so the frame shows as a border: in the task
    // row the 360 x 22 frame leaves a bar of 354 x 16.
    w.bar = &makeImage(app, "bar", frame.gameObject(), Layout::fill(3), kBarColor);
    w.bar->type = eng::ui::ImageType::Filled;
    w.bar->fillMethod = eng::ui::FillMethod::Horizontal;
    w.bar->setFillAmount(0);
    w.status = &makeText(app, "taskStatus", row, shape.status, "", shape.textSize);
    w.icon = &makeImage(app, "RewardIcon", row, shape.icon, Color{1, 1, 1, 1});
    w.reward = &makeText(app, "rewardText", row, shape.reward, "", shape.textSize);
    w.reward->alignment = eng::ui::TextAlign::MiddleLeft;
    w.button = &makeButton(app, "btn", row, shape.button, "In Progress", shape.textSize);
    return w;
}

eng::GameObject& makeRowTemplate(eng::Application& app, const char* name, const RowShape& shape) {
    eng::GameObject& row = app.createTemplate(name);
    row.addComponent<eng::ui::RectTransform>().setAnchored({0, 0}, {0, 0}, shape.size);
    row.addComponent<eng::ui::Image>().color = kRowColor;
    // Keeps a copied row from sounding by itself the moment it wakes.
    row.addComponent<eng::AudioSource>().playOnAwake = false;
    return row;
}

// Works on a component that declares all these members and an ActionBtn method usable as a click
// listener. The match is by name at compile time, so renaming a member in one row kind alone
// breaks the build here.
template <class Row>
void wireRow(Row& component, const RowWidgets& w, const SoundBank& sounds) {
    component.TaskTitle = w.title;
    component.taskStatus = w.status;
    component.rewardText = w.reward;
    component.bar = w.bar;
    component.RewardIcon = w.icon;
    component.btn = w.button;
    component.iconCash = "cashIcon";
    component.icooGold = "goldIcon";
    component.clicked = sounds.click;
    component.Completed = sounds.typingTick;
    component.Collected = sounds.coin;
    w.button->onClick.addListener(component, &Row::ActionBtn);
}

eng::GameObject& makeTaskRowTemplate(eng::Application& app) {
    eng::GameObject& row = makeRowTemplate(app, "DailyTaskRow", kTaskRow);
    const RowWidgets widgets = makeRowWidgets(app, row, kTaskRow);
    wireRow(row.addComponent<DailyTaskComponent>(), widgets, SoundBank::of(app));
    return row;
}

eng::GameObject& makeAchievementRowTemplate(eng::Application& app) {
    eng::GameObject& row = makeRowTemplate(app, "AchievementRow", kAchievementRow);
    const RowWidgets widgets = makeRowWidgets(app, row, kAchievementRow);
    wireRow(row.addComponent<GameAchievementComponents>(), widgets, SoundBank::of(app));
    return row;
}

// Appends the panel to the hub's Tasks, so the order of calls fixes the order there: the daily
// tasks come before the achievements.
eng::GameObject& makeSubPanel(const MenuScreenContext& context, eng::GameObject& menu, const char* name,
                              const char* title) {
    // Runs from 244 to 620 down the menu, ten units below the tabs, which end at 190 + 44 = 234.
    auto& panel = makeImage(context.app, name, menu, Layout::anchored({0.5f, 0}, {0, 244}, {1000, 376}), palette::kPanel);
    panel.gameObject().addComponent<eng::ui::CanvasGroup>();
    auto& caption = makeText(context.app, "Title", panel.gameObject(), Layout::anchored({0.5f, 0}, {0, 10}, {900, 36}),
                             title, 26);
    caption.color = palette::kCaption;
    context.hub.Tasks.push_back(&panel.gameObject());
    return panel.gameObject();
}

// The key does double duty: it names the button's object and is the argument the router's
// actionOfButton gets on a click, so changing it here also changes the action asked for.
void makeTab(const MenuScreenContext& context, eng::GameObject& menu, const std::string& key, float x,
             std::string label) {
    makeButton(context.app, key, menu, Layout::anchored({0.5f, 0}, {x, 190}, {240, 44}), std::move(label))
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, key);
}

}  // namespace

void buildTasksMenu(const MenuScreenContext& context, eng::GameObject& menu) {
    eng::Application& app = context.app;
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "TASKS", 48).bold = true;
    makeTab(context, menu, "daily_tasks", -130, "DAILY TASKS");
    makeTab(context, menu, "achievements", 130, "ACHIEVEMENTS");

    eng::GameObject& daily = makeSubPanel(context, menu, "DailyTasks", "DAILY TASKS");
    auto& tasks = daily.addComponent<DailyTasks>();
    tasks.day = &makeText(app, "day", daily, Layout::anchored({0.5f, 0}, {0, 48}, {400, 40}), "", 30);
    tasks.day->bold = true;
    tasks.list = &makeGroup(app, "TaskList", daily, Layout::anchored({0.5f, 0}, {0, 100}, {kTaskRow.size.x, 0}));
    tasks.itemPrefab = &makeTaskRowTemplate(app);
    tasks.columnCount = 1;

    eng::GameObject& achievements = makeSubPanel(context, menu, "GameAch", "ACHIEVEMENTS");
    auto& goals = achievements.addComponent<GameAchievement>();
    // Must agree with the factor 3 in the list's width below; three rows of 320 fill 960 of the
    // panel's 1000 units.
    goals.columnCount = 3;
    goals.list = &makeGroup(app, "AchievementList", achievements,
                            Layout::anchored({0.5f, 0}, {0, 48}, {kAchievementRow.size.x * 3, 0}));
    goals.itemPrefab = &makeAchievementRowTemplate(app);

    makeBackButton(app, "back", menu)
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back"));
}

}  // namespace game
