#include "game/menus/MessageBoxWren.hpp"

#include "engine/audio/AudioSource.hpp"

namespace game {

namespace {

// Bytes in the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte), so a typed
// character is never cut in half on screen.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void MessageBoxWren::UpdateMessage(const std::string& msg) {
    message = msg;
    stopAllRoutines();
    messageBox->setActive(false);
    InteractEvent();
}

void MessageBoxWren::UpdateMessage(const std::string& msg, float speed) {
    characterDelay = speed;
    UpdateMessage(msg);
}

void MessageBoxWren::InteractEvent() {
    messageBox->setActive(true);
    stopAllRoutines();
    startRoutine(typeMessage(), "typeMessage");
}

eng::Routine MessageBoxWren::typeMessage() {
    messageBoxText->text.clear();
    const std::string text = message;  // a later UpdateMessage stops this routine, not its copy
    for (size_t at = 0; at < text.size();) {
        const size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        co_await eng::wait(characterDelay);
        messageBoxText->text += text.substr(at, length);
        at += length;
        if (auto* tick = messageBox->getComponent<eng::AudioSource>()) tick->play();
    }
}

}  // namespace game
