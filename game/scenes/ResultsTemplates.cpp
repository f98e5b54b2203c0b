#include "game/scenes/MenuScreens.hpp"

namespace game {

// Until the results panel is built the hub has no templates: a pending result waits in the store.
void buildResultsTemplates(const MenuScreenContext&) {}

}  // namespace game
