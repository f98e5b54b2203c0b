// Voices as the game sees them: sources, one-shots, clips at a point, their ends and the play record.
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"

using audiotest::sineClip;
using eng::Audio;
using eng::AudioSource;
using eng::VoiceKind;

namespace {

// Runs an application in fixed steps and checks the life of voices as game code sees it: when they
// start, overlap, pause, loop and end, and what the play log records. Sources and the audio system
// are driven through their public calls, then frames() moves time on and the voice count, source
// state or last mix is read. Nothing here needs a sound device's samples. Timings are chosen in
// sixtieths of a second, so a test's frame count and clip length belong together.
class Playback : public ::testing::Test {
protected:
    eng::Application app;
    // Bound to app, so it must stay declared after it.
    Audio& audio = Audio::of(app);

    // The clip is set only after the component has been added, so a source made here does not
    // start by itself even though playOnAwake is on by default.
    AudioSource& source(const char* name, eng::AudioClipPtr clip = nullptr) {
        auto& s = app.createObject(name).addComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(1.f / 60.f);
    }
};

TEST_F(Playback, AudioOfReturnsTheSameSystem) { EXPECT_EQ(&Audio::of(app), &audio); }

// A 0.5 s clip started between frames has sounded for 0.5 s after 30 frames of 1/60 s, whatever the
// game's time scale: sound runs in real time.
class ClipEnd : public Playback, public ::testing::WithParamInterface<float> {};

TEST_P(ClipEnd, IsPlayingEndsWhenTheClipWouldEnd) {
    app.setTimeScale(GetParam());
    auto& s = source("speaker", sineClip("tone", 0.5f));
    s.play();
    // 29 / 60 s is just short of 0.5 s. The 30th frame reaches the end exactly, and that already
    // counts as over: the voice is gone within the same frame.
    frames(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29.f / 60.f, 1e-3f);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);
}

// Time scale 0 is the telling case: with scaled time the clip would never end.
INSTANTIATE_TEST_SUITE_P(TimeScales, ClipEnd, ::testing::Values(1.f, 0.f));

TEST_F(Playback, OneShotsOverlapOnOneSource) {
    auto& s = source("gun");
    auto shortShot = sineClip("short", 0.1f), longShot = sineClip("long", 0.3f);
    s.playOneShot(shortShot);
    s.playOneShot(longShot, 0.5f);
    s.playOneShot(shortShot);
    // The same clip played twice makes two voices; one-shots do not replace each other.
    EXPECT_EQ(audio.voiceCount(), 3u);
    EXPECT_TRUE(s.isPlaying());
    frames(7);  // 7/60 s > 0.1 s: the short ones are over
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    frames(12);  // 19/60 s > 0.3 s
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Playback, PlayRestartsTheClipButLeavesOneShots) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.play();
    s.playOneShot(sineClip("shot", 1.f));
    frames(31);
    // Replaces the source's own voice, so the count below is 2 and not 3. The one-shot has sounded
    // for 31 / 60 s of its 1 s and goes on.
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    EXPECT_EQ(audio.voiceCount(), 2u);
}

TEST_F(Playback, LoopKeepsPlayingAndWraps) {
    auto& s = source("music", sineClip("loop", 0.1f));
    s.loop = true;
    s.play();
    frames(100);  // 1.67 s of a 0.1 s loop
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.time(), 0.1f);
    EXPECT_NEAR(s.time(), std::fmod(100.f / 60.f, 0.1f), 1e-3f);
    // The position is about 0.067 s into the pass, leaving about 0.033 s; seven frames are 0.117
    // s, longer than even a whole pass.
    s.loop = false;  // the current pass is the last one
    frames(7);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Playback, StopEndsTheClipAndItsOneShots) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    auto& other = source("other", sineClip("tone", 1.f));
    s.play();
    s.playOneShot(sineClip("shot", 1.f));
    other.play();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    EXPECT_TRUE(other.isPlaying());
    // Only the other source's voice remains; stop() took the clip and the one-shot of its own
    // source.
    EXPECT_EQ(audio.voiceCount(), 1u);
}

TEST_F(Playback, PauseHoldsThePositionUntilUnpaused) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.play();
    frames(12);
    s.pause();
    float held = s.time();
    frames(30);
    // A source paused by itself reports that it is not playing, unlike one held by the global
    // pause.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), held);
    s.unPause();
    frames(6);
    EXPECT_TRUE(s.isPlaying());
    // Only the six frames after unPause() count: 6 / 60 = 0.1 s.
    EXPECT_NEAR(s.time(), held + 0.1f, 1e-3f);
}

