#pragma once
// One layer of a running animator: its current state, the state it is fading to, and their times.

#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/AnimatorParameters.hpp"

namespace eng {

// What a layer reports about one of its states. normalizedTime is the time in the state divided by its
// length and is not wrapped: 1.5 is one and a half loops of a looping state, or half a clip length
// past the end of a non-looping one.
struct AnimatorStateInfo {
    std::string name;  // empty when there is no such state
    float normalizedTime = 0;
    float length = 0;  // seconds at speed 1
    bool loop = false;
    float speed = 1;

    bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

class AnimatorLayer {
public:
    // Enters the layer's default state at time 0.
    void reset(const AnimatorLayerDef& def);
    // Advances the layer by `dt` seconds (already multiplied by the animator's speed) and fires at
    // most one transition.
    void step(float dt, const AnimatorLayerDef& def, AnimatorParameters& params);

    AnimatorStateInfo current(const AnimatorLayerDef& def) const { return info(def, current_, currentTime_); }
    AnimatorStateInfo next(const AnimatorLayerDef& def) const { return info(def, next_, nextTime_); }
    bool inTransition() const { return next_ >= 0; }
    // 0..1 through the cross-fade; 0 when not in transition.
    float transitionProgress() const;

    float weight = 1;

private:
    static AnimatorStateInfo info(const AnimatorLayerDef& def, int state, float time);
    const AnimatorTransition* firingTransition(const AnimatorLayerDef& def, const AnimatorParameters& params,
                                               float timeBefore) const;
    void begin(const AnimatorLayerDef& def, const AnimatorTransition& t);

    int current_ = -1;
    float currentTime_ = 0;  // normalized
    int next_ = -1;
    float nextTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace eng
