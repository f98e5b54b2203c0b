/*
 * Enabling goes through Audio::of, which can add the audio system; disabling only looks it up, so
 * shutting down does not create one.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"

namespace eng {

void AudioListener::OnEnable() { Audio::of(app()).listenerEnabled(*this); }

void AudioListener::OnDisable() {
    if (Audio* audio = app().system<Audio>()) audio->listenerDisabled(*this);
}

}  // namespace eng
