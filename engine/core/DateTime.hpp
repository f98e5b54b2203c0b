#pragma once

// Wall-clock instants and the two text forms the game stores them in.
//
// 1. The 64-bit timestamp form ("DailyMissionTime", "LastGameTime", "NowDate", "sysString"):
//    the instant as UTC ticks of 100 ns counted from 0001-01-01 00:00 UTC; a negative tick count
//    is first wrapped by adding 2^62; then the top bit is set to mark "local time". The result is
//    written as the decimal text of the signed 64-bit value, so it begins with a minus sign.
//    Reading clears the two top bits and converts the UTC ticks back. Because the ticks are UTC,
//    the text round-trips exactly whatever the local time zone is.
//    Example: 2024-01-01 00:00 UTC is "-8584975396854775808".
//
// 2. Two local date-and-time texts, 24-hour clock, zero padded, in the process's local time zone
//    (TZ): ISO 8601 "YYYY-MM-DDTHH:MM:SS" (what "LoginDayTime" holds) and the older
//    "MM/DD/YYYY HH:MM:SS" (what earlier saves may hold there).
//
// All functions are pure apart from reading the local time zone for the text form.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using WallTime = std::chrono::system_clock::time_point;

// One tick is 100 ns.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks from 0001-01-01 00:00 UTC to 1970-01-01 00:00 UTC.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// UTC ticks since 0001-01-01 of `t`, rounded down to a whole tick (sub-tick precision is dropped).
std::int64_t toUtcTicks(WallTime t);

// The instant `utcTicks` ticks after 0001-01-01 UTC. WallTime only spans the years 1677 to 2262;
// a tick count outside that span is clamped to WallTime::min() / WallTime::max().
WallTime fromUtcTicks(std::int64_t utcTicks);

// The stored 64-bit value for a UTC tick count: wrap a negative count by adding 2^62, then set
// the local-time marker (the top bit).
std::int64_t toLocalBinary(std::int64_t utcTicks);

// The UTC tick count of a stored 64-bit value: clear the two top bits; a result above
// 2^62 - one day is a wrapped negative count and gets 2^62 taken off again (the inverse of the
// wrap, which only a local time less than a day after 0001-01-01 can need).
std::int64_t utcTicksFromBinary(std::int64_t binary);

// The timestamp text of `t`, e.g. "-8584975396854775808".
std::string toBinaryTimestamp(WallTime t);

// The instant written in `text`; nullopt when `text` is not exactly a decimal 64-bit integer
// (no spaces, no '+') or names an instant outside WallTime's span.
std::optional<WallTime> fromBinaryTimestamp(std::string_view text);

// "MM/DD/YYYY HH:MM:SS" of `t` in local time (seconds rounded down).
std::string toLocalDateTimeText(WallTime t);

// The instant of a local "MM/DD/YYYY HH:MM:SS" text; nullopt when the text does not have that
// form or is not a real calendar date and time of day. A local time that occurs twice (the hour
// repeated when daylight-saving time ends) or not at all (the hour skipped when it starts) is
// resolved the way the C library's mktime resolves it.
std::optional<WallTime> parseLocalDateTimeText(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS" of `t` in local time (seconds rounded down), e.g. "2026-01-05T09:00:00".
std::string toLocalIsoText(WallTime t);

// The instant of a local "YYYY-MM-DDTHH:MM:SS" text (no zone, no fraction); nullopt otherwise or for a
// date or time of day that does not exist. Resolved like parseLocalDateTimeText.
std::optional<WallTime> parseLocalIsoText(std::string_view text);

}  // namespace eng
