/*
 * Types a message into a box with a coroutine: both UpdateMessage forms store their settings and
 * end in InteractEvent, which restarts the typing.
 */
#include "game/menus/MessageBoxWren.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/menus/TypedText.hpp"

namespace game {

void MessageBoxWren::UpdateMessage(const std::string& msg) {
    message = msg;
    stopAllRoutines();
    messageBox->setActive(false);
    InteractEvent();
}

void MessageBoxWren::UpdateMessage(const std::string& msg, float speed) {
    // Seconds per character, so a larger value types more slowly; it stays in force for later
    // calls without a speed.
    characterDelay = speed;
    UpdateMessage(msg);
}

void MessageBoxWren::InteractEvent() {
    messageBox->setActive(true);
    // Two typing routines at once would mix their characters in the one text.
    stopAllRoutines();
    startRoutine(typeMessage(), "typeMessage");
}

eng::Routine MessageBoxWren::typeMessage() {
    messageBoxText->text.clear();
    const std::string text = message;  // a later UpdateMessage stops this routine, not its copy
    for (size_t at = 0; at < text.size();) {
        const size_t length = nextCharacterLength(text, at);
        co_await eng::wait(characterDelay);
        messageBoxText->text += text.substr(at, length);
        at += length;
        if (auto* tick = messageBox->getComponent<eng::AudioSource>()) tick->play();
    }
}

}  // namespace game
