#pragma once
// Reading the arguments of script commands. Each reader throws ScriptError naming what was wrong.

#include <string>
#include <string_view>
#include <utility>

namespace longshot {

// `argument` must be empty ("print scene", "quit").
void requireNothing(std::string_view command, std::string_view argument);
// `argument` must not be empty; returns it.
std::string_view requireSomething(std::string_view command, std::string_view what, std::string_view argument);

// The first word and the rest after the blanks that follow it ("KEY int 5" -> "KEY", "int 5").
std::pair<std::string_view, std::string_view> splitFirstWord(std::string_view argument);

// "LEFT = VALUE": LEFT runs to the first " = " and VALUE is everything after it; a line ending in
// " =" has an empty VALUE.
std::pair<std::string_view, std::string_view> splitAssignment(std::string_view command, std::string_view argument);

// The longest `wait` and `frames` of one line: a day of game time. More is a typo, not a test.
inline constexpr double kWaitLimitSeconds = 86'400;
inline constexpr long kWaitLimitFrames = 86'400L * 60;
// The longest `clock` advance of one line: about a hundred years.
inline constexpr double kClockAdvanceLimitSeconds = 100.0 * 365.25 * 86'400;

// A finite number of seconds from 0 to `limit` ("0.5", "10").
double parseSeconds(std::string_view command, std::string_view text, double limit);
// A whole number of frames from 0 to `limit`.
long parseFrameCount(std::string_view command, std::string_view text, long limit);

}  // namespace longshot
