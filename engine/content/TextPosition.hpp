#pragma once
// Where a byte offset of a text sits, as an editor shows it: so that errors in content documents can
// point at the line to fix.

#include <cstddef>
#include <string_view>

namespace eng {

struct TextPosition {
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in characters (a UTF-8 sequence counts once)
    bool operator==(const TextPosition&) const = default;
};

// Line and column of the byte at `offset` (an offset past the end is taken as the end). "\n", "\r\n"
// and a lone "\r" each end a line.
TextPosition textPosition(std::string_view text, std::size_t offset);

}  // namespace eng
