/*
 * Compares the time of each child weapon's latest shot with the one remembered for that gun, and
 * voices the impacts of a newer shot through playImpactSound.
 */
#include "game/mission/ShotImpactSounds.hpp"

#include "game/mission/SurfaceSounds.hpp"

namespace game {

void ShotImpactSounds::LateUpdate() {
    for (eng::fps::Weapon* weapon : gameObject().getComponentsInChildren<eng::fps::Weapon>()) {
        const eng::fps::ShotReport& shot = weapon->lastShot();
        Seen* entry = nullptr;
        for (Seen& s : seen_)
            if (s.weapon.get() == weapon) entry = &s;
        if (!entry) {
            seen_.push_back({weapon, shot.time});  // shots before it was first seen are old news
            continue;
        }
        // An equal time is the same report met again on a later frame; without this test its
        // strikes would replay every frame.
        if (shot.time <= entry->shotAt) continue;
        entry->shotAt = shot.time;
        size_t played = 0;
        for (const eng::fps::ShotImpact& impact : shot.impacts) {
            if (played == kMostStrikesPerShot) break;
            if (impact.damaged || !impact.object) continue;
            playImpactSound(app(), surfaceOf(*impact.object), impact.point);
            ++played;
        }
    }
}

}  // namespace game
