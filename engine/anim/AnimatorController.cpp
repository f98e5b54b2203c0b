/*
 * Looks up parameters and states in a controller's definition and checks that definition for
 * mistakes. problems() resolves the names used by states, transitions and the pose through the two
 * lookups, and gathers one line of text per mistake without changing anything. Both lookups scan
 * in order and return the first match, so a later duplicate name is never found.
 */
#include "engine/anim/AnimatorController.hpp"

#include <set>

namespace eng {

// The result points into `parameters` and is invalid once that vector reallocates.
const AnimatorParameter* AnimatorController::parameter(const std::string& parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

// An out-of-range layer and an unknown name both give -1.
int AnimatorController::stateIndex(int layer, const std::string& stateName) const {
    if (layer < 0 || size_t(layer) >= layers.size()) return -1;
    const auto& states = layers[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

namespace {

// A trigger can be tested with If but not IfNot, and a float only with Greater or Less: Equals on
// a float is reported by problems().
bool conditionFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::If: return type == ParameterType::Bool || type == ParameterType::Trigger;
        case ConditionMode::IfNot: return type == ParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less: return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: return type == ParameterType::Int;
    }
    return false;
}

}  // namespace

std::vector<std::string> AnimatorController::problems() const {
    std::vector<std::string> out;
    std::set<std::string> names;
    // Each repeat adds a line, so a name declared three times is reported twice.
    for (const auto& p : parameters)
        if (!names.insert(p.name).second) out.push_back("parameter '" + p.name + "' is declared twice");
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayerDef& layer = layers[l];
        std::string where = "layer " + std::to_string(l) + ": ";
        if (layer.states.empty()) out.push_back(where + "has no states");
        // An empty default state is accepted; only a name that matches no state is reported.
        if (!layer.defaultState.empty() && stateIndex(int(l), layer.defaultState) < 0)
            out.push_back(where + "default state '" + layer.defaultState + "' does not exist");
        for (const auto& s : layer.states) {
            if (s.length <= 0) out.push_back(where + "state '" + s.name + "' has no length");
            if (!s.speedParameter.empty()) {
                const AnimatorParameter* p = parameter(s.speedParameter);
                if (!p || p->type != ParameterType::Float)
                    out.push_back(where + "state '" + s.name + "' speed parameter '" + s.speedParameter + "' is not a float");
            }
        }
        for (const auto& t : layer.transitions) {
            // An empty source stands for any state, giving for example "layer 0: transition
            // '(any)' -> 'Run'". The source check below skips it, while the destination is looked
            // up even when empty.
            std::string name = where + "transition '" + (t.from.empty() ? "(any)" : t.from) + "' -> '" + t.to + "'";
            if (!t.from.empty() && stateIndex(int(l), t.from) < 0) out.push_back(name + ": unknown source state");
            if (stateIndex(int(l), t.to) < 0) out.push_back(name + ": unknown destination state");
            if (t.conditions.empty() && !t.exitTime) out.push_back(name + ": has neither conditions nor exit time");
            for (const auto& c : t.conditions) {
                const AnimatorParameter* p = parameter(c.parameter);
                if (!p)
                    out.push_back(name + ": parameter '" + c.parameter + "' does not exist");
                else if (!conditionFits(c.mode, p->type))
                    out.push_back(name + ": condition does not fit parameter '" + c.parameter + "'");
            }
        }
    }
    // Only existence is checked, not type, as Animator::parameterValue reads a parameter of any
    // type as a number.
    for (const std::string* p : {&pose.aimYawParameter, &pose.aimPitchParameter, &pose.crouchParameter,
                                 &pose.moveParameter, &pose.firingParameter})
        if (!p->empty() && !parameter(*p)) out.push_back("pose: parameter '" + *p + "' does not exist");
    // A channel with no state name is skipped whatever its layer. Since stateIndex also gives -1
    // for a bad layer, a wrong layer number is reported with this same message.
    for (const PoseStateChannel* c : {&pose.locomotion, &pose.reload, &pose.hit, &pose.death, &pose.airborne})
        if (!c->state.empty() && stateIndex(c->layer, c->state) < 0)
            out.push_back("pose: state '" + c->state + "' is not on layer " + std::to_string(c->layer));
    return out;
}

}  // namespace eng
