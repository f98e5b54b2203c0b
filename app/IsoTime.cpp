#include "app/IsoTime.hpp"

#include <charconv>
#include <chrono>
#include <ctime>

namespace longshot {
namespace {

using namespace std::chrono;

// Reads exactly `digits` decimal digits at the front of `text` and drops them.
std::optional<int> takeNumber(std::string_view& text, size_t digits) {
    if (text.size() < digits) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return value;
}

bool takeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// ".25" after the seconds, as a duration; the text is left untouched when there is no fraction.
std::optional<nanoseconds> takeFraction(std::string_view& text) {
    if (!takeChar(text, '.')) return nanoseconds{0};
    size_t digits = 0;
    long long nanos = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (digits < 9) nanos = nanos * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    for (size_t i = digits; i < 9; ++i) nanos *= 10;
    text.remove_prefix(digits);
    return nanoseconds{nanos};
}

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
    nanoseconds fraction{0};
};

std::optional<ClockTime> takeClockTime(std::string_view& text) {
    ClockTime t;
    auto hour = takeNumber(text, 2);
    if (!hour || !takeChar(text, ':')) return std::nullopt;
    auto minute = takeNumber(text, 2);
    if (!minute) return std::nullopt;
    t.hour = *hour;
    t.minute = *minute;
    if (takeChar(text, ':')) {
        auto second = takeNumber(text, 2);
        auto fraction = second ? takeFraction(text) : std::nullopt;
        if (!fraction) return std::nullopt;
        t.second = *second;
        t.fraction = *fraction;
    }
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

// "Z", "+hh:mm" or "-hh:mm": the zone's offset from UTC.
std::optional<minutes> takeZone(std::string_view& text) {
    if (takeChar(text, 'Z')) return minutes{0};
    int sign = takeChar(text, '+') ? 1 : takeChar(text, '-') ? -1 : 0;
    if (sign == 0) return std::nullopt;
    auto hours = takeNumber(text, 2);
    if (!hours || !takeChar(text, ':')) return std::nullopt;
    auto mins = takeNumber(text, 2);
    if (!mins || *hours > 23 || *mins > 59) return std::nullopt;
    return minutes{sign * (*hours * 60 + *mins)};
}

std::optional<eng::WallTime> localTime(const year_month_day& date, const ClockTime& t) {
    std::tm tm{};
    tm.tm_year = int(date.year()) - 1900;
    tm.tm_mon = int(unsigned(date.month())) - 1;
    tm.tm_mday = int(unsigned(date.day()));
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;  // let the C library decide whether daylight-saving time applies
    std::time_t seconds = std::mktime(&tm);
    if (seconds == std::time_t(-1)) return std::nullopt;
    return time_point_cast<eng::WallTime::duration>(system_clock::from_time_t(seconds) + t.fraction);
}

}  // namespace

std::optional<eng::WallTime> parseIsoTime(std::string_view text) {
    auto y = takeNumber(text, 4);
    if (!y || !takeChar(text, '-')) return std::nullopt;
    auto m = takeNumber(text, 2);
    if (!m || !takeChar(text, '-')) return std::nullopt;
    auto d = takeNumber(text, 2);
    if (!d) return std::nullopt;
    year_month_day date{year{*y}, month{unsigned(*m)}, day{unsigned(*d)}};
    // The game's clock counts nanoseconds in 64 bits: whole years from 1678 to 2261 fit, with room
    // for any zone; a year outside would wrap round.
    if (!date.ok() || *y < kFirstYear || *y > kLastYear) return std::nullopt;

    if (text.empty()) return localTime(date, ClockTime{});
    if (!takeChar(text, 'T')) return std::nullopt;
    auto clock = takeClockTime(text);
    if (!clock) return std::nullopt;
    if (text.empty()) return localTime(date, *clock);

    // A zone only follows a time of day.
    auto zone = takeZone(text);
    if (!zone || !text.empty()) return std::nullopt;
    auto utc = sys_days{date} + hours{clock->hour} + minutes{clock->minute} + seconds{clock->second} + clock->fraction - *zone;
    return time_point_cast<eng::WallTime::duration>(utc);
}

}  // namespace longshot
