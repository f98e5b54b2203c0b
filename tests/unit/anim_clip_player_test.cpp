/*
 * Plays named clips on one component and checks their time, weight and playing flag as frames run.
 * The fixture registers two looping clips and a one-shot, and names the default; nothing plays
 * until the first frame, so the tests run one before they switch clips.
 */
#include <gtest/gtest.h>

#include "frame_test_support.hpp"
#include "engine/anim/ClipPlayer.hpp"

using frametest::kFrame;
using frametest::run;
using eng::ClipPlayer;

namespace {

class ClipPlayerTest : public ::testing::Test {
protected:
    eng::Application app;
    // Initialised through makePlayer(), which uses the application, so it must stay declared after
    // it.
    ClipPlayer& player = makePlayer();

    ClipPlayer& makePlayer() {
        auto& p = app.createObject("deer").addComponent<ClipPlayer>();
        p.addClip("Idle", 2.f);
        p.addClip("Walk", 1.f);
        p.addClip("Eat", 1.5f, /*loop=*/false);
        p.clip = "Idle";
        return p;
    }
};

// A looping clip's time wraps here: 2.5 seconds into the two-second clip reads as 0.5.
TEST_F(ClipPlayerTest, TheDefaultClipPlaysAtStartAndLoops) {
    EXPECT_FALSE(player.isPlaying());
    app.frame(kFrame);
    EXPECT_TRUE(player.isPlaying("Idle"));
    run(app, 2.5f);
    EXPECT_TRUE(player.isPlaying("Idle"));
    EXPECT_NEAR(player.state("Idle")->time, 0.5f, 2 * kFrame);
}

// Halfway through the half-second fade both clips play with weights that add up to one; afterwards
// only the new one is left.
TEST_F(ClipPlayerTest, CrossFadeBlendsThenStopsTheOldClip) {
    app.frame(kFrame);
    ASSERT_TRUE(player.crossFade("Walk", 0.5f));
    run(app, 0.25f);
    EXPECT_TRUE(player.isPlaying("Idle"));
    EXPECT_TRUE(player.isPlaying("Walk"));
    EXPECT_NEAR(player.state("Walk")->weight, 0.5f, 0.05f);
    EXPECT_NEAR(player.state("Idle")->weight + player.state("Walk")->weight, 1.f, 1e-4f);
    run(app, 0.3f);
    EXPECT_FALSE(player.isPlaying("Idle"));
    EXPECT_TRUE(player.isPlaying("Walk"));
    EXPECT_FLOAT_EQ(player.state("Walk")->weight, 1.f);
}

// The one-shot lasts 1.5 seconds: still playing at 1.0, stopped at 1.6, with nothing taking its
// place.
TEST_F(ClipPlayerTest, PlayCutsAtOnceAndAOneShotClipStopsAtItsEnd) {
    app.frame(kFrame);
    ASSERT_TRUE(player.play("Eat"));
    EXPECT_FALSE(player.isPlaying("Idle"));
    run(app, 1.f);
    EXPECT_TRUE(player.isPlaying("Eat"));
    run(app, 0.6f);
    EXPECT_FALSE(player.isPlaying("Eat"));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, UnknownClipsAreRefusedAndPauseFreezesFades) {
    app.frame(kFrame);
    EXPECT_FALSE(player.play("Fly"));
    EXPECT_FALSE(player.crossFade("Fly"));
    EXPECT_TRUE(player.isPlaying("Idle"));
    player.crossFade("Walk", 0.5f);
    app.setTimeScale(0);
    run(app, 1.f);
    EXPECT_EQ(player.state("Walk")->weight, 0.f);
    EXPECT_TRUE(player.isPlaying("Idle"));
}

TEST_F(ClipPlayerTest, CrossFadingToThePlayingClipKeepsItsTime) {
    app.frame(kFrame);
    run(app, 0.5f);
    float t = player.state("Idle")->time;
    player.crossFade("Idle", 0.3f);
    app.frame(kFrame);
    EXPECT_NEAR(player.state("Idle")->time, t + kFrame, 1e-4f);
}

}  // namespace