TEST_F(Playback, GlobalPauseHoldsEveryVoiceWithoutStoppingIt) {
    auto& s = source("speaker", sineClip("tone", 0.2f));
    s.play();
    audio.playClipAtPoint(sineClip("ping", 0.2f), {0, 0, 0});
    audio.setPaused(true);
    // One second, five times the clips' length, so they would have ended if time still ran for
    // them.
    frames(60);
    EXPECT_EQ(audio.voiceCount(), 2u);
    EXPECT_TRUE(s.isPlaying());
    ASSERT_EQ(audio.lastMix().size(), 2u);
    // Held voices stay in the mix and carry a flag, which lets the mixer keep their place instead
    // of dropping them.
    for (const auto& v : audio.lastMix()) EXPECT_TRUE(v.paused);
    audio.setPaused(false);
    // 13 / 60 s is just over 0.2 s.
    frames(13);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(Playback, SeekingMovesThePositionAndTheOutputStartsAfresh) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.play();
    frames(1);
    uint64_t before = audio.lastMix().at(0).id;
    s.setTime(0.75f);
    EXPECT_NEAR(s.time(), 0.75f, 1e-4f);
    frames(1);
    // The mixer ignores the cursor of a voice whose id it already knows, so a seek is heard only
    // if the voice gets a new id.
    EXPECT_NE(audio.lastMix().at(0).id, before);
    // 0.75 s is sample 33075 and one frame adds 735, so about 33810.
    EXPECT_NEAR(audio.lastMix().at(0).cursor, (0.75 + 1.0 / 60) * 44100, 1.0);
}

TEST_F(Playback, ClipAtPointIsRemovedAtItsEnd) {
    audio.playClipAtPoint(sineClip("ricochet", 0.25f), {3, 0, 40}, 0.6f);
    EXPECT_EQ(audio.voiceCount(), 1u);
    // 14 / 60 s is still short of 0.25 s; the next frame reaches it exactly.
    frames(14);
    EXPECT_EQ(audio.voiceCount(), 1u);
    frames(1);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(Playback, ClipAtPointHasTheHitZoneSettingsByDefault) {
    // 2D: heard in full far from the listener.
    audio.playClipAtPoint(sineClip("hit", 1.f), {0, 0, 400}, 0.6f);
    frames(1);
    ASSERT_EQ(audio.lastMix().size(), 1u);
    EXPECT_FLOAT_EQ(audio.lastMix()[0].gainLeft, 0.6f);
    EXPECT_FLOAT_EQ(audio.lastMix()[0].gainRight, 0.6f);
    EXPECT_FLOAT_EQ(audio.lastMix()[0].pitch, 1.f);
    eng::PointSound defaults;
    EXPECT_EQ(defaults.spatialBlend, 0.f);
    EXPECT_EQ(defaults.minDistance, 1.f);
    EXPECT_EQ(defaults.maxDistance, 500.f);
}

TEST_F(Playback, ClipsAtAPointEndWithTheScene) {
    app.registerScene("Next", 1, [](eng::Application&) {});
    auto& persistent = source("music", sineClip("loop", 0.5f));
    persistent.loop = true;
    app.dontDestroyOnLoad(persistent.gameObject());
    persistent.play();
    // Five seconds is far longer than the two frames run below, so this voice can only disappear
    // through the scene change.
    audio.playClipAtPoint(sineClip("ping", 5.f), {0, 0, 0});
    auto& sceneSource = source("scene speaker", sineClip("tone", 5.f));
    sceneSource.play();
    app.loadScene("Next");
    frames(2);
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(persistent.isPlaying());
}

TEST_F(Playback, EveryPlayIsInThePlayLog) {
    auto clip = sineClip("tone", 1.f);
    auto& awake = app.createObject("radio");
    // The object stays inactive until clip, volume and position are set; activating it then starts
    // the sound, and the log entry shows those values.
    awake.setActive(false);
    auto& onAwake = awake.addComponent<AudioSource>();
    onAwake.clip = clip;
    onAwake.volume = 0.3f;
    awake.transform().setPosition({1, 2, 3});
    awake.setActive(true);  // plays on awake

    frames(1);
    auto& gun = source("gun");
    gun.spatialBlend = 1;
    gun.volume = 0.5f;
    gun.transform().setPosition({4, 0, 0});
    gun.playOneShot(sineClip("shot", 0.2f), 0.8f);
    gun.clip = clip;
    gun.play();
    audio.playClipAtPoint(sineClip("ricochet", 0.2f), {7, 8, 9}, 0.6f);

    const auto& log = audio.playLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].clip, "tone");
    EXPECT_EQ(log[0].source, "radio");
    EXPECT_EQ(log[0].kind, VoiceKind::Source);
    EXPECT_FLOAT_EQ(log[0].volume, 0.3f);
    EXPECT_FALSE(log[0].is3D);
    EXPECT_TRUE(eng::approxEqual(log[0].position, {1, 2, 3}));
    // Recorded before the first frame has run; the entries after frames(1) carry 1.
    EXPECT_EQ(log[0].frame, 0);

    EXPECT_EQ(log[1].clip, "shot");
    EXPECT_EQ(log[1].source, "gun");
    EXPECT_EQ(log[1].kind, VoiceKind::OneShot);
    // Source volume times the one-shot's own scale: 0.5 * 0.8.
    EXPECT_FLOAT_EQ(log[1].volume, 0.4f);
    EXPECT_TRUE(log[1].is3D);
    EXPECT_TRUE(eng::approxEqual(log[1].position, {4, 0, 0}));
    EXPECT_EQ(log[1].frame, 1);

    EXPECT_EQ(log[2].kind, VoiceKind::Source);
    EXPECT_EQ(log[2].source, "gun");

    EXPECT_EQ(log[3].clip, "ricochet");
    // A clip at a point has no source of its own, so the log gives it this fixed name.
    EXPECT_EQ(log[3].source, "One shot audio");
    EXPECT_EQ(log[3].kind, VoiceKind::AtPoint);
    EXPECT_FLOAT_EQ(log[3].volume, 0.6f);
    EXPECT_FALSE(log[3].is3D);
    EXPECT_TRUE(eng::approxEqual(log[3].position, {7, 8, 9}));
}

