// Automatic doors: a trigger zone with one or two leaves, opened by tagged actors walking in and shut
// when they walk out, stepping in the physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/AutomaticDoorSystem.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec3;
using game::AutomaticDoorSystem;

namespace {

// Settings of one leaf for the fixture; the defaults give a 90 degree swing about the vertical
// axis at speed 1.
struct Leaf {
    float rotationValue = 90;
    AutomaticDoorSystem::Rotation axis = AutomaticDoorSystem::Rotation::Y;
    float speed = 1;
};

// A doorway's trigger zone at the origin (4 m deep along z) with its leaves, and a kinematic walker
// standing well outside it.
struct DoorFixture {
    Application app;
    AutomaticDoorSystem* system = nullptr;
    std::vector<GameObject*> leaves;
    GameObject* walker = nullptr;

    // Builds the zone, its leaves and the walker, then runs one frame. The doors and tags must be
    // filled in before that frame, since Start makes the open-rotation holders from them.
    explicit DoorFixture(const std::vector<Leaf>& leafSpecs, const std::string& walkerTag = "Player") {
        GameObject& zone = app.createObject("Door");
        auto& box = zone.addComponent<eng::BoxCollider>();
        box.isTrigger = true;
        // The box spans z from -2 to 2 and y from 0 to 2.2, so a walker at z = -10 is 8 m outside
        // it and one at the origin is well inside.
        box.size = {2, 2.2f, 4};
        box.center = {0, 1.1f, 0};
        std::vector<AutomaticDoorSystem::Door> doors;
        for (size_t i = 0; i < leafSpecs.size(); ++i) {
            GameObject& hinge = app.createObject("Leaf " + std::to_string(i), &zone);
            // The first leaf hangs at the left edge of the 2 m wide zone and a second one at the
            // right edge.
            hinge.transform().setLocalPosition({i == 0 ? -1.f : 1.f, 0, 0});
            leaves.push_back(&hinge);
            AutomaticDoorSystem::Door d;
            d.Name = "Leaf " + std::to_string(i) + " open";
            d.door = &hinge;
            d.rotation = leafSpecs[i].axis;
            d.rotationValue = leafSpecs[i].rotationValue;
            d.speed = leafSpecs[i].speed;
            doors.push_back(d);
        }
        system = &zone.addComponent<AutomaticDoorSystem>();
        system->doors = doors;
        system->tags = {"Player", "NPC"};

        walker = &app.createObject("Walker");
        walker->tag = walkerTag;
        walker->addComponent<eng::CapsuleCollider>().height = 1.8f;
        // Being kinematic, the walker isn't pulled down by gravity and stays where walkIn and
        // walkOut put it.
        walker->addComponent<eng::Rigidbody>().setKinematic(true);
        walker->transform().setPosition({0, 1, -10});
        app.frame(frametest::kFrame);  // Start: the open-rotation holders
    }

    // The walker is moved in one jump. The doors learn of it only when physics next steps, so a
    // test must run some frames before it checks them.
    void walkIn() { walker->transform().setPosition({0, 1, 0}); }
    void walkOut() { walker->transform().setPosition({0, 1, -10}); }

