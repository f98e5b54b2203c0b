// The input record: what the hub reads from the engine each frame, the walk to a firing position, the
// look acceleration, and the on-screen button handlers.
#include <cmath>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/input/InputSystem.hpp"
#include "player_test_support.hpp"

namespace playertest {
namespace {

// Steps a simulated application frame by frame and checks what the hub's input fields hold
// afterwards. Input arrives in two ways: as device events sent through the fixture's InputSystem,
// or as values written straight into hub fields such as moveInput and lookInput; both show in the
// record only after a frame has run. Handlers such as Zooming and Prone are instead called
// directly, and their flags are checked at once. The walk tests hand the hub a target object
// through SetPlayerDest and watch changePoint, which stays true until arrival. Distances are
// measured in the XZ plane, so height differences don't count.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class PlayerInput : public PlayerYard {
protected:
    InputSystem& devices = InputSystem::of(app);

    // Creates a new object on each call, even for a name already used. The walk test with two legs
    // depends on this: both of its targets are called FiringPosition, yet the second still counts
    // as a new destination.
    GameObject& point(const std::string& name, Vec3 at) {
        GameObject& p = app.createObject(name);
        p.transform().setPosition(at);
        return p;
    }
    int walkSounds() const {
        int n = 0;
        // The log is cumulative, so callers compare running totals (1 after the first walk, 2
        // after the second). The cast is needed because this method is const while Audio::of is
        // handed a mutable Application; only the log is read.
        for (const auto& r : Audio::of(const_cast<Application&>(app)).playLog())
            n += r.kind == VoiceKind::OneShot && r.source == rig.root->name;
        return n;
    }
};

TEST_F(PlayerInput, ARepeatedDestinationIsIgnoredAndANewOneRestartsTheWalkOutOfTheSights) {
    hub->MovingSound = {AudioClip::fromFloats("StepsA", std::vector<float>(4410, 0.1f)),
                        AudioClip::fromFloats("StepsB", std::vector<float>(4410, 0.1f))};
    wake();
    GameObject& first = point("FiringPosition1", {6, 0, 10});
    GameObject& second = point("FiringPosition2", {-8, 0, 12});

    hub->zoomHold = true;
    hub->SetPlayerDest(&first);
    EXPECT_FALSE(hub->zoomHold);
    frames(10);
    hub->zoomHold = true;  // back in the sights on the way
    // zoomHold is the probe here: a new destination clears it, so finding it still true shows that
    // this call did not restart the walk.
    hub->SetPlayerDest(&first);
    EXPECT_TRUE(hub->zoomHold) << "a repeated destination changes nothing";
    EXPECT_EQ(walkSounds(), 1);
    EXPECT_TRUE(hub->changePoint);
    EXPECT_FALSE(rig.agent->isStopped());
    EXPECT_LT(flatDistance(rig.agent->destination(), first.transform().position()), 0.1f);

    hub->SetPlayerDest(&second);
    EXPECT_FALSE(hub->zoomHold);
    EXPECT_EQ(walkSounds(), 2);
    EXPECT_EQ(hub->DestPoint.get(), &second);
    EXPECT_EQ(hub->tempTransform.get(), &second);
    EXPECT_LT(flatDistance(rig.agent->destination(), second.transform().position()), 0.1f);

    // Without walking clips the walk still starts, in silence.
    hub->MovingSound.clear();
    // The first point counts as new again because the hub now holds the second one. The sound
    // count must stay at 2 with the clip list empty, while the agent's destination still changes.
    hub->SetPlayerDest(&first);
    EXPECT_EQ(walkSounds(), 2);
    EXPECT_LT(flatDistance(rig.agent->destination(), first.transform().position()), 0.1f);
}

// Degrees from a to b, -180..180.
float turnBetween(float a, float b) { return std::remainder(b - a, 360.f); }

TEST_F(PlayerInput, TheWalkArrivesAtEachFiringPositionStopsThereAndTurnsTheViewOnlyTowardsIt) {
    wake();
    // The second position lies nearly behind the player at the first: the view must come round once.
    for (const Vec3 to : {Vec3(10, 0, 8), Vec3(-6, 0, -10)}) {
        SCOPED_TRACE(testing::Message() << "to " << to.x << "," << to.z);
        const Vec3 from = rig.root->transform().position();
        // x comes before z in atan2 because yaw 0 faces +Z and grows towards +X. From the origin
        // to (10, 8) this gives about 51 degrees.
        const float walkYaw = glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
        // The shorter way round is expected. On the second leg the heading goes from about 51 to
        // about -138 degrees, a difference of -190 that wraps to a turn of 170.
        const float expectedTurn = std::abs(turnBetween(rig.look->yaw(), walkYaw));
        hub->SetPlayerDest(&point("FiringPosition", to));

        float turned = 0, previousYaw = rig.look->yaw();
        bool sprinted = false;
        const float seconds = frametest::secondsUntil(app, [&] {
            // Adding up absolute steps exposes a swing past the target and back, which comparing
            // only the first and last yaw would hide.
            turned += std::abs(turnBetween(previousYaw, rig.look->yaw()));
            previousYaw = rig.look->yaw();
            sprinted = sprinted || rig.walker->sprintActive;
            return !hub->changePoint;
        }, 15.f);
        // Zero fails as well as a timeout: it would mean that changePoint was already false and
        // the walk had never begun.
        ASSERT_GT(seconds, 0) << "never arrived; still " << rig.agent->remainingDistance() << " to go";
        const Vec3 arrivedAt = rig.root->transform().position();
        EXPECT_LE(flatDistance(arrivedAt, to), InputControl::kArrivalDistance + 0.1f);
        EXPECT_LT(seconds, flatDistance(from, to) / rig.agent->speed + 1.f);
        EXPECT_TRUE(rig.agent->isStopped());
        EXPECT_EQ(hub->moveXButton, 0);
        EXPECT_EQ(hub->moveYButton, 0);
        EXPECT_TRUE(sprinted);

        // The view ends facing the way it walked, having turned there once and no further.
        EXPECT_LT(std::abs(turnBetween(rig.look->yaw(), walkYaw)), 10.f);
        EXPECT_LT(turned, expectedTurn + 10.f);
        EXPECT_NEAR(rig.look->pitch(), 0, 1e-3f);

        run(2);  // at rest: no more motion and no more turning
        EXPECT_LT(flatDistance(rig.root->transform().position(), arrivedAt), 1e-3f);
        // previousYaw still holds the value from the last check of the loop above, when the walk
        // ended, so this covers the whole rest period.
        EXPECT_NEAR(turnBetween(previousYaw, rig.look->yaw()), 0, 1e-3f);
        EXPECT_EQ(hub->lookX, 0);
    }
}

TEST_F(PlayerInput, AWalkWithoutAPathLeavesThePlayerStandingAndLookingAround) {
    wake();
    // A working walk is started first, so that the failed request has an old path to cancel.
    hub->SetPlayerDest(&point("Reachable", {0, 0, 12}));
    run(0.5f);
    LogRecord::instance().clear();
    hub->SetPlayerDest(&point("Unreachable", {500, 0, 500}));
    EXPECT_TRUE(LogRecord::instance().contains("cannot walk to Unreachable"));
    const Vec3 stoppedAt = rig.root->transform().position();
    for (int i = 0; i < 30; ++i) {
        devices.mouseMotion(10, 0);
        frames(1);
        ASSERT_FALSE(hub->changePoint) << "frame " << i;
        // Ten pixels give a look of 1, so the mouse is heard again in each frame and no walk holds
        // the look.
        ASSERT_NEAR(hub->lookX, 1, 1e-5f) << "frame " << i;
    }
    // Not on along the old path either.
    EXPECT_LT(flatDistance(rig.root->transform().position(), stoppedAt), 0.2f);
}

TEST_F(PlayerInput, TheRecordFollowsTheEngineButtonsAndAxesAndTheWalkOwnsTheLook) {
    wake();
    devices.virtualButton("Fire", true);
    devices.virtualButton("Select Next Weapon", true);
    devices.mouseWheel(1);
    devices.mouseMotion(10, -20);
    frames(1);
    EXPECT_TRUE(hub->fireHold);
    EXPECT_TRUE(hub->firePress);
    EXPECT_TRUE(hub->selectNextPress);
    EXPECT_FALSE(hub->selectPrevPress);
    EXPECT_NEAR(hub->mouseWheel, 0.1f, 1e-6f);
    EXPECT_NEAR(hub->lookX, 1, 1e-5f);
    // Vertical mouse motion is negated, and 20 pixels give 2. The mouse is not squared, which
    // would have made this 4; squaring applies to lookInput.
    EXPECT_NEAR(hub->lookY, 2, 1e-5f);  // the mouse moved up

    devices.virtualButton("Select Next Weapon", false);
    devices.virtualButton("Select Previous Weapon", true);
    devices.keyDown("B");
    frames(1);
    EXPECT_TRUE(hub->fireHold);
    // A press flag lasts for the one frame in which the button goes down, while the hold flag
    // stays until release.
    EXPECT_FALSE(hub->firePress);
    EXPECT_FALSE(hub->selectNextPress);
    EXPECT_TRUE(hub->selectPrevPress);
    EXPECT_TRUE(hub->selectGrenPress);
    // Wheel and mouse motion count for a single frame, so without new events both read zero.
    EXPECT_EQ(hub->mouseWheel, 0);
    EXPECT_EQ(hub->lookX, 0);

    devices.virtualButton("Fire", false);
    hub->moveInput = {0.5f, -0.25f};
    frames(1);
    EXPECT_FALSE(hub->fireHold);
    EXPECT_FLOAT_EQ(hub->moveX, 0.5f);
    EXPECT_FLOAT_EQ(hub->moveY, -0.25f);

    // Walking to a point on the right: the walk sets the look and the mouse is not heard.
    hub->moveInput = {0, 0};
    GameObject& right = point("Right", {12, 0, 0});
    hub->SetPlayerDest(&right);
    for (int i = 0; i < 3; ++i) {
        // A strong pull to the left, against a target on the right: if the mouse leaked in, lookX
        // would go negative.
        devices.mouseMotion(-200, 0);
        frames(1);
        EXPECT_GE(hub->lookX, 0) << "frame " << i;
    }
    EXPECT_GT(hub->lookX, 0);
    EXPECT_GT(hub->moveXButton, 0);
}

TEST_F(PlayerInput, LookInputIsSquaredKeepingItsSignAndScaledToASixtyHertzFrame) {
    wake();
    struct Case {
        float input, at60Hz;
    };
    for (const Case c : {Case{0.5f, 0.25f}, Case{-0.5f, -0.25f}, Case{1, 1}, Case{-1, -1}, Case{0.2f, 0.04f}, Case{0, 0}})
        EXPECT_NEAR(hub->AccelerateInput(c.input), c.at60Hz, 1e-5f) << c.input;

    hub->lookInput = {0.5f, -0.5f};
    frames(1);
    EXPECT_NEAR(hub->lookX, 0.25f, 1e-5f);
    EXPECT_NEAR(hub->lookY, -0.25f, 1e-5f);

    // At 30 frames a second each frame turns twice as far, once the smoothed frame time has settled.
    for (int i = 0; i < 120; ++i) app.frame(1.f / 30.f);
    // The squared 0.5 gives 0.25 at 60 Hz, and a frame twice as long doubles it to 0.5.
    EXPECT_NEAR(hub->lookX, 0.5f, 1e-3f);
}

TEST_F(PlayerInput, AProneTapIsHalfASecondPulseThatASecondTapExtends) {
    wake();
    hub->Prone();
    EXPECT_TRUE(hub->proneHold);
    run(0.45f);
    EXPECT_TRUE(hub->proneHold);
    run(0.1f);
    EXPECT_FALSE(hub->proneHold);

    hub->Prone();
    run(0.3f);
    // The second tap restarts the half second instead of adding to it: the pulse ends 0.8 s after
    // the first tap, not at 0.5 or 1.0.
    hub->Prone();
    run(0.3f);  // 0.6 s after the first tap
    EXPECT_TRUE(hub->proneHold);
    run(0.15f);
    EXPECT_TRUE(hub->proneHold);
    run(0.1f);  // 0.55 s after the second
    EXPECT_FALSE(hub->proneHold);
}

TEST_F(PlayerInput, InputStandsStillWhileThePlayerIsRestarting) {
    wake();
    GameObject& firingPosition = point("FiringPosition", {0, 0, 10});
    rig.body->restarting = true;
    devices.virtualButton("Fire", true);
    hub->moveInput = {1, 0};
    // The destination is given during the restart and never repeated, so the walk seen after
    // restarting ends shows that the request was kept.
    hub->SetPlayerDest(&firingPosition);
    frames(20);
    EXPECT_FALSE(hub->fireHold);
    EXPECT_EQ(hub->moveX, 0);
    EXPECT_EQ(hub->moveYButton, 0);
    EXPECT_LT(flatDistance(rig.root->transform().position(), {0, 0, 0}), 1e-3f);

    rig.body->restarting = false;
    frames(1);
    EXPECT_TRUE(hub->fireHold);
    EXPECT_GT(hub->moveYButton, 0);
    // The stick and the walk are added together, so the stick's 1 is compared along with whatever
    // sideways part the walk contributes.
    EXPECT_FLOAT_EQ(hub->moveX, 1 + hub->moveXButton);
}

TEST_F(PlayerInput, TheZoomButtonTogglesExceptWhileReloadingOrInThirdPerson) {
    wake();
    struct Case {
        bool reloading, thirdPerson, toggles;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "reloading " << c.reloading << " third person " << c.thirdPerson);
        hub->zoomHold = false;
        hub->isThirdPerson = c.thirdPerson;
        rig.sights->reloading = c.reloading;
        hub->Zooming();
        EXPECT_EQ(hub->zoomHold, c.toggles);
        // The second press ends at false in all three cases, either by toggling back or by being
        // refused again.
        hub->Zooming();
        EXPECT_FALSE(hub->zoomHold);
    }
}

