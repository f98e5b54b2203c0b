/*
 * Checks the conversions between WallTime, UTC tick counts, their decimal binary form and two
 * local date-time texts. A tick is 100 ns, counted from 0001-01-01, and the binary form is that
 * count with the top bit of a 64-bit integer set as a local marker. Zone-dependent checks run
 * while a LocalZone object is alive. TZ belongs to the whole process, so these tests must not
 * share it with threads that read or change the zone at the same time.
 */
#include "engine/core/DateTime.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

namespace {

using namespace std::chrono;
using eng::WallTime;

// Sets TZ for its lifetime. Uses the named zone when the system has its data, otherwise the POSIX
// rule that matches it for the years these tests use, so the results are the same either way.
class LocalZone {
public:
    LocalZone(const char* name, const char* posixRule) {
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        const bool haveData = std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / name);
        setenv("TZ", haveData ? name : posixRule, 1);
        // Makes the C library read TZ again; without it, conversions could go on using the
        // previous zone.
        tzset();
    }
    ~LocalZone() {
        // An empty optional means TZ was not set at all, so it is removed again rather than set to
        // some value.
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A copy would restore TZ a second time. The factories below can still return by value,
    // because C++17 builds the returned object directly in the caller's variable.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> previous_;
};

LocalZone utc() { return LocalZone("UTC", "UTC0"); }
// POSIX offsets count westward, so EST5 is UTC-5 and IST-5:30 is UTC+5:30. M3.2.0 and M11.1.0 are
// the second Sunday of March and the first Sunday of November, when daylight time starts and ends.
LocalZone newYork() { return LocalZone("America/New_York", "EST5EDT,M3.2.0,M11.1.0"); }
LocalZone kolkata() { return LocalZone("Asia/Kolkata", "IST-5:30"); }

// Does not check the date; callers must pass a real one inside the range of WallTime, roughly 1677
// to 2262, because its 64-bit nanosecond count overflows beyond that.
constexpr WallTime at(year_month_day date, hours h = hours{0}, minutes m = minutes{0}, seconds s = seconds{0}) {
    return WallTime{sys_days{date}} + h + m + s;
}

const WallTime kNewYear2024 = at(2024y / January / 1);

TEST(BinaryTimestamp, NewYear2024IsTheReferenceTextInEveryZone) {
    for (auto makeZone : {utc, newYork, kolkata}) {
        // Lives for one pass of the loop, so TZ is restored before the next zone is set.
        const LocalZone zone = makeZone();
        // The tick count is 638,396,640,000,000,000; setting the top bit subtracts 2^63 from it,
        // which gives this negative number.
        EXPECT_EQ(eng::toBinaryTimestamp(kNewYear2024), "-8584975396854775808");
        EXPECT_EQ(eng::fromBinaryTimestamp("-8584975396854775808"), kNewYear2024);
    }
}

TEST(BinaryTimestamp, KnownInstantsEncodeAndDecodeExactly) {
    struct Case {
        WallTime t;
        const char* text;
    };
    const Case cases[] = {
        {at(1970y / January / 1), "-8602016068854775808"},
        {at(2024y / July / 4, hours{16}), "-8584814980854775808"},
        {at(1700y / March / 1, hours{12}), "-8687168020854775808"},
        {at(2262y / January / 1), "-8509869604854775808"},
    };
    // An offset with a half hour would show up in the digits if local time leaked into the UTC
    // count.
    const LocalZone zone = kolkata();
    for (const Case& c : cases) {
        EXPECT_EQ(eng::toBinaryTimestamp(c.t), c.text);
        EXPECT_EQ(eng::fromBinaryTimestamp(c.text), c.t) << c.text;
    }
}

TEST(BinaryTimestamp, RoundTripsToTheTickAndDropsWhatIsFinerThan100ns) {
    const LocalZone zone = newYork();
    const WallTime epoch{};
    struct Case {
        WallTime in;
        WallTime out;
    };
    // In the third case 123,456,789 ns is 1,234,567 whole ticks and the last 89 ns are lost. In
    // the fourth, cutting toward zero would give the epoch itself, while rounding down gives the
    // tick before it.
    const Case cases[] = {
        {kNewYear2024, kNewYear2024},
        {kNewYear2024 + nanoseconds{123'456'700}, kNewYear2024 + nanoseconds{123'456'700}},
        {kNewYear2024 + nanoseconds{123'456'789}, kNewYear2024 + nanoseconds{123'456'700}},
        {epoch - nanoseconds{50}, epoch - nanoseconds{100}},  // rounds down, also before 1970
        {at(1677y / December / 31), at(1677y / December / 31)},
        {at(2262y / April / 1, hours{23}, minutes{47}), at(2262y / April / 1, hours{23}, minutes{47})},
    };
    for (const Case& c : cases) {
        const auto back = eng::fromBinaryTimestamp(eng::toBinaryTimestamp(c.in));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->time_since_epoch().count(), c.out.time_since_epoch().count());
    }
    EXPECT_EQ(eng::toUtcTicks(epoch - nanoseconds{50}), eng::kUnixEpochTicks - 1);
}

