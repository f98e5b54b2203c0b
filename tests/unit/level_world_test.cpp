// Building a level's static world: solid geometry where the data puts it, the marker objects and groups
// the mission is wired to, the doors, and the navigation mesh (walkable from the start to each firing
// position, and read back from its cache on the next load).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../support/SeededApp.hpp"
#include "engine/core/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "level_test_support.hpp"
#include "tests/support/SuiteNavCache.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec3;
using namespace game;

namespace {

// A yard split by a wall whose only gap holds a door; a block with a ramp up to its roof; a turned
// building; a pond beyond the yard. The player starts south of the wall, fires from the yard (through
// the door) and then from the block's roof (up the ramp).
constexpr std::string_view kYard = R"(<Level name="Test Yard">
  <Geometry>
    <Ground name="Yard" position="0 0 0" size="60 60"/>
    <Water name="Pond" position="0 -1 -45" size="60 30"/>
    <Building name="Block" position="15 0 15" size="12 6 12" material="brick" color="#804020"/>
    <Ramp name="Stair" from="15 0 -3" to="15 6 9" width="2"/>
    <Building name="Turned" position="-15 0 15" size="10 4 2" yaw="90"/>
    <Wall name="Wall West" position="-15.6 0 -10" size="28.8 2.5 0.4"/>
    <Wall name="Wall East" position="15.6 0 -10" size="28.8 2.5 0.4"/>
    <Prop kind="ParkedCar" position="-20 0 -20" yaw="90" color="#204080"/>
    <Prop kind="Tree" position="20 0 -22"/>
  </Geometry>
  <PlayerStart position="0 0 -20" yaw="30"/>
  <Door name="Yard Door" position="0 0 -10" width="2" height="2.2">
    <Leaf Name="Door Left" hinge="left"/>
    <Leaf Name="Door Right" hinge="right" rotationValue="-90"/>
  </Door>
  <Step>
    <FiringPosition position="0 0 0" yaw="90"/>
    <Rifleman name="Yard Guard" kind="Soldiers" position="-5 0 5" score="1" cashReward="1" StandingAnim="0.5">
      <AlertPoint position="-8 0 8"/>
      <WalkingPoint position="-2 0 8"/>
    </Rifleman>
  </Step>
  <Step>
    <FiringPosition name="Roof Perch" position="15 6 15" yaw="180"/>
    <Car name="Van" position="20 0 -5" speed="4" destoryForce="5"><Waypoint position="25 0 -5"/></Car>
  </Step>
  <Helicopter name="Gunship" position="0 30 0" speed="10" heliTask="SkyDivers" heliDestroyType="SpecialType"
              power="100" cityTarget="5 0 5">
    <Waypoint position="0 30 10"/>
    <Waypoint position="10 30 10"/>
    <SkyDiver name="Para" kind="Soldiers" step="1" AlertPos="20 0 0" score="1" cashReward="1" StandingAnim="0.5"/>
  </Helicopter>
</Level>)";

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class LevelWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::installLogRecord();
        eng::LogRecord::instance().clear();
        auto read = readLevelText("yard.xml", std::string(kYard));
        ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(leveltest::loggedErrors());
        level = std::move(*read);
        objects = buildLevelWorld(app, level);
    }

    std::optional<eng::RaycastHit> down(float x, float z) {
        return eng::PhysicsWorld::of(app).raycast({x, 50, z}, {0, -1, 0}, 100);
    }

    Application app{longshot::test::seededConfig()};
    LevelData level;
    LevelObjects objects;
};

