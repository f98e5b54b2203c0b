#pragma once
// The pause menu, on the pause-menu template that the mission controller copies when the player
// pauses: resume, replay, back to the main menu, and the look-sensitivity slider ("sens"). Every
// button closes the menu.

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class PauseMenu : public eng::Component {
public:
    eng::AudioClipPtr click;  // played on the menu's own audio source
    eng::Ref<eng::ui::Slider> SensitivitySlider;  // its value-changed event calls setValue
    eng::Ref<eng::fps::MouseLook> mouse;          // the kit's look, found when unset

    void Start() override;

    void setValue(float value);
    // "resume", "replay" or "main"; any name closes the menu.
    void ClickButton(const std::string& name);

private:
    eng::fps::MouseLook* look();
    bool lookReported_ = false;
};

}  // namespace game
