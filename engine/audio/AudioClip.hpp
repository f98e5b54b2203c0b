#pragma once
// A sound: mono samples at a sample rate, with a name for logs and the play record. Clips are made
// once (loaded or synthesised at start) and shared by every source and voice that plays them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    // Samples in [-1, 1]; louder values are clamped, NaN becomes silence.
    static AudioClipPtr fromFloats(std::string name, std::vector<float> samples,
                                   int frequency = kDefaultFrequency);
    static AudioClipPtr fromInt16(std::string name, std::span<const int16_t> samples,
                                  int frequency = kDefaultFrequency);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    size_t sampleCount() const { return samples_.size(); }
    float length() const { return float(double(samples_.size()) / frequency_); }  // seconds
    const std::vector<float>& samples() const { return samples_; }

    AudioClip(std::string name, std::vector<float> samples, int frequency);

private:
    std::string name_;
    std::vector<float> samples_;
    int frequency_;
};

}  // namespace eng
