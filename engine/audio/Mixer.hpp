#pragma once
// Turns the voices the game is playing into stereo samples for the sound device.
//
// The game side (Audio) decides which voices play, how loud in each ear and at what pitch, once per
// frame, and hands the list over with update(). The mixer keeps its own play position for every voice
// so that the device is fed smoothly between frames; it only takes the game's position when a voice
// is new to it. Gains glide from one buffer to the next so that volume and pan changes do not click.
//
// A Mixer is not thread-safe on its own: the device output calls update() and mix() under the device
// lock.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace eng {

// One voice as the game wants it heard right now.
struct VoiceMix {
    uint64_t id = 0;      // stable for the life of one play; a restart is a new id
    AudioClipPtr clip;
    double cursor = 0;    // play position in clip samples, used when the voice first reaches the mixer
    float pitch = 1;      // playback speed; 1 plays the clip at its own sample rate
    float gainLeft = 1;
    float gainRight = 1;
    bool loop = false;
    bool paused = false;
};

class Mixer {
public:
    explicit Mixer(int sampleRate = 44100);

    int sampleRate() const { return sampleRate_; }
    void setSampleRate(int rate) { sampleRate_ = rate; }

    // Makes the playing voices those of `voices` (ids in any order): new ids start at their cursor,
    // known ids take the new gains, pitch, loop and pause, ids not listed stop.
    void update(std::span<const VoiceMix> voices);

    // Writes `frames` interleaved stereo frames (left, right) to `out`, summing every voice and
    // clamping to [-1, 1].
    void mix(float* out, size_t frames);

    size_t voiceCount() const { return voices_.size(); }

private:
    struct Playing {
        VoiceMix target;
        double cursor = 0;
        float gainLeft = 0;   // gains applied at the end of the last buffer
        float gainRight = 0;
        bool finished = false;  // a one-time voice that reached its end; silent until dropped
    };
    void mixVoice(Playing& v, float* out, size_t frames);

    int sampleRate_;
    std::vector<Playing> voices_;  // sorted by id
};

}  // namespace eng
