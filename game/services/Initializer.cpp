#include "game/services/Initializer.hpp"

#include "engine/ui/Widgets.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/Loading.hpp"

namespace game {

void Initializer::Start() {
    IntegrationManager* facade = IntegrationManager::Instance(app());
    if (!facade) return;

    if (facade->CanvasObj) {
        CanvasObj = facade->CanvasObj;
    } else if (auto* canvas = app().findObjectOfType<eng::ui::Canvas>()) {
        CanvasObj = &canvas->gameObject();
        facade->CanvasObj = CanvasObj;
    }

    if (facade->hasInappPurchases) return;

    // Placed under the canvas keeping its local placement; without a canvas it stays at the root.
    eng::GameObject& overlay = app().instantiate(*LoadingPrefab, CanvasObj.get());
    overlay.name = "Loading...";
    eng::Ref<Loading> loading(overlay.getComponent<Loading>());
    loading->levelName(YourFirstGameLevelName);
}

}  // namespace game
