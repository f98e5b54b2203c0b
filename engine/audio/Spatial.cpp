#include "engine/audio/Spatial.hpp"

#include <algorithm>

namespace eng {

float distanceAttenuation(const SpatialSettings& s, float distance) {
    float minD = std::max(s.minDistance, 1e-4f);
    float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD) return 1.f;
    switch (s.rolloff) {
        case Rolloff::Linear:
            if (maxD <= minD) return 0.f;
            return std::clamp((maxD - distance) / (maxD - minD), 0.f, 1.f);
        case Rolloff::Logarithmic:
            break;
    }
    return minD / std::min(distance, maxD);
}

StereoGain spatialGain(const SpatialSettings& s, const Vec3& soundPosition, const ListenerPose& listener) {
    float blend = clamp01(s.spatialBlend);
    if (blend <= 0.f) return {1.f, 1.f};

    Vec3 offset = soundPosition - listener.position;
    float distance = glm::length(offset);
    float attenuation = lerp(1.f, distanceAttenuation(s, distance), blend);

    // Balance panning: the far ear fades to silence as the sound moves to the side; the near ear stays
    // at full level, so a centred sound is as loud as a 2D one.
    float pan = 0;
    if (distance > 1e-4f) pan = glm::dot(offset / distance, listener.rotation * kRight) * blend;
    float left = std::min(1.f, 1.f - pan);
    float right = std::min(1.f, 1.f + pan);
    return {left * attenuation, right * attenuation};
}

}  // namespace eng
