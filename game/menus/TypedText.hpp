#pragma once
// Texts that type themselves one character at a time (the message box, the mission objective, the
// free cash panel's titles) step through whole UTF-8 characters, so none is ever cut in half on screen.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace game {

// Bytes in the UTF-8 character that starts at `at` of `text` (1 for a stray continuation byte; never
// past the end).
inline std::size_t nextCharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

}  // namespace game
