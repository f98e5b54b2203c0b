#pragma once
// The shared pop-up: a title, a message and one button whose press runs an action key. Every pop-up
// on screen is a fresh copy of one template; callers copy it, name the copy when other code looks for
// it ("Exit"), fill it with setPopUp and place it under the menu hub (see GameController::raisePopUp).
//
// Action keys ("ok", "quit", "addreward", ...) and what each does: docs/menus.md.

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/IntegrationManager.hpp"

namespace game {

class GenericPopUp : public eng::Component, public PopUpContent {
public:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> msg;
    eng::Ref<eng::ui::Text> buttonText;
    std::string action;
    eng::AudioClipPtr clicked;     // the action button
    eng::AudioClipPtr popupSound;  // the pop-up appearing

    void setPopUp(const std::string& label, const std::string& des, const std::string& btnText,
                  const std::string& act) override;
    void Start() override;

    // The action button: runs the action once, then the pop-up goes.
    void PopUpAction();
    void closePopUp();
    // Plays `aud` on the pop-up's audio source while sounds are on.
    void Sound(const eng::AudioClipPtr& aud);

private:
    void performAction();

    bool pressed_ = false;  // the pop-up stays until the end of the frame; a second press does nothing
};

}  // namespace game
