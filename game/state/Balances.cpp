/*
 * Adds to stored integers with a 64-bit sum that stops at the 32-bit limits, so 2147483647 plus 1
 * stays 2147483647.
 */
#include "game/state/Balances.hpp"

#include <algorithm>
#include <limits>

namespace game {

std::int32_t clampedSum(std::int64_t a, std::int64_t b) {
    return std::int32_t(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

int addToKey(eng::PrefStore& prefs, const char* key, std::int64_t value) {
    prefs.setInt(key, clampedSum(prefs.getInt(key), value));
    return prefs.getInt(key);
}

}  // namespace game
