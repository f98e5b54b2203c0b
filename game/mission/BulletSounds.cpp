/*
 * Tests the stretch flown in each physics step against the listener, so a fast bullet cannot slip
 * past the ear between two positions, and cracks at most once. Start has to set last_ first, or
 * the first stretch would begin at the origin. Strikes come separately, through collisions.
 */
#include "game/mission/BulletSounds.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/physics/Collision.hpp"
#include "game/mission/SurfaceSounds.hpp"

namespace game {

std::optional<BulletSounds::PassBy> BulletSounds::passBy(const eng::Vec3& from, const eng::Vec3& to,
                                                         const eng::Vec3& ear) {
    const eng::Vec3 way = to - from;
    const float length2 = glm::dot(way, way);
    if (length2 <= 0) return std::nullopt;
    // Share of the way at which the ear is nearest: flying from 0 to 10 m with the ear beside the
    // 4 m mark gives 0.4.
    const float t = glm::dot(ear - from, way) / length2;
    if (t <= 0 || t >= 1) return std::nullopt;
    const eng::Vec3 point = from + way * t;
    return PassBy{glm::distance(point, ear), point};
}

void BulletSounds::Start() {
    last_ = transform().position();
    if (!crack) crack = SoundBank::of(app()).rifleCrack;
}

void BulletSounds::FixedUpdate() {
    const eng::Vec3 now = transform().position();
    if (!cracked_ && crack) {
        const eng::Vec3 ear = eng::Audio::of(app()).listenerPose().position;
        if (auto by = passBy(last_, now, ear); by && by->distance < kCrackMetres) {
            cracked_ = true;
            // Louder the nearer it passes; heard from the side it passed on.
            eng::PointSound heard;
            // 1 at 0 m, 0.7 at 2 m, falling towards 0.4 at the 4 m limit.
            heard.volume = 1 - 0.6f * by->distance / kCrackMetres;
            heard.spatialBlend = 0.6f;
            heard.minDistance = kCrackMetres;
            eng::Audio::of(app()).playClipAtPoint(crack, by->point, heard);
        }
    }
    last_ = now;
}

void BulletSounds::OnCollisionEnter(const eng::Collision& collision) {
    const eng::GameObject* hit = collision.gameObject;
    if (!hit || hit->compareTag("Player")) return;
    playImpactSound(app(), surfaceOf(*hit), transform().position(), 0.8f);
}

}  // namespace game
