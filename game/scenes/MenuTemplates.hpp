#pragma once
// Templates and parts shared by the menu screens: the shared pop-up and the typed message box.

#include <string>

#include "engine/core/Application.hpp"
#include "game/menus/MessageBoxWren.hpp"
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

// The shared pop-up's template, "GenericPopUp", made in the scene being built (it goes with that
// scene). A screen-wide dimmer keeps clicks off the screen below; the panel holds `title`, `msg`, the
// action button `PopUpAction` with its label `buttonText`, and the close control `closePopUp`.
eng::GameObject& buildPopUpTemplate(eng::Application& app);

// A typed message box at `layout` in `parent`: the object `name` carries the MessageBoxWren; below
// it the box `messageBox` (hidden until a message is typed; it ticks once per character) holds the
// text `messageBoxText`.
MessageBoxWren& buildMessageBox(eng::Application& app, eng::GameObject& parent, const Layout& layout,
                                std::string name = "messageBox");

}  // namespace game
