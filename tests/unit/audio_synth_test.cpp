// The synthesis blocks and the game's sound set made from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/Synth.hpp"
#include "game/services/SoundBank.hpp"

namespace synth = eng::synth;
using synth::Samples;

namespace {

// Tests the synthesis functions by measuring their output, and then the finished clips of the
// game's sound bank with the same measures. Level is taken as peak or root mean square and pitch
// is estimated from zero crossings, so the checks use tolerances, while lengths are compared
// exactly. The range given here is cut to the buffer, and an empty one yields 0.
float rms(const Samples& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.f;
}

// Frequency from rising zero crossings over [from, to).
float frequencyOf(const Samples& s, size_t from, size_t to) {
    // One rising crossing per cycle. The result moves in steps of one crossing per span: 0.1 s of
    // 441 Hz has about 44 crossings, read as 440 Hz, and one more or less shifts it by 10 Hz.
    // Tolerances must be wider than that step.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return float(crossings) * synth::kRate / float(to - from);
}

TEST(Synth, SourcesHaveTheAskedLengthAndLevel) {
    EXPECT_EQ(synth::sine(440, 0.5f).size(), 22050u);
    EXPECT_EQ(synth::chirp(100, 200, 0.25f).size(), 11025u);
    EXPECT_EQ(synth::noise(0.1f, 3).size(), 4410u);
    // A negative duration gives an empty buffer, not a huge size.
    EXPECT_EQ(synth::sine(440, -1).size(), 0u);
    for (auto wave : {synth::Wave::Sine, synth::Wave::Triangle, synth::Wave::Square, synth::Wave::Saw}) {
        // At 44100 samples a second, 441 Hz has a period of exactly 100 samples, so the sine's
        // crest falls on a sample and the peak is accurate.
        Samples s = synth::tone(wave, 441, 0.1f, 0.5f);
        EXPECT_NEAR(synth::peak(s), 0.5f, 1e-3f) << int(wave);
        EXPECT_NEAR(frequencyOf(s, 0, s.size()), 441, 15) << int(wave);
        EXPECT_LT(std::abs(s[0]), 0.51f);
    }
}

TEST(Synth, ChirpGlidesFromItsStartToItsEndFrequency) {
    Samples s = synth::chirp(200, 1600, 1.f);
    // The glide is exponential: 200 * 8^t after t seconds. The first tenth of a second is judged
    // at its middle, t = 0.05, about 222 Hz; the last tenth mirrors it at about 1442 Hz.
    EXPECT_NEAR(frequencyOf(s, 0, 4410), 200 * std::pow(8.f, 0.05f), 20);
    EXPECT_NEAR(frequencyOf(s, 39690, 44100), 1600 * std::pow(8.f, -0.05f), 40);
}

TEST(Synth, NoiseIsBoundedAndRepeatsForASeed) {
    Samples a = synth::noise(0.2f, 42), b = synth::noise(0.2f, 42), c = synth::noise(0.2f, 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_LE(synth::peak(a), 1.f);
    // The mean square of a uniform value in [-1, 1] is 1/3, so the level should be about 0.577.
    EXPECT_NEAR(rms(a), 1 / std::sqrt(3.f), 0.02f);  // uniform in [-1, 1]
}

TEST(Synth, EnvelopesStartAndEndInSilence) {
    // A buffer of ones makes each sample equal to the gain applied to it.
    Samples s(synth::sampleCount(0.5f), 1.f);
    synth::applyEnvelope(s, {0.01f, 0.05f, 0.5f, 0.1f});
    EXPECT_EQ(s.front(), 0.f);
    EXPECT_EQ(s.back(), 0.f);
    EXPECT_NEAR(s[synth::sampleCount(0.01f)], 1.f, 1e-3f);  // top of the attack
    EXPECT_NEAR(s[synth::sampleCount(0.3f)], 0.5f, 1e-3f);  // sustain
    EXPECT_NEAR(s[s.size() - synth::sampleCount(0.05f)], 0.25f, 0.01f);  // half-way down the release

    Samples d(synth::sampleCount(1.f), 1.f);
    synth::exponentialDecay(d, 0.25f);
    // The time given is a half-life: 1 falls to 0.5 after 0.25 s and to 0.25 after 0.5 s.
    EXPECT_NEAR(d[synth::sampleCount(0.25f)], 0.5f, 1e-3f);
    EXPECT_NEAR(d[synth::sampleCount(0.5f)], 0.25f, 1e-3f);

    Samples f(1000, 1.f);
    // 0.005 s is about 220 samples at each end, so the middle of the 1000 is left alone.
    synth::fadeIn(f, 0.005f);
    synth::fadeOut(f, 0.005f);
    EXPECT_EQ(f.front(), 0.f);
    EXPECT_EQ(f.back(), 0.f);
    EXPECT_EQ(f[500], 1.f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheRest) {
    auto level = [](float hz, auto filter) {
        Samples s = synth::sine(hz, 0.5f);
        filter(s);
        return rms(s, s.size() / 2);  // after the filter has settled
    };
    auto low = [](Samples& s) { synth::lowPass(s, 500); };
    auto high = [](Samples& s) { synth::highPass(s, 5000); };
    auto band = [](Samples& s) { synth::bandPass(s, 1000, 8); };
    // Level of a sine of amplitude 1, about 0.707; the limits below are shares of it.
    const float full = 1 / std::sqrt(2.f);
    EXPECT_GT(level(100, low), 0.95f * full);
    EXPECT_LT(level(8000, low), 0.1f * full);
    EXPECT_GT(level(15000, high), 0.9f * full);
    EXPECT_LT(level(200, high), 0.1f * full);
    EXPECT_NEAR(level(1000, band), full, 0.02f);
    EXPECT_LT(level(300, band), 0.1f * full);
    EXPECT_LT(level(4000, band), 0.1f * full);
}

TEST(Synth, CombiningGrowsScalesAndBounds) {
    Samples dst{1, 1};
    synth::mixInto(dst, Samples{1, 1, 1}, 1, 0.5f);
    // The second buffer starts at index 1 with gain 0.5, so only index 1 overlaps, giving 1 + 0.5,
    // and dst grows from two samples to four.
    EXPECT_EQ(dst, (Samples{1, 1.5f, 0.5f, 0.5f}));
    synth::normalize(dst, 0.9f);
    EXPECT_FLOAT_EQ(synth::peak(dst), 0.9f);
    Samples quiet(10, 0.f);
    // A silent buffer has no peak to scale by and must stay zero instead of turning into NaN.
    synth::normalize(quiet, 0.9f);
    EXPECT_EQ(synth::peak(quiet), 0.f);
    Samples loud{5, -5, 0.1f};
    synth::saturate(loud, 2);
    EXPECT_LE(synth::peak(loud), 1.f);
    EXPECT_GT(loud[2], 0.15f);  // small values are lifted, not flattened
}

TEST(Synth, FormantsEmphasiseTheirBands) {
    Samples buzz = synth::tone(synth::Wave::Saw, 100, 0.5f);
    const synth::Formant vowel[] = {{700, 1, 8}};
    Samples voiced = synth::formants(buzz, vowel);
    // The 7th harmonic (700 Hz) dominates: seven rising zero crossings per 100 Hz cycle.
    EXPECT_NEAR(frequencyOf(voiced, voiced.size() / 2, voiced.size()), 700, 60);
}

TEST(Synth, MidiNotes) {
    EXPECT_FLOAT_EQ(synth::midiToHz(69), 440.f);
    // Each semitone is a factor of 2^(1/12): note 60 lies nine below 69, so 440 * 2^(-9/12). Note
    // 81 is one octave above 69 and doubles it.
    EXPECT_NEAR(synth::midiToHz(60), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(synth::midiToHz(81), 880.f);
}

TEST(Synth, LoopsHaveTheirExactLengthAndCarryTailsRoundToTheStart) {
    // The test's instrument. It is called again below to make the reference note, so the loop is
    // compared with what the track itself rendered.
    auto held = [](float hz, float seconds, float velocity) {
        Samples s = synth::sine(hz, seconds, velocity);
        synth::fadeOut(s, 0.01f);
        return s;
    };
    // At 120 beats a minute a beat is 22050 samples; the second note starts half a beat before the end.
    synth::Track track{held, {{0, 1, 441, 0.5f}, {3.5f, 1, 441, 0.5f}}, 1};
    Samples loop = synth::renderLoop({&track, 1}, 120, 4);
    // Four beats of 22050 samples, with no extra room for the last note's tail.
    ASSERT_EQ(loop.size(), 88200u);
    const Samples note = held(441, 0.5f, 0.5f);
    // The second note starts at 3.5 * 22050 = 77175 and lasts 22050 samples, so its last 11025 run
    // past the end of the loop.
    const size_t halfBeat = 11025, secondStart = 77175;
    // Here the first note's opening half is summed with the wrapped second half of the last note.
    for (size_t j = 0; j < halfBeat; ++j) ASSERT_NEAR(loop[j], note[j] + note[j + halfBeat], 1e-6f) << j;
    // Between the notes the loop must be exactly zero; a tail placed wrongly would show up here.
    for (size_t j = 2 * halfBeat; j < secondStart; ++j) ASSERT_EQ(loop[j], 0.f) << j;
    for (size_t j = secondStart; j < loop.size(); ++j) ASSERT_NEAR(loop[j], note[j - secondStart], 1e-6f) << j;
}

// --- the game's sounds ---

struct ClipExpectation {
    const char* name;
    float minSeconds, maxSeconds;
};

// Names must match the bank's, and both length limits are inclusive. A sound that is made longer
// or shorter may need its row changed too.
const ClipExpectation kClips[] = {
    {"PistolShot", 0.2f, 0.6f},  {"RifleShot", 0.3f, 0.8f},   {"ShotgunShot", 0.4f, 1.f},
    {"SniperShot", 0.8f, 2.f},   {"RocketLaunch", 0.8f, 2.f}, {"RifleCrack", 0.05f, 0.3f},
    {"Explosion", 1.f, 3.f},     {"Ricochet", 0.3f, 1.f},     {"Hit", 0.1f, 0.4f},
    {"Click", 0.02f, 0.1f},      {"TypingTick", 0.01f, 0.06f}, {"Coin", 0.3f, 0.8f},
    {"Reload", 0.5f, 1.2f},      {"Footsteps", 0.3f, 0.8f},   {"HurtGrunt", 0.15f, 0.5f},
    {"DeathCry", 0.5f, 1.5f},    {"AlertShout1", 0.3f, 0.8f}, {"AlertShout2", 0.3f, 0.8f},
    {"AlertShout3", 0.3f, 0.8f},
    {"SmgShot", 0.2f, 0.6f},     {"MarksmanShot", 0.8f, 2.f}, {"GrenadeThrow", 0.3f, 0.8f},
    {"RifleShotFar", 0.4f, 1.2f}, {"RifleShotDistant", 0.6f, 1.4f}, {"SniperShotDistant", 1.2f, 2.2f},
    {"HitConcrete", 0.15f, 0.4f}, {"HitMetal", 0.3f, 0.7f},   {"HitWood", 0.1f, 0.3f},
    {"HitGlass", 0.2f, 0.6f},    {"HitDirt", 0.1f, 0.4f},     {"HitWater", 0.3f, 0.6f},
    {"StepHard", 0.08f, 0.3f},   {"StepMetal", 0.08f, 0.3f},  {"StepSoft", 0.08f, 0.3f},
    {"StepSnow", 0.08f, 0.3f},
};

class GameSounds : public ::testing::Test {
protected:
    // The bank is built once for the whole suite and freed after its last test; bank() is valid
    // only in between.
    static void SetUpTestSuite() { bank_ = new game::SoundBank(game::SoundBank::build()); }
    static void TearDownTestSuite() { delete bank_; }
    static const game::SoundBank& bank() { return *bank_; }
    static game::SoundBank* bank_;
};
game::SoundBank* GameSounds::bank_ = nullptr;

TEST_F(GameSounds, EveryClipIsAudibleBoundedAndOfItsLength) {
    for (const auto& e : kClips) {
        SCOPED_TRACE(e.name);
        auto clip = bank().find(e.name);
        // Stops the test before a null clip is used; a misspelt name in the table ends here.
        ASSERT_TRUE(clip);
        const Samples& s = clip->samples();
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x) && std::abs(x) <= 1.f; }));
        EXPECT_GT(synth::peak(s), 0.3f);
        EXPECT_GT(rms(s), 0.01f);
        // One-time sounds die away: no click when they stop.
        EXPECT_LT(std::abs(s.back()), 1e-3f);
        // The last 44 samples are about 1 ms. Checking them as well as the final one catches a
        // loud ending that merely happens to finish near zero.
        EXPECT_LT(synth::peak(Samples(s.end() - 44, s.end())), 0.05f);
    }
}

