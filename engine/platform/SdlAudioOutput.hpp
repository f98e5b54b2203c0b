#pragma once
// The sound device, through SDL. Nothing is opened until open() is called, so building one costs
// nothing and tests never touch a device. The device's callback mixes on SDL's audio thread; every
// frame's submit() hands the new voice list over under the device lock, the only state the two
// threads share.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/Mixer.hpp"

namespace eng {

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the default playback device (stereo float, 1024-frame buffers: ~23 ms at 44.1 kHz).
    // Returns false, with the reason in lastError(), when there is no device; the game then runs silent.
    bool open(int sampleRate = 44100, int bufferFrames = 1024);
    void close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return mixer_.sampleRate(); }
    const std::string& lastError() const { return error_; }

    void submit(std::span<const VoiceMix> voices) override;

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
    bool subsystemStarted_ = false;
    Mixer mixer_;          // used by the audio thread while open; guarded by the device lock
    std::string error_;
};

}  // namespace eng
