#pragma once
// The start-up screen, the first screen of the game: shows a random tip and loads the scene at build
// index 1 (the menu), or the scene of the run's BootRoute, with a progress bar. Escape (the Android back key) quits, also while loading.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

// Where the boot hands over: the menu (build index 1) unless the command line asked for another first
// scene (the developer panel, the weapon showcase).
struct BootRoute {
    std::string nextScene;  // "" for the menu
};

class StartUp : public eng::Component {
public:
    std::vector<std::string> tips;            // set in the scene; one is shown at start
    eng::Ref<eng::ui::Text> tipText;          // shows the tip
    std::string action;                       // "next" loads the next scene
    eng::Ref<eng::GameObject> LoadingBarObj;  // shown when loading begins
    eng::Ref<eng::ui::Image> loadingBar;      // filled image; its fill follows the load
    std::shared_ptr<eng::AsyncOperation> op;  // the load in progress, none before it starts

    // Public so that a button of the screen can call it. Each "next" starts a further load.
    void BtnAction();

    void Start() override;
    void Update() override;
};

}  // namespace game
