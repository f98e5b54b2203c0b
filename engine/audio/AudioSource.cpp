/*
 * Forwards playback calls to the application's Audio, which holds the voices, while the source
 * holds only settings. Starting a sound goes through Audio::of, which adds the system on first
 * use. The other calls only look it up: without one they do nothing, or report not playing and
 * time 0.
 */
#include "engine/audio/AudioSource.hpp"

#include <spdlog/spdlog.h>

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"

namespace eng {

void AudioSource::play() { Audio::of(app()).playSource(*this); }

void AudioSource::stop() {
    if (Audio* audio = app().system<Audio>()) audio->stopSource(*this);
}

void AudioSource::pause() {
    if (Audio* audio = app().system<Audio>()) audio->pauseSource(*this, true);
}

void AudioSource::unPause() {
    if (Audio* audio = app().system<Audio>()) audio->pauseSource(*this, false);
}

bool AudioSource::isPlaying() const {
    Audio* audio = app().system<Audio>();
    return audio && audio->sourcePlaying(*this);
}

void AudioSource::playOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        spdlog::warn("playOneShot on \"{}\" was called with no clip", name());
        return;
    }
    Audio::of(app()).playOneShot(*this, std::move(oneShot), volumeScale);
}

float AudioSource::time() const {
    Audio* audio = app().system<Audio>();
    return audio ? audio->sourceTime(*this) : 0.f;
}

void AudioSource::setTime(float seconds) {
    if (Audio* audio = app().system<Audio>()) audio->seekSource(*this, seconds);
}

void AudioSource::OnEnable() {
    // Without a clip, enabling stays quiet and does not reach Audio.
    if (playOnAwake && clip) play();
}

// Uses stop() rather than pause(), so enabling again cannot resume the old sound.
void AudioSource::OnDisable() { stop(); }

}  // namespace eng
