/*
 * Exercises a particle emitter through its public calls, mostly with one effect on a parent object
 * and one on its child. Play, stop and clear pass down to the child unless told not to, and
 * simulated frames then emit, age and remove particles. The tests rest on one distinction: an
 * effect is emitting while it makes particles, but playing until the last of them has died.
 */
#include <gtest/gtest.h>

#include "frame_test_support.hpp"
#include "engine/effects/ParticleEffect.hpp"

using frametest::kFrame;
using frametest::run;
using eng::EmitterSettings;
using eng::ParticleEffect;

namespace {

// Switches off the automatic start so that a test picks its own time zero, on which the counts and
// ages below depend. Fields not set here keep their defaults, looping among them, so a test that
// needs a single cycle turns it off.
EmitterSettings steady(float rate, float lifetime) {
    EmitterSettings s;
    s.playOnAwake = false;
    s.rateOverTime = rate;
    s.lifetime = lifetime;
    return s;
}

class ParticlesTest : public ::testing::Test {
protected:
    eng::Application app;
    eng::GameObject& root = app.createObject("effect");
    eng::GameObject& sub = app.createObject("sparks", &root);
};

TEST_F(ParticlesTest, StopWithChildrenEndsEmissionButLetsParticlesLiveOut) {
    auto parentSettings = steady(20, 1.f);
    parentSettings.bursts = {{0, 5}};
    auto& parent = root.addComponent<ParticleEffect>(parentSettings);
    auto& child = sub.addComponent<ParticleEffect>(steady(10, 2.f));
    app.frame(kFrame);
    EXPECT_FALSE(parent.isPlaying());

    parent.play();
    EXPECT_EQ(parent.particleCount(), 5u) << "the burst at time 0 leaves at once";
    EXPECT_TRUE(child.isEmitting());
    run(app, 0.5f);
    EXPECT_GT(child.particleCount(), 0u);

    parent.stop();
    EXPECT_FALSE(parent.isEmitting());
    EXPECT_FALSE(child.isEmitting());
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    size_t childCount = child.particleCount();
    // 1.1 s outlasts the parent's 1 s lifetime but not the child's 2 s. With the 1 s run further
    // down the total is 2.1 s, which outlasts both.
    run(app, 1.1f);
    EXPECT_LE(child.particleCount(), childCount) << "nothing new after stop";
    EXPECT_FALSE(parent.isPlaying()) << "its one-second particles are gone";
    EXPECT_TRUE(child.isPlaying()) << "its two-second particles are still out";
    run(app, 1.f);
    EXPECT_FALSE(child.isPlaying());
    EXPECT_EQ(child.particleCount(), 0u);
}

TEST_F(ParticlesTest, WithoutChildrenOnlyTheEffectItselfIsTouched) {
    auto& parent = root.addComponent<ParticleEffect>(steady(10, 1.f));
    auto& child = sub.addComponent<ParticleEffect>(steady(10, 1.f));
    parent.play(/*withChildren=*/false);
    EXPECT_TRUE(parent.isEmitting());
    EXPECT_FALSE(child.isEmitting());
    child.play(false);
    parent.stop(false);
    EXPECT_TRUE(child.isEmitting());
    // The play below includes children by default, so only the inactive object keeps the child
    // from emitting.
    sub.setActive(false);
    parent.play();
    EXPECT_FALSE(child.isEmitting()) << "an inactive child does not play";
}

TEST_F(ParticlesTest, StopAndClearOrClearRemoveTheParticlesAtOnce) {
    auto& parent = root.addComponent<ParticleEffect>(steady(50, 5.f));
    auto& child = sub.addComponent<ParticleEffect>(steady(50, 5.f));
    parent.play();
    run(app, 0.5f);
    ASSERT_GT(child.particleCount(), 0u);
    parent.clear();
    EXPECT_EQ(parent.particleCount(), 0u);
    EXPECT_EQ(child.particleCount(), 0u);
    EXPECT_TRUE(parent.isPlaying()) << "still emitting";
    run(app, 0.2f);
    parent.stop(true, /*clearParticles=*/true);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticlesTest, AOneShotEffectEmitsForItsDurationThenFinishes) {
    auto s = steady(10, 2.f);
    s.loop = false;
    s.duration = 1;
    auto& e = root.addComponent<ParticleEffect>(s);
    e.play();
    run(app, 0.9f);
    EXPECT_TRUE(e.isEmitting());
    run(app, 0.3f);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying());
    EXPECT_GE(e.particleCount(), 9u);  // ten a second for one second; none has died yet
    EXPECT_LE(e.particleCount(), 10u);
    // Emission ended at 1 s and a particle lives 2 s, so the last is gone by 3 s; the three runs
    // add up to 3.2 s.
    run(app, 2.f);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticlesTest, LoopingBurstsRepeatEachCycleUpToTheParticleCap) {
    auto s = steady(0, 10.f);
    s.duration = 1;
    s.bursts = {{0, 5}};
    auto& e = root.addComponent<ParticleEffect>(s);
    e.play();
    // The 10 s lifetime outlasts the run, so no burst has died and the count is simply 3 x 5.
    run(app, 2.5f);
    EXPECT_EQ(e.particleCount(), 15u);  // at 0, 1 and 2 s

    auto capped = s;
    capped.bursts = {{0, 100}};
    capped.maxParticles = 30;
    auto& c = sub.addComponent<ParticleEffect>(capped);
    c.play(false);
    EXPECT_EQ(c.particleCount(), 30u);
}

