// What is heard: distance rolloff, panning, the gains Audio hands the output, and the mixer's samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_test_support.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/Spatial.hpp"

using audiotest::constantClip;
using audiotest::sineClip;
using eng::Rolloff;
using eng::SpatialSettings;
using eng::Vec3;

namespace {

// Follows loudness from geometry to samples. Pure functions give attenuation and pan, Audio
// combines them with volume, mute and master volume into one VoiceMix per voice each frame, and
// Mixer turns that list into interleaved stereo. The Heard tests read Audio's list after a frame,
// while most Mixer tests build the list by hand and so need no application. A mixer keeps state
// between calls, so the order of update() and mix() matters throughout.
struct RolloffCase {
    Rolloff rolloff;
    float minDistance, maxDistance, distance, expected;
};

TEST(Rolloff, AttenuatesByDistanceBetweenMinAndMax) {
    // Logarithmic gain is min / distance, with the distance held between min and max: 2 / 8 =
    // 0.25, and 100 past a maximum of 50 counts as 50, so 1 / 50 = 0.02. Linear gain is (max -
    // distance) / (max - min): (11 - 6) / (11 - 1) = 0.5. The last row has min equal to max, where
    // that division would be by zero.
    const RolloffCase cases[] = {
        {Rolloff::Logarithmic, 1, 500, 0.5f, 1.f},
        {Rolloff::Logarithmic, 1, 500, 1, 1.f},
        {Rolloff::Logarithmic, 1, 500, 2, 0.5f},
        {Rolloff::Logarithmic, 1, 500, 10, 0.1f},
        {Rolloff::Logarithmic, 2, 500, 8, 0.25f},
        {Rolloff::Logarithmic, 1, 50, 100, 0.02f},  // no further fall past the maximum
        {Rolloff::Linear, 1, 11, 1, 1.f},
        {Rolloff::Linear, 1, 11, 6, 0.5f},
        {Rolloff::Linear, 1, 11, 11, 0.f},
        {Rolloff::Linear, 1, 11, 30, 0.f},
        {Rolloff::Linear, 5, 5, 6, 0.f},
    };
    for (const auto& c : cases) {
        SpatialSettings s{1, c.minDistance, c.maxDistance, c.rolloff};
        EXPECT_NEAR(eng::distanceAttenuation(s, c.distance), c.expected, 1e-6f)
            << (c.rolloff == Rolloff::Linear ? "linear" : "log") << " min " << c.minDistance << " max "
            << c.maxDistance << " at " << c.distance;
    }
}

TEST(Panning, FollowsTheListenersOrientationAndTheBlend) {
    SpatialSettings s{1, 1, 500, Rolloff::Logarithmic};
    eng::ListenerPose ear;  // at the origin, facing +z, right is +x
    auto right = eng::spatialGain(s, {1, 0, 0}, ear);
    EXPECT_FLOAT_EQ(right.left, 0.f);
    EXPECT_FLOAT_EQ(right.right, 1.f);
    auto ahead = eng::spatialGain(s, {0, 0, 1}, ear);
    // Only equality is checked here; that a centred sound keeps its full gain in both channels
    // shows in the Heard tests.
    EXPECT_FLOAT_EQ(ahead.left, ahead.right);
    // Turned to face +x, the same sound is ahead; the one at +z is now on the left.
    ear.rotation = eng::eulerToQuat({0, 90, 0});
    auto nowAhead = eng::spatialGain(s, {1, 0, 0}, ear);
    EXPECT_NEAR(nowAhead.left, nowAhead.right, 1e-5f);
    auto nowLeft = eng::spatialGain(s, {0, 0, 1}, ear);
    EXPECT_GT(nowLeft.left, 0.99f);
    EXPECT_LT(nowLeft.right, 0.01f);
    // Half 3D: half the pan and half the fall-off.
    ear = {};
    s.spatialBlend = 0.5f;
    auto half = eng::spatialGain(s, {4, 0, 0}, ear);  // attenuation lerp(1, 0.25, 0.5) = 0.625
    // At full blend the left gain would be 0; half blend moves it halfway back to 1, so 0.5 *
    // 0.625 = 0.3125.
    EXPECT_NEAR(half.left, 0.5f * 0.625f, 1e-5f);
    EXPECT_NEAR(half.right, 0.625f, 1e-5f);
}

// Gains Audio hands to the output for sources placed around a listener.
class Heard : public ::testing::Test {
protected:
    // Declared before audio, because members are initialised in this order and audio is fetched
    // from app.
    eng::Application app;
    eng::Audio& audio = eng::Audio::of(app);

