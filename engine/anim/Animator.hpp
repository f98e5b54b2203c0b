#pragma once
// The animator component: plays an AnimatorController on a character. It holds the parameter values
// the game writes ("IsShoot", "ReloadTrg", ...), runs each layer's state machine in LateUpdate (after
// the frame's Update, routines and delayed calls have written their parameters) by the scaled frame
// time times `speed`, and answers current-state queries. A time scale of 0 freezes it entirely: no
// time passes and no transition fires, so a trigger set while paused waits for the game to resume.
//
// Setting or reading a parameter the controller does not have, or of another type, is logged once per
// name and otherwise ignored (reads give 0 / false).

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/AnimatorLayer.hpp"
#include "engine/anim/AnimatorParameters.hpp"
#include "engine/core/Component.hpp"

namespace eng {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

    // Replaces the controller: parameters back to their defaults, every layer in its default state.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    float speed = 1;  // playback speed of every layer

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // also reads whether a trigger is set
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const { return params_.find(name) >= 0; }
    // The value of any kind of parameter as a number (bools and triggers 0 or 1), 0 when missing,
    // without warnings: for readers such as the pose.
    float parameterValue(std::string_view name) const;

    int layerCount() const { return int(layers_.size()); }
    // Invalid layer indexes report an empty state (logged once).
    AnimatorStateInfo currentState(int layer) const;
    AnimatorStateInfo nextState(int layer) const;  // the state being faded to; empty when none
    bool isInState(int layer, std::string_view stateName) const { return currentState(layer).isName(stateName); }
    bool isInTransition(int layer) const;
    float transitionProgress(int layer) const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // Advances every layer by `seconds` of game time (LateUpdate calls it with the frame time).
    void advance(float seconds);

    void LateUpdate() override;

private:
    int parameterOf(std::string_view name, ParameterType expected) const;
    const AnimatorLayer* layerAt(int layer) const;
    void warnOnce(const std::string& what) const;

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorParameters params_;
    std::vector<AnimatorLayer> layers_;
    mutable std::set<std::string> warned_;
};

}  // namespace eng
