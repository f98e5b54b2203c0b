// The player's body, look, sights and walker.
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/Navigation.hpp"
#include "fpskit_test_support.hpp"

namespace fpskittest {
namespace {

// Health goes from 100 to 70, then to 0.5, and one more point kills. The hits of 0 and -5 are
// ignored altogether: they change neither the health nor the remembered attacker and melee flag.
TEST_F(KitRange, DamageUsesUpHealthAndDeathCallsTheHookOnce) {
    int deaths = 0;
    KitHooks::of(app).playerDead = [&](PlayerBody& b) {
        ++deaths;
        EXPECT_EQ(&b, rig.body);
    };
    frames(1);
    EXPECT_EQ(rig.root->tag, "Player");
    GameObject& enemy = *exposed.parts.root;

    rig.body->applyDamage(30, &enemy, true);
    rig.body->applyDamage(0);
    rig.body->applyDamage(-5);
    EXPECT_FLOAT_EQ(rig.body->health, 70);
    EXPECT_EQ(rig.body->lastAttacker(), &enemy);
    EXPECT_TRUE(rig.body->lastHitWasMelee());
    EXPECT_FALSE(rig.body->restarting);

    // 70 - 69.5 leaves 0.5, so a body with less than one point of health still counts as alive.
    rig.body->applyDamage(69.5f);
    EXPECT_EQ(deaths, 0);
    rig.body->applyDamage(1);
    // A hit on a body that is already dead must not call the hook again or take the health below
    // 0.
    rig.body->applyDamage(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(rig.body->dead());
    EXPECT_TRUE(rig.body->restarting);
    EXPECT_FLOAT_EQ(rig.body->health, 0);

    // Reviving restores full health and also arms the hook again, so the next fatal hit brings the
    // count to 2.
    rig.body->revive();
    EXPECT_FLOAT_EQ(rig.body->health, 100);
    rig.body->applyDamage(100);
    EXPECT_EQ(deaths, 2);
}

TEST_F(KitRange, ADeadPlayerNeitherWalksNorTurns) {
    frames(1);
    rig.body->applyDamage(100);
    // The input is set only after the death and held for half a second, so a body that still
    // obeyed it would clearly have moved and turned.
    record->moveY = 1;
    record->lookX = 1;
    run(0.5f);
    EXPECT_LT(glm::length(rig.root->transform().position()), 1e-5f);
    EXPECT_NEAR(rig.look->yaw(), 0, 1e-4f);
}

// With `stored` false the key is never written and `value` means nothing. `used` is what both the
// look and the store must hold after the first frame.
struct SensCase {
    bool stored;
    float value;
    float used;
};

void PrintTo(const SensCase& c, std::ostream* os) {
    if (c.stored)
        *os << "sens " << c.value;
    else
        *os << "no sens";
}

class LookSensitivity : public KitRange, public ::testing::WithParamInterface<SensCase> {};

TEST_P(LookSensitivity, TheLookTakesSensAtItsStartRaisingItToHalf) {
    const SensCase& c = GetParam();
    // The value has to be in the prefs before the first frame, because the look reads it when it
    // starts.
    if (c.stored) app.prefs().setFloat("sens", c.value);
    frames(1);
    EXPECT_FLOAT_EQ(rig.look->sensitivity, c.used);
    // The corrected value is written back, even where no key existed: a stored 0.3 reads 0.5
    // afterwards.
    ASSERT_TRUE(app.prefs().hasKey("sens"));
    EXPECT_FLOAT_EQ(app.prefs().getFloat("sens"), c.used);
}

// 0.5 is both the floor and the fallback. Taking the larger of the value and 0.5 would not be
// enough, since infinity would pass through.
INSTANTIATE_TEST_SUITE_P(StoredValues, LookSensitivity,
                         ::testing::Values(SensCase{false, 0, 0.5f}, SensCase{true, 0.3f, 0.5f},
                                           SensCase{true, 0.8f, 0.8f}, SensCase{true, 0.5f, 0.5f},
                                           // NaN or infinity once froze the aim.
                                           SensCase{true, std::numeric_limits<float>::quiet_NaN(), 0.5f},
                                           SensCase{true, std::numeric_limits<float>::infinity(), 0.5f}));

// A frame's turn is the input times degreesPerUnit at sensitivity 1, and the sights divide it by
// their magnification.
TEST_F(KitRange, TheLookTurnsByItsInputAndSlowsThroughTheSights) {
    Weapon& sniper = gun("Sniper", WeaponKind::Scoped);
    sniper.zoomLevels = {4};
    app.prefs().setFloat("sens", 1);
    frames(1);
    float step = rig.look->degreesPerUnit;  // at sensitivity 1

    record->lookX = 2;
    record->lookY = 1;  // up
    frames(1);
    // The record keeps its values from frame to frame, so the look input is cleared after one
    // frame; otherwise later frames would go on turning.
    record->lookX = record->lookY = 0;
    EXPECT_NEAR(rig.look->yaw(), 2 * step, 1e-3f);
    // Positive pitch looks down. An upward input therefore gives a negative pitch, while the
    // forward vector rises.
    EXPECT_NEAR(rig.look->pitch(), -step, 1e-3f);
    EXPECT_GT(rig.camera->transform().forward().y, 0);

    record->lookY = -100;  // far down: held at the limit
    frames(1);
    record->lookY = 0;
    EXPECT_NEAR(rig.look->pitch(), rig.look->maximumPitch, 1e-3f);

    // The view goes back to zero so that the turn through the sights can be read straight from the
    // yaw.
    rig.look->setView(0, 0);
    record->zoomHold = true;
    run(0.5f);
    // The expected turn below divides by 4, so the zoom has to be fully in before the look input
    // is given.
    ASSERT_NEAR(rig.view->magnification(), 4, 1e-3f);
    record->lookX = 2;
    frames(1);
    // At 4x an input of 2 turns 2 * step / 4, which is half a step.
    EXPECT_NEAR(rig.look->yaw(), 2 * step / 4, 1e-3f);
}

TEST_F(KitRange, AnInvertedLookTurnsTheOtherWayUpAndDown) {
    frames(1);
    rig.look->invertPitch = true;
    record->lookX = 1;
    record->lookY = 1;  // up, which now looks down
    frames(1);
    record->lookX = record->lookY = 0;
    EXPECT_GT(rig.look->yaw(), 0) << "left and right stay as they are";
    EXPECT_GT(rig.look->pitch(), 0);
    EXPECT_LT(rig.camera->transform().forward().y, 0);
}

TEST_F(KitRange, LookAtPointsTheViewAtAPoint) {
    frames(1);
    Vec3 point(5, 0.2f, 8);
    rig.look->lookAt(point);
    Vec3 eye = rig.camera->transform().position();
    // The dot product of two unit vectors is the cosine of the angle between them; 0.99999 allows
    // about a quarter of a degree.
    EXPECT_GT(glm::dot(rig.camera->transform().forward(), glm::normalize(point - eye)), 0.99999f);
    EXPECT_NEAR(rig.root->transform().up().y, 1, 1e-5f);  // the body only turns about the vertical
}

TEST_F(KitRange, ZoomHoldLooksThroughTheSightsOfTheDrawnWeapon) {
    Weapon& sniper = gun("Sniper", WeaponKind::Scoped);
    sniper.zoomLevels = {4, 8};
    sniper.reloadTime = 1;
    // One round in the clip makes the single shot below empty it and start the reload.
    sniper.ammoInClip = 1;
    Weapon& pistol = gun("M1911");
    frames(2);
    // Taken before any zoom, as each later field of view is checked as a fraction of it.
    float base = rig.view->baseFieldOfView;

    record->zoomHold = true;
    run(0.2f);
    EXPECT_TRUE(rig.sights->zoomed());
    EXPECT_TRUE(rig.sights->scoped());
    EXPECT_FLOAT_EQ(rig.view->fieldOfView, base / 4);
    // One wheel step moves from the 4x level to the 8x level; it is cleared after a frame so that
    // it counts once.
    record->mouseWheel = 1;
    frames(1);
    record->mouseWheel = 0;
    run(0.2f);
    EXPECT_FLOAT_EQ(rig.view->fieldOfView, base / 8);

    // The last round: the reload drops the zoom while zoomHold stays set.
    pressFire();
    frames(1);
    EXPECT_TRUE(rig.sights->reloading);
    EXPECT_FALSE(rig.sights->zoomed());
    // 1.1 s outlasts the one-second reload. The sights then return without a new press.
    run(1.1f);
    EXPECT_FALSE(rig.sights->reloading);
    EXPECT_TRUE(rig.sights->zoomed());
    EXPECT_FLOAT_EQ(rig.view->fieldOfView, base / 4);  // back at the first level

    record->zoomHold = false;
    run(0.2f);
    EXPECT_FALSE(rig.sights->zoomed());
    EXPECT_FLOAT_EQ(rig.view->fieldOfView, base);

    rig.order->selectSlot(rig.order->slotOf(pistol));  // no sights
    record->zoomHold = true;
    run(0.2f);
    EXPECT_FALSE(rig.sights->zoomed());
    EXPECT_FLOAT_EQ(rig.view->fieldOfView, base);
}

// `velocity` is in metres per second. The test compares it directly with the distance moved,
// because the walk lasts one second.
struct WalkCase {
    float yaw;
    float moveX, moveY;
    bool sprint, crouch;
    Vec3 velocity;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << "yaw " << c.yaw << " move (" << c.moveX << ", " << c.moveY << ")" << (c.sprint ? " sprinting" : "")
        << (c.crouch ? " crouched" : "");
}

class Walking : public KitRange, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, TheBodyMovesByTheRecordRelativeToItsYaw) {
    const WalkCase& c = GetParam();
    rig.look->setView(c.yaw, 0);
    rig.root->transform().setPosition({-20, 0, -20});  // clear of the wall and the targets
    frames(1);
    record->moveX = c.moveX;
    record->moveY = c.moveY;
    record->sprintHold = c.sprint;
    record->crouchHold = c.crouch;
    // Read after the first frame, so that only the second of walking is measured.
    Vec3 start = rig.root->transform().position();
    run(1);
    Vec3 moved = rig.root->transform().position() - start;
    // At 4 m/s one frame covers 4 / 60 = 0.067 m, so a walk that is a whole frame short or long
    // fails.
    EXPECT_LT(distance(moved, c.velocity), 0.05f) << moved.x << " " << moved.y << " " << moved.z;
    EXPECT_EQ(rig.walker->sprintActive, c.sprint);

