/*
 * Forwards Share to the services facade when one exists; Awake caches the WWWFormScore on the same
 * object.
 */
#include "game/services/LeaderBoardManager.hpp"

#include "game/services/IntegrationManager.hpp"

namespace game {

void LeaderBoardManager::Awake() { ref_wwwformScore = gameObject().getComponent<WWWFormScore>(); }

void LeaderBoardManager::Share() {
    if (IntegrationManager* facade = IntegrationManager::Instance(app())) facade->Share();
}

}  // namespace game
