/*
 * Drives the layers of an AnimatorController and lets game code reach its parameters by name.
 * Typed setters and getters go through parameterOf, which checks name and type and answers with an
 * index or -1; layer queries go through layerAt, which checks the range. layers_ runs parallel to
 * controller_->layers, so an index that passes layerAt is valid in both. Each advance steps the
 * layers in index order against the one shared params_.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace eng {

namespace {

const char* typeLabel(ParameterType t) {
    switch (t) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

// With null, no layers and no parameters remain, so layer queries take the invalid-index path and
// advance returns early. Clearing before the resize builds every layer anew, which also drops
// weights set by setLayerWeight. warned_ is kept, so a message already logged is not repeated for
// the new controller.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    if (!controller_) {
        params_ = {};
        return;
    }
    params_.reset(*controller_);
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].reset(controller_->layers[i]);
}

int Animator::parameterOf(std::string_view name, ParameterType expected) const {
    int i = params_.find(name);
    if (i < 0) {
        warnOnce("Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    ParameterType actual = params_.type(i);
    // A trigger reads like a bool; everything else must match.
    bool compatible = actual == expected || (expected == ParameterType::Bool && actual == ParameterType::Trigger);
    if (!compatible) {
        warnOnce("Parameter '" + std::string(name) + "' is a " + typeLabel(actual) + ", not a " + typeLabel(expected) + ".");
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameterOf(name, ParameterType::Float); i >= 0) params_.set(i, value);
}
float Animator::getFloat(std::string_view name) const {
    int i = parameterOf(name, ParameterType::Float);
    return i >= 0 ? params_.value(i) : 0.f;
}
// The value is stored as a float, so whole numbers beyond 16777216 (2^24) may lose their last
// digits.
void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameterOf(name, ParameterType::Int); i >= 0) params_.set(i, float(value));
}
int Animator::getInteger(std::string_view name) const {
    int i = parameterOf(name, ParameterType::Int);
    // Rounds rather than truncates: a stored 2.9999 reads as 3, where a plain cast would give 2.
    return i >= 0 ? int(std::lround(params_.value(i))) : 0;
}
void Animator::setBool(std::string_view name, bool value) {
    // Triggers are turned away here because parameterOf accepts one where a bool is expected,
    // which is meant for getBool. A missing name falls through to parameterOf, which logs it.
    int i = params_.find(name);
    if (i >= 0 && params_.type(i) == ParameterType::Trigger) {
        warnOnce("Parameter '" + std::string(name) + "' is a trigger, not a bool.");
        return;
    }
    if (i = parameterOf(name, ParameterType::Bool); i >= 0) params_.set(i, value ? 1.f : 0.f);
}
bool Animator::getBool(std::string_view name) const {
    int i = parameterOf(name, ParameterType::Bool);
    return i >= 0 && params_.value(i) != 0;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = parameterOf(name, ParameterType::Trigger); i >= 0) params_.set(i, 1.f);
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameterOf(name, ParameterType::Trigger); i >= 0) params_.set(i, 0.f);
}

float Animator::parameterValue(std::string_view name) const {
    int i = params_.find(name);
    return i >= 0 ? params_.value(i) : 0.f;
}

const AnimatorLayer* Animator::layerAt(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) {
        warnOnce("Invalid layer index " + std::to_string(layer) + ".");
        return nullptr;
    }
    // Points into layers_, so it must not be kept across setController.
    return &layers_[size_t(layer)];
}

AnimatorStateInfo Animator::currentState(int layer) const {
    const AnimatorLayer* l = layerAt(layer);
    // controller_ is safe to dereference once l is non-null, since layers_ is empty whenever there
    // is no controller.
    return l ? l->current(controller_->layers[size_t(layer)]) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::nextState(int layer) const {
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->next(controller_->layers[size_t(layer)]) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
    const AnimatorLayer* l = layerAt(layer);
    return l && l->inTransition();
}

float Animator::transitionProgress(int layer) const {
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->transitionProgress() : 0.f;
}

float Animator::layerWeight(int layer) const {
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->weight : 0.f;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layerAt(layer)) layers_[size_t(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

void Animator::advance(float seconds) {
    float dt = seconds * speed;
    // A negative speed holds the animation still instead of playing it backwards: 0.02 s at speed
    // -1 gives -0.02 and returns here.
    if (!controller_ || dt <= 0) return;
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].step(dt, controller_->layers[i], params_);
}

void Animator::LateUpdate() { advance(time().deltaTime); }

void Animator::warnOnce(const std::string& what) const {
    // The key is the whole message, so one name misused in two ways is logged twice, once for each
    // wording.
    if (!warned_.insert(what).second) return;
    logWarning("Animator on '{}': {}", gameObject().name, what);
}

}  // namespace eng
