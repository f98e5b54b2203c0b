// Named buttons and axes from keys, mouse and virtual controls, and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/InputSystem.hpp"
#include "engine/input/TouchControls.hpp"
#include "input_test_support.hpp"

using eng::InputSystem;
using inputtest::Probe;

namespace {

// Drives the input system directly, without SDL, and checks the buttons, axes and pointer the game
// reads. Keys, mouse buttons and virtual controls can hold the same named button, which stays down
// until the last holder lets go. Calls take effect at once, so some tests read the state straight
// after them, while others use a probe that records what a component sees in each frame. Edges and
// mouse motion last for one frame, so where app.frame() stands decides what a test can see.
class Input : public ::testing::Test {
protected:
    eng::Application app;
    InputSystem& in = InputSystem::of(app);

    // Each call makes a new object whose Probe records the given button and axis once per frame.
    // The application owns it, so the reference is good only while that object lives.
    Probe& probe(const char* button, const char* axis = "") {
        return app.createObject("probe").addComponent<Probe>(button, axis);
    }
};

TEST_F(Input, OfReturnsTheSameSystemAndReadsIntoTheCoreInput) {
    EXPECT_EQ(&InputSystem::of(app), &in);
    EXPECT_EQ(&in.input(), &app.input());
}

TEST_F(Input, AButtonHeldByTwoKeysStaysHeldUntilBothAreReleased) {
    auto& fire = probe("Fire");
    in.keyDown("LeftControl");
    in.mouseButton(0, true);
    app.frame();
    EXPECT_TRUE(fire.last().held);
    EXPECT_TRUE(fire.last().down);
    // The mouse button still holds Fire, so letting go of the key must give neither an up edge nor
    // a second down edge.
    in.keyUp("LeftControl");
    app.frame();
    EXPECT_TRUE(fire.last().held);
    EXPECT_FALSE(fire.last().down);
    EXPECT_FALSE(fire.last().up);
    in.mouseButton(0, false);
    app.frame();
    EXPECT_FALSE(fire.last().held);
    EXPECT_TRUE(fire.last().up);
    app.frame();
    EXPECT_FALSE(fire.last().up);
}

TEST_F(Input, KeysKeepTheirOwnEdgesBesideTheButtonsTheyHold) {
    auto& next = probe("Switch Weapon");
    in.keyDown("Tab");
    in.keyDown("Tab");  // a repeat is not a second press
    app.frame();
    EXPECT_TRUE(next.last().down);
    EXPECT_TRUE(app.input().getKey("Tab"));
    app.frame();
    EXPECT_FALSE(next.last().down);
    EXPECT_TRUE(next.last().held);
    in.keyUp("Tab");
    in.keyUp("Tab");
    app.frame();
    EXPECT_TRUE(next.last().up);
    // Looks through all recorded frames and not just the last, so that a second down edge from the
    // repeated keyDown could not slip by.
    EXPECT_EQ(std::count_if(next.frames.begin(), next.frames.end(), [](auto& f) { return f.down; }), 1);
}

TEST_F(Input, DefaultButtonsAnswerToTheirKeys) {
    struct Case {
        const char* button;
        const char* key;
    };
    for (Case c : {Case{"Fire", "Mouse0"}, Case{"Fire", "LeftControl"}, Case{"Select Next Grenade", "B"},
                   Case{"Switch Weapon", "Tab"}, Case{"Zoom", "Mouse1"}, Case{"Zoom", "Z"}, Case{"Reload", "R"},
                   Case{"Grenade", "G"}, Case{"Crouch", "C"}}) {
        in.keyDown(c.key);
        EXPECT_TRUE(app.input().getButtonDown(c.button)) << c.button << " by " << c.key;
        in.keyUp(c.key);
        // Clears the edges before the next case. Without it the down edge left by Mouse0 could
        // satisfy the LeftControl case, which asks for the same button.
        app.frame();
        EXPECT_FALSE(app.input().getButton(c.button)) << c.button;
    }
    // The kit's own weapon cycling skips the mission's loadout: no key may press it.
    for (const char* key : {"Q", "E", "Tab", "1"}) {
        in.keyDown(key);
        EXPECT_FALSE(app.input().getButton("Select Next Weapon")) << key;
        EXPECT_FALSE(app.input().getButton("Select Previous Weapon")) << key;
        in.keyUp(key);
    }
}

TEST_F(Input, TheVirtualFireButtonHasDownAndUpEdges) {
    auto& fire = probe("Fire");
    in.virtualButton("Fire", true);
    app.frame();
    app.frame();
    in.virtualButton("Fire", false);
    app.frame();
    // One record per frame: the press, a frame of plain holding, and the release. The release
    // frame has the up edge but no longer counts as held.
    ASSERT_EQ(fire.frames.size(), 3u);
    EXPECT_TRUE(fire.frames[0].held && fire.frames[0].down && !fire.frames[0].up);
    EXPECT_TRUE(fire.frames[1].held && !fire.frames[1].down && !fire.frames[1].up);
    EXPECT_TRUE(!fire.frames[2].held && !fire.frames[2].down && fire.frames[2].up);
}

TEST_F(Input, VirtualAndDeviceHoldersShareOneButton) {
    in.virtualButton("Fire", true);
    in.mouseButton(0, true);
    // Letting go of the virtual control removes only its own hold; the mouse button keeps Fire
    // down.
    in.virtualButton("Fire", false);
    EXPECT_TRUE(app.input().getButton("Fire"));
    in.mouseButton(0, false);
    EXPECT_FALSE(app.input().getButton("Fire"));
}

TEST_F(Input, MouseMotionAddsUpWithinAFrameAndResetsInTheNext) {
    // The probes need a button name, but only their axes matter here.
    auto& x = probe("Fire", "Mouse X");
    auto& y = probe("Fire", "Mouse Y");
    auto& wheel = probe("Fire", "Mouse Scroll Wheel");
    in.mouseMotion(10, 0);
    in.mouseMotion(5, -20);  // upward on the screen
    in.lookDelta(-5, 0);     // the touch look pad turns the same axis
    in.mouseWheel(1);
    in.mouseWheel(2);
    app.frame();
    // At 0.1 per point, 10 + 5 - 5 = 10 points give 1.0. The 20 points upward give +2.0, with the
    // sign turned, and 1 + 2 = 3 notches give 0.3.
    EXPECT_FLOAT_EQ(x.last().axis, 1.0f);
    EXPECT_FLOAT_EQ(y.last().axis, 2.0f);
    EXPECT_FLOAT_EQ(wheel.last().axis, 0.3f);
    app.frame();
    EXPECT_FLOAT_EQ(x.last().axis, 0.f);
    EXPECT_FLOAT_EQ(y.last().axis, 0.f);
    EXPECT_FLOAT_EQ(wheel.last().axis, 0.f);
}

TEST_F(Input, KeyAxesCombineOppositeKeysAndTheJoystick) {
    struct Step {
        const char* key;  // pressed (+) or released (-)
        bool press;
        float joystick;
        float expected;
    };
    // Keys stay down from one step to the next, so the order matters. The keys and the stick are
    // added and the sum kept within -1 to 1: D with the stick at 0.4 gives 1 and not 1.4, D and A
    // cancel and leave 0.4, and D with -0.5 gives 0.5. A and LeftArrow together still give -1, and
    // letting go of one leaves the other in force.
    const Step steps[] = {
        {"D", true, 0, 1},         {"A", true, 0, 0},           {"D", false, 0, -1},
        {"LeftArrow", true, 0, -1}, {"A", false, 0, -1},        {"LeftArrow", false, 0, 0},
        {nullptr, true, 0.4f, 0.4f}, {"D", true, 0.4f, 1},      {"A", true, 0.4f, 0.4f},
        {"A", false, -0.5f, 0.5f}, {"D", false, -0.5f, -0.5f}, {nullptr, true, 0, 0},
    };
    for (const Step& s : steps) {
        // A null key marks a step that moves only the stick.
        if (s.key) {
            if (s.press) in.keyDown(s.key);
            else in.keyUp(s.key);
        }
        in.setVirtualAxis("Horizontal", s.joystick);
        EXPECT_FLOAT_EQ(app.input().getAxis("Horizontal"), s.expected)
            << (s.key ? s.key : "joystick") << (s.press ? " down" : " up") << " with stick " << s.joystick;
    }
    in.keyDown("W");
    EXPECT_FLOAT_EQ(app.input().getAxis("Vertical"), 1.f);
}

TEST_F(Input, CursorLockTogglesAndHoldsThePointerAtTheCentre) {
    app.setScreenSize({800, 600});
    in.pointerMoved({10, 20});
    EXPECT_EQ(app.input().pointer(), eng::Vec2(10, 20));
    in.setCursorLocked(true);
    EXPECT_TRUE(app.input().cursorLocked);
    EXPECT_TRUE(in.cursorLocked());
    // The centre of 800 by 600. Locking moves the pointer there at once, without waiting for a
    // motion or a new frame.
    EXPECT_EQ(app.input().pointer(), eng::Vec2(400, 300));
    in.pointerMoved({50, 60});
    EXPECT_EQ(app.input().pointer(), eng::Vec2(400, 300));
    in.mouseMotion(10, 0);  // motion still turns the view
    EXPECT_FLOAT_EQ(app.input().getAxis("Mouse X"), 1.f);
    in.setCursorLocked(false);
    EXPECT_FALSE(app.input().cursorLocked);
    in.pointerMoved({50, 60});
    EXPECT_EQ(app.input().pointer(), eng::Vec2(50, 60));

    EXPECT_TRUE(in.cursorVisible());
    in.setCursorVisible(false);
    EXPECT_FALSE(in.cursorVisible());
    // Hiding the cursor must not lock it; the two settings are separate.
    EXPECT_FALSE(in.cursorLocked());
}

TEST_F(Input, ReleaseAllLetsGoOfEverythingWithUpEdges) {
    in.keyDown("D");
    in.keyDown("Escape");
    in.virtualButton("Fire", true);
    in.setVirtualAxis("Vertical", 1);
    app.frame();
    // The keys went down in an earlier frame, so this is a release like any other, and the game
    // gets the up edges it needs to end what it began.
    in.releaseAll();
    EXPECT_FALSE(app.input().getKey("Escape"));
    EXPECT_TRUE(app.input().getKeyUp("Escape"));
    EXPECT_TRUE(app.input().getButtonUp("Fire"));
    EXPECT_FLOAT_EQ(app.input().getAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(app.input().getAxis("Vertical"), 0.f);
}

TEST_F(Input, NewBindingsTakeOverAndReleaseWhatLostItsKeys) {
    // The default bindings leave this button without a key that the test could use, so Q is bound
    // to it first.
    in.setBindings([] {
        eng::InputBindings b = eng::InputBindings::defaults();
        b.bind("Select Next Weapon", "Q");
        return b;
    }());
    in.keyDown("Q");
    EXPECT_TRUE(app.input().getButton("Select Next Weapon"));
    eng::InputBindings b = eng::InputBindings::defaults();
    // Drops any entry for this button, so that the key list compared below holds only what is
    // bound here.
    b.buttons.erase(std::remove_if(b.buttons.begin(), b.buttons.end(),
                                   [](auto& x) { return x.button == "Select Next Weapon"; }),
                    b.buttons.end());
    b.bind("Select Next Weapon", "Tab");
    b.bind("Select Next Weapon", "Tab");  // bound once
    // Q is still down at this point but no longer bound to the button. The change itself has to
    // let go, since a later keyUp of Q would find nothing to release.
    in.setBindings(b);
    EXPECT_FALSE(app.input().getButton("Select Next Weapon"));
    EXPECT_EQ(in.bindings().button("Select Next Weapon")->keys, std::vector<std::string>{"Tab"});
    in.keyDown("Tab");
    EXPECT_TRUE(app.input().getButton("Select Next Weapon"));
}

}  // namespace
