#pragma once
// Where the voices go once the game has decided them for a frame.
//
// The game's view of every voice (what plays, its position, when it ends) is kept by Audio and moves
// with the frame clock, the same in a window and headless; an output only renders it. Headless runs
// and tests use NullAudioOutput, which renders nothing; a window uses SdlAudioOutput.

#include <span>

#include "engine/audio/Mixer.hpp"

namespace eng {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called at the end of every frame with the voices as they should sound now.
    virtual void submit(std::span<const VoiceMix> voices) = 0;
};

class NullAudioOutput final : public AudioOutput {
public:
    void submit(std::span<const VoiceMix>) override {}
};

}  // namespace eng
