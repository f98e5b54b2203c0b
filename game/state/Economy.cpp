/*
 * Works out changes to stored balances inside a change the caller opens; no function here starts
 * or finishes one. Additions and experience gains stop at the 32-bit limits, while a purchase is
 * refused outright when the balance is short. Raising levels is built on the same addition as the
 * balances.
 */
#include "game/state/Economy.hpp"

#include <algorithm>
#include <limits>

#include "game/state/SeriesLevels.hpp"

namespace game::economy {

namespace {
constexpr const char* kResultKeys[] = {"CashReward",      "GoldReward",      "LevelBonus",       "GameStatus",
                                       "XpReward",        "PlayerGameScore", "XpRewardPaid",     "RewardMultiplier",
                                       kResultSceneKey,   kResultKillsKey,   kResultHeadshotsKey, kResultHealthKey};
}

std::int32_t clampedSum(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Both operands come from 32-bit values or small products of them, far inside 64 bits; clamping
    // them first keeps even extreme callers from overflowing the sum.
    return std::int32_t(std::clamp<std::int64_t>(std::clamp(a, 4 * lo, 4 * hi) + std::clamp(b, 4 * lo, 4 * hi), lo, hi));
}

std::int32_t add(eng::PrefTransaction& change, std::string_view key, std::int64_t delta) {
    const std::int32_t before = change.getInt(key);
    const std::int32_t after = clampedSum(before, delta);
    // An existing key whose value does not move is left alone, but an absent key is written even
    // for a delta of 0.
    if (after != before || !change.hasKey(key)) change.setInt(key, after);
    return after;
}

bool spend(eng::PrefTransaction& change, std::string_view key, std::int64_t cost) {
    const std::int32_t balance = change.getInt(key);
    if (cost < 0 || balance < cost) return false;
    // Here 0 <= cost <= balance, so the narrowing loses nothing and the balance cannot fall below
    // 0.
    change.setInt(key, std::int32_t(balance - cost));
    return true;
}

int addExperience(eng::PrefTransaction& change, std::int64_t inc, int threshold) {
    std::int32_t xp = add(change, kCurrentXpKey, inc);
    if (threshold <= 0 || xp < threshold) return 0;
    // The guard above also keeps this from dividing by zero. With 250 experience and a threshold
    // of 100, 2 levels are raised and 50 stays.
    const int levels = xp / threshold;
    xp -= levels * threshold;
    change.setInt(kCurrentXpKey, xp);
    add(change, "curr_lvl", levels);
    return levels;
}

void deleteResultKeys(eng::PrefTransaction& change) {
    for (const char* key : kResultKeys) change.deleteKey(key);
}

std::string saveFailureMessage(eng::WriteFailure failure) {
    switch (failure) {
        case eng::WriteFailure::DiskFull: return "Could not save: the disk is full";
        case eng::WriteFailure::Busy: return "Could not save: the save file is in use by another program";
        default: return "Could not save: the save file could not be written";
    }
}

}  // namespace game::economy
