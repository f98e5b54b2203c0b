// The moments --now accepts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/IsoTime.hpp"

using longshot::parseIsoTime;
using namespace std::chrono;

namespace {

// Parses date and time texts and compares the results with moments built from calendar parts in
// UTC. Texts that name a zone don't depend on the machine, but those without one are read as local
// time, so a fixture fixes the zone for the accepted forms and puts the old one back afterwards.
// Malformed and impossible texts must give no value at all.
eng::WallTime utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

// Runs the test in a fixed local zone one hour ahead of UTC (no daylight-saving time).
class IsoTimeOneHourAhead : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a copy, because the pointer from getenv may not survive the setenv below.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        // POSIX counts the offset westward, so -1 means one hour ahead of UTC. tzset then makes
        // the C library take it up.
        setenv("TZ", "XXX-1", 1);
        tzset();
    }
    void TearDown() override {
        // An unset variable is not the same as an empty one, so it is removed again if it was not
        // there before.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(IsoTimeOneHourAhead, AcceptsEachForm) {
    struct Case {
        const char* text;
        eng::WallTime expected;
    };
    // An offset is subtracted to reach UTC: 10:00 at +01:00 is 9:00, and at -05:30 it is 15:30. A
    // date alone is local midnight, which falls on the day before at 23:00 UTC.
    const Case cases[] = {
        {"2026-12-23T10:00:00Z", utc(2026, 12, 23, 10)},
        {"2026-12-23T10:00:00+01:00", utc(2026, 12, 23, 9)},
        {"2026-12-23T10:00:00-05:30", utc(2026, 12, 23, 15, 30)},
        {"2026-12-23T10:00Z", utc(2026, 12, 23, 10)},
        {"2026-12-23T10:00:00.25Z", utc(2026, 12, 23, 10) + milliseconds(250)},
        {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},
        // No zone: local time, here one hour ahead of UTC.
        {"2026-12-23T10:00:00", utc(2026, 12, 23, 9)},
        {"2026-12-23", utc(2026, 12, 22, 23)},
    };
    for (const Case& c : cases) {
        auto parsed = parseIsoTime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(IsoTime, RefusesMalformedAndImpossibleMoments) {
    // 2026 is no leap year, so its 29 February is refused where that of 2024 is accepted above. A
    // zone after a date without a time is refused too.
    for (const char* text : {"", "2026", "2026-12", "26-12-23", "2026-13-01", "2026-02-29", "2026-12-32", "2026-12-23T",
                             "2026-12-23T24:00:00Z", "2026-12-23T10:60Z", "2026-12-23T10:00:61Z", "2026-12-23T10Z",
                             "2026-12-23T10:00:00.Z", "2026-12-23T10:00:00+1", "2026-12-23T10:00:00+01:00x",
                             "2026-12-23Z", "2026-12-23 10:00:00", " 2026-12-23", "tomorrow"}) {
        EXPECT_FALSE(parseIsoTime(text)) << '"' << text << '"';
    }
}

}  // namespace
