#pragma once
// Numbers in content documents: the inner text of an element, parsed plainly.
//
// A whole number is an optional sign and decimal digits, with whitespace around allowed; anything
// else, or a value outside 32 bits, is not. A decimal number is the same with an optional fraction and
// exponent ("1.5", "-0.25", "2e3"); infinities and NaN are refused. The inner text is every piece of
// text below the element, joined.
//
// Absent element: the caller's default comes back and nothing is logged, so a missing field keeps its
// default. Bad text: one error naming the document, the element and its line:column, and nullopt; the
// reader stops as it would for a malformed document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/content/ContentDocument.hpp"

namespace eng {

// The text parses alone, for callers that report errors themselves.
std::optional<std::int32_t> parsePlainInt(std::string_view text);
std::optional<float> parsePlainDecimal(std::string_view text);

// Every text and CDATA piece below `element`, in document order.
std::string innerText(const pugi::xml_node& element);

// `element` may be null (absent): then `fallback` is returned.
std::optional<std::int32_t> parseContentInt(const pugi::xml_node& element, const ContentDocument& document,
                                            std::int32_t fallback);
std::optional<float> parseContentDecimal(const pugi::xml_node& element, const ContentDocument& document,
                                         float fallback);

// The same for a whole number that must lie from `lowest` to `highest`: one outside is refused like one
// that does not parse ("file:line:col: <reward_value> holds 1717986919, outside 0 to 1000000").
std::optional<std::int32_t> parseContentIntIn(const pugi::xml_node& element, const ContentDocument& document,
                                              std::int32_t fallback, std::int32_t lowest, std::int32_t highest);

}  // namespace eng
