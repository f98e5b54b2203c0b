/*
 * Hands the application each scene it can load, either as a name, index and builder function or as
 * one ready value from the scene's own function.
 */
#include "game/scenes/SceneList.hpp"

#include "game/scenes/BootScene.hpp"
#include "game/scenes/GamePlayDesertScene.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/scenes/IntegrationTestScene.hpp"
#include "game/scenes/LeaderboardScene.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/ShowcaseScene.hpp"

namespace game {

void registerScenes(eng::Application& app, const SceneOptions& options) {
    app.registerScene(kBootSceneName, kBootSceneIndex, buildBootScene);
    app.registerScene(mainScene());
    app.registerScene(gamePlayScene());
    app.registerScene(kLeaderboardSceneName, kLeaderboardSceneIndex, buildLeaderboardScene);
    app.registerScene(gamePlayDesertScene());
    app.registerScene(kShowcaseSceneName, kShowcaseSceneIndex, buildShowcaseScene);
    // The default options leave this scene out, so code that loads it must expect it to be
    // missing.
    if (options.developer)
        app.registerScene(kIntegrationTestSceneName, kIntegrationTestSceneIndex, buildIntegrationTestScene);
}

}  // namespace game
