/*
 * Assembles an Application from the launch options, in an order that matters. The config is filled
 * first because the Application takes it over by move. Systems, scenes and the route after the
 * boot scene follow, and the first scene is requested last, when all it may need is registered.
 */
#include "app/Launch.hpp"

#include "app/KillHook.hpp"

#include "engine/content/Resources.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/scenes/IntegrationTestScene.hpp"
#include "game/scenes/SceneList.hpp"
#include "game/scenes/ShowcaseScene.hpp"
#include "game/services/SoundBank.hpp"
#include "game/services/StartUp.hpp"

namespace longshot {

std::unique_ptr<eng::Application> createGame(const LaunchOptions& options) {
    eng::AppConfig config;
    if (options.persistentPrefs) {
        config.prefs = eng::PrefStore::open(options.dataDir / kPrefsFileName);
        // Installed before the store is handed over, so writes made while the Application is being
        // built would count too.
        installKillHook(*config.prefs);
    }
    config.now = options.now;
    config.seed = options.seed;
    config.headless = options.headless;

    auto app = std::make_unique<eng::Application>(std::move(config));
    // The sounds are made while the window opens and the start-up screen runs.
    game::SoundBank::startBuilding(*app);
    app->addSystem<eng::Resources>(options.contentDir);
    game::registerScenes(*app, game::SceneOptions{options.developer});
    // With both flags set the showcase wins; with neither, nextScene keeps its default.
    if (options.showcase)
        app->runState<game::BootRoute>().nextScene = game::kShowcaseSceneName;
    else if (options.developer)
        app->runState<game::BootRoute>().nextScene = game::kIntegrationTestSceneName;
    app->loadScene(0);
    return app;
}

}  // namespace longshot
