/*
 * Derives a character's pose from its animator and checks the numbers. Aim, crouch and firing are
 * read straight from parameters and change without a frame, whereas walking, dying, reloading and
 * hit reactions follow states and need frames to run first.
 */
#include <gtest/gtest.h>

#include "frame_test_support.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/CharacterPose.hpp"
#include "game/enemies/AnimatorDefs.hpp"

using frametest::framesFor;
using frametest::kFrame;
using frametest::run;
using eng::Animator;
using eng::poseFor;

namespace {

class PoseTest : public ::testing::Test {
protected:
    eng::Application app;
    Animator& rifleman = app.createObject("rifleman").addComponent<Animator>(game::riflemanController());
};

// Angles in reach pass through unchanged; 150 is cut to 80 for yaw and 60 for pitch.
TEST_F(PoseTest, AimFollowsTheAimParametersWithinTheBodysReach) {
    rifleman.setFloat("HorAimAngle", 30);
    rifleman.setFloat("VerAimAngle", -10);
    EXPECT_FLOAT_EQ(poseFor(rifleman).aimYaw, 30);
    EXPECT_FLOAT_EQ(poseFor(rifleman).aimPitch, -10);
    rifleman.setFloat("HorAimAngle", 150);
    rifleman.setFloat("VerAimAngle", 150);
    EXPECT_FLOAT_EQ(poseFor(rifleman).aimYaw, 80);
    EXPECT_FLOAT_EQ(poseFor(rifleman).aimPitch, 60);
}

// Crouch is full at 0.1 and gone at 0.5. The value at 0.2 lies on the straight line between them:
// (0.5 - 0.2) / 0.4 = 0.75. Zero is a separate case and means no crouch.
TEST_F(PoseTest, CrouchFollowsTheStandingPose) {
    const std::pair<float, float> cases[] = {{0.f, 0.f}, {0.1f, 1.f}, {0.2f, 0.75f}, {0.5f, 0.f}, {0.8f, 0.f}};
    for (auto [standingPose, crouch] : cases) {
        rifleman.setFloat("StandingPose", standingPose);
        EXPECT_NEAR(poseFor(rifleman).crouch, crouch, 1e-5f) << "StandingPose " << standingPose;
    }
}

// Differences are compared instead of absolute phases, because entering the walking state takes
// some of the first half second.
TEST_F(PoseTest, WalkCyclePhaseAdvancesWithTheWalkSpeed) {
    app.frame(kFrame);
    EXPECT_EQ(poseFor(rifleman).walkPhase, 0.f);
    rifleman.setFloat("Vertical", 0.2f);  // walking: one cycle a second
    run(app, 0.5f);
    ASSERT_TRUE(rifleman.isInState(0, "Locomotion"));
    float a = poseFor(rifleman).walkPhase;
    run(app, 0.25f);
    float b = poseFor(rifleman).walkPhase;
    EXPECT_NEAR(b - a, 0.25f, 2 * kFrame);
    EXPECT_FLOAT_EQ(poseFor(rifleman).moveSpeed, 0.2f);
    rifleman.setFloat("Vertical", 0.8f);  // running: four a second
    a = poseFor(rifleman).walkPhase;
    app.frame(kFrame);
    EXPECT_NEAR(poseFor(rifleman).walkPhase - a, 4 * kFrame, 1e-4f);
}

TEST_F(PoseTest, DeathTipsTheBodyOverDuringTheDeathState) {
    rifleman.setBool("IsDead", true);
    // Starts below zero so that the first angle, which may be 0, passes the check that the body
    // never rises again.
    float lastAngle = -1;
    for (int i = 0; i < framesFor(1.5f); ++i) {
        app.frame(kFrame);
        auto pose = poseFor(rifleman);
        ASSERT_TRUE(pose.dying);
        EXPECT_GE(pose.deathFallAngle, lastAngle);
        lastAngle = pose.deathFallAngle;
    }
    EXPECT_FLOAT_EQ(lastAngle, 90);
    EXPECT_FLOAT_EQ(poseFor(rifleman).deathProgress, 1);
}

// Both triggers are set together and must play side by side on their own layers. After 2.8 seconds
// in all, both are over.
TEST_F(PoseTest, ReloadAndHitProgressFollowTheirLayers) {
    rifleman.setTrigger("ReloadTrg");
    rifleman.setTrigger("HitTrg");
    run(app, 0.3f);
    auto pose = poseFor(rifleman);
    EXPECT_TRUE(pose.reloading);
    EXPECT_NEAR(pose.reloadProgress, 0.3f / game::kRifleReloadSeconds, 2 * kFrame);
    EXPECT_TRUE(pose.hitReacting);
    run(app, 2.5f);
    pose = poseFor(rifleman);
    EXPECT_FALSE(pose.reloading);
    EXPECT_FALSE(pose.hitReacting);
    EXPECT_FALSE(pose.firing);
    rifleman.setBool("IsShoot", true);
    EXPECT_TRUE(poseFor(rifleman).firing);
}

// Landing is not told to the pose directly: the diver counts as airborne until a stance parameter
// moves it out of its hanging state.
TEST_F(PoseTest, SkyDiverHangsUntilItTakesItsFirstStance) {
    auto& diver = app.createObject("diver").addComponent<Animator>(game::skyDiverController());
    run(app, 1.f);
    EXPECT_TRUE(poseFor(diver).airborne);
    diver.setFloat("InputMagnitude", 0.5f);  // standing after landing
    run(app, 0.5f);
    EXPECT_FALSE(poseFor(diver).airborne);
    EXPECT_TRUE(diver.isInState(0, "Idle"));
}

}  // namespace
