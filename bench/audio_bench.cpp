// Cost of making the game's sounds at start-up, and of mixing a busy scene for the device.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.hpp"
#include "engine/audio/Synth.hpp"
#include "game/services/SoundBank.hpp"

namespace {

// The whole sound set, built at every start (budget: well under 100 ms).
void BM_SoundBankBuild(benchmark::State& state) {
    for (auto _ : state) {
        game::SoundBank bank = game::SoundBank::build();
        benchmark::DoNotOptimize(bank.menuMusic);
    }
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);

// One device buffer of 1024 stereo frames with N voices playing (budget: a small part of the 23 ms
// the buffer lasts at 44.1 kHz).
void BM_MixBuffer(benchmark::State& state) {
    const game::SoundBank bank = game::SoundBank::build();
    const auto clips = bank.all();
    const int n = int(state.range(0));
    std::vector<eng::VoiceMix> voices;
    for (int i = 0; i < n; ++i) {
        const auto& clip = clips[size_t(i) % clips.size()];
        // Mixed pitches so the resampling path is measured, all looping so no voice falls silent.
        voices.push_back({uint64_t(i + 1), clip, 0, 0.8f + 0.01f * float(i % 40), 0.5f, 0.7f, true, false});
    }
    eng::Mixer mixer(44100);
    mixer.update(voices);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Handing a frame's voice list over to the mixer (done under the device lock every frame).
void BM_MixerUpdate(benchmark::State& state) {
    auto clip = eng::AudioClip::fromFloats("tone", eng::synth::sine(440, 1));
    std::vector<eng::VoiceMix> voices;
    for (int i = 0; i < 64; ++i) voices.push_back({uint64_t(i + 1), clip, 0, 1, 0.5f, 0.5f, true, false});
    eng::Mixer mixer(44100);
    for (auto _ : state) {
        mixer.update(voices);
        benchmark::DoNotOptimize(mixer.voiceCount());
    }
}
BENCHMARK(BM_MixerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
