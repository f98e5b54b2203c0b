#pragma once
// The kit's sounds: a clip played once at a point (heard in full, as the HUD sounds are). A clip that
// is not set plays nothing.

#include "engine/audio/Audio.hpp"

namespace eng::fps {

inline void playKitSound(Application& app, const AudioClipPtr& clip, const Vec3& position, float volume = 1) {
    if (clip) Audio::of(app).playClipAtPoint(clip, position, volume);
}

}  // namespace eng::fps
