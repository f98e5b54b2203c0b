#pragma once
// The moment given to --now, in ISO-8601: "2026-12-23T10:00:00Z" (UTC), "2026-12-23T10:00:00+01:00"
// (an offset from UTC), "2026-12-23T10:00:00" (local time) or "2026-12-23" (local midnight). Seconds
// may be left out ("T10:00") or carry a fraction ("T10:00:00.25Z").

#include <optional>
#include <string_view>

#include "engine/core/WallClock.hpp"

namespace longshot {

// nullopt when `text` is not one of the forms above or not a real calendar date and time of day.
std::optional<eng::WallTime> parseIsoTime(std::string_view text);

}  // namespace longshot
