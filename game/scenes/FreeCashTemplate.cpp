// The free cash panel's template: a screen-wide dimmer over the menu (it keeps clicks off the menu
// below) holding the main page and the four pages that open over it.
#include <string>

#include "game/menus/FreeCashPanel.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

namespace {

using eng::ui::Color;

const Color kCollectColor{0.2f, 0.55f, 0.3f, 1};

Layout centred(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

// A page of the panel: its box, its typed title and its close button ("ClosePanel <name>").
PanelSystem& makePage(eng::Application& app, FreeCashPanel& panel, eng::GameObject& root, const std::string& name,
                      eng::Vec2 size, float msgSpeed) {
    auto& box = makeImage(app, name, root, centred(0, 20, size), palette::kPanel);
    auto& title = makeText(app, "TitleMsg", box.gameObject(), Layout::anchored({0.5f, 0}, {0, 24}, {size.x - 80, 150}),
                           "", 28);
    title.bold = true;
    makeButton(app, "ClosePanel " + name, box.gameObject(), Layout::anchored({1, 0}, {-12, 12}, {48, 48}), "X")
        .onClick.addListener(panel, &FreeCashPanel::ClosePanel, name);
    panel.Panels.push_back(PanelSystem{&box.gameObject(), &title, msgSpeed, {}});
    return panel.Panels.back();
}

}  // namespace

eng::GameObject& buildFreeCashTemplate(eng::Application& app) {
    eng::GameObject& root = app.createTemplate("FreeCashPanel");
    root.addComponent<eng::ui::RectTransform>().setFill();
    root.addComponent<eng::ui::Image>().color = Color{0, 0, 0, 0.65f};
    auto& panel = root.addComponent<FreeCashPanel>();

    // The main page: the timer reward, the video and the offers.
    eng::GameObject& main = *makePage(app, panel, root, "MainPanel", {720, 460}, 0.05f).panel;
    auto& collect = makeButton(app, "CollectTimerReward", main, centred(0, 0, {420, 110}), "", 28);
    collect.gameObject().getComponent<eng::ui::Image>()->color = kCollectColor;
    // The button's label is the countdown field.
    eng::GameObject& label = *collect.gameObject().children().front();
    label.name = "FreeCashTimeTxt";
    panel.FreeCashTimeTxt = label.getComponent<eng::ui::Text>();
    collect.onClick.addListener(panel, &FreeCashPanel::CollectTimerReward);
    makeButton(app, "OpenPanel VideoCashPanel", main, centred(-150, 150, {260, 64}), "WATCH VIDEO")
        .onClick.addListener(panel, &FreeCashPanel::OpenPanel, std::string("VideoCashPanel"));
    makeButton(app, "OpenPanel TapjoyPanel", main, centred(150, 150, {260, 64}), "OFFERS")
        .onClick.addListener(panel, &FreeCashPanel::OpenPanel, std::string("TapjoyPanel"));

    // The pages over it, each hidden until opened; as large as the main page, which they cover.
    const eng::Vec2 page{720, 460};
    eng::GameObject& video = *makePage(app, panel, root, "VideoCashPanel", page, 0.03f).panel;
    makeButton(app, "VideoRewards", video, centred(0, 100, {300, 70}), "WATCH NOW")
        .onClick.addListener(panel, &FreeCashPanel::VideoRewards);
    eng::GameObject& offers = *makePage(app, panel, root, "TapjoyPanel", page, 0.03f).panel;
    makeButton(app, "TapJoyRewards", offers, centred(0, 100, {300, 70}), "SHOW OFFERS")
        .onClick.addListener(panel, &FreeCashPanel::TapJoyRewards);
    eng::GameObject& running = *makePage(app, panel, root, "TimerRewardPanel_timer_running", page, 0.02f).panel;
    makeButton(app, "OpenPanel VideoCashPanel", running, centred(0, 130, {300, 64}), "WATCH VIDEO")
        .onClick.addListener(panel, &FreeCashPanel::OpenPanel, std::string("VideoCashPanel"));
    eng::GameObject& paid = *makePage(app, panel, root, "TimerRewardPanel_No_Timer", page, 0.02f).panel;
    // OK leaves the whole panel, as its close button would.
    makeButton(app, "ClosePanel MainPanel", paid, centred(0, 130, {240, 64}), "OK")
        .onClick.addListener(panel, &FreeCashPanel::ClosePanel, std::string("MainPanel"));
    for (eng::GameObject* hidden : {&video, &offers, &running, &paid}) hidden->setActive(false);
    return root;
}

}  // namespace game
