#pragma once
// How loud a sound is, and how it is panned, for where it plays relative to the listener.
//
// A 2D sound (spatial blend 0) plays at full volume in both ears wherever it is. A 3D sound (blend 1)
// fades with distance by its rolloff and pans towards the side it comes from; blends in between mix
// the two. Distances are world units.

#include "engine/core/Math.hpp"

namespace eng {

enum class Rolloff {
    Logarithmic,  // full volume up to minDistance, then minDistance / distance; no further fall past maxDistance
    Linear,       // full volume up to minDistance, falling in a straight line to silence at maxDistance
};

struct SpatialSettings {
    float spatialBlend = 0;  // 0 = 2D, 1 = 3D
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Logarithmic;
};

// Where the sound is heard from.
struct ListenerPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

struct StereoGain {
    float left = 1;
    float right = 1;
};

// Volume factor of a fully 3D sound at `distance`, 0 to 1.
float distanceAttenuation(const SpatialSettings& s, float distance);

// Left and right gains (0 to 1) of a sound at `soundPosition`: attenuation and panning scaled by the
// spatial blend. A sound straight ahead, behind or at the listener is centred (both gains equal).
StereoGain spatialGain(const SpatialSettings& s, const Vec3& soundPosition, const ListenerPose& listener);

}  // namespace eng
