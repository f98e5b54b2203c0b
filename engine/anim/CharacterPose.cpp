/*
 * Turns an animator's parameters and state times into the numbers of a character pose. The
 * controller's rig names what to read; each state channel is matched by name against its layer's
 * current state, then the one being faded to. Channels that match nothing leave their defaults in
 * the pose.
 */
#include "engine/anim/CharacterPose.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"

namespace eng {

float evaluateCurve(const std::vector<Vec2>& keys, float x) {
    if (keys.empty()) return 0;
    if (x <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (x <= keys[i].x) {
            const Vec2& a = keys[i - 1];
            const Vec2& b = keys[i];
            float span = b.x - a.x;
            // With keys (0, 0) and (2, 1), x = 0.5 gives 0 + 1 * 0.5 / 2 = 0.25.
            return span <= 0 ? b.y : a.y + (b.y - a.y) * (x - a.x) / span;
        }
    }
    return keys.back().y;
}

namespace {

// The normalized time of the channel's state while it is current or being faded to.
bool stateTime(const Animator& a, const PoseStateChannel& c, float& time) {
    if (c.state.empty() || c.layer < 0 || c.layer >= a.layerCount()) return false;
    AnimatorStateInfo cur = a.currentState(c.layer);
    // The current state is tested first, so a state fading into itself reports the time of the
    // outgoing run.
    if (cur.isName(c.state)) {
        time = cur.normalizedTime;
        return true;
    }
    AnimatorStateInfo next = a.nextState(c.layer);
    if (next.isName(c.state)) {
        time = next.normalizedTime;
        return true;
    }
    return false;
}

float numberOrZero(const Animator& a, const std::string& name) { return name.empty() ? 0.f : a.parameterValue(name); }

}  // namespace

CharacterPose poseFor(const Animator& animator) {
    CharacterPose pose;
    const AnimatorController* controller = animator.controller();
    if (!controller) return pose;
    const PoseRig& rig = controller->pose;

    pose.aimYaw = std::clamp(numberOrZero(animator, rig.aimYawParameter), -rig.maxAimYaw, rig.maxAimYaw);
    pose.aimPitch = std::clamp(numberOrZero(animator, rig.aimPitchParameter), -rig.maxAimPitch, rig.maxAimPitch);
    // Without a parameter the curve is not read at all, as its value at 0 need not be upright.
    if (!rig.crouchParameter.empty())
        pose.crouch = std::clamp(evaluateCurve(rig.crouchCurve, animator.parameterValue(rig.crouchParameter)), 0.f, 1.f);
    pose.moveSpeed = std::max(0.f, numberOrZero(animator, rig.moveParameter));
    pose.firing = numberOrZero(animator, rig.firingParameter) != 0;

    float t = 0;
    // Drops the whole loops: a time of 2.3 gives phase 0.3.
    if (stateTime(animator, rig.locomotion, t)) pose.walkPhase = t - std::floor(t);
    // The time is written only on a match, so progress is set only together with its flag.
    if ((pose.reloading = stateTime(animator, rig.reload, t))) pose.reloadProgress = clamp01(t);
    if ((pose.hitReacting = stateTime(animator, rig.hit, t))) pose.hitProgress = clamp01(t);
    // At half progress a 90 degree fall has tipped 22.5 degrees.
    if ((pose.dying = stateTime(animator, rig.death, t))) {
        pose.deathProgress = clamp01(t);
        // The body tips slowly at first and hits the ground fast, as a fall does.
        pose.deathFallAngle = rig.deathFallDegrees * pose.deathProgress * pose.deathProgress;
    }
    pose.airborne = stateTime(animator, rig.airborne, t);
    return pose;
}

}  // namespace eng