    // sprintHold stays set here: sprinting needs movement as well as the button.
    record->moveX = record->moveY = 0;
    frames(1);
    EXPECT_FALSE(rig.walker->sprintActive);
}

// Walking is 4 m/s, sprinting 7 and crouching 2. Yaw 90 turns forward to +x, and at yaw 180 a step
// to the left also goes to +x. The diagonal gives 4 / sqrt(2) = 2.828 on each axis.
INSTANTIATE_TEST_SUITE_P(
    Directions, Walking,
    ::testing::Values(WalkCase{0, 0, 1, false, false, {0, 0, 4}}, WalkCase{90, 0, 1, false, false, {4, 0, 0}},
                      WalkCase{0, 1, 0, false, false, {4, 0, 0}}, WalkCase{180, -1, 0, false, false, {4, 0, 0}},
                      WalkCase{0, 1, 1, false, false, {2.828f, 0, 2.828f}},  // cut to length 1
                      WalkCase{0, 0, 1, true, false, {0, 0, 7}}, WalkCase{0, 0, 1, false, true, {0, 0, 2}}));

TEST_F(KitRange, CrouchingAndLyingProneLowerTheView) {
    frames(1);
    record->crouchHold = true;
    run(1);
    EXPECT_FLOAT_EQ(rig.camera->transform().localPosition().y, rig.walker->crouchingEyeHeight);
    EXPECT_EQ(rig.walker->stance(), Stance::Crouching);
    // Prone is toggled by a one-frame pulse, unlike the crouch, which lasts while held. It also
    // wins over crouchHold, which is still set.
    record->proneHold = true;
    frames(1);
    record->proneHold = false;
    run(1);
    EXPECT_EQ(rig.walker->stance(), Stance::Prone);
    EXPECT_FLOAT_EQ(rig.camera->transform().localPosition().y, rig.walker->proneEyeHeight);
    record->proneHold = true;  // a second pulse stands up from prone
    frames(1);
    record->proneHold = false;
    record->crouchHold = false;
    run(1);
    EXPECT_EQ(rig.walker->stance(), Stance::Standing);
    EXPECT_FLOAT_EQ(rig.camera->transform().localPosition().y, rig.walker->standingEyeHeight);
}

TEST_F(KitRange, TheWalkerStopsAtWallsAndKeepsItsFeetOnTheGround) {
    // A step a little lower than the walker climbs, then a ledge down; and the wall of the range.
    GameObject& step = app.createObject("Step");
    // The box is centred at y 0.15 and 0.3 high, so its top is at 0.3. It covers z 2 to 4.
    step.transform().setPosition({-10, 0.15f, 3});
    step.addComponent<BoxCollider>().size = Vec3(4, 0.3f, 2);
    rig.root->transform().setPosition({-10, 0, 0});
    frames(1);

    record->moveY = 1;
    // 0.75 s at 4 m/s ends near z = 3, the middle of the step.
    run(0.75f);  // onto the step
    EXPECT_NEAR(rig.root->transform().position().y, 0.3f, 1e-3f);
    EXPECT_TRUE(rig.walker->grounded());
    run(1);  // off its far side
    EXPECT_NEAR(rig.root->transform().position().y, 0, 1e-3f);
    EXPECT_GT(rig.root->transform().position().z, 4.5f);

    rig.root->transform().setPosition({6, 0, 7});
    // moveY is still set. Without the wall, 1.5 s at 4 m/s would carry the body from z = 7 to 13.
    run(1.5f);  // into the wall at z = 9.9
    float z = rig.root->transform().position().z;
    // The body's centre stops one radius short of the wall.
    EXPECT_LT(z, 9.9f - rig.walker->radius + 0.01f);
    EXPECT_GT(z, 9.9f - rig.walker->radius - 0.1f);
}

TEST_F(KitRange, TheWalkerFollowsTheAgentsDesiredVelocityToAFiringPosition) {
    NavMeshGeometry level;
    level.addGroundQuad({0, 0, 0}, 60, 60);
    Navigation::of(app).setMesh(NavMesh::build(level, {}));
    auto& agent = rig.root->addComponent<NavMeshAgent>();
    // With its own updates off the agent only plans the way, and the walker alone moves the body.
    agent.updatePosition = false;
    agent.updateRotation = false;
    // Different from the walking speed of 4, so the velocity check below shows who is steering.
    agent.speed = 3;
    frames(1);

    Vec3 firingPosition(-12, 0, -6);
    ASSERT_TRUE(agent.setDestination(firingPosition));
    record->moveY = 1;  // ignored while the agent steers
    frames(2);
    EXPECT_TRUE(rig.walker->followingAgent());
    EXPECT_NEAR(glm::length(rig.walker->velocity()), 3, 0.5f);
    // The way is sqrt(12 * 12 + 6 * 6) = 13.4 m, about 4.5 s at 3 m/s, so 6 s leaves time to
    // arrive.
    run(6);
    EXPECT_LT(distance(rig.root->transform().position(), firingPosition), 0.3f);
    EXPECT_LT(agent.remainingDistance(), 0.3f);
}

}  // namespace
}  // namespace fpskittest
