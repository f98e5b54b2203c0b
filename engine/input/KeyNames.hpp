#pragma once
// The names the game gives the keyboard's keys ("Escape", "A", "PageDown", "RightControl", "1",
// "F11", ...), without SDL: scripts and bots press keys by these names, and a name outside the list is
// a typo. The window's table (engine/platform/SdlKeys) maps exactly these names to SDL's keys; its test
// keeps the two lists equal.

#include <span>
#include <string_view>

namespace eng {

std::span<const std::string_view> keyNames();
bool isKeyName(std::string_view name);

}  // namespace eng
