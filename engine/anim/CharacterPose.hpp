#pragma once
// The procedural pose of a character: a few numbers the renderer turns into a drawn body. A character
// has no skeleton or clips to sample; its animator's parameters and states are read through the
// controller's PoseRig instead (which parameter is the aim, which state is the reload, ...).

#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

class Animator;

// A state whose progress feeds the pose. An empty state name leaves the channel unused.
struct PoseStateChannel {
    int layer = 0;
    std::string state;
};

struct PoseRig {
    std::string aimYawParameter;    // degrees, clamped to +-maxAimYaw
    std::string aimPitchParameter;  // degrees, clamped to +-maxAimPitch
    float maxAimYaw = 80;
    float maxAimPitch = 60;
    std::string crouchParameter;
    std::vector<Vec2> crouchCurve;  // (parameter value, crouch 0..1) keys in rising order; linear between
    std::string moveParameter;      // forward speed of the legs, 0..1
    PoseStateChannel locomotion;    // looping walk cycle: its phase is the state's time within one loop
    std::string firingParameter;    // bool
    PoseStateChannel reload;
    PoseStateChannel hit;
    PoseStateChannel death;
    float deathFallDegrees = 90;    // how far the body tips over by the end of the death state
    PoseStateChannel airborne;      // hanging from a parachute
};

struct CharacterPose {
    float aimYaw = 0;    // degrees, + turns the upper body right
    float aimPitch = 0;  // degrees, + tilts the aim down
    float crouch = 0;    // 0 upright, 1 fully crouched
    float moveSpeed = 0;
    float walkPhase = 0;  // 0..1 around the walk cycle
    bool firing = false;
    bool reloading = false;
    float reloadProgress = 0;  // 0..1 through the reload
    bool hitReacting = false;
    float hitProgress = 0;
    bool dying = false;
    float deathProgress = 0;
    float deathFallAngle = 0;  // degrees the body has tipped over
    bool airborne = false;
};

// Reads the pose of a character from its animator, through its controller's rig. A state counts while
// it is the current state or the one being faded to.
CharacterPose poseFor(const Animator& animator);

// Linear interpolation through (x, y) keys; outside the keys the end values hold. No keys: 0.
float evaluateCurve(const std::vector<Vec2>& keys, float x);

}  // namespace eng
