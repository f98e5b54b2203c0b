/*
 * Checks how tracked objects become blips on a minimap drawn around a centre object. The fixture
 * centres the map on the player with a range of 100; the tests attach markers to a second object,
 * move or switch it, and read the blips back. Several reads follow a change with no frame in
 * between, so blips must reflect the present transforms.
 */
#include <gtest/gtest.h>

#include "frame_test_support.hpp"
#include "engine/effects/Minimap.hpp"

using frametest::kFrame;
using eng::Minimap;
using eng::Vec2;
using eng::Vec3;

namespace {

class MinimapTest : public ::testing::Test {
protected:
    eng::Application app;
    Minimap& map = Minimap::of(app);
    eng::GameObject& player = app.createObject("Player");
    eng::GameObject& diver = app.createObject("Commando Sky Diver");

    void SetUp() override {
        map.center = &player;
        map.range = 100;
    }
};

TEST_F(MinimapTest, AMarkerFollowsItsObject) {
    map.attachMarker(diver, "falling", 30, {1, 0, 0, 1});
    diver.transform().setPosition({10, 50, 20});
    auto blips = map.blips();
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_EQ(blips[0].object, &diver);
    EXPECT_EQ(blips[0].sprite, "falling");
    EXPECT_EQ(blips[0].size, 30);
    EXPECT_TRUE(eng::approxEqual(blips[0].worldPosition, Vec3(10, 50, 20)));
    // World x and z become map x and y, divided by the range: 10 / 100 and 20 / 100. The height of
    // 50 plays no part.
    EXPECT_NEAR(blips[0].mapOffset.x, 0.1f, 1e-5f);
    EXPECT_NEAR(blips[0].mapOffset.y, 0.2f, 1e-5f);
    diver.transform().setPosition({-30, 0, 0});
    app.frame(kFrame);
    EXPECT_NEAR(map.blips().at(0).mapOffset.x, -0.3f, 1e-5f);
}

TEST_F(MinimapTest, AMarkerVanishesWithItsObjectAndHidesWhileItIsInactive) {
    map.attachMarker(diver, "landed");
    diver.setActive(false);
    EXPECT_TRUE(map.blips().empty());
    // The marker outlives the inactive spell, so reactivation needs no second attach.
    EXPECT_TRUE(map.hasMarker(diver));
    diver.setActive(true);
    EXPECT_EQ(map.blips().size(), 1u);
    app.destroy(diver);
    app.frame(kFrame);
    EXPECT_TRUE(map.blips().empty());
    EXPECT_EQ(map.markerCount(), 0u);
}

TEST_F(MinimapTest, RemovingAndReattachingAMarker) {
    map.attachMarker(diver, "falling");
    map.attachMarker(diver, "landed", 30);  // replaces, as the landed marker does
    ASSERT_EQ(map.blips().size(), 1u);
    EXPECT_EQ(map.blips()[0].sprite, "landed");
    map.removeMarker(diver);
    EXPECT_FALSE(map.hasMarker(diver));
    EXPECT_TRUE(map.blips().empty());
    map.removeMarker(diver);  // again: nothing to remove
    EXPECT_EQ(map.markerCount(), 0u);
}

TEST_F(MinimapTest, TheMapTurnsWithItsCentre) {
    player.transform().setPosition({5, 0, 5});
    player.transform().setEulerAngles({0, 90, 0});  // looking along +x
    diver.transform().setPosition({15, 0, 5});     // ten units ahead of the player
    map.attachMarker(diver, "landed");
    auto b = map.blips().at(0);
    EXPECT_NEAR(b.mapOffset.x, 0.f, 1e-5f);
    EXPECT_NEAR(b.mapOffset.y, 0.1f, 1e-5f);
    // Heading is measured against the turned map: the diver's yaw of 0 minus the player's 90.
    EXPECT_NEAR(b.heading, -90.f, 1e-3f) << "a diver facing the world's +z points left of the player's view";
    EXPECT_TRUE(b.inRange);
    map.rotateWithCenter = false;
    b = map.blips().at(0);
    EXPECT_NEAR(b.mapOffset.x, 0.1f, 1e-5f);
    // 200 units from the centre is twice the range. The blip stays in the list and is only
    // flagged, or at(0) would throw.
    diver.transform().setPosition({205, 0, 5});
    EXPECT_FALSE(map.blips().at(0).inRange);
}

}  // namespace
