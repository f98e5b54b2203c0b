// The menu's first-run guide "TutorialGame": four steps over the main menu, each a screen-wide dimmer
// (it keeps clicks off the menu below) with a frame around the control it explains and a card with
// the text, NEXT ("OpenStep step_N") and SKIP ("OpenStep End"); the last step's button is GOT IT.
#include <array>
#include <string>

#include "game/menus/GameController.hpp"
#include "game/menus/TutorialGame.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

namespace {

using eng::ui::Color;

struct StepText {
    const char* title;
    const char* text;
    eng::Vec2 target;      // centre of the main menu's control it explains (canvas centre = 0, 0)
    eng::Vec2 targetSize;
    float cardY;           // where the card sits, clear of the control
};

// The main menu's controls, where the main menu places them.
const std::array<StepText, 4> kSteps{{
    {"PLAY", "Pick a location and a mission, then clear the level of its enemies before the clock runs out.",
     {0, -40}, {360, 84}, 200},
    {"GUNS", "The gun store: buy rifles and sniper guns with cash and gold, and equip them for your missions.",
     {-330, 70}, {200, 60}, -200},
    {"TASKS", "Daily tasks and achievements: finish them in your missions and claim their cash and gold.",
     {110, 70}, {200, 60}, -200},
    {"FREE CASH", "Collect a cash reward every 30 minutes, and earn more by watching a video.",
     {110, 150}, {200, 60}, -170},
}};

const Color kDim{0, 0, 0, 0.7f};
const Color kHighlight{1, 0.8f, 0.2f, 0.35f};

Layout centred(eng::Vec2 position, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, position, size); }

}  // namespace

void buildMenuTutorial(const MenuScreenContext& context) {
    eng::Application& app = context.app;
    eng::GameObject& root = makeGroup(app, "TutorialGame", context.hub.gameObject(), Layout::fill());
    auto& guide = root.addComponent<TutorialGame>();

    for (size_t i = 0; i < kSteps.size(); ++i) {
        const StepText& s = kSteps[i];
        const bool last = i + 1 == kSteps.size();
        eng::GameObject& step =
            makeImage(app, "step_" + std::to_string(i + 1), root, Layout::fill(), kDim).gameObject();
        auto& frame = makeImage(app, "Highlight", step, centred(s.target, s.targetSize + eng::Vec2(24, 24)), kHighlight);
        frame.raycastTarget = false;
        auto& card = makeImage(app, "Card", step, centred({0, s.cardY}, {720, 200}), palette::kPanel);
        eng::GameObject& box = card.gameObject();
        auto& title = makeText(app, "Title", box, Layout::anchored({0.5f, 0}, {0, 14}, {680, 40}), s.title, 30);
        title.bold = true;
        auto& text = makeText(app, "Text", box, Layout::anchored({0.5f, 0}, {0, 58}, {680, 64}), s.text, 22);
        text.color = palette::kCaption;
        const std::string next = last ? "End" : "step_" + std::to_string(i + 2);
        makeButton(app, "OpenStep " + next, box, Layout::anchored({1, 1}, {-110, -34}, {180, 48}),
                   last ? "GOT IT" : "NEXT", 22)
            .onClick.addListener(guide, &TutorialGame::OpenStep, next);
        if (!last)
            makeButton(app, "OpenStep End", box, Layout::anchored({0, 1}, {110, -34}, {180, 48}), "SKIP", 22)
                .onClick.addListener(guide, &TutorialGame::OpenStep, std::string("End"));
        step.setActive(false);
        guide.Steps.push_back(&step);
    }
}

}  // namespace game
