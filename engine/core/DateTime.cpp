/*
 * Converts wall-clock instants to and from the stored timestamp number and two local date texts.
 * The timestamp path goes through UTC tick counts, so it does not depend on the time zone; the
 * text path goes through the C library's broken-down local time and does. Both parsers check form
 * and range before they build a WallTime and return nullopt on failure, while fromUtcTicks clamps
 * instead.
 */
#include "engine/core/DateTime.hpp"

#include <charconv>
#include <ctime>

namespace eng {
namespace {

using std::chrono::floor;
using std::chrono::seconds;

constexpr std::uint64_t kLocalMarker = std::uint64_t{1} << 63;
constexpr std::uint64_t kTicksCeiling = std::uint64_t{1} << 62;
// Keeps bits 0 to 61, dropping both the local marker and the bit above the tick count.
constexpr std::uint64_t kTicksMask = kTicksCeiling - 1;

// The span of WallTime, in whole ticks relative to 1970.
constexpr Ticks kMinSpan = std::chrono::ceil<Ticks>(WallTime::min().time_since_epoch());
// Rounded down as kMinSpan is rounded up, so both bounds lie inside WallTime and convert back
// without overflow.
constexpr Ticks kMaxSpan = std::chrono::floor<Ticks>(WallTime::max().time_since_epoch());

bool representable(std::int64_t utcTicks) {
    // kMinSpan + kUnixEpochTicks is positive, so a negative count is always outside.
    return utcTicks >= kMinSpan.count() + kUnixEpochTicks && utcTicks <= kMaxSpan.count() + kUnixEpochTicks;
}

// Layouts of the two local text forms: 'd' is a digit, anything else stands for itself.
constexpr std::string_view kTextLayout = "dd/dd/dddd dd:dd:dd";
constexpr std::string_view kIsoLayout = "dddd-dd-ddTdd:dd:dd";

// Needed because strptime alone is more lenient: it takes single digits such as "1/5/2026" and
// extra white space. Here the length and each position must match.
bool matchesLayout(std::string_view text, std::string_view layout) {
    if (text.size() != layout.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char want = layout[i];
        const char got = text[i];
        if (want == 'd' ? (got < '0' || got > '9') : got != want) return false;
    }
    return true;
}

}  // namespace

std::int64_t toUtcTicks(WallTime t) {
    // Floor also rounds down before 1970: -150 ns becomes -2 ticks, where a plain cast would give
    // -1.
    return floor<Ticks>(t.time_since_epoch()).count() + kUnixEpochTicks;
}

WallTime fromUtcTicks(std::int64_t utcTicks) {
    // The epoch is added to the bound, not subtracted from utcTicks, since that subtraction could
    // overflow for a very negative count.
    if (utcTicks < kMinSpan.count() + kUnixEpochTicks) return WallTime::min();
    if (utcTicks > kMaxSpan.count() + kUnixEpochTicks) return WallTime::max();
    const Ticks sinceUnix{utcTicks - kUnixEpochTicks};
    return WallTime{std::chrono::duration_cast<WallTime::duration>(sinceUnix)};
}

std::int64_t toLocalBinary(std::int64_t utcTicks) {
    auto bits = static_cast<std::uint64_t>(utcTicks);
    // For example, -1 becomes 2^62 - 1; utcTicksFromBinary finds that above 2^62 less one day and
    // takes 2^62 off, giving -1 again.
    if (utcTicks < 0) bits += kTicksCeiling;  // modular arithmetic: this is utcTicks + 2^62
    return static_cast<std::int64_t>(bits | kLocalMarker);
}

std::int64_t utcTicksFromBinary(std::int64_t binary) {
    const std::uint64_t ticks = static_cast<std::uint64_t>(binary) & kTicksMask;
    if (ticks > kTicksCeiling - static_cast<std::uint64_t>(kTicksPerDay)) {
        return static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(kTicksCeiling);
    }
    return static_cast<std::int64_t>(ticks);
}

std::string toBinaryTimestamp(WallTime t) {
    // A signed 64-bit number takes at most 20 characters with its sign, so to_chars always has
    // room. It writes no terminator, hence the explicit end below.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, toLocalBinary(toUtcTicks(t)));
    return std::string(buf, result.ptr);
}

std::optional<WallTime> fromBinaryTimestamp(std::string_view text) {
    std::int64_t binary = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 and is caught
    // only by comparing ptr with end. Overflow shows up in ec.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    const std::int64_t ticks = utcTicksFromBinary(binary);
    // Must come before fromUtcTicks, which would turn an outside value into the nearest bound
    // instead of refusing it.
    if (!representable(ticks)) return std::nullopt;
    return fromUtcTicks(ticks);
}

namespace {

std::string formatLocal(WallTime t, const char* format) {
    const std::time_t secs = static_cast<std::time_t>(floor<seconds>(t.time_since_epoch()).count());
    std::tm local{};
    // An instant the C library can't convert gives an empty text.
    if (localtime_r(&secs, &local) == nullptr) return {};
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

std::optional<WallTime> parseLocal(std::string_view text, std::string_view layout, const char* format) {
    if (!matchesLayout(text, layout)) return std::nullopt;
    const std::string owned(text);  // strptime needs a terminated string
    std::tm local{};
    const char* end = strptime(owned.c_str(), format, &local);
    if (end == nullptr || *end != '\0') return std::nullopt;

    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // mktime would carry impossible values over rather than refuse them, turning 30 February 2026
    // into 2 March. The seconds test matters because strptime accepts 60.
    if (!date.ok() || local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 59) return std::nullopt;

    local.tm_isdst = -1;  // let the zone rules decide
    local.tm_wday = -1;   // mktime sets it on success; (time_t)-1 alone is a valid instant
    const std::time_t secs = std::mktime(&local);
    if (local.tm_wday < 0) return std::nullopt;

    const auto sinceUnix = seconds{secs};
    // Four-digit years reach far beyond WallTime's span, so the bounds, rounded inward to whole
    // seconds, are tested before the cast below could overflow.
    if (sinceUnix < ceil<seconds>(WallTime::min().time_since_epoch()) ||
        sinceUnix > floor<seconds>(WallTime::max().time_since_epoch())) {
        return std::nullopt;
    }
    return WallTime{duration_cast<WallTime::duration>(sinceUnix)};
}

}  // namespace

std::string toLocalDateTimeText(WallTime t) { return formatLocal(t, "%m/%d/%Y %H:%M:%S"); }

std::optional<WallTime> parseLocalDateTimeText(std::string_view text) {
    return parseLocal(text, kTextLayout, "%m/%d/%Y %H:%M:%S");
}

std::string toLocalIsoText(WallTime t) { return formatLocal(t, "%Y-%m-%dT%H:%M:%S"); }

std::optional<WallTime> parseLocalIsoText(std::string_view text) {
    // The layout's 'T' must match literally, so a text with a space between date and time is
    // refused.
    return parseLocal(text, kIsoLayout, "%Y-%m-%dT%H:%M:%S");
}

}  // namespace eng