TEST_F(LevelWorldTest, RaysHitTheGeometryWhereTheLevelPutsIt) {
    struct Drop {
        float x, z;
        const char* object;  // what a ray straight down meets first
        float height;
        bool ground;  // tagged "Ground"
    };
    const Drop drops[] = {
        {5, 5, "Yard", 0, true},     {15, 15, "Roof", 6, true},  // the block's roof, a child of the block
        {15, 3, "Stair", 3, true},                               // half way up the ramp
        {-15, 18, "Roof", 4, true},                              // the turned building reaches along z
        {-19, 15, "Yard", 0, true},                              // where it would stand unturned
        {0, -45, "Pond", -1, false}, {-10, -10, "Wall West", 2.5f, false},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.object);
        auto hit = down(drop.x, drop.z);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name, drop.object);
        EXPECT_NEAR(hit->point.y, drop.height, 1e-3f);
        EXPECT_EQ(hit->object->compareTag("Ground"), drop.ground);
        EXPECT_EQ(hit->object->layer, kWorldLayer);
    }
    EXPECT_EQ(down(-15, 18)->object->parent()->name, "Turned");

    // The block's walls stop a ray across the yard; only its roof is ground.
    auto wall = eng::PhysicsWorld::of(app).raycast({5, 3, 15}, {1, 0, 0}, 20);
    ASSERT_TRUE(wall.has_value());
    EXPECT_EQ(wall->object->name, "Block");
    EXPECT_NEAR(wall->point.x, 9, 1e-3f);
    EXPECT_FALSE(wall->object->compareTag("Ground"));
}

TEST_F(LevelWorldTest, PiecesLookAsTheLevelSays) {
    GameObject* block = objects.geometry->findInChildren("Block");
    ASSERT_NE(block, nullptr);
    auto* look = block->getComponent<eng::ShapeRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->material, "brick");
    EXPECT_FLOAT_EQ(look->color.x, 0x80 / 255.f);
    EXPECT_FLOAT_EQ(look->color.y, 0x40 / 255.f);
    float lowest = 1e9f, highest = -1e9f;
    for (const Vec3& p : look->mesh->positions) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_FLOAT_EQ(lowest, 0);  // the block stands on its position
    EXPECT_FLOAT_EQ(highest, 6);
    EXPECT_EQ(objects.geometry->findInChildren("Yard")->getComponent<eng::ShapeRenderer>()->material, "asphalt");
}

// The pieces gain drawn detail (façades, pavements, props, the land beyond) that nothing collides with
// and that keeps off where people stand and walk.
TEST_F(LevelWorldTest, TheCityIsDressedFromThePiecesClearOfPeopleAndPaths) {
    ASSERT_EQ(level.props.size(), 2u);
    EXPECT_EQ(level.props[0].kind, PropKind::ParkedCar);
    ASSERT_TRUE(level.props[0].color.has_value());
    EXPECT_FLOAT_EQ(level.props[0].color->z, 0x80 / 255.f);
    EXPECT_FALSE(level.props[1].color.has_value());

    GameObject* dressing = objects.root->findInChildren("Dressing");
    ASSERT_NE(dressing, nullptr);
    for (const char* part : {"Block Facade", "Turned Facade", "Street", "Trees", "Far Ground", "Far Water", "Skyline"})
        EXPECT_NE(dressing->findInChildren(part), nullptr) << part;
    EXPECT_TRUE(dressing->getComponentsInChildren<eng::Collider>(true).empty()) << "dressing is drawn only";

    // The block's roof: the perch in its middle and the ramp's top stay clear of gear and parapet.
    auto worldPoints = [](GameObject& obj) {
        std::vector<Vec3> out;
        const eng::Mat4 m = obj.transform().localToWorld();
        for (const Vec3& p : obj.getComponent<eng::ShapeRenderer>()->mesh->positions) out.push_back(Vec3(m * eng::Vec4(p, 1)));
        return out;
    };
    const std::vector<Vec3> facade = worldPoints(*dressing->findInChildren("Block Facade"));
    ASSERT_GT(facade.size(), 300u) << "ledges, a cornice, a parapet";
    EXPECT_EQ(objects.geometry->findInChildren("Block")->getComponent<eng::ShapeRenderer>()->facadeBox, Vec3(12, 6, 12))
        << "the renderer draws its windows";
    for (const Vec3& p : facade) {
        if (p.y < 6.05f) continue;  // on the walls
        EXPECT_GT(glm::distance(Vec3(p.x, 6, p.z), Vec3(15, 6, 15)), 2.5f) << "gear on the perch";
        EXPECT_GT(glm::distance(Vec3(p.x, 6, p.z), Vec3(15, 6, 9)), 1.2f) << "a parapet across the ramp's top";
    }
    // The parked car is in the street's mesh where the level put it, in its own paint.
    const std::vector<Vec3> street = worldPoints(*dressing->findInChildren("Street"));
    const auto& colours = dressing->findInChildren("Street")->getComponent<eng::ShapeRenderer>()->mesh->colors;
    ASSERT_EQ(colours.size(), street.size());
    bool painted = false;
    for (size_t i = 0; i < street.size(); ++i)
        painted = painted || (glm::distance(street[i], Vec3(-20, 0.6f, -20)) < 2.5f && std::abs(colours[i].z - 0x80 / 255.f) < 1e-3f);
    EXPECT_TRUE(painted);
    // Trees are coloured by their shape, so a season's leaves can recolour them.
    EXPECT_EQ(dressing->findInChildren("Trees")->getComponent<eng::ShapeRenderer>()->material, "foliage");
}

