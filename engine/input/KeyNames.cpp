/*
 * Holds a fixed table of key name strings and answers from it: one function hands out the whole
 * table, the other tests a string against it by linear search.
 */
#include "engine/input/KeyNames.hpp"

#include <algorithm>

namespace eng {

namespace {
constexpr std::string_view kNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Return", "Escape", "Backspace", "Tab",
    "Space", "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote",
    "BackQuote", "Comma", "Period", "Slash", "CapsLock", "Print", "ScrollLock", "Pause", "Insert",
    "Home", "PageUp", "Delete", "End", "PageDown", "RightArrow", "LeftArrow", "DownArrow", "UpArrow",
    "Numlock", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter", "Keypad1",
    "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9", "Keypad0",
    "KeypadPeriod", "KeypadEquals", "Menu", "LeftControl", "LeftShift", "LeftAlt", "LeftCommand",
    "RightControl", "RightShift", "RightAlt", "RightCommand",
};
}  // namespace

// The span views the static table without copying, so it stays valid for the whole run.
std::span<const std::string_view> keyNames() { return kNames; }

// Compares exact text, case included: "Escape" is found, "escape" and an empty string are not.
bool isKeyName(std::string_view name) { return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames); }

}  // namespace eng
