#pragma once
// Pressable widgets for the menu screens: a button and a toggle, each a coloured box with a text label
// named "Label" below it (what `print text` of the control shows); a button may carry an "Icon".

#include <string>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

eng::ui::Button& makeButton(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label, int fontSize = 26);
// An icon at the button's left ("icon:<name>", drawn by the window), its label moved over to make room.
void addButtonIcon(eng::Application& app, eng::ui::Button& button, std::string_view icon);
// A screen's way back: "BACK" with the back arrow, in the lower left corner.
eng::ui::Button& makeBackButton(eng::Application& app, std::string name, eng::GameObject& parent);
// The price tags' and rewards' sprites "cashIcon" and "goldIcon", drawn by the window as coins (green
// for cash, gold for gold) instead of their names.
void registerCurrencyIcons(eng::Application& app);
eng::ui::Toggle& makeToggle(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label);

}  // namespace game
