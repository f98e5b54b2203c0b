#include "engine/platform/SdlAudioOutput.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace eng {

SdlAudioOutput::~SdlAudioOutput() { close(); }

bool SdlAudioOutput::open(int sampleRate, int bufferFrames) {
    if (isOpen()) return true;
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            spdlog::warn("no sound: {}", error_);
            return false;
        }
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(bufferFrames);
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts format and channel count for us; only the rate may differ, and the mixer follows it.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        error_ = SDL_GetError();
        spdlog::warn("no sound: {}", error_);
        return false;
    }
    mixer_.setSampleRate(have.freq);
    device_ = dev;
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

void SdlAudioOutput::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
    mixer_.update({});
}

void SdlAudioOutput::submit(std::span<const VoiceMix> voices) {
    if (!isOpen()) return;
    SDL_LockAudioDevice(device_);
    mixer_.update(voices);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
    // SDL holds the device lock while this runs.
    auto* out = static_cast<SdlAudioOutput*>(self);
    out->mixer_.mix(reinterpret_cast<float*>(stream), size_t(bytes) / (2 * sizeof(float)));
}

}  // namespace eng