// Open country (the desert's rocks and ruins): no windows, streets or skyline, the props alone.
TEST(LevelWorldUndressed, ALevelDressedAsNoneKeepsItsPropsAlone) {
    std::string text(kYard);
    text.replace(text.find("<Level "), 7, R"(<Level dressing="none" )");
    auto read = readLevelText("yard.xml", text);
    ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(leveltest::loggedErrors());
    Application app{longshot::test::seededConfig()};
    LevelObjects objects = buildLevelWorld(app, *read);
    GameObject* dressing = objects.root->findInChildren("Dressing");
    ASSERT_NE(dressing, nullptr);
    EXPECT_NE(dressing->findInChildren("Street"), nullptr) << "the parked car";
    EXPECT_NE(dressing->findInChildren("Trees"), nullptr);
    for (const char* part : {"Block Facade", "Far Ground", "Far Water", "Skyline"})
        EXPECT_EQ(dressing->findInChildren(part), nullptr) << part;
    EXPECT_EQ(objects.geometry->findInChildren("Block")->getComponent<eng::ShapeRenderer>()->facadeBox, Vec3(0));
}

TEST_F(LevelWorldTest, MarkersAndStepGroupsStandWhereTheMissionLooksForThem) {
    EXPECT_EQ(objects.root->name, "Test Yard");
    EXPECT_EQ(objects.playerStart->name, "PlayerStartingPoint");
    expectNear(objects.playerStart->transform().position(), {0, 0, -20});
    EXPECT_NEAR(objects.playerStart->transform().eulerAngles().y, 30, 1e-3f);

    ASSERT_EQ(objects.steps.size(), 2u);
    EXPECT_EQ(objects.steps[0].firingPosition->name, "PlayerPosition 0");
    expectNear(objects.steps[0].firingPosition->transform().position(), {0, 0, 0});
    EXPECT_NEAR(objects.steps[0].firingPosition->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(objects.steps[1].firingPosition->name, "Roof Perch");
    for (size_t i = 0; i < objects.steps.size(); ++i) {
        const GameObject& group = *objects.steps[i].group;
        EXPECT_EQ(group.name, "Step " + std::to_string(i));
        EXPECT_FALSE(group.activeSelf());       // the stage controller activates one step at a time
        EXPECT_TRUE(group.children().empty());  // its children are its enemies, and only they
    }

    const RiflemanMarkers& guard = objects.steps[0].riflemen.at(0);
    EXPECT_EQ(guard.holder->name, "Yard Guard Points");
    ASSERT_EQ(guard.AlertPoints.size(), 1u);
    EXPECT_EQ(guard.AlertPoints[0]->name, "AlertPoint 0");
    expectNear(guard.AlertPoints[0]->transform().position(), {-8, 0, 8});
    ASSERT_EQ(guard.WalkingPoints.size(), 1u);
    expectNear(guard.WalkingPoints[0]->transform().position(), {-2, 0, 8});

    const PathObjects& van = objects.steps[1].cars.at(0);
    EXPECT_EQ(van.path->name, "Van Path");
    ASSERT_EQ(van.waypoints.size(), 1u);
    expectNear(van.waypoints[0]->transform().position(), {25, 0, -5});

    ASSERT_EQ(objects.helicopters.size(), 1u);
    const HelicopterMarkers& gunship = objects.helicopters[0];
    ASSERT_EQ(gunship.path.waypoints.size(), 2u);
    expectNear(gunship.path.waypoints[1]->transform().position(), {10, 30, 10});
    ASSERT_NE(gunship.cityTarget.get(), nullptr);
    expectNear(gunship.cityTarget->transform().position(), {5, 0, 5});
    ASSERT_EQ(gunship.divers.size(), 1u);
    expectNear(gunship.divers[0].AlertPoints.at(0)->transform().position(), {20, 0, 0});  // where it lands
}

TEST_F(LevelWorldTest, DoorsWaitInactiveWithTheirLeavesInTheDoorway) {
    ASSERT_EQ(objects.doors.size(), 1u);
    const DoorObjects& door = objects.doors[0];
    EXPECT_EQ(door.system->name, "Yard Door");
    EXPECT_FALSE(door.system->activeSelf());
    auto* zone = door.system->getComponent<eng::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger);
    expectNear(zone->size, {2, 2.2f, 4});

    // The door system turns leaves that are its direct children, hinged at the frame.
    ASSERT_EQ(door.leaves.size(), 2u);
    EXPECT_EQ(door.leaves[0]->name, "Door Left");
    EXPECT_EQ(door.leaves[0]->parent(), door.system.get());
    expectNear(door.leaves[0]->transform().localPosition(), {-1, 0, 0});
    expectNear(door.leaves[1]->transform().localPosition(), {1, 0, 0});

    // The frame is part of the static world; the doorway is open until the door system is active.
    auto& physics = eng::PhysicsWorld::of(app);
    auto post = physics.raycast({-1.1f, 1, -12}, {0, 0, 1}, 4);
    ASSERT_TRUE(post.has_value());
    EXPECT_EQ(post->object->name, "Yard Door Frame");
    EXPECT_FALSE(physics.raycast({-0.5f, 1, -12}, {0, 0, 1}, 4).has_value());
    door.system->setActive(true);
    auto leaf = physics.raycast({-0.5f, 1, -12}, {0, 0, 1}, 4);
    ASSERT_TRUE(leaf.has_value());
    EXPECT_EQ(leaf->object->name, "Panel");
    EXPECT_EQ(leaf->object->parent()->name, "Door Left");
}

