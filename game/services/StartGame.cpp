/*
 * Starts one asynchronous load, then copies its progress to the bar until it is done.
 */
#include "game/services/StartGame.hpp"

namespace game {

namespace {
constexpr const char* kMenuSceneName = "Main";
}

void StartGame::Start() { op = app().loadSceneAsync(kMenuSceneName); }

void StartGame::Update() {
    if (op && !op->isDone) Bar->setFillAmount(op->progress);
}

}  // namespace game