TEST_F(ParticlesTest, PauseFreezesUnlessTheEffectRunsOnRealTime) {
    auto& scaled = root.addComponent<ParticleEffect>(steady(20, 1.f));
    auto realSettings = steady(20, 1.f);
    realSettings.unscaledTime = true;
    auto& real = sub.addComponent<ParticleEffect>(realSettings);
    scaled.play(false);
    real.play(false);
    run(app, 0.5f);
    app.setTimeScale(0);
    size_t frozen = scaled.particleCount();
    // The age is kept as well as the count, because a count could stay level while births replaced
    // deaths. front() needs a particle to exist: 20 a second for 0.5 s gives about ten.
    float frozenAge = scaled.particles().front().age;
    run(app, 2.f);
    EXPECT_EQ(scaled.particleCount(), frozen);
    EXPECT_FLOAT_EQ(scaled.particles().front().age, frozenAge);
    EXPECT_NEAR(real.playbackTime(), 2.5f, 2 * kFrame);
}

TEST_F(ParticlesTest, PlayOnAwakeStartsWithTheObjectAndSwitchingOffClears) {
    sub.setActive(false);
    EmitterSettings s;  // plays on awake by default
    // Added while the object is inactive, so it must wait; activation is what starts it.
    auto& e = sub.addComponent<ParticleEffect>(s);
    EXPECT_FALSE(e.isPlaying());
    sub.setActive(true);
    EXPECT_TRUE(e.isEmitting());
    run(app, 0.5f);
    ASSERT_GT(e.particleCount(), 0u);
    sub.setActive(false);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticlesTest, ParticlesFlyWithinTheConeAndFallWithGravity) {
    root.transform().setEulerAngles({0, 90, 0});  // facing +x
    auto s = steady(0, 5.f);
    s.bursts = {{0, 200}};
    s.speed = 10;
    s.coneAngle = 30;
    s.radius = 0;
    auto& cone = root.addComponent<ParticleEffect>(s);
    cone.play(false);
    // Read before any frame runs, so these are the velocities given at emission. A yaw of 90 turns
    // forward to +x, hence the comparison with kRight.
    for (const auto& p : cone.particles()) {
        float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), eng::kRight)));
        EXPECT_LE(angle, 30.f + 1e-3f);
        EXPECT_NEAR(glm::length(p.velocity), 10.f, 1e-3f);
    }

    auto drop = steady(0, 5.f);
    drop.bursts = {{0, 1}};
    drop.speed = 0;
    drop.radius = 0;
    drop.gravity = 1;
    drop.startColor = {1, 1, 1, 1};
    drop.endColor = {1, 0, 0, 0};
    drop.lifetime = 2;
    auto& falling = sub.addComponent<ParticleEffect>(drop);
    falling.play(false);
    run(app, 1.f);
    const auto& p = falling.particles().at(0);
    // After 1 s of free fall the speed is 9.81 and the drop 9.81 / 2 = 4.905; the slack covers
    // stepping frame by frame. The parent's yaw leaves y alone.
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.05f);
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(p.color.w, 0.5f, 0.02f) << "half way through its life, half way to the end colour";
}

}  // namespace
