#pragma once
// Building blocks for sounds made in code at start-up: oscillators, noise, envelopes, filters and a
// small loop sequencer. Everything works on mono float samples at 44.1 kHz and is cheap enough to make
// a game's whole sound set in a few milliseconds. Sources and envelopes start and end at silence, so
// what is built from them does not click.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace eng::synth {

inline constexpr int kRate = 44100;
using Samples = std::vector<float>;

size_t sampleCount(float seconds);  // rounded to the nearest sample, never negative

// --- sources ---
enum class Wave { Sine, Triangle, Square, Saw };
Samples tone(Wave wave, float frequency, float seconds, float amplitude = 1);
Samples sine(float frequency, float seconds, float amplitude = 1);
// A tone gliding from startHz to endHz, evenly in pitch (exponentially in frequency).
Samples chirp(float startHz, float endHz, float seconds, Wave wave = Wave::Sine, float amplitude = 1);
// White noise in [-amplitude, amplitude]; the same seed gives the same noise.
Samples noise(float seconds, uint32_t seed, float amplitude = 1);

// --- envelopes, in place ---
// Gain halves every `halfLife` seconds from the first sample.
void exponentialDecay(Samples& s, float halfLife);
// Attack to full, decay to the sustain level, hold, release to silence at the last sample.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};
void applyEnvelope(Samples& s, const Envelope& e);
void fadeIn(Samples& s, float seconds);
void fadeOut(Samples& s, float seconds);  // the last sample becomes 0

// --- filters, in place ---
void lowPass(Samples& s, float cutoffHz);   // Butterworth, two poles: 12 dB per octave
void highPass(Samples& s, float cutoffHz);  // Butterworth, two poles: 12 dB per octave
// Resonant band-pass with 0 dB at `centreHz`; higher q is narrower.
void bandPass(Samples& s, float centreHz, float q);

// A buzz through a vocal tract: the sum of `source` band-passed at each formant.
struct Formant {
    float frequency;
    float gain = 1;
    float q = 8;
};
Samples formants(const Samples& source, std::span<const Formant> bands);

// --- combining ---
// Adds `src` × gain into `dst` starting at sample `offset`, growing `dst` when needed.
void mixInto(Samples& dst, const Samples& src, size_t offset = 0, float gain = 1);
void scale(Samples& s, float gain);
float peak(const Samples& s);
// Scales so that the largest magnitude is `target` (silence stays silence).
void normalize(Samples& s, float target);
// Soft clipping (tanh) with `drive` > 0; the result stays within [-1, 1].
void saturate(Samples& s, float drive);
// Multiplies by 1 - depth + depth * (0.5 + 0.5 sin(2 pi hz t + phase)): slow swells and gusts.
void swell(Samples& s, float hz, float depth, float phase = 0);
// Makes `s` loop without a seam: its last `seconds` are blended into its start and cut off, so the
// end runs on into the beginning. Shorter sounds stay as they are.
void crossfadeLoop(Samples& s, float seconds);

// --- music ---
float midiToHz(int note);  // 69 = A4 = 440 Hz

struct Note {
    float beat;       // start, in beats from the start of the loop
    float beats;      // length
    float frequency;
    float velocity = 1;
};
// Renders one note; the result may ring on past `seconds` (a release tail).
using Instrument = std::function<Samples(float frequency, float seconds, float velocity)>;
struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1;
};
// Renders `beats` beats at `bpm` into a loop of exactly that length. Whatever rings past the end
// continues at the start, so the loop repeats without a seam.
Samples renderLoop(std::span<const Track> tracks, float bpm, float beats);

}  // namespace eng::synth