    // Zero when the leaf is fully open. The leaf and its holder are both children of the zone, so
    // their local rotations can be compared directly.
    float angleToOpen(size_t i) const {
        return eng::angleBetween(leaves[i]->transform().localRotation(),
                                 system->doors[i].EmptyObject->transform().localRotation());
    }
    // Zero when the leaf is shut, measured from the rotation recorded as StartRotation.
    float angleToRest(size_t i) const {
        return eng::angleBetween(leaves[i]->transform().localRotation(), system->doors[i].StartRotation);
    }
    // Game seconds from now until leaf i stops opening (or -1).
    float secondsToOpen(size_t i) {
        return frametest::secondsUntil(app, [&] { return !system->doors[i].isOpen; }, 5);
    }
};

TEST(AutomaticDoors, StartMakesAnOpenHolderPerLeafAboutItsAxis) {
    struct Case {
        AutomaticDoorSystem::Rotation axis;
        Vec3 expected;
    };
    for (const Case& c : {Case{AutomaticDoorSystem::Rotation::X, {40, 0, 0}}, Case{AutomaticDoorSystem::Rotation::Y, {0, 40, 0}},
                          Case{AutomaticDoorSystem::Rotation::Z, {0, 0, 40}}}) {
        // Nobody walks in here: the holder must exist after the first frame alone, already turned
        // to the open angle.
        DoorFixture door({Leaf{40, c.axis}});
        const GameObject& holder = *door.system->doors[0].EmptyObject;
        EXPECT_EQ(holder.name, "Leaf 0 open");
        EXPECT_EQ(holder.transform().parent(), &door.system->transform());
        EXPECT_LT(eng::angleBetween(holder.transform().localRotation(), eng::eulerToQuat(c.expected)), 0.05f);
    }
}

TEST(AutomaticDoors, OneLeafIsFullyOpenAfterOneSecondAndStopsExactlyThere) {
    DoorFixture door({Leaf{90}});
    door.walkIn();
    frametest::run(door.app, 0.1f);
    ASSERT_TRUE(door.system->doors[0].isOpen) << "the player in the zone opens the door";
    EXPECT_GT(door.angleToRest(0), 5.f) << "the swing starts at once";
    // Together with the 0.1 s above this makes 1.05 s, just past the one second that a single leaf
    // of speed 1 needs.
    frametest::run(door.app, 0.95f);
    EXPECT_FALSE(door.system->doors[0].isOpen) << "the leaf stops instead of creeping forever";
    // The parameter must be back at exactly zero, so that the next swing starts from its
    // beginning.
    EXPECT_EQ(door.system->doors[0].time, 0.f);
    EXPECT_LT(door.angleToOpen(0), 0.05f);
    // Normalised all the way: a rotation, not a shear.
    EXPECT_NEAR(glm::length(door.leaves[0]->transform().localRotation()), 1.f, 1e-5f);
    const eng::Quat settled = door.leaves[0]->transform().localRotation();
    frametest::run(door.app, 0.5f);
    EXPECT_EQ(door.leaves[0]->transform().localRotation(), settled) << "a stopped leaf stays put";
}

TEST(AutomaticDoors, TwoLeavesOpeningTogetherEachAdvanceTwiceAStep) {
    DoorFixture one({Leaf{95}});
    // The two leaves end at 95 and -95 degrees, 190 apart. The angle between rotations is taken
    // the short way round, so it is measured below as 360 - 190 = 170.
    DoorFixture two({Leaf{95}, Leaf{-95}});
    one.walkIn();
    two.walkIn();
    frametest::run(one.app, 0.1f);
    frametest::run(two.app, 0.1f);
    ASSERT_TRUE(one.system->doors[0].isOpen);
    ASSERT_TRUE(two.system->doors[0].isOpen && two.system->doors[1].isOpen);
    // The single door is the yardstick: over the same 0.1 s each leaf of the pair must have gone
    // twice as far, whatever the exact number of physics steps.
    EXPECT_NEAR(two.system->doors[0].time, 2 * one.system->doors[0].time, 1e-4f);
    EXPECT_NEAR(two.system->doors[1].time, 2 * one.system->doors[0].time, 1e-4f);

    // Each is open within half a second of game time.
    frametest::run(two.app, 0.45f);
    EXPECT_FALSE(two.system->doors[0].isOpen);
    EXPECT_FALSE(two.system->doors[1].isOpen);
    EXPECT_LT(two.angleToOpen(0), 0.05f);
    EXPECT_LT(two.angleToOpen(1), 0.05f);
    // They swing opposite ways about their hinges: 190 degrees apart.
    EXPECT_NEAR(eng::angleBetween(two.leaves[0]->transform().localRotation(), two.leaves[1]->transform().localRotation()),
                170.f, 0.1f);

    DoorFixture& door = two;
    door.walkOut();
    frametest::run(door.app, 0.1f);
    ASSERT_TRUE(door.system->doors[0].isClose && door.system->doors[1].isClose) << "leaving the zone shuts both";
    // With the 0.1 s above, the pair has 0.6 s to shut, enough at the doubled pace, which takes
    // about half a second.
    frametest::run(door.app, 0.5f);
    EXPECT_FALSE(door.system->doors[0].isClose || door.system->doors[1].isClose);
    EXPECT_LT(door.angleToRest(0), 0.05f);
    EXPECT_LT(door.angleToRest(1), 0.05f);
}

TEST(AutomaticDoors, WhoOpensTheDoor) {
    struct Case {
        std::string tag;
        bool opens;
    };
    // Tags are compared exactly, including case: "player" doesn't open the door although "Player"
    // does.
    for (const Case& c : {Case{"Player", true}, Case{"NPC", true}, Case{"Enemy", false}, Case{"player", false}}) {
        DoorFixture door({Leaf{90}}, c.tag);
        door.walkIn();
        // Longer than the one second a full swing takes, so a leaf that opens at all has finished.
        frametest::run(door.app, 1.2f);
        // Both ends are checked, so a leaf left part of the way fails in either case.
        EXPECT_EQ(door.angleToOpen(0) < 0.05f, c.opens) << c.tag;
        EXPECT_EQ(door.angleToRest(0) < 0.05f, !c.opens) << c.tag;
    }
}

TEST(AutomaticDoors, AnExitMidwayTurnsTheLeafBackKeepingItsBlend) {
    // Half speed makes the full swing last two seconds, so the walker leaves while most of it is
    // still to come.
    DoorFixture door({Leaf{90, AutomaticDoorSystem::Rotation::Y, 0.5f}});
    door.walkIn();
    frametest::run(door.app, 0.2f);
    ASSERT_GT(door.angleToOpen(0), 1.f);
    door.walkOut();
    frametest::run(door.app, 0.1f);  // the zone hears of the exit a few steps later
    const auto& leaf = door.system->doors[0];
    EXPECT_FALSE(leaf.isOpen);
    EXPECT_TRUE(leaf.isClose);
    // At speed 0.5, the 0.2 s of opening build up about 0.1 and the next 0.1 s adds to it. A
    // parameter restarted at the exit could reach only about 0.05 by now.
    EXPECT_GT(leaf.time, 0.1f) << "the reversed swing keeps its accumulated parameter";
    const float midway = door.angleToRest(0);
    frametest::run(door.app, 0.1f);
    EXPECT_LT(door.angleToRest(0), midway) << "the leaf heads back";
    // Two seconds cover even a full swing at this speed, so the leaf must be at rest whatever
    // point it turned back from.
    frametest::run(door.app, 2.f);
    EXPECT_FALSE(leaf.isClose);
    EXPECT_LT(door.angleToRest(0), 0.05f);
}

}  // namespace
