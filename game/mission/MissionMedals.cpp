#include "game/mission/MissionMedals.hpp"

namespace game {

Medals medalsFor(const MissionRecord& r) {
    Medals m;
    if (!r.won) return m;
    m.cleared = true;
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

void writeMissionRecord(eng::PrefStore& store, int kills, int headshots, int healthPercent) {
    store.setInt(kResultKillsKey, kills);
    store.setInt(kResultHeadshotsKey, headshots);
    store.setInt(kResultHealthKey, healthPercent);
}

}  // namespace game
