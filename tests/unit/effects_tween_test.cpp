/*
 * Checks the easing curves and the tween runner that uses them to move, turn, scale and colour
 * objects or to feed a value to a callback. A tween is created on an object through the app's
 * Tweens, refined by chained calls such as delay or repeat, and advanced by frames until it
 * completes, is cancelled or loses its object. Only the first of these three endings calls
 * onComplete.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frame_test_support.hpp"
#include "engine/effects/Tweens.hpp"

using frametest::framesFor;
using frametest::kFrame;
using frametest::run;
using eng::Ease;
using eng::Tweens;
using eng::Vec3;

namespace {

class TweenTest : public ::testing::Test {
protected:
    eng::Application app;
    Tweens& tweens = Tweens::of(app);
    eng::GameObject& box = app.createObject("box");
};

// Half time is the point that tells the shapes apart: InQuad gives 0.5 squared = 0.25, and OutQuad
// mirrors it to 1 - 0.25 = 0.75. The in-out curves pass through 0.5 by symmetry.
struct CurveCase {
    Ease curve;
    float atHalf;
};

TEST(EaseCurves, EndsAreExactAndMidpointsHaveTheirShape) {
    const CurveCase cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},     {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},    {Ease::InOutCubic, 0.5f},   {Ease::InSine, 0.29289f},
        {Ease::OutSine, 0.70711f}, {Ease::InOutSine, 0.5f},     {Ease::InExpo, 0.03125f},   {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},   {Ease::InBack, -0.0877f},    {Ease::OutBack, 1.0877f},   {Ease::OutElastic, 1.015625f},
        {Ease::OutBounce, 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.curve));
        // The ends are compared exactly, because a curve that missed them by a rounding error
        // would leave a tween just off its target.
        EXPECT_EQ(eng::ease(c.curve, 0), 0.f);
        EXPECT_EQ(eng::ease(c.curve, 1), 1.f);
        EXPECT_NEAR(eng::ease(c.curve, 0.5f), c.atHalf, 1e-4f);
        EXPECT_EQ(eng::ease(c.curve, 2), 1.f) << "clamped";
    }
    float lowest = 0, highestBounce = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        lowest = std::min(lowest, eng::ease(Ease::InBack, t));
        highestBounce = std::max(highestBounce, eng::ease(Ease::OutBounce, t));
    }
    EXPECT_LT(lowest, -0.05f) << "ease-in-back dips before it goes";
    EXPECT_LE(highestBounce, 1.f) << "a bounce never passes the target";
}

TEST_F(TweenTest, EaseOutBackOvershootsAndEndsExactlyOnTheTarget) {
    // The results panel's reveal: from twice the size down to 1.
    box.transform().setLocalScale(Vec3(2));
    bool done = false;
    tweens.scale(box, Vec3(1), 0.5f).ease(Ease::OutBack).onComplete([&] { done = true; });
    float smallest = 2;
    int frames = 0;
    while (!done && frames < 100) {
        app.frame(kFrame);
        ++frames;
        smallest = std::min(smallest, box.transform().localScale().x);
    }
    // The curve peaks at about 1.1, and 2 + (1 - 2) x 1.1 = 0.9 lies below the bound.
    EXPECT_LT(smallest, 0.95f) << "overshoots below the target";
    EXPECT_EQ(box.transform().localScale(), Vec3(1));
    EXPECT_NEAR(frames, 1 + framesFor(0.5f), 1) << "runs from the frame after it was made";
    EXPECT_FALSE(tweens.isTweening(box));
}

// Starts a half-second fade in its first Update, as a panel's reveal does.
struct Revealer : eng::Component {
    // -1 stands for "not yet", since 0 is a valid time. The guard in Update and the assertion in
    // the test both rely on it.
    double finishedAt = -1;
    double madeAt = -1;
    void Update() override {
        if (madeAt >= 0) return;
        madeAt = time().time;
        Tweens::of(app()).value(gameObject(), 0.f, 1.f, 0.5f, [](float) {}).onComplete([this] { finishedAt = time().time; });
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameTakesItsWholeDurationFromThen) {
    auto& r = box.addComponent<Revealer>();
    run(app, 1.f);
    ASSERT_GE(r.finishedAt, 0);
    // Half a frame of slack rules out a whole frame lost or gained by creating the tween in
    // mid-frame.
    EXPECT_NEAR(r.finishedAt - r.madeAt, 0.5, 0.5 * kFrame);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    auto id = tweens.move(box, {10, 0, 0}, 0.5f).delay(0.5f).id();
    app.frame(kFrame);  // made
    run(app, 0.3f);
    box.transform().setPosition({0, 5, 0});  // moved by something else during the delay
    // About 0.45 s of the 0.5 s delay has passed, so the tween must not have written a position
    // yet.
    run(app, 0.15f);
    EXPECT_EQ(box.transform().position(), Vec3(0, 5, 0));
    run(app, 0.3f);
    Vec3 mid = box.transform().position();
    EXPECT_GT(mid.x, 1.f);
    EXPECT_LT(mid.x, 9.f);
    // Both axes share one fraction of the way from (0, 5, 0) to (10, 0, 0): at x = 5, y is 2.5.
    // Had the start been read at creation, y would stay 0.
    EXPECT_NEAR(mid.y, 5 * (1 - mid.x / 10), 1e-3f) << "from where the object was when the delay ended";
    run(app, 0.3f);
    EXPECT_EQ(box.transform().position(), Vec3(10, 0, 0));
    EXPECT_FALSE(tweens.isTweening(id));
}

TEST_F(TweenTest, RepeatAndPingPongCountTheirRuns) {
    int completions = 0;
    std::vector<float> values;
    tweens.value(box, 0.f, 1.f, 0.25f, [&](float v) { values.push_back(v); }).repeat(3).onComplete([&] { ++completions; });
    run(app, 1.f);
    EXPECT_EQ(completions, 1);
    int restarts = 0;
    // A drop in the value marks a new run, so three runs show two drops.
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1]) ++restarts;
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(values.back(), 1.f);

    auto& other = app.createObject("other");
    other.transform().setLocalPosition({1, 0, 0});
    bool backHome = false;
    float farthest = 0;
    // The count is of single legs: two make one trip out and one back, 0.5 s in all.
    tweens.moveLocal(other, {3, 0, 0}, 0.25f).pingPong(2).onComplete([&] { backHome = true; });
    for (int i = 0; i < framesFor(1.2f); ++i) {
        app.frame(kFrame);
        farthest = std::max(farthest, other.transform().localPosition().x);
    }
    EXPECT_TRUE(backHome);
    // A frame need not land on the turning point, so the peak is compared loosely and the end
    // exactly.
    EXPECT_NEAR(farthest, 3.f, 0.15f);
    EXPECT_EQ(other.transform().localPosition(), Vec3(1, 0, 0)) << "a ping-pong ends where it began";
}

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
    bool completed = false;
    auto id = tweens.value(box, 0.f, 1.f, 0.1f, [](float) {}).pingPong(-1).onComplete([&] { completed = true; }).id();
    run(app, 3.f);
    EXPECT_TRUE(tweens.isTweening(id));
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CancelByIdOrByObjectStopsWithoutCompleting) {
    auto& other = app.createObject("other");
    bool completed = false;
    auto moveId = tweens.move(box, {10, 0, 0}, 1.f).onComplete([&] { completed = true; }).id();
    tweens.scale(box, Vec3(3), 1.f);
    tweens.move(other, {10, 0, 0}, 1.f);
    run(app, 0.5f);
    // By id only the move goes. By object, further down, whatever is left on the box goes too,
    // while the other object's move runs on to its end.
    tweens.cancel(moveId);
    Vec3 stoppedAt = box.transform().position();
    run(app, 0.2f);
    EXPECT_EQ(box.transform().position(), stoppedAt);
    EXPECT_TRUE(tweens.isTweening(box)) << "its scale tween goes on";
    tweens.cancel(box);
    EXPECT_FALSE(tweens.isTweening(box));
    run(app, 0.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other.transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, IgnoringTheTimeScaleRunsThroughAPause) {
    auto& menu = app.createObject("menu");
    tweens.moveLocal(box, {1, 0, 0}, 0.5f);
    tweens.moveLocal(menu, {1, 0, 0}, 0.5f).ignoreTimeScale();
    app.setTimeScale(0);
    run(app, 1.f);
    EXPECT_EQ(box.transform().localPosition(), Vec3(0));
    EXPECT_EQ(menu.transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsObject) {
    bool completed = false;
    int applied = 0;
    tweens.scale(box, Vec3(5), 1.f).onComplete([&] { completed = true; });
    tweens.value(box, 0.f, 1.f, 1.f, [&](float) { ++applied; });
    run(app, 0.3f);
    app.destroy(box);
    app.frame(kFrame);
    // Counted after the frame that follows the destroy, so a last call during that frame is
    // tolerated and later ones are not.
    int appliedAtDeath = applied;
    run(app, 1.f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(applied, appliedAtDeath);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, RotationsEndExactlyAndSpinsTurnTheWholeWay) {
    eng::Quat target = eng::eulerToQuat({0, 90, 0});
    tweens.rotate(box, target, 0.5f).ease(Ease::InOutSine);
    auto& wheel = app.createObject("wheel");
    // A full turn ends on the rotation it began with, so blending between the two end rotations
    // would show no movement; the angle itself has to be run through. Hence the checks at 90
    // degrees after 0.25 s and 270 after 0.75 s.
    tweens.rotateAround(wheel, eng::kUp, 360, 1.f);
    run(app, 0.25f);
    EXPECT_NEAR(eng::angleBetween(wheel.transform().localRotation(), eng::eulerToQuat({0, 90, 0})), 0, 1.f);
    run(app, 0.5f);
    EXPECT_EQ(box.transform().localRotation(), target);
    EXPECT_NEAR(eng::angleBetween(wheel.transform().localRotation(), eng::eulerToQuat({0, 270, 0})), 0, 1.f);
}

TEST_F(TweenTest, ColourTweensAndChainsFromACompletion) {
    eng::Vec4 shown{0};
    tweens.color(box, {1, 1, 1, 0}, {1, 0, 0, 1}, 0.2f, [&](eng::Vec4 c) { shown = c; }).onComplete([&] {
        tweens.color(box, {1, 0, 0, 1}, {0, 0, 1, 0}, 0.2f, [&](eng::Vec4 c) { shown = c; });
    });
    run(app, 0.25f);
    // The first tween brings blue from 1 down to 0 by 0.2 s, so blue above zero at 0.25 s can only
    // come from the one started inside the completion.
    EXPECT_GT(shown.z, 0.f) << "the second tween began after the first";
    run(app, 0.3f);
    EXPECT_EQ(shown, eng::Vec4(0, 0, 1, 0));
}

}  // namespace
