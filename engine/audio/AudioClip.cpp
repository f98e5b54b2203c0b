/*
 * Builds the immutable clips that sources and voices share. Both factories end in the constructor,
 * which rejects a bad rate and cleans the samples, so code reading a clip finds only finite values
 * in [-1, 1].
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency) {
    // Reads name_ because the name parameter has already been moved from.
    if (frequency_ <= 0) throw std::invalid_argument("audio clip \"" + name_ + "\" needs a positive sample rate");
    // NaN needs its own test, since std::clamp would pass it through.
    for (float& s : samples_) s = std::isnan(s) ? 0.f : std::clamp(s, -1.f, 1.f);
}

AudioClipPtr AudioClip::fromFloats(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

AudioClipPtr AudioClip::fromInt16(std::string name, std::span<const int16_t> samples, int frequency) {
    std::vector<float> f(samples.size());
    // -32768 becomes exactly -1, and 32767 lands just below 1.
    std::transform(samples.begin(), samples.end(), f.begin(), [](int16_t s) { return float(s) / 32768.f; });
    return fromFloats(std::move(name), std::move(f), frequency);
}

}  // namespace eng
