/*
 * Converts a byte offset to a line and column by scanning the text from its start.
 */
#include "engine/content/TextPosition.hpp"

#include <algorithm>

namespace eng {

namespace {
bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

TextPosition textPosition(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition pos;
    for (std::size_t i = 0; i < offset; ++i) {
        char c = text[i];
        // In "\r\n" the '\r' changes nothing and the '\n' ends the line, so the pair counts once.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++pos.line;
            pos.column = 1;
        } else if (c != '\r' && !isUtf8Continuation(c)) {
            ++pos.column;
        }
    }
    return pos;
}

}  // namespace eng