TEST_F(Playback, ADisabledSourceNeitherPlaysNorLogs) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.setEnabled(false);
    s.play();
    s.playOneShot(sineClip("shot", 1.f));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio.playLog().empty());
}

TEST_F(Playback, DisablingStopsASourceAndEnablingReplaysItOnAwake) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.play();
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying());  // playOnAwake
    // With this off, enabling the source again leaves it silent.
    s.playOnAwake = false;
    s.setEnabled(false);
    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Playback, ACopyOfATemplatePlaysOnAwakeAndTheTemplateStaysSilent) {
    auto& shell = app.createTemplate("rocket");
    auto& s = shell.addComponent<AudioSource>();
    s.clip = sineClip("whoosh", 1.f);
    s.spatialBlend = 1;
    auto& copy = app.instantiate(shell, eng::Vec3{0, 0, 10}, eng::identityQuat());
    // The copy plays inside instantiate(), before any frame. A count of 1 also shows that setting
    // up the template logged nothing.
    ASSERT_EQ(audio.playLog().size(), 1u);
    EXPECT_EQ(audio.playLog()[0].source, copy.name);
    EXPECT_TRUE(audio.playLog()[0].is3D);
    EXPECT_TRUE(copy.getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(s.isPlaying());
    s.play();  // a template cannot play
    EXPECT_EQ(audio.playLog().size(), 1u);
}

TEST_F(Playback, ADestroyedSourceFallsSilent) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.play();
    s.playOneShot(sineClip("shot", 1.f));
    app.destroy(s.gameObject());
    frames(2);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(Playback, ThePlayLogKeepsTheNewestEntries) {
    auto& s = source("speaker");
    auto clip = sineClip("tick", 0.01f);
    // No frame runs in between, so the log alone must drop the surplus: ten entries more than it
    // can hold.
    for (size_t i = 0; i < Audio::kPlayLogCapacity + 10; ++i) s.playOneShot(clip);
    EXPECT_EQ(audio.playLog().size(), Audio::kPlayLogCapacity);
    audio.clearPlayLog();
    EXPECT_TRUE(audio.playLog().empty());
}

}  // namespace

namespace {

// A component that starts its source's clip in its first Update.
struct PlaysInUpdate : eng::Component {
    // Without this flag play() would restart the clip in each Update and its time would stay at 0.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        gameObject().getComponent<AudioSource>()->play();
    }
};

TEST_F(Playback, AClipStartedDuringAFrameMovesFromTheNextFrame) {
    auto& s = source("speaker", sineClip("tone", 1.f));
    s.playOnAwake = false;
    s.gameObject().addComponent<PlaysInUpdate>();
    frames(1);
    EXPECT_TRUE(s.isPlaying());
    // The voice was started inside the frame and is not advanced by it; a voice started between
    // frames does move in the next one.
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    frames(1);
    EXPECT_NEAR(s.time(), 1.f / 60.f, 1e-4f);
}

}  // namespace
