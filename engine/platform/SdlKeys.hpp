#pragma once
// SDL's physical keys by the names the game gives them ("Escape", "A", "PageDown", "RightControl",
// "1", "F11", "Space", "LeftShift", ...), for the window's event pump. Only the window compiles this.
// The Android back key reads as "Escape", as the game treats both alike.

#include <SDL_scancode.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace eng::sdlkeys {

struct KeyName {
    SDL_Scancode scancode;
    std::string_view name;
};

// Every named key, once per scancode.
std::span<const KeyName> table();
// The game's name of a key; empty for keys the game does not name.
std::string_view keyName(SDL_Scancode scancode);
// The first scancode with that name; SDL_SCANCODE_UNKNOWN when there is none.
SDL_Scancode scancodeOf(std::string_view name);
// SDL's mouse button (SDL_BUTTON_LEFT, ...) as the game's index (0 left, 1 right, 2 middle, 3.. others);
// -1 when it is not a button.
int mouseButtonIndex(uint8_t sdlButton);

}  // namespace eng::sdlkeys
