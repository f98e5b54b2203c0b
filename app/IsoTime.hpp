#pragma once
// The moment given to --now, in ISO-8601: "2026-12-23T10:00:00Z" (UTC), "2026-12-23T10:00:00+01:00"
// (an offset from UTC), "2026-12-23T10:00:00" (local time) or "2026-12-23" (local midnight). Seconds
// may be left out ("T10:00") or carry a fraction ("T10:00:00.25Z").

#include <optional>
#include <string_view>

#include "engine/core/WallClock.hpp"

namespace longshot {

// The years the game's clock can hold (it counts nanoseconds in 64 bits).
inline constexpr int kFirstYear = 1678;
inline constexpr int kLastYear = 2261;

// nullopt when `text` is not one of the forms above, not a real calendar date and time of day, or
// in a year outside kFirstYear to kLastYear.
std::optional<eng::WallTime> parseIsoTime(std::string_view text);

}  // namespace longshot
