// The touch layer: fingers on the joystick, the look pad and the fire button.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.hpp"
#include "engine/input/TouchControls.hpp"
#include "input_test_support.hpp"

using eng::Vec2;
using inputtest::Probe;

namespace {

// Puts numbered fingers on a fixed layout and checks what the game's axes and buttons make of
// them. The place where a finger lands decides which control it belongs to, and it keeps that
// control until it lifts, wherever it slides. The joystick feeds the movement axes, the look pad
// the mouse axes and the fire button the named Fire, so touch adds to the keyboard and mouse and
// does not replace them.
class Touch : public ::testing::Test {
protected:
    eng::Application app;
    eng::InputSystem& in = eng::InputSystem::of(app);
    eng::TouchControls& touch = in.touch();

    void SetUp() override {
        // A simple layout: stick at (100, 500) radius 50, fire at (700, 500) radius 40, pad on the right.
        eng::TouchLayout l;
        l.joystickCentre = {100, 500};
        l.joystickRadius = 50;
        // The fire button lies within the look pad's rectangle, so a finger landing there has to
        // be claimed by the button first.
        l.fireCentre = {700, 500};
        l.fireRadius = 40;
        l.lookPadMin = {400, 0};
        l.lookPadMax = {800, 600};
        touch.setLayout(l);
    }
    float axis(const char* name) { return app.input().getAxis(name); }
};

TEST_F(Touch, TheJoystickFeedsTheSameAxesAsTheKeyboard) {
    // 25 points from the centre with a radius of 50 gives 0.5. D then adds 1, and the sum is held
    // at 1.
    touch.fingerDown(1, {125, 500});  // half way right
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
    in.keyDown("D");
    EXPECT_FLOAT_EQ(axis("Horizontal"), 1.f);
    touch.fingerMoved(1, {100, 450});  // full up
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 1.f);  // still D
    in.keyUp("D");
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.f);
    in.keyDown("S");
    // The stick's +1 and the -1 from S cancel; lifting the finger leaves S alone.
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.f);
    touch.fingerUp(1);
    EXPECT_FLOAT_EQ(axis("Vertical"), -1.f);
    EXPECT_EQ(touch.joystick(), Vec2(0, 0));
}

TEST_F(Touch, TheStickStopsAtFullDeflection) {
    touch.fingerDown(1, {100, 500});
    touch.fingerMoved(1, {400, 500});  // far outside the stick: full right, and still the stick's finger
    EXPECT_FLOAT_EQ(touch.joystick().x, 1.f);
    // One radius right and one up is a length of about 1.414, which is cut back to 1, so each axis
    // gets 0.7071. Diagonal movement is therefore no faster than straight.
    touch.fingerMoved(1, {150, 450});
    EXPECT_NEAR(glm::length(touch.joystick()), 1.f, 1e-5f);
    EXPECT_NEAR(axis("Horizontal"), 0.7071f, 1e-4f);
    EXPECT_FLOAT_EQ(app.input().getAxis("Mouse X"), 0.f);  // the look pad saw nothing
}

TEST_F(Touch, DraggingOnTheLookPadTurnsLikeTheMouse) {
    auto& look = app.createObject("probe").addComponent<Probe>("Fire", "Mouse X");
    touch.fingerDown(2, {500, 100});
    touch.fingerMoved(2, {520, 100});
    touch.fingerMoved(2, {530, 90});
    app.frame();
    // Moves of 20 and 10 points add up to 30, at 0.1 each.
    EXPECT_FLOAT_EQ(look.last().axis, 3.f);
    app.frame();
    EXPECT_FLOAT_EQ(look.last().axis, 0.f);
    // Measured from the finger's last place, (530, 90), even though a frame has ended since: -20
    // points across and none up or down.
    touch.fingerMoved(2, {510, 90});
    EXPECT_FLOAT_EQ(axis("Mouse X"), -2.f);
    EXPECT_FLOAT_EQ(axis("Mouse Y"), 0.f);
}