TEST_F(PlayerInput, TheOnScreenButtonsSetTheirFlagsAndSayWhatTheyDid) {
    wake();
    EXPECT_TRUE(hub->sprintHold);
    EXPECT_FALSE(hub->zoomHold);
    LogRecord::instance().clear();

    // Crouch flips its flag on each call, whereas GernadeFire copies its argument into
    // grenadeHold.
    hub->CrouchAction();
    EXPECT_TRUE(hub->crouchHold);
    hub->CrouchAction();
    EXPECT_FALSE(hub->crouchHold);
    hub->GernadeFire(true);
    EXPECT_TRUE(hub->grenadeHold);
    hub->GernadeFire(false);
    EXPECT_FALSE(hub->grenadeHold);
    hub->SwithcWeapon(true);
    EXPECT_TRUE(hub->selectNextPress);
    EXPECT_TRUE(LogRecord::instance().contains("Switch = True"));
    // sprintHold is already true after waking, so it is cleared first to show that MoveFarward
    // sets it.
    hub->sprintHold = false;
    hub->MoveFarward();
    EXPECT_TRUE(hub->forwardHold);
    EXPECT_TRUE(hub->sprintHold);
    EXPECT_TRUE(LogRecord::instance().contains("Move MFr Move"));
}

}  // namespace
}  // namespace playertest
