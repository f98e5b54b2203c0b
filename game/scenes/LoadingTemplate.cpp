/*
 * Assembles the loading overlay as one template: a filling dimmer, a caption and a framed progress
 * bar, all under the object that carries the Loading component.
 */
#include "game/scenes/LoadingTemplate.hpp"

#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/Loading.hpp"

namespace game {

eng::GameObject& buildLoadingTemplate(eng::Application& app) {
    using eng::ui::Color;
    eng::GameObject& overlay = app.createTemplate("Loading");
    overlay.addComponent<eng::ui::RectTransform>().setFill();
    overlay.addComponent<eng::ui::Image>().color = Color{0.02f, 0.03f, 0.04f, 0.92f};

    auto& caption = makeText(app, "Title", overlay, Layout::anchored({0.5f, 0.5f}, {0, -40}, {800, 60}), "Loading...", 40);
    caption.color = Color{0.85f, 0.88f, 0.9f, 1};

    eng::GameObject& frame =
        makeGroup(app, "LoadingBarFrame", overlay, Layout::anchored({0.5f, 0.5f}, {0, 30}, {800, 28}));
    frame.addComponent<eng::ui::Image>().color = Color{0.15f, 0.17f, 0.2f, 1};
    auto& bar = makeImage(app, "bar", frame, Layout::fill(3), Color{0.9f, 0.6f, 0.15f, 1});
    bar.type = eng::ui::ImageType::Filled;
    bar.fillMethod = eng::ui::FillMethod::Horizontal;
    // The fill starts empty, and the amount acts on the Filled type and horizontal direction set
    // just before.
    bar.setFillAmount(0);

    // Loading is handed the bar directly, so the bar's object name and its place under the frame
    // aren't needed to find it.
    overlay.addComponent<Loading>().bar = &bar;
    return overlay;
}

}  // namespace game