TEST(BinaryTimestamp, ReadingClearsBothTopBitsAndRejectsWhatIsNotAnInteger) {
    // Without the local marker, and with the other kind bit (62) set instead, the ticks still read.
    EXPECT_EQ(eng::fromBinaryTimestamp("638396640000000000"), kNewYear2024);
    // This is 2^62, or 4,611,686,018,427,387,904, plus the same tick count, so keeping only the
    // low 62 bits yields the same instant.
    EXPECT_EQ(eng::fromBinaryTimestamp("5250082658427387904"), kNewYear2024);

    // The whole text has to be a decimal integer that fits in 64 bits: spaces, a plus sign, a
    // fraction, a hex prefix or twenty nines all make it fail.
    for (const char* bad : {"", "-", "abc", "12a", " -8584975396854775808", "-8584975396854775808 ",
                            "+638396640000000000", "1.5", "99999999999999999999", "0x10"}) {
        EXPECT_EQ(eng::fromBinaryTimestamp(bad), std::nullopt) << '"' << bad << '"';
    }
    // Integers whose ticks lie outside WallTime's years 1677..2262: 0001-01-01, and 9999-12-31.
    EXPECT_EQ(eng::fromBinaryTimestamp("-9223372036854775808"), std::nullopt);
    EXPECT_EQ(eng::fromBinaryTimestamp(std::to_string(eng::toLocalBinary(3'155'378'975'999'999'999))), std::nullopt);
}