TEST_F(LevelWorldTest, ThePlayerWalksFromTheStartToEveryFiringPosition) {
    ASSERT_TRUE(loadLevelNavigation(app, level, longshot::test::suiteNavCache()).has_value());
    Vec3 from = level.PlayerStartingPoint.position;
    for (const StepData& step : level.steps) {
        SCOPED_TRACE(step.positionName);
        EXPECT_TRUE(leveltest::walks(app, from, step.firingPosition.position));  // through the door, up the ramp
        from = step.firingPosition.position;
    }
    // Buildings are solid and only ramps lead onto roofs; nobody walks on water.
    EXPECT_FALSE(leveltest::walks(app, {0, 0, 0}, {-15, 4, 15}));
    EXPECT_FALSE(leveltest::onMesh(app, {0, -1, -45}, 5));
}

TEST_F(LevelWorldTest, ASecondLoadReadsTheNavigationCache) {
    std::filesystem::path dir = longshot::test::suiteNavCache() / "reload";
    std::filesystem::remove_all(dir);
    EXPECT_EQ(loadLevelNavigation(app, level, dir), eng::NavMeshSource::Built);
    EXPECT_EQ(loadLevelNavigation(app, level, dir), eng::NavMeshSource::Cache);
    EXPECT_TRUE(leveltest::onMesh(app, level.steps[1].firingPosition.position));

    // Geometry that changed is built afresh, and its mesh follows it.
    level.geometry[2].position.x = -5;  // the block moves west
    EXPECT_EQ(loadLevelNavigation(app, level, dir), eng::NavMeshSource::Built);
    EXPECT_FALSE(leveltest::onMesh(app, {15, 6, 15}, 1));
}

TEST_F(LevelWorldTest, AMeshThatCannotBeBuiltIsReportedWithTheLevel) {
    LevelData huge;
    huge.source = "levels/huge.xml";
    GeometryPiece ground;
    ground.size = {3000, 1, 3000};  // far more tiles than a mesh holds
    huge.geometry.push_back(ground);
    EXPECT_FALSE(loadLevelNavigation(app, huge, longshot::test::suiteNavCache()).has_value());
    std::vector<std::string> errors = leveltest::loggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("levels/huge.xml: ", 0), 0u) << errors[0];
}

}  // namespace