    // Starts the voice at once, but gains are worked out in the frame, so a test may still change
    // volume, rolloff or mute on the returned source before app.frame().
    eng::AudioSource& sourceAt(const char* name, Vec3 position, float blend) {
        auto& o = app.createObject(name);
        o.transform().setPosition(position);
        auto& s = o.addComponent<eng::AudioSource>();
        s.clip = sineClip("tone", 1.f);
        s.spatialBlend = blend;
        s.play();
        return s;
    }
    // Indexes follow the order in which the sources were played. at() throws if no frame has
    // filled the list yet.
    const eng::VoiceMix& mixOf(size_t i) { return audio.lastMix().at(i); }
};

TEST_F(Heard, ThreeDSoundsFadeWithDistanceFromTheListenerAndTwoDOnesDoNot) {
    auto& camera = app.createObject("camera");
    // The listener stands away from the origin, so gains measured from the origin would come out
    // wrong.
    camera.transform().setPosition({10, 0, 0});
    camera.addComponent<eng::AudioListener>();
    sourceAt("near", {10, 0, 1}, 1);      // inside minDistance
    sourceAt("far", {10, 0, 4}, 1);       // 4 units ahead: 1/4
    sourceAt("flat", {10, 0, 400}, 0);    // 2D
    auto& linear = sourceAt("linear", {10, 0, 6}, 1);
    linear.rolloff = Rolloff::Linear;
    linear.maxDistance = 11;
    app.frame();
    EXPECT_FLOAT_EQ(mixOf(0).gainLeft, 1.f);
    EXPECT_FLOAT_EQ(mixOf(1).gainLeft, 0.25f);
    EXPECT_FLOAT_EQ(mixOf(1).gainRight, 0.25f);
    EXPECT_FLOAT_EQ(mixOf(2).gainLeft, 1.f);
    EXPECT_FLOAT_EQ(mixOf(2).gainRight, 1.f);
    // Distance 6 between 1 and 11 on the linear curve: 5 / 10.
    EXPECT_FLOAT_EQ(mixOf(3).gainLeft, 0.5f);
}

TEST_F(Heard, GainsFollowAMovingSourceAndTheSettingsOfTheFrame) {
    auto& s = sourceAt("car", {0, 0, 2}, 1);
    s.volume = 0.8f;
    app.frame();
    // With no listener in the scene, the ear is at the origin: volume 0.8 times 1 / 2. At distance
    // 8 it becomes 0.8 / 8 = 0.1, and a master volume of 0.5 halves that to 0.05.
    EXPECT_FLOAT_EQ(mixOf(0).gainLeft, 0.4f);
    s.transform().setPosition({0, 0, 8});
    app.frame();
    EXPECT_FLOAT_EQ(mixOf(0).gainLeft, 0.1f);
    s.mute = true;
    app.frame();
    EXPECT_FLOAT_EQ(mixOf(0).gainLeft, 0.f);
    EXPECT_TRUE(s.isPlaying());  // muted, still playing
    s.mute = false;
    audio.setMasterVolume(0.5f);
    app.frame();
    EXPECT_FLOAT_EQ(mixOf(0).gainLeft, 0.05f);
}

TEST_F(Heard, TheMostRecentlyEnabledListenerListens) {
    auto& first = app.createObject("first");
    first.addComponent<eng::AudioListener>();
    auto& second = app.createObject("second");
    second.transform().setPosition({0, 0, 50});
    second.addComponent<eng::AudioListener>();
    EXPECT_EQ(&audio.listener()->gameObject(), &second);
    second.setActive(false);
    // Losing the current listener hands the role back to the one enabled before it; with none
    // left, the pose falls back to the origin.
    EXPECT_EQ(&audio.listener()->gameObject(), &first);
    first.setActive(false);
    EXPECT_EQ(audio.listener(), nullptr);
    EXPECT_TRUE(eng::approxEqual(audio.listenerPose().position, {0, 0, 0}));
}

// --- the mixer ---

std::vector<float> mixFrames(eng::Mixer& m, size_t frames) {
    // Two floats per frame: frame f has its left sample at 2 * f and its right at 2 * f + 1. Each
    // call also moves the mixer's voices on by that many frames.
    std::vector<float> out(frames * 2);
    m.mix(out.data(), frames);
    return out;
}

// Channel 0 is left and 1 is right; an empty buffer has peak 0.
float peakOf(const std::vector<float>& stereo, int channel) {
    float p = 0;
    for (size_t i = size_t(channel); i < stereo.size(); i += 2) p = std::max(p, std::abs(stereo[i]));
    return p;
}

TEST_F(Heard, ASineAtKnownVolumeMixesToTheExpectedPeak) {
    auto& s = sourceAt("speaker", {0, 0, 0}, 0);
    s.volume = 0.5f;
    audio.setMasterVolume(0.8f);
    app.frame();
    eng::Mixer mixer(44100);
    mixer.update(audio.lastMix());
    auto out = mixFrames(mixer, 1024);
    // 0.5 * 0.8 = 0.4. The tolerance allows for samples that fall just beside the crest of the
    // sine.
    EXPECT_NEAR(peakOf(out, 0), 0.4f, 2e-3f);
    EXPECT_NEAR(peakOf(out, 1), 0.4f, 2e-3f);
}

TEST(Mixer, PansAVoiceByItsGains) {
    eng::Mixer mixer(44100);
    // The fields run id, clip, cursor, pitch, left gain, right gain, loop, paused. Entries 10 and
    // 11 below are the two channels of frame 5: 0.5 * 0.2 and 0.5 * 0.9.
    eng::VoiceMix v{1, constantClip("dc", 1.f, 0.5f), 0, 1, 0.2f, 0.9f, false, false};
    mixer.update({&v, 1});
    auto out = mixFrames(mixer, 64);
    EXPECT_FLOAT_EQ(out[10], 0.1f);
    EXPECT_FLOAT_EQ(out[11], 0.45f);
}

TEST(Mixer, SumsVoicesAndClampsTheResult) {
    eng::Mixer mixer(44100);
    std::vector<eng::VoiceMix> voices = {
        {1, constantClip("a", 1.f, 0.7f), 0, 1, 1, 1, false, false},
        {2, constantClip("b", 1.f, 0.2f), 0, 1, 1, 1, false, false},
        {3, constantClip("c", 1.f, 0.5f), 0, 1, 1, 0, false, false},
    };
    mixer.update(voices);
    auto out = mixFrames(mixer, 16);
    EXPECT_FLOAT_EQ(out[0], 1.f);  // 1.4 clamped
    // The third voice has no right gain, so this side is 0.7 + 0.2 and stays below the clamp.
    EXPECT_FLOAT_EQ(out[1], 0.9f);
}

TEST(Mixer, AOneTimeVoiceEndsInsideABufferAndALoopWraps) {
    eng::Mixer mixer(44100);
    // Both clips last 100 samples. One sounds only on the left and the other only on the right, so
    // a single buffer shows both behaviours.
    std::vector<eng::VoiceMix> voices = {
        {1, constantClip("once", 100.f / 44100, 0.5f), 0, 1, 1, 0, false, false},
        {2, constantClip("loop", 100.f / 44100, 0.5f), 0, 1, 0, 1, true, false},
    };
    mixer.update(voices);
    auto out = mixFrames(mixer, 1024);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.f);
    EXPECT_FLOAT_EQ(out[2 * 1023], 0.f);
    for (size_t f = 0; f < 1024; ++f) ASSERT_FLOAT_EQ(out[2 * f + 1], 0.5f) << f;
}

