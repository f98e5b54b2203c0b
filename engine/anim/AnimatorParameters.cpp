/*
 * Keeps each parameter as a float next to its type, so one comparison routine serves all kinds.
 * Values keep the controller's order, and a name lookup returns the first match.
 */
#include "engine/anim/AnimatorParameters.hpp"

namespace eng {

void AnimatorParameters::reset(const AnimatorController& controller) {
    values_.clear();
    for (const auto& p : controller.parameters) {
        float v = p.defaultValue;
        // Flags are stored as exactly 0 or 1, so a default of 5 becomes 1.
        if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) v = v != 0 ? 1.f : 0.f;
        values_.push_back({p.name, p.type, v});
    }
}

int AnimatorParameters::find(std::string_view name) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].name == name) return int(i);
    return -1;
}

bool AnimatorParameters::holds(const TransitionCondition& c) const {
    int i = find(c.parameter);
    if (i < 0) return false;
    float v = values_[size_t(i)].value;
    switch (c.mode) {
        case ConditionMode::If: return v != 0;
        case ConditionMode::IfNot: return v == 0;
        case ConditionMode::Greater: return v > c.threshold;
        case ConditionMode::Less: return v < c.threshold;
        // The comparison is exact, which suits whole numbers held in a float.
        case ConditionMode::Equals: return v == c.threshold;
        case ConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

void AnimatorParameters::consumeTriggers(const std::vector<TransitionCondition>& conditions) {
    for (const auto& c : conditions) {
        int i = find(c.parameter);
        // Bools named in the same conditions keep their value; only triggers are used up.
        if (i >= 0 && values_[size_t(i)].type == ParameterType::Trigger) values_[size_t(i)].value = 0;
    }
}

}  // namespace eng
