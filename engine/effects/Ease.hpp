#pragma once
// Ease curves for tweens: f(0) = 0 and f(1) = 1; between, the shape of the motion. The "back" curves
// overshoot (OutBack passes 1 before settling, InBack dips below 0 first), elastic and bounce ring out.

namespace eng {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack,
    OutElastic,
    OutBounce,
};

// The eased fraction for `t` in 0..1 (t is clamped).
float ease(Ease curve, float t);

}  // namespace eng
