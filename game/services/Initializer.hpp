#pragma once
// A boot loader: loads the first scene of the game through the loading overlay, under the canvas the
// facade holds for its pop-ups (or the scene's canvas, which the facade then keeps). When the facade
// expects a purchase service it loads nothing: that service would continue the boot. Without a facade
// (a test scene) it does nothing.

#include <string>

#include "engine/core/Application.hpp"

namespace game {

class Initializer : public eng::Component {
public:
    eng::Ref<eng::GameObject> CanvasObj;      // found at start
    eng::Ref<eng::GameObject> LoadingPrefab;  // the loading overlay template (carries Loading)
    std::string YourFirstGameLevelName = "MainMenu";

    void Start() override;
};

}  // namespace game