TEST_F(GameSounds, MusicLoopsLastWholeBarsAndMeetTheirStartSmoothly) {
    struct Loop {
        const char* name;
        float seconds;
    };
    for (Loop l : {Loop{"MenuMusic", 4.f}, Loop{"MissionMusic", 4.8f}, Loop{"AmbientCity", 8.f},
                   Loop{"AmbientRooftop", 8.f}, Loop{"AmbientWind", 8.f}}) {
        SCOPED_TRACE(l.name);
        auto clip = bank().find(l.name);
        ASSERT_TRUE(clip);
        const Samples& s = clip->samples();
        // Exact, because one sample too many or too few would shift the beat a little on each
        // repeat.
        EXPECT_EQ(s.size(), synth::sampleCount(l.seconds));
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::abs(x) <= 1.f; }));
        EXPECT_GT(rms(s), 0.05f);
        // Across the seam the wave moves no more than it does between neighbouring samples nearby.
        float nearby = 0;
        // Takes the largest step among 199 neighbouring pairs at each end of the clip, as the
        // measure of normal movement.
        for (size_t i = 1; i < 200; ++i) {
            nearby = std::max(nearby, std::abs(s[i] - s[i - 1]));
            nearby = std::max(nearby, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
        }
        // When the clip loops, the first sample follows the last, so this is the step heard at the
        // join. It may be at most one and a half times the largest step nearby.
        float seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, 1.5f * nearby + 1e-4f);
        EXPECT_LT(seam, 0.05f);
    }
}

