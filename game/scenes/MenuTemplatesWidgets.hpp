#pragma once
// Pressable widgets for the menu screens: a button and a toggle, each a coloured box with a text label
// named "Label" below it (what `print text` of the control shows).

#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

eng::ui::Button& makeButton(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label, int fontSize = 26);
eng::ui::Toggle& makeToggle(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label);

}  // namespace game
