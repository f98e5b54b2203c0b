#include "game/scenes/SceneList.hpp"

#include "game/scenes/BootScene.hpp"
#include "game/scenes/GamePlayDesertScene.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/scenes/LeaderboardScene.hpp"
#include "game/scenes/MainScene.hpp"

namespace game {

void registerScenes(eng::Application& app) {
    app.registerScene(kBootSceneName, kBootSceneIndex, buildBootScene);
    app.registerScene(mainScene());
    app.registerScene(gamePlayScene());
    app.registerScene(kLeaderboardSceneName, kLeaderboardSceneIndex, buildLeaderboardScene);
    app.registerScene(gamePlayDesertScene());
}

}  // namespace game