TEST(BinaryTimestamp, NegativeTickCountsWrapBy2To62AndUnwrapOnReading) {
    // Only tick counts can be negative: WallTime starts in 1677, far after 0001-01-01.
    struct Case {
        std::int64_t ticks;
        std::int64_t binary;
    };
    // For -1, adding 2^62 gives 4,611,686,018,427,387,903, and the marker then subtracts 2^63. For
    // UTC+14, 14 hours are 504,000,000,000 ticks, which is how far that result lies below -2^62.
    const Case cases[] = {
        {0, std::numeric_limits<std::int64_t>::min()},
        {-1, -4'611'686'018'427'387'905},                 // (2^62 - 1) with the top bit set
        {-14 * 3600 * eng::kTicksPerSecond, -4'611'686'522'427'387'904},  // local 0001-01-01 00:00 at UTC+14
        {638'396'640'000'000'000, -8'584'975'396'854'775'808},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::toLocalBinary(c.ticks), c.binary) << c.ticks;
        EXPECT_EQ(eng::utcTicksFromBinary(c.binary), c.ticks) << c.binary;
    }
    // Only the last day below 2^62 unwraps (no zone is a day away from UTC); a full day does not.
    EXPECT_EQ(eng::utcTicksFromBinary(eng::toLocalBinary(-eng::kTicksPerDay)),
              (std::int64_t{1} << 62) - eng::kTicksPerDay);
}

TEST(BinaryTimestamp, TickCountsOutsideWallTimeClamp) {
    // The same two tick counts make fromBinaryTimestamp return nullopt above; this lower-level
    // conversion clamps them instead, so a caller that must detect the overflow has to check
    // before calling it.
    EXPECT_EQ(eng::fromUtcTicks(0), WallTime::min());
    EXPECT_EQ(eng::fromUtcTicks(3'155'378'975'999'999'999), WallTime::max());
    EXPECT_EQ(eng::fromUtcTicks(eng::kUnixEpochTicks), WallTime{});
}

TEST(LocalDateTimeText, FollowsTheLocalZoneWhileTheBinaryFormStaysUtc) {
    struct Case {
        // Holds the factory, not a LocalZone, because building the array would otherwise set TZ
        // for every case at once and leave the last one in force.
        LocalZone (*zone)();
        WallTime instant;
        const char* text;
    };
    const Case cases[] = {
        {utc, kNewYear2024, "01/01/2024 00:00:00"},
        {newYork, kNewYear2024, "12/31/2023 19:00:00"},                             // EST, UTC-5
        {newYork, at(2024y / July / 4, hours{16}), "07/04/2024 12:00:00"},          // EDT, UTC-4
        {kolkata, at(2024y / July / 4, hours{16}), "07/04/2024 21:30:00"},          // UTC+5:30
        {kolkata, at(2024y / February / 29, hours{6}, minutes{29}, seconds{59}), "02/29/2024 11:59:59"},
    };
    for (const Case& c : cases) {
        const LocalZone zone = c.zone();
        EXPECT_EQ(eng::toLocalDateTimeText(c.instant), c.text);
        EXPECT_EQ(eng::toLocalDateTimeText(c.instant + milliseconds{999}), c.text) << "seconds round down";
        // Parsing gives back the whole second, so text made from an instant with a fraction does
        // not return that fraction.
        EXPECT_EQ(eng::parseLocalDateTimeText(c.text), c.instant) << c.text;
    }

    // Local midnight of 2024-01-01 is a different instant in each zone, and its binary form is that
    // instant's UTC tick count with the marker.
    {
        const LocalZone zone = newYork();
        const auto midnight = eng::parseLocalDateTimeText("01/01/2024 00:00:00");
        ASSERT_TRUE(midnight);
        // Five hours are 180,000,000,000 ticks, so this is the New Year value plus that amount. In
        // Kolkata, midnight comes 5.5 hours before UTC midnight, so 198,000,000,000 ticks are
        // subtracted.
        EXPECT_EQ(eng::toBinaryTimestamp(*midnight), "-8584975216854775808");  // 05:00 UTC
    }
    {
        const LocalZone zone = kolkata();
        const auto midnight = eng::parseLocalDateTimeText("01/01/2024 00:00:00");
        ASSERT_TRUE(midnight);
        EXPECT_EQ(eng::toBinaryTimestamp(*midnight), "-8584975594854775808");  // 18:30 UTC the day before
    }
    {
        const LocalZone zone = utc();
        // One nanosecond before the epoch belongs to the previous second; cutting toward zero
        // would print 1970 instead.
        EXPECT_EQ(eng::toLocalDateTimeText(WallTime{} - nanoseconds{1}), "12/31/1969 23:59:59");
    }
}

TEST(LocalDateTimeText, RejectsAnythingButARealDateInTheExactForm) {
    const LocalZone zone = utc();
    // The list moves from wrong shape, through non-digits in the right shape, to fields out of
    // range. February 29 fails in 2023 because it is no leap year, second 60 is refused, and the
    // year 3000 is a real date that WallTime cannot hold.
    for (const char* bad : {"", "01/01/2024", "01/01/2024 00:00", "1/01/2024 00:00:00", "01/01/2024 00:00:00 ",
                            " 01/01/2024 00:00:0", "2024-01-01 00:00:00", "01/01/2024T00:00:00", "01-01-2024 00:00:00",
                            "ab/cd/efgh ij:kl:mn", "13/01/2024 00:00:00", "00/01/2024 00:00:00", "02/30/2024 00:00:00",
                            "02/29/2023 00:00:00", "01/00/2024 00:00:00", "01/01/2024 24:00:00", "01/01/2024 00:60:00",
                            "01/01/2024 00:00:60", "01/01/3000 00:00:00"}) {
        EXPECT_EQ(eng::parseLocalDateTimeText(bad), std::nullopt) << '"' << bad << '"';
    }
}

TEST(LocalIsoText, WritesAndReadsTheLocalDateAndTimeInIso8601) {
    struct Case {
        LocalZone (*zone)();
        WallTime instant;
        const char* text;
    };
    const Case cases[] = {
        {utc, kNewYear2024, "2024-01-01T00:00:00"},
        {newYork, kNewYear2024, "2023-12-31T19:00:00"},
        {kolkata, at(2024y / February / 29, hours{6}, minutes{29}, seconds{59}), "2024-02-29T11:59:59"},
    };
    for (const Case& c : cases) {
        const LocalZone zone = c.zone();
        EXPECT_EQ(eng::toLocalIsoText(c.instant + milliseconds{999}), c.text) << "seconds round down";
        EXPECT_EQ(eng::parseLocalIsoText(c.text), c.instant) << c.text;
    }
    // Each case's zone has already been restored when its pass ended, so the rejection checks need
    // one of their own.
    const LocalZone zone = utc();
    // A trailing Z or a fraction is refused as well: the text stands for local time in whole
    // seconds and carries no zone.
    for (const char* bad : {"", "2024-01-01", "2024-01-01 00:00:00", "2024-01-01T00:00:00Z", "2024-01-01T00:00",
                            "2024-02-30T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00", "01/01/2024 00:00:00",
                            "2024-01-01T00:00:00.5"}) {
        EXPECT_EQ(eng::parseLocalIsoText(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
