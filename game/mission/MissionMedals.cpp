/*
 * Turns a mission's stored result into medals: writeMissionRecord puts the numbers into a store
 * change, readMissionRecord gathers them together with the win status, and medalsFor judges them
 * without touching the store.
 */
#include "game/mission/MissionMedals.hpp"

namespace game {

Medals medalsFor(const MissionRecord& r) {
    Medals m;
    if (!r.won) return m;
    m.cleared = true;
    // Doubling the headshots avoids the rounding of kills / 2: 3 headshots in 7 kills give 6 >= 7,
    // so no medal.
    m.marksman = r.kills > 0 && 2 * r.headshots >= r.kills;
    m.unhurt = r.healthPercent >= kUnhurtHealthPercent;
    return m;
}

MissionRecord readMissionRecord(const eng::PrefStore& store) {
    MissionRecord r;
    r.won = store.getString("GameStatus") == "GameUp";
    r.kills = store.getInt(kResultKillsKey);
    r.headshots = store.getInt(kResultHeadshotsKey);
    r.healthPercent = store.getInt(kResultHealthKey);
    return r;
}

void writeMissionRecord(eng::PrefTransaction& change, int kills, int headshots, int healthPercent) {
    change.setInt(kResultKillsKey, kills);
    change.setInt(kResultHeadshotsKey, headshots);
    change.setInt(kResultHealthKey, healthPercent);
}

}  // namespace game
