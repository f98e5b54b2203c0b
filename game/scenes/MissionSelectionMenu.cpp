#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

// Until the screen is built: its title and the way back.
void buildMissionSelectionMenu(const MenuScreenContext& context, eng::GameObject& menu) {
    makeText(context.app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "MISSIONS", 48).bold = true;
    makeButton(context.app, "back", menu, Layout::anchored({0, 1}, {30, -30}, {180, 60}), "BACK")
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back"));
}

}  // namespace game