TEST_F(GameSounds, EachGunHasItsOwnShotAndNamesAreUnique) {
    std::set<std::string> names;
    for (const auto& c : bank().all()) {
        ASSERT_TRUE(c);
        // insert() reports false for a name already present. Names are the key for find(), so two
        // clips must not share one.
        EXPECT_TRUE(names.insert(c->name()).second) << c->name();
    }
    EXPECT_EQ(bank().gunShot(game::GunSound::Sniper)->name(), "SniperShot");
    EXPECT_EQ(bank().gunShot(game::GunSound::SMG)->name(), "SmgShot");
    EXPECT_EQ(bank().gunShot(game::GunSound::Marksman)->name(), "MarksmanShot");
    EXPECT_EQ(bank().gunShot(game::GunSound::RocketLaunch)->name(), "RocketLaunch");
    EXPECT_EQ(bank().alertShouts.size(), 3u);
    EXPECT_EQ(bank().find("NoSuchSound"), nullptr);
}

TEST(SoundBankOfRun, IsBuiltOncePerRun) {
    eng::Application app;
    const auto& first = game::SoundBank::of(app);
    EXPECT_TRUE(first.click);
    // Compares pointers: the same clip object shows that the second call did not build the bank
    // again.
    EXPECT_EQ(game::SoundBank::of(app).click, first.click);
    eng::Application other;
    // Both applications are alive at this point, so the clips cannot share an address by reuse.
    EXPECT_NE(game::SoundBank::of(other).click, first.click);
}

}  // namespace
