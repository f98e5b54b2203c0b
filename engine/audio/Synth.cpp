/*
 * Makes and shapes sample buffers for sounds built in code. Sources turn seconds into a sample
 * count and return a new buffer; envelopes, filters and level changes rewrite a buffer in place;
 * mixInto and renderLoop layer buffers together. No state is kept between calls, and each filter
 * run starts from silence, so filter a sound whole rather than in pieces. Fades belong after
 * filters, because a filter can leave the last sample away from zero.
 */
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::synth {

namespace {
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// One cycle of `wave` at phase p in [0, 1).
template <Wave W>
float waveAt(float p) {
    if constexpr (W == Wave::Sine) return std::sin(kTwoPi * p);
    // Rises from 0 to 1 at a quarter cycle, falls to -1 at three quarters and returns to 0.
    if constexpr (W == Wave::Triangle) return p < 0.25f ? 4 * p : (p < 0.75f ? 2 - 4 * p : 4 * p - 4);
    if constexpr (W == Wave::Square) return p < 0.5f ? 1.f : -1.f;
    if constexpr (W == Wave::Saw) return p < 0.5f ? 2 * p : 2 * p - 2;  // starts at 0, wraps at half cycle
    return 0;
}

// Oscillator whose frequency is multiplied by `ratio` every sample.
template <Wave W>
void oscillate(Samples& out, float startHz, double ratio, float amplitude) {
    // Adding up phase, rather than computing it from time and frequency, keeps the wave continuous
    // while the frequency glides.
    double phase = 0, step = double(startHz) / kRate;
    for (float& x : out) {
        x = amplitude * waveAt<W>(float(phase));
        phase += step;
        // floor removes several whole cycles at once, as a step can exceed one cycle: 2.3 becomes
        // 0.3.
        if (phase >= 1) phase -= std::floor(phase);
        step *= ratio;
    }
}

// Chooses the wave once per buffer, so the sample loop runs without a switch.
Samples oscillate(Wave wave, float startHz, double ratio, size_t n, float amplitude) {
    Samples out(n);
    switch (wave) {
        case Wave::Sine: oscillate<Wave::Sine>(out, startHz, ratio, amplitude); break;
        case Wave::Triangle: oscillate<Wave::Triangle>(out, startHz, ratio, amplitude); break;
        case Wave::Square: oscillate<Wave::Square>(out, startHz, ratio, amplitude); break;
        case Wave::Saw: oscillate<Wave::Saw>(out, startHz, ratio, amplitude); break;
    }
    return out;
}
}  // namespace

// Zero and negative times give 0, which keeps the conversion to size_t from wrapping to a huge
// count.
size_t sampleCount(float seconds) { return seconds <= 0 ? 0 : size_t(std::lround(double(seconds) * kRate)); }

Samples tone(Wave wave, float frequency, float seconds, float amplitude) {
    return oscillate(wave, frequency, 1.0, sampleCount(seconds), amplitude);
}

Samples sine(float frequency, float seconds, float amplitude) {
    return tone(Wave::Sine, frequency, seconds, amplitude);
}

Samples chirp(float startHz, float endHz, float seconds, Wave wave, float amplitude) {
    size_t n = sampleCount(seconds);
    // The n - 1 steps between samples share the whole glide, so the last sample runs at endHz: 440
    // to 880 Hz over 3 samples gives a ratio of about 1.414 and frequencies of 440, 622 and 880.
    // One sample or none has no step to divide by.
    double ratio = n > 1 ? std::pow(double(endHz) / startHz, 1.0 / double(n - 1)) : 1.0;
    return oscillate(wave, startHz, ratio, n, amplitude);
}

Samples noise(float seconds, uint32_t seed, float amplitude) {
    Samples out(sampleCount(seconds));
    uint32_t x = seed ? seed : 0x9e3779b9u;  // xorshift never leaves 0
    for (float& s : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Maps the 32-bit value to -1 to 1 by dividing by 2^31: 2^31 itself gives 0, and 3 × 2^30
        // gives 0.5.
        s = amplitude * (float(x) / 2147483648.f - 1.f);
    }
    return out;
}

void exponentialDecay(Samples& s, float halfLife) {
    if (halfLife <= 0) {
        std::fill(s.begin(), s.end(), 0.f);
        return;
    }
    // The per-sample factor whose product over one half-life is 0.5: a half-life of 0.01 s is 441
    // samples, each scaled by 2^(-1/441).
    const float factor = std::exp2(-1.f / (halfLife * kRate));
    float g = 1;
    for (float& x : s) {
        x *= g;
        g *= factor;
    }
}

void applyEnvelope(Samples& s, const Envelope& e) {
    const size_t n = s.size();
    if (n == 0) return;
    // Stages claim samples in order, so in a short sound attack is served first, then decay, and
    // release gets what is left. With 100 samples, an attack of 60 and a decay of 50, decay is cut
    // to 40.
    const size_t a = std::min(n, sampleCount(e.attack));
    const size_t d = std::min(n - a, sampleCount(e.decay));
    // While samples remain, release takes at least one, so a release time of 0 still ends on
    // silence.
    const size_t r = std::min(n - a - d, std::max<size_t>(1, sampleCount(e.release)));
    const size_t releaseStart = n - r;
    const float attackStep = a ? 1.f / float(a) : 0.f;
    const float decayStep = d ? (e.sustain - 1.f) / float(d) : 0.f;
    const float releaseStep = 1.f / float(r);
    for (size_t i = 0; i < n; ++i) {
        float g;
        if (i < a) g = float(i) * attackStep;
        else if (i < a + d) g = 1.f + float(i - a) * decayStep;
        else g = e.sustain;
        // Multiplies the stage's gain instead of replacing it, so release starts from the level in
        // force. Four release samples are scaled by 0.75, 0.5, 0.25 and 0.
        if (i >= releaseStart) g *= float(n - 1 - i) * releaseStep;  // reaches 0 at the last sample
        s[i] *= g;
    }
}

void fadeIn(Samples& s, float seconds) {
    size_t n = std::min(s.size(), sampleCount(seconds));
    // Starts at 0 and is back at full gain on sample n: for n = 4 the factors are 0, 0.25, 0.5 and
    // 0.75.
    for (size_t i = 0; i < n; ++i) s[i] *= float(i) / float(n);
}

void fadeOut(Samples& s, float seconds) {
    // At least one sample is faded, so even a fade of 0 seconds silences the last one; an empty
    // buffer is left alone.
    size_t n = std::min(s.size(), std::max<size_t>(1, sampleCount(seconds)));
    size_t start = s.size() - n;
    for (size_t i = 0; i < n; ++i) s[start + i] *= float(n - 1 - i) / float(n);
}

namespace {
// A second-order section (RBJ cookbook coefficients, normalised by a0).
struct Biquad {
    float b0, b1, b2, a1, a2;
    void run(Samples& s) const {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& x : s) {
            float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The history must shift before x is overwritten: x1 needs the input, and the next
            // samples depend on both past inputs and past outputs.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            x = y;
        }
    }
};

constexpr float kButterworthQ = 0.70710678f;

Biquad passFilter(float cutoffHz, bool high) {
    // Keeps the cutoff below half the sample rate, so w stays under pi and alpha stays positive.
    const float w = kTwoPi * std::clamp(cutoffHz, 1.f, 0.49f * kRate) / kRate;
    const float alpha = std::sin(w) / (2.f * kButterworthQ), c = std::cos(w);
    const float a0 = 1.f + alpha;
    const float b1 = high ? -(1.f + c) : 1.f - c;
    const float b0 = (high ? 1.f + c : 1.f - c) / 2.f;
    // The first and third coefficients are equal in both filters. The low-pass has gain 1 at 0 Hz,
    // while the high-pass coefficients sum to zero there and block a constant offset.
    return {b0 / a0, b1 / a0, b0 / a0, -2.f * c / a0, (1.f - alpha) / a0};
}
}  // namespace

