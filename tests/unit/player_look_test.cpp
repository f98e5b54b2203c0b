// The smoothed look rotator and the cursor lock.
#include <gtest/gtest.h>

#include "../support/SeededApp.hpp"
#include "engine/core/Application.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "frame_test_support.hpp"
#include "game/player/CursorLockHide.hpp"
#include "game/player/SmoothMouseLookPre.hpp"

namespace {

using eng::Vec3;
using game::SmoothMouseLookPre;
using Axes = SmoothMouseLookPre::RotationAxes;

TEST(SmoothMouseLookPre, AnglesPastAFullTurnComeBackOneTurnBeforeTheyAreClamped) {
    struct Case {
        float angle, min, max, expected;
    };
    for (const Case c : {Case{361, -360, 360, 1}, Case{-361, -360, 360, -1}, Case{725, -360, 360, 360},
                         Case{370, -60, 60, 10}, Case{-370, -60, 60, -10}, Case{100, -60, 60, 60},
                         Case{-75, -60, 60, -60}, Case{30, -60, 60, 30}})
        EXPECT_FLOAT_EQ(SmoothMouseLookPre::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

class SmoothLook : public ::testing::Test {
protected:
    eng::Application app{longshot::test::seededConfig()};
    eng::InputSystem& devices = eng::InputSystem::of(app);

    // A look on an object turned 90 degrees to the right; the mouse moves by `mouse` (axis units) for
    // `frames` frames, then stands still for one.
    SmoothMouseLookPre& look(Axes axes) {
        eng::GameObject& o = app.createObject("Head");
        o.transform().setLocalRotation(eng::angleAxis(90, eng::kUp));
        auto& l = o.addComponent<SmoothMouseLookPre>();
        l.axes = axes;
        return l;
    }
    void move(Vec3 mouse, int frames) {
        for (int i = 0; i < frames; ++i) {
            devices.mouseMotion(mouse.x / 0.1f, -mouse.y / 0.1f);  // 0.1 axis units per pixel
            app.frame(frametest::kFrame);
        }
    }
};

TEST_F(SmoothLook, EachModeAveragesTwoFramesAndPitchAloneAddsTheInputTwice) {
    struct Case {
        Axes axes;
        float yaw, pitch;  // after two frames of (1, 1) and one still frame, sensitivity 15
    };
    // Combined: frames average 7.5, 15, 7.5. Pitch alone: 7.5 + 15, 15 + 15, 7.5 + 0.
    for (const Case c : {Case{Axes::MouseXAndY, 30, 30}, Case{Axes::MouseX, 30, 0}, Case{Axes::MouseY, 0, 60}}) {
        SCOPED_TRACE(int(c.axes));
        SmoothMouseLookPre& l = look(c.axes);
        app.frame(frametest::kFrame);
        move({1, 1, 0}, 2);
        app.frame(frametest::kFrame);
        EXPECT_FLOAT_EQ(l.rotationX, c.yaw);
        EXPECT_FLOAT_EQ(l.rotationY, c.pitch);
        // The start rotation, then the yaw about up, then the pitch up about the left axis.
        const eng::Quat expected = eng::angleAxis(90, eng::kUp) * eng::angleAxis(c.yaw, eng::kUp) *
                                   eng::angleAxis(c.pitch, Vec3(-1, 0, 0));
        const Vec3 forward = l.transform().forward();
        EXPECT_LT(glm::distance(forward, expected * eng::kForward), 1e-4f);
        if (c.pitch > 0) {
            EXPECT_GT(forward.y, 0.4f);
        }
        app.destroy(l.gameObject());
    }
}

TEST_F(SmoothLook, PitchStopsAtItsLimitAndYawComesBackAfterAFullTurn) {
    SmoothMouseLookPre& l = look(Axes::MouseXAndY);
    app.frame(frametest::kFrame);
    move({10, 10, 0}, 5);  // 150 per frame: pitch past 60, yaw past a full turn
    EXPECT_FLOAT_EQ(l.rotationY, 60);
    EXPECT_GE(l.rotationX, -360);
    EXPECT_LE(l.rotationX, 360);
    // 75, 225, 375 -> 15 (a full turn back), 165, 315
    EXPECT_FLOAT_EQ(l.rotationX, 315);
}

TEST_F(SmoothLook, ARigidBodyOnTheObjectIsKeptFromTurning) {
    eng::GameObject& o = app.createObject("Head");
    auto& body = o.addComponent<eng::Rigidbody>();
    body.setConstraints(eng::Rigidbody::FreezePositionY);
    o.addComponent<SmoothMouseLookPre>();
    app.frame(frametest::kFrame);
    EXPECT_EQ(body.constraints(), eng::Rigidbody::FreezePositionY | eng::Rigidbody::FreezeRotation);
}

TEST(CursorLockHide, HidesTheCursorAndLocksItAgainEveryFrame) {
    eng::Application app{longshot::test::seededConfig()};
    auto& devices = eng::InputSystem::of(app);
    app.createObject("Cursor").addComponent<game::CursorLockHide>();
    app.frame(frametest::kFrame);
    EXPECT_FALSE(devices.cursorVisible());
    EXPECT_TRUE(devices.cursorLocked());
    devices.setCursorLocked(false);  // something let the cursor go
    app.frame(frametest::kFrame);
    EXPECT_TRUE(devices.cursorLocked());
}

}  // namespace
