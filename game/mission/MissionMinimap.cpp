/*
 * Keeps the markers on the application's shared minimap in step with the enemies in the scene. A
 * timed refresh searches for each kind of enemy and hands those it finds to mark, which adds or
 * removes a marker. marked_ remembers the markers added here, so that only these are taken away
 * again.
 */
#include "game/mission/MissionMinimap.hpp"

#include <algorithm>

#include "engine/effects/Minimap.hpp"
#include "game/enemies/CarMoveAndDestory.hpp"
#include "game/enemies/EnemyAIController.hpp"
#include "game/enemies/HeliAIController.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"

namespace game {

void MissionMinimap::Start() {
    eng::Minimap& map = eng::Minimap::of(app());
    map.center = player ? player : eng::Ref<eng::GameObject>(&gameObject());
    map.range = kRange;
    map.rotateWithCenter = true;
    refresh();
}

void MissionMinimap::Update() {
    // nextRefresh_ spaces out the searches by type, which go through the scene's objects four
    // times per refresh.
    if (time().time < nextRefresh_) return;
    nextRefresh_ = time().time + kRefreshSeconds;
    refresh();
}

void MissionMinimap::OnDestroy() {
    eng::Minimap& map = eng::Minimap::of(app());
    // The map outlives this component, so the centre is cleared, but only while it is still the
    // one set in Start.
    if (map.center.get() == player.get() || map.center.get() == &gameObject()) map.center = nullptr;
}

bool MissionMinimap::isMine(const eng::GameObject& enemy) const {
    for (const auto& m : marked_)
        if (m.get() == &enemy) return true;
    return false;
}

// Only markers this map set are taken away: another owner's (a sky diver's) stay as they are.
void MissionMinimap::mark(eng::GameObject& enemy, bool alive, const eng::Vec4& color) {
    eng::Minimap& map = eng::Minimap::of(app());
    const bool mine = isMine(enemy);
    // An enemy that already has another owner's marker is skipped and never enters marked_, so its
    // death leaves that marker alone.
    if (alive && !mine && !map.hasMarker(enemy)) {
        map.attachMarker(enemy, "enemy", kMarkerSize, color);
        marked_.emplace_back(&enemy);
    } else if (!alive && mine) {
        map.removeMarker(enemy);
        std::erase_if(marked_, [&](const auto& m) { return m.get() == &enemy; });
    }
}

void MissionMinimap::refresh() {
    eng::Application& a = app();
    for (SniperEnemies* rifleman : a.findObjectsOfType<SniperEnemies>())
        if (!rifleman->gameObject().getComponent<SkyDiver>())
            mark(rifleman->gameObject(), !rifleman->dead, kRiflemanColor);
    for (EnemyAIController* walker : a.findObjectsOfType<EnemyAIController>())
        mark(walker->gameObject(), !walker->dead, kWalkerColor);
    for (CarMoveAndDestory* car : a.findObjectsOfType<CarMoveAndDestory>())
        mark(car->gameObject(), !car->dead, kVehicleColor);
    // A helicopter's death is read from its engine, not from the controller as with the other
    // kinds.
    for (HeliAIController* heli : a.findObjectsOfType<HeliAIController>())
        mark(heli->gameObject(), !heli->engine.isDestory, kVehicleColor);
    // Destroyed objects drop out of the map by themselves; forget them here too.
    std::erase_if(marked_, [](const auto& m) { return !m; });
}

}  // namespace game
