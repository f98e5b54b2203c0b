#pragma once
// The settings panel's "BulletCam" button: a menu button with its BulletCamButton (the press steps the
// setting) and the setting shown on its label.

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

eng::ui::Button& addBulletCamButton(eng::Application& app, eng::GameObject& parent, const Layout& layout);

}  // namespace game