TEST(Mixer, KeepsItsOwnPositionForAVoiceItAlreadyPlays) {
    auto ramp = [] {
        std::vector<float> s(4000);
        // Each sample encodes its own index, so an output value tells which position was read:
        // 0.15 means sample 600.
        for (size_t i = 0; i < s.size(); ++i) s[i] = float(i) / 4000.f;
        return eng::AudioClip::fromFloats("ramp", std::move(s));
    }();
    eng::Mixer mixer(44100);
    eng::VoiceMix v{7, ramp, 100, 1, 1, 1, false, false};
    mixer.update({&v, 1});
    auto first = mixFrames(mixer, 500);
    EXPECT_FLOAT_EQ(first[0], 100.f / 4000);
    v.cursor = 0;  // the game's position of the same voice no longer matters
    mixer.update({&v, 1});
    auto second = mixFrames(mixer, 10);
    // 100 at the start plus the 500 frames already mixed.
    EXPECT_FLOAT_EQ(second[0], 600.f / 4000);
    v.id = 8;  // a new play starts at its own cursor
    mixer.update({&v, 1});
    // The list given to update() is the complete set of voices: id 7 is no longer in it and has
    // been dropped.
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_FLOAT_EQ(mixFrames(mixer, 1)[0], 0.f);
    mixer.update({});
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(Mixer, PitchAndSampleRateSetTheSpeed) {
    auto clip = constantClip("dc", 1000.f / 44100, 0.5f);
    struct Case {
        float pitch;
        int rate;
        size_t soundingFrames;
    };
    // The clip advances by pitch * 44100 / rate samples per output frame. Its 1000 samples
    // therefore last 500 frames at pitch 2, and 2000 at a rate of 88200, where each frame moves
    // half a sample.
    for (Case c : {Case{1, 44100, 1000}, Case{2, 44100, 500}, Case{0.5f, 44100, 2000}, Case{1, 22050, 500}, Case{1, 88200, 2000}}) {
        eng::Mixer mixer(c.rate);
        eng::VoiceMix v{1, clip, 0, c.pitch, 1, 1, false, false};
        mixer.update({&v, 1});
        auto out = mixFrames(mixer, 4000);
        size_t sounding = 0;
        for (size_t f = 0; f < 4000; ++f) sounding += out[2 * f] != 0.f;
        EXPECT_EQ(sounding, c.soundingFrames) << "pitch " << c.pitch << " rate " << c.rate;
    }
}

TEST(Mixer, GainChangesGlideAcrossOneBuffer) {
    eng::Mixer mixer(44100);
    eng::VoiceMix v{1, constantClip("dc", 1.f, 1.f), 0, 1, 1, 1, false, false};
    mixer.update({&v, 1});
    // This buffer gives the voice a previous gain to glide from; a new voice starts directly at
    // its own gain.
    mixFrames(mixer, 256);
    v.gainLeft = 0;
    mixer.update({&v, 1});
    auto out = mixFrames(mixer, 256);
    EXPECT_GT(out[0], 0.99f);
    // The glide spans the 256 frames: half the gain is left at frame 128 and none at the last.
    EXPECT_NEAR(out[2 * 128], 0.5f, 0.01f);
    EXPECT_NEAR(out[2 * 255], 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(mixFrames(mixer, 4)[0], 0.f);
}

TEST(Mixer, APausedVoiceIsSilentAndHoldsItsPlace) {
    auto ramp = [] {
        std::vector<float> s(1000);
        for (size_t i = 0; i < s.size(); ++i) s[i] = float(i) / 1000.f;
        return eng::AudioClip::fromFloats("ramp", std::move(s));
    }();
    eng::Mixer mixer(44100);
    eng::VoiceMix v{1, ramp, 0, 1, 1, 1, false, false};
    mixer.update({&v, 1});
    mixFrames(mixer, 100);
    v.paused = true;
    mixer.update({&v, 1});
    EXPECT_EQ(peakOf(mixFrames(mixer, 100), 0), 0.f);
    v.paused = false;
    mixer.update({&v, 1});
    // Sample 100 comes next: the 100 frames mixed before the pause count, the 100 during it do
    // not.
    EXPECT_FLOAT_EQ(mixFrames(mixer, 1)[0], 100.f / 1000);
}

}  // namespace