void lowPass(Samples& s, float cutoffHz) { passFilter(cutoffHz, false).run(s); }

void highPass(Samples& s, float cutoffHz) { passFilter(cutoffHz, true).run(s); }

void bandPass(Samples& s, float centreHz, float q) {
    const float w = kTwoPi * std::clamp(centreHz, 1.f, 0.49f * kRate) / kRate;
    // The floor on q avoids dividing by zero and bounds how wide the band can get.
    const float alpha = std::sin(w) / (2.f * std::max(q, 0.01f));
    const float a0 = 1.f + alpha;
    Biquad{alpha / a0, 0.f, -alpha / a0, -2.f * std::cos(w) / a0, (1.f - alpha) / a0}.run(s);
}

Samples formants(const Samples& source, std::span<const Formant> bands) {
    Samples out(source.size(), 0.f);
    for (const Formant& f : bands) {
        // Each band filters a fresh copy of the source, so the bands add side by side instead of
        // narrowing one another.
        Samples band = source;
        bandPass(band, f.frequency, f.q);
        mixInto(out, band, 0, f.gain);
    }
    return out;
}

void mixInto(Samples& dst, const Samples& src, size_t offset, float gain) {
    // Grows with silence and never shrinks: 50 samples at offset 80 turn a buffer of 100 into 130.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

void scale(Samples& s, float gain) {
    for (float& x : s) x *= gain;
}

float peak(const Samples& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

void normalize(Samples& s, float target) {
    float p = peak(s);
    // Silence has no peak to divide by, so it is skipped.
    if (p > 0) scale(s, target / p);
}

void saturate(Samples& s, float drive) {
    for (float& x : s) x = std::tanh(drive * x);
}

// Twelve notes double the frequency, so note 81 gives 880 Hz.
float midiToHz(int note) { return 440.f * std::exp2(float(note - 69) / 12.f); }

Samples renderLoop(std::span<const Track> tracks, float bpm, float beats) {
    const double secondsPerBeat = 60.0 / bpm;
    // Fixes the loop's length before any note is laid down: 4 beats at 120 bpm last 2 seconds, or
    // 88200 samples.
    const size_t length = sampleCount(float(beats * secondsPerBeat));
    Samples out(length, 0.f);
    if (length == 0) return out;
    for (const Track& track : tracks) {
        // Loops repeat themselves: a note played again with the same pitch, length and velocity is
        // rendered once.
        std::vector<std::pair<const Note*, Samples>> rendered;
        for (const Note& note : track.notes) {
            // The cache belongs to one track because another track may use a different instrument.
            // It holds pointers into track.notes, which does not change during the loop.
            auto same = std::find_if(rendered.begin(), rendered.end(), [&](const auto& r) {
                return r.first->frequency == note.frequency && r.first->beats == note.beats &&
                       r.first->velocity == note.velocity;
            });
            if (same == rendered.end()) {
                rendered.emplace_back(&note, track.instrument(note.frequency, float(note.beats * secondsPerBeat), note.velocity));
                same = rendered.end() - 1;
            }
            const Samples& sound = same->second;
            // Lay the note down from its start, wrapping to the loop's start as often as it rings on.
            size_t at = sampleCount(float(note.beat * secondsPerBeat)) % length;
            for (size_t done = 0; done < sound.size();) {
                // Copies up to the loop's end, then goes on from 0. In a loop of 88200, a sound of
                // 44100 starting at 66150 puts 22050 samples at the end and 22050 at the start.
                size_t run = std::min(sound.size() - done, length - at);
                for (size_t i = 0; i < run; ++i) out[at + i] += track.gain * sound[done + i];
                done += run;
                at = 0;
            }
        }
    }
    return out;
}

void swell(Samples& s, float hz, float depth, float phase) {
    // The gain moves between 1 - depth and 1, so a depth of 0.4 swings from 0.6 to 1. Phase is in
    // radians.
    const float step = kTwoPi * hz / kRate;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= 1 - depth + depth * (0.5f + 0.5f * std::sin(step * float(i) + phase));
}

void crossfadeLoop(Samples& s, float seconds) {
    const size_t n = sampleCount(seconds);
    // The blended start and the removed tail must not overlap, so the sound needs at least twice
    // the fade length.
    if (n == 0 || s.size() < 2 * n) return;
    const size_t kept = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(n);
        // Sample 0 becomes the first sample of the tail, which originally followed the new last
        // sample, so the wrap is continuous. With 10 samples and n = 3, 7 are kept: old sample 7
        // moves to 0 and follows sample 6 when the loop repeats.
        s[i] = s[i] * t + s[kept + i] * (1 - t);
    }
    s.resize(kept);
}

}  // namespace eng::synth
