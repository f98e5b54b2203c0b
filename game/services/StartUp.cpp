#include "game/services/StartUp.hpp"

#include "engine/prefs/PrefStore.hpp"
#include "game/services/DisplaySettings.hpp"

namespace game {

namespace {
constexpr int kNextSceneIndex = 1;  // the menu scene
}

void StartUp::Start() {
    // The play time of a run that was killed before it could clear it is not this run's.
    prefs().deleteKey("Timer");
    // An empty tip list would leave no tip to index; the screen still has to load the menu.
    if (!tips.empty()) tipText->text = tips[std::size_t(app().random().range(0, int(tips.size())))];
    action = "next";
    BtnAction();
    app().setTimeScale(1);
    app().runState<DisplaySettings>().vSyncCount = 0;
}

void StartUp::Update() {
    if (input().getKeyUp("Escape")) app().quit();
    if (op) loadingBar->setFillAmount(op->progress);
}

void StartUp::BtnAction() {
    if (action != "next") return;
    const std::string& route = app().runState<BootRoute>().nextScene;
    op = route.empty() ? app().loadSceneAsync(kNextSceneIndex) : app().loadSceneAsync(route);
    LoadingBarObj->setActive(true);
}

}  // namespace game
