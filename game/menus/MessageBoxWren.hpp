#pragma once
// A message box that types its text one character at a time, for the results panel's word on a
// doubled reward. Each character waits `characterDelay` seconds of game time, and the box's audio
// source, when it has one, ticks once per character (whatever the sound setting says).

#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class MessageBoxWren : public eng::Component {
public:
    eng::Ref<eng::GameObject> messageBox;    // the visible box; may carry the ticking audio source
    eng::Ref<eng::ui::Text> messageBoxText;  // the text inside it
    float characterDelay = 0.1f;             // seconds before each character
    std::string message;                     // the text being typed

    // Types `msg` from an empty box, abandoning a message still being typed.
    void UpdateMessage(const std::string& msg);
    void UpdateMessage(const std::string& msg, float speed);  // and sets characterDelay first
    // Shows the box and types `message` again from the start.
    void InteractEvent();

private:
    eng::Routine typeMessage();
};

}  // namespace game
