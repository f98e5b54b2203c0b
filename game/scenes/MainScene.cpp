#include "game/scenes/MainScene.hpp"

#include <memory>

#include "game/scenes/WidgetBuilders.hpp"

namespace game {

eng::SceneDef mainScene() {
    // Later stages build into what earlier stages of the same load made. Loads run one at a time and
    // each starts again at the first stage, which resets these.
    struct Built {
        eng::Ref<eng::GameObject> canvas;
        eng::Ref<eng::GameObject> menu;
    };
    auto built = std::make_shared<Built>();

    eng::SceneDef def;
    def.name = kMainSceneName;
    def.buildIndex = kMainSceneIndex;
    def.stages = {
        [built](eng::Application& app) {
            built->menu = nullptr;
            built->canvas = &makeCanvas(app, "Canvas");
        },
        [built](eng::Application& app) {
            auto& panel =
                makeImage(app, "MainMenu", *built->canvas, Layout::fill(), eng::ui::Color{0.08f, 0.1f, 0.12f, 1});
            built->menu = &panel.gameObject();
        },
        [built](eng::Application& app) {
            auto& title = makeText(app, "Title", *built->menu, Layout::anchored({0.5f, 0}, {0, 60}, {1000, 100}),
                                   "LONGSHOT", 64);
            title.bold = true;
        },
    };
    return def;
}

void buildMainScene(eng::Application& app) {
    for (const auto& stage : mainScene().stages) stage(app);
}

}  // namespace game
