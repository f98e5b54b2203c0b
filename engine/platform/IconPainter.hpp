#pragma once
// The interface's icons, drawn as shapes (no picture files ship with the game): an image whose sprite
// is "icon:<name>" shows the icon of that name in its rectangle, in the image's colour. The names are
// listed in engine/render/ScreenItems.hpp (kIconNames); an unknown name draws nothing.

#include <imgui.h>

#include <string_view>

#include "engine/ui/Widgets.hpp"

namespace eng {

void drawIcon(ImDrawList& dl, std::string_view name, const ui::Rect& rect, ImU32 color);

}  // namespace eng
