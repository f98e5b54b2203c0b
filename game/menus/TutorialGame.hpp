#pragma once
// The menu's first-run guide: overlay steps over the main menu, one shown at a time, that say what
// PLAY, GUNS, TASKS and FREE CASH do. Each step is an object named after the step ("step_1", ...);
// its buttons name the next step, and the step name "End" finishes the guide for good ("Tutorial" =
// "Done"). A restart before "End" starts again at "step_1". docs/menus.md.

#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace game {

class TutorialGame : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> Steps;    // the steps, by object name; the first is "step_1"
    std::vector<eng::Ref<eng::GameObject>> Objects;  // menu objects a step may borrow, by object name

    void Start() override;

    // Shows the step `name` and hides every other one; "End" first stores "Tutorial" = "Done".
    void OpenStep(const std::string& name);
    // Shows the step `step` with the object named `obj` drawn inside it. The object goes back to its
    // own place when another step opens or the guide ends, so no menu control is left inside a
    // hidden step.
    void setTutorial(const std::string& step, const std::string& obj);

private:
    void returnBorrowed();

    struct Borrowed {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::GameObject> parent;  // where it came from
        int siblingIndex = 0;
    };
    std::vector<Borrowed> borrowed_;
};

}  // namespace game
