/*
 * Finds an object's surface by its tag first and its drawn material second, and plays that
 * surface's bank clip as a positioned sound.
 */
#include "game/mission/SurfaceSounds.hpp"

#include "engine/render/ShapeRenderer.hpp"
#include "game/services/SoundChoices.hpp"

namespace game {

Surface surfaceOf(const eng::GameObject& object) {
    for (const char* tag : {"Head", "Body", "Legs", "Player"})
        if (object.compareTag(tag)) return Surface::Flesh;
    // The search starts at the object itself, and the nearest ShapeRenderer decides.
    for (const eng::GameObject* o = &object; o; o = o->parent())
        if (const auto* shape = o->getComponent<eng::ShapeRenderer>())
            return surfaceOfMaterial(shape->material);
    return Surface::Concrete;
}

eng::PointSound impactHearing(float volume) {
    eng::PointSound s;
    s.volume = volume;
    s.spatialBlend = 1;
    s.minDistance = 8;
    s.maxDistance = 400;
    return s;
}

void playImpactSound(eng::Application& app, Surface surface, const eng::Vec3& point, float volume) {
    // The enum value is the index into hits; a surface with no clip stays silent.
    const eng::AudioClipPtr& clip = SoundBank::of(app).hits[size_t(surface)];
    if (clip) eng::Audio::of(app).playClipAtPoint(clip, point, impactHearing(volume));
}

}  // namespace game
