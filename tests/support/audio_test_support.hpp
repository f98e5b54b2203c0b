#pragma once
// Clips for the audio tests.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace audiotest {

// A sine of `seconds` at 44.1 kHz; 441 Hz gives exactly 100 samples a cycle.
inline eng::AudioClipPtr sineClip(const std::string& name, float seconds, float amplitude = 1.f, float hz = 441.f) {
    std::vector<float> s(size_t(std::lround(seconds * 44100.0)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.f * std::numbers::pi_v<float> * hz * float(i) / 44100.f);
    return eng::AudioClip::fromFloats(name, std::move(s));
}

// A clip holding one constant value: its level after mixing is the gain applied to it.
inline eng::AudioClipPtr constantClip(const std::string& name, float seconds, float value) {
    return eng::AudioClip::fromFloats(name, std::vector<float>(size_t(std::lround(seconds * 44100.0)), value));
}

}  // namespace audiotest
