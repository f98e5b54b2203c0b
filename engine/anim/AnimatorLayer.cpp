/*
 * Steps one animator layer through its states: each step moves the current state's normalized time
 * on, then either continues the running cross-fade or looks for one transition to start. Call
 * reset first, since it picks the starting state, and pass the same definition to later calls
 * because states are kept as indices into it. During a fade both states advance, and the source
 * stays current until the fade time has run out.
 */
#include "engine/anim/AnimatorLayer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

int indexOf(const AnimatorLayerDef& def, const std::string& name) {
    for (size_t i = 0; i < def.states.size(); ++i)
        if (def.states[i].name == name) return int(i);
    return -1;
}

// A speed parameter that cannot be found leaves the state's own speed unchanged.
float effectiveSpeed(const AnimatorStateDef& s, const AnimatorParameters& params) {
    float speed = s.speed;
    if (!s.speedParameter.empty()) {
        int p = params.find(s.speedParameter);
        if (p >= 0) speed *= params.value(p);
    }
    return speed;
}

// Normalized time gained in `dt` seconds.
float advance(const AnimatorStateDef& s, const AnimatorParameters& params, float dt) {
    // The lower bound on length avoids a division by zero. With length 2, speed 1.5 and dt 0.1 the
    // gain is 0.075.
    return dt * effectiveSpeed(s, params) / std::max(s.length, 1e-4f);
}

// Whether the state's time reached `exit` during this step (from `before` to `after`). A looping state
// with an exit inside one loop offers it once per loop, as its time passes that point again.
bool exitTimeReached(const AnimatorStateDef& s, float before, float after, float exit) {
    if (exit <= 0) return true;
    if (after < exit) return false;
    if (!s.loop || exit >= 1) return true;
    // Finds the latest time the exit point was passed. With exit 0.75, a step from 1.6 to 1.8
    // gives 1.75 and counts; the next step, from 1.8 to 1.9, gives 1.75 again and does not.
    float lastCrossing = std::floor(after - exit) + exit;
    return before < lastCrossing;
}

}  // namespace

void AnimatorLayer::reset(const AnimatorLayerDef& def) {
    // An empty or unknown default name gives -1, which max turns into the first state. Only a
    // layer without states keeps -1, and step then does nothing.
    current_ = def.states.empty() ? -1 : std::max(0, indexOf(def, def.defaultState));
    currentTime_ = 0;
    next_ = -1;
    nextTime_ = 0;
    fadeElapsed_ = fadeDuration_ = 0;
    weight = def.weight;
}

void AnimatorLayer::step(float dt, const AnimatorLayerDef& def, AnimatorParameters& params) {
    if (current_ < 0) return;
    float before = currentTime_;
    currentTime_ += advance(def.states[size_t(current_)], params, dt);
    if (next_ >= 0) {
        nextTime_ += advance(def.states[size_t(next_)], params, dt);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            // The target keeps the time it gained while fading in, so its clip does not jump back
            // when it becomes current.
            currentTime_ = nextTime_;
            next_ = -1;
            nextTime_ = fadeElapsed_ = fadeDuration_ = 0;
        }
        return;  // a cross-fade is not interrupted
    }
    if (const AnimatorTransition* t = firingTransition(def, params, before)) {
        params.consumeTriggers(t->conditions);
        begin(def, *t);
    }
}

const AnimatorTransition* AnimatorLayer::firingTransition(const AnimatorLayerDef& def, const AnimatorParameters& params,
                                                          float timeBefore) const {
    const AnimatorStateDef& state = def.states[size_t(current_)];
    auto fires = [&](const AnimatorTransition& t) {
        int to = indexOf(def, t.to);
        // Skipping unknown targets here is what lets begin use its index unchecked.
        if (to < 0) return false;
        // Otherwise an any-state transition whose conditions stay true would keep re-entering its
        // own state.
        if (t.from.empty() && to == current_ && !t.canTransitionToSelf) return false;
        if (t.exitTime && !exitTimeReached(state, timeBefore, currentTime_, *t.exitTime)) return false;
        // An empty condition list passes, so a transition can fire on its exit time alone.
        return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return params.holds(c); });
    };
    for (const auto& t : def.transitions)
        if (t.from.empty() && fires(t)) return &t;
    for (const auto& t : def.transitions)
        if (t.from == state.name && fires(t)) return &t;
    return nullptr;
}

void AnimatorLayer::begin(const AnimatorLayerDef& def, const AnimatorTransition& t) {
    int to = indexOf(def, t.to);
    if (t.duration <= 0) {
        current_ = to;
        currentTime_ = 0;
        return;
    }
    next_ = to;
    nextTime_ = 0;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

float AnimatorLayer::transitionProgress() const {
    if (next_ < 0 || fadeDuration_ <= 0) return 0;
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f);
}

AnimatorStateInfo AnimatorLayer::info(const AnimatorLayerDef& def, int state, float time) {
    // The default result has an empty name, so isName is false for every query.
    if (state < 0 || size_t(state) >= def.states.size()) return {};
    const AnimatorStateDef& s = def.states[size_t(state)];
    return {s.name, time, s.length, s.loop, s.speed};
}

}  // namespace eng
