/*
 * Reads numbers strictly out of element text: the pieces of text are joined, trimmed and parsed,
 * and anything left over is an error. The plain parsers work on text alone and log nothing; the
 * element versions share one helper that adds the fallback for an absent element and the logged
 * position for bad text. The ranged version builds on the plain element version, so a given bad
 * value is logged once.
 */
#include "engine/content/ContentNumbers.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/Log.hpp"

namespace eng {

namespace {

// Text of nothing but whitespace gives an empty view, which parseWhole then refuses.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// from_chars takes '-' but not '+'; a '+' must be followed by the number itself (not by a second sign).
std::string_view withoutPlus(std::string_view s) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') return s.substr(1);
    return s;
}

// Succeeds only if from_chars consumes the whole trimmed text: " +12 " gives 12, while "12px"
// stops at 'p' and is refused. A number too large for T sets ec, so "2147483648" is refused as a
// 32-bit integer rather than wrapped.
template <class T, class... Format>
std::optional<T> parseWhole(std::string_view text, Format... format) {
    std::string_view s = withoutPlus(trimmed(text));
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, format...);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

template <class T, class Parse>
std::optional<T> parseElement(const pugi::xml_node& element, const ContentDocument& document, T fallback,
                              Parse parse, const char* expected) {
    // Only an absent element takes the fallback. One that is present but empty holds "", which
    // does not parse, and is an error.
    if (!element) return fallback;
    std::string text = innerText(element);
    if (auto value = parse(text)) return value;
    logError("{}: <{}> holds \"{}\", which is not {}", document.locate(element), element.name(), text, expected);
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> parsePlainInt(std::string_view text) { return parseWhole<std::int32_t>(text, 10); }

std::optional<float> parsePlainDecimal(std::string_view text) {
    auto value = parseWhole<float>(text, std::chars_format::general);
    // from_chars also accepts the words "inf" and "nan", so these are filtered out here.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Walked without recursion: the depth of the text is no concern of the stack.
std::string innerText(const pugi::xml_node& element) {
    std::string out;
    pugi::xml_node node = element.first_child();
    // Goes down into elements and climbs when siblings run out. Arriving back at the starting
    // element ends the walk, so text after that element is not collected.
    while (node && node != element) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling()) node = node.parent();
        if (node != element) node = node.next_sibling();
    }
    return out;
}

std::optional<std::int32_t> parseContentInt(const pugi::xml_node& element, const ContentDocument& document,
                                            std::int32_t fallback) {
    return parseElement(element, document, fallback, parsePlainInt, "a whole number");
}

std::optional<float> parseContentDecimal(const pugi::xml_node& element, const ContentDocument& document,
                                         float fallback) {
    return parseElement(element, document, fallback, parsePlainDecimal, "a decimal number");
}

std::optional<std::int32_t> parseContentIntIn(const pugi::xml_node& element, const ContentDocument& document,
                                              std::int32_t fallback, std::int32_t lowest, std::int32_t highest) {
    const std::optional<std::int32_t> value = parseContentInt(element, document, fallback);
    // A failed parse was already logged, and the fallback of an absent element is returned without
    // a range check, so a caller may use one outside the range to mark absence.
    if (!value || !element || (*value >= lowest && *value <= highest)) return value;
    logError("{}: <{}> holds {}, outside {} to {}", document.locate(element), element.name(), *value, lowest, highest);
    return std::nullopt;
}

}  // namespace eng
