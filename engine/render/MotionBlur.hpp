#pragma once
// A camera's motion blur: while it is enabled on the object of the camera the window draws from, each
// frame keeps `amount` of the picture before it, so what sweeps across the view leaves a streak. Plain
// data: the window's frame loop blends the pictures (engine/platform/MotionBlurPass).

#include "engine/core/Component.hpp"

namespace eng {

class MotionBlur : public Component {
public:
    static constexpr float kMostKept = 0.95f;  // more would freeze the picture

    float amount = 0.6f;  // share of the previous picture kept in each new one, 0 to kMostKept
};

}  // namespace eng
