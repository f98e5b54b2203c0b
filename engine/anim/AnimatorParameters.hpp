#pragma once
// The running values of an animator's parameters, and the test of transition conditions on them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"

namespace eng {

class AnimatorParameters {
public:
    // Every parameter of `controller` at its default.
    void reset(const AnimatorController& controller);

    // Index of the named parameter, or -1.
    int find(std::string_view name) const;
    ParameterType type(int index) const { return values_[size_t(index)].type; }
    float value(int index) const { return values_[size_t(index)].value; }
    void set(int index, float v) { values_[size_t(index)].value = v; }

    // Whether a condition holds; a condition on a missing parameter never holds.
    bool holds(const TransitionCondition& c) const;
    // Clears the triggers named in `conditions` (the transition that used them has fired).
    void consumeTriggers(const std::vector<TransitionCondition>& conditions);

private:
    struct Value {
        std::string name;
        ParameterType type;
        float value;
    };
    std::vector<Value> values_;
};

}  // namespace eng
