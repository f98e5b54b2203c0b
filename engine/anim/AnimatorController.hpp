#pragma once
// The definition of an animation controller, as plain data: named parameters with defaults, layers of
// states (one clip each: length, loop, speed) and the transitions between them. A controller is built
// once (in C++) and shared by every Animator that plays it; the Animator holds the running values.
//
// Transition rules (see docs/anim.md):
//   - a transition leaves `from` (or any state, when `from` is empty) for `to` when every condition
//     holds and, if it has an exit time, once the source state's normalized time has reached it;
//   - any-state transitions are tried first, then the current state's, in the order listed; the first
//     that holds fires, and consumes the triggers its conditions name;
//   - `duration` seconds of cross-fade follow, during which the source stays the current state.

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/CharacterPose.hpp"

namespace eng {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // floats and ints; bools and triggers: non-zero means true / set
};

enum class ConditionMode {
    If,        // bool is true, or trigger is set
    IfNot,     // bool is false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<TransitionCondition> conditions{};
    std::optional<float> exitTime{};  // normalized time of the source state
    float duration = 0.1f;          // seconds of cross-fade; 0 switches at once
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;
    std::string speedParameter{};  // a float parameter that multiplies `speed`, if named
};

struct AnimatorLayerDef {
    std::string name;
    std::vector<AnimatorStateDef> states;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorTransition> transitions{};
    float weight = 1;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;  // index 0 is the base layer
    PoseRig pose;                          // how the character's pose is read from this controller

    const AnimatorParameter* parameter(const std::string& parameterName) const;
    // Index of the named state in `layer`, or -1.
    int stateIndex(int layer, const std::string& stateName) const;
    // Mistakes in the definition (a transition to an unknown state, a condition on a missing parameter
    // or of the wrong kind for its parameter, a state without length, ...), one line each.
    std::vector<std::string> problems() const;
};

}  // namespace eng