TEST_F(Touch, TheFireButtonHoldsFireWhileAnyFingerIsOnIt) {
    auto& fire = app.createObject("probe").addComponent<Probe>("Fire", "");
    touch.fingerDown(3, {700, 510});  // inside the button, which sits on the look pad
    touch.fingerDown(4, {690, 500});
    app.frame();
    EXPECT_TRUE(fire.last().down);
    touch.fingerMoved(3, {600, 200});  // sliding off keeps firing, and does not look around
    EXPECT_FLOAT_EQ(axis("Mouse X"), 0.f);
    // Finger 3 has slid away but was put down on the button, so it alone still holds Fire and no
    // up edge may appear.
    touch.fingerUp(4);
    app.frame();
    EXPECT_TRUE(fire.last().held);
    EXPECT_FALSE(fire.last().up);
    touch.fingerUp(3);
    app.frame();
    EXPECT_TRUE(fire.last().up);
    EXPECT_FALSE(touch.fireHeld());
}

TEST_F(Touch, FingersOutsideEveryControlAndDisabledTouchDoNothing) {
    touch.fingerDown(5, {200, 100});  // left half, away from the stick
    touch.fingerMoved(5, {250, 100});
    EXPECT_FLOAT_EQ(axis("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.f);
    touch.enabled = false;
    // This is the centre of the fire button, which would press Fire if touch were enabled.
    touch.fingerDown(6, {700, 500});
    EXPECT_FALSE(app.input().getButton("Fire"));
}

TEST_F(Touch, ReleasingAllLiftsEveryFinger) {
    touch.fingerDown(1, {150, 500});
    touch.fingerDown(2, {700, 500});
    // Called on the input system and not on the touch layer, so it has to reach the virtual
    // controls that the fingers hold.
    in.releaseAll();
    EXPECT_FALSE(app.input().getButton("Fire"));
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.f);
    touch.fingerMoved(1, {100, 500});
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.f);
}

TEST_F(Touch, WithoutALayoutTheDefaultFollowsTheScreenSize) {
    // Drops the layout from SetUp; from here on the layout is worked out from the screen size, and
    // a resize moves the controls without another call.
    touch.useDefaultLayout();
    app.setScreenSize({1920, 1080});
    auto big = eng::TouchLayout::forScreen({1920, 1080});
    EXPECT_EQ(touch.layout().fireCentre, big.fireCentre);
    touch.fingerDown(1, big.fireCentre);
    EXPECT_TRUE(app.input().getButton("Fire"));
    touch.fingerUp(1);
    app.setScreenSize({1280, 720});
    touch.fingerDown(2, big.fireCentre);  // off the smaller screen's button
    EXPECT_FALSE(app.input().getButton("Fire"));
}

TEST(TouchLayout, PutsTheControlsInTheBottomCornersOfAnyScreen) {
    for (Vec2 size : {Vec2(1280, 720), Vec2(2400, 1080), Vec2(768, 1024)}) {
        auto l = eng::TouchLayout::forScreen(size);
        EXPECT_LT(l.joystickCentre.x, size.x * 0.5f);
        EXPECT_GT(l.joystickCentre.y, size.y * 0.5f);
        EXPECT_GT(l.fireCentre.x, size.x * 0.5f);
        // The whole circle has to fit on the screen, not only its centre.
        EXPECT_LE(l.fireCentre.x + l.fireRadius, size.x);
        EXPECT_LE(l.fireCentre.y + l.fireRadius, size.y);
        EXPECT_GE(l.joystickCentre.x - l.joystickRadius, 0.f);
        // Keeps the two circles apart even on the narrow upright screen, so one touch can't mean
        // both.
        EXPECT_LT(l.joystickCentre.x + l.joystickRadius, l.fireCentre.x - l.fireRadius);
    }
}

}  // namespace
