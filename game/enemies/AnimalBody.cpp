/*
 * Rebuilds the body's pose each frame from the clips that are playing. LateUpdate finds the motion
 * of each clip, adds its sine swings, scaled by the clip's weight, to sums that start at zero, and
 * writes the sums to the parts at the end. Only fallen_ carries over between frames.
 */
#include "game/enemies/AnimalBody.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTwoPi = 6.2831853f;

}  // namespace

// The first entry with the clip's name wins; an unlisted clip counts as Idle and so turns the
// head.
AnimalBody::Motion AnimalBody::motionOf(const std::string& clip) const {
    for (const ClipMotion& m : motions)
        if (m.clip == clip) return m.motion;
    return Motion::Idle;
}

void AnimalBody::LateUpdate() {
    if (!clips) clips = gameObject().getComponent<eng::ClipPlayer>();
    if (!clips) return;
    float legSwing[4] = {0, 0, 0, 0};
    float lift = 0, headYaw = 0, headPitch = 0, tailSwing = 0, roll = 0;
    for (const eng::ClipState& c : clips->clips()) {
        if (!c.playing || c.weight <= 0) continue;
        const float w = c.weight;
        const float t = c.normalizedTime();
        // A looping clip keeps only the fraction of its time, so 2.25 plays give 0.25 and a phase
        // of about 1.57; a one-shot clip holds at a full turn, where the sine is back near zero.
        const float phase = kTwoPi * (c.loop ? t - std::floor(t) : std::min(t, 1.f));
        switch (motionOf(c.name)) {
            case Motion::Walk: {
                // Diagonal pairs swing together: front left with back right.
                const float s = std::sin(phase) * stride * w;
                legSwing[0] += s;
                legSwing[3] += s;
                legSwing[1] -= s;
                legSwing[2] -= s;
                lift += std::abs(std::sin(phase)) * bodyLift * w;
                tailSwing += std::sin(phase * 2) * 10 * w;
                break;
            }
            case Motion::Hop: {
                const float s = std::sin(phase) * stride * w;
                legSwing[0] += s;
                legSwing[1] += s;
                legSwing[2] -= s;
                legSwing[3] -= s;
                lift += std::max(0.f, std::sin(phase)) * bodyLift * 4 * w;
                break;
            }
            case Motion::Idle:
                headYaw += std::sin(phase) * 25 * w;
                tailSwing += std::sin(phase * 3) * 15 * w;
                break;
            case Motion::Graze:
                headPitch += std::sin(phase * 0.5f) * 55 * w;  // down and up again over the clip
                break;
            case Motion::Die:
                // Once down it stays down, after the clip has stopped too.
                fallen_ = std::max(fallen_, std::min(t, 1.f) * w);
                break;
        }
    }
    // The square makes the fall start slowly and gather speed: at fallen_ 0.5 the roll is 22.5
    // degrees and the lift a quarter of lieHeight.
    roll += 90 * fallen_ * fallen_;
    lift += lieHeight * fallen_ * fallen_;
    for (size_t i = 0; i < legs.size() && i < 4; ++i)
        if (legs[i]) legs[i]->transform().setLocalEulerAngles({legSwing[i], 0, 0});
    if (neck) neck->transform().setLocalEulerAngles({headPitch, headYaw, 0});
    if (tail) tail->transform().setLocalEulerAngles({0, tailSwing, 0});
    if (model) {
        // The offset is set, not added, so any other local position of the model is lost.
        model->transform().setLocalPosition({0, lift, 0});
        model->transform().setLocalEulerAngles({0, 0, roll});
    }
}

}  // namespace game
