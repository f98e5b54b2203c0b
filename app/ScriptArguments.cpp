/*
 * Cuts and checks the text after a script command's name. The readers return views into the
 * caller's text, so that text must outlive them; the number readers return plain values. Bad input
 * ends in a ScriptError that quotes the command, and parseWhole() does the strict number reading
 * for both number readers.
 */
#include "app/ScriptArguments.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/ScriptError.hpp"

namespace longshot {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

template <class T>
bool parseWhole(std::string_view text, T& value) {
    // from_chars skips no leading blanks and stops at the first character that does not fit, so
    // comparing `ptr` with `end` is what refuses "5s" or "5 ".
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

}  // namespace

void requireNothing(std::string_view command, std::string_view argument) {
    if (!argument.empty()) throw ScriptError(fmt::format("malformed line: {} takes nothing after it, got \"{}\"", command, argument));
}

std::string_view requireSomething(std::string_view command, std::string_view what, std::string_view argument) {
    if (argument.empty()) throw ScriptError(fmt::format("malformed line: {} needs {}", command, what));
    return argument;
}

std::pair<std::string_view, std::string_view> splitFirstWord(std::string_view argument) {
    size_t end = 0;
    while (end < argument.size() && !isBlank(argument[end])) ++end;
    // When the argument is a single word, `end` equals its size and the rest is empty.
    std::string_view rest = argument.substr(end);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    return {argument.substr(0, end), rest};
}

std::pair<std::string_view, std::string_view> splitAssignment(std::string_view command, std::string_view argument) {
    constexpr std::string_view kEquals = " = ";
    // The first match decides, so "A = B = C" gives "A" and "B = C": a value may hold " = ", a
    // name may not.
    if (size_t at = argument.find(kEquals); at != std::string_view::npos)
        return {argument.substr(0, at), argument.substr(at + kEquals.size())};
    // Lines lose their trailing blanks, so "X = " (an empty value) arrives as "X =".
    if (argument.ends_with(" =")) return {argument.substr(0, argument.size() - 2), {}};
    throw ScriptError(fmt::format("malformed line: {} needs \"NAME = VALUE\", got \"{}\"", command, argument));
}

double parseSeconds(std::string_view command, std::string_view text, double limit) {
    double seconds = 0;
    // from_chars reads "inf" and "nan" as numbers. The finite test is needed for nan above all,
    // since both range comparisons are false for it.
    if (!parseWhole(text, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > limit)
        throw ScriptError(fmt::format("malformed line: {} needs a number of seconds from 0 to {}, got \"{}\"", command,
                                      limit, text));
    return seconds;
}

long parseFrameCount(std::string_view command, std::string_view text, long limit) {
    long frames = 0;
    // A number too large for long fails inside parseWhole() and gets the same message as one above
    // the limit.
    if (!parseWhole(text, frames) || frames < 0 || frames > limit)
        throw ScriptError(fmt::format("malformed line: {} needs a whole number of frames from 0 to {}, got \"{}\"",
                                      command, limit, text));
    return frames;
}

}  // namespace longshot
