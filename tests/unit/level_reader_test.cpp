// Reading level files: every element into the model, the defaults of what a file leaves out, and the
// faults that stop a level (each one error naming file:line:column, and no level at all).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/level/LevelReader.hpp"
#include "level_test_support.hpp"
#include "tests/support/TempDir.hpp"

using eng::Vec3;
using eng::Vec4;
using namespace game;

namespace {

constexpr std::string_view kFullLevel = R"(<?xml version="1.0" encoding="utf-8"?>
<Level name="Test Yard" tutorial="true">
  <Templates>
    <Rifleman kind="Soldiers" behaviour="AIMING_RANDOM" Health="80" score="100" cashReward="15" fireRate="0.75"
              walkSpeed="3" _walkSpeedAnim="0.25" runSpeed="8" _runSpeedAnim="0.7" aimingX="12" aimingY="6"
              StandingAnim="0.5 0.8" indexOfStandingAnim="1" randomStanding="true" PingPong="true" ragdoll="true"/>
  </Templates>
  <Geometry>
    <Ground name="Yard" position="0 0 0" size="60 40" thickness="2" yaw="5" material="grass" color="#336699"/>
    <Water name="Canal" position="0 -2 -30" size="60 20"/>
    <Building name="Shed" position="10 0 10" size="8 4 6" yaw="30" material="brick" color="#ff000080"/>
    <Roof name="Deck" position="0 3.7 20" size="6 0.3 2"/>
    <Wall name="Fence" position="-20 0 0" size="10 2 0.3"/>
    <Cover name="Crate" position="3 0 -3" size="1 1 1"/>
    <Ramp name="Steps" from="-10 0 10" to="-10 2 16" width="1.5" thickness="0.2"/>
  </Geometry>
  <PlayerStart position="1 2 3" yaw="45"/>
  <Step>
    <FiringPosition name="Gate" position="0 0 5" yaw="180"/>
    <Rifleman name="Guard" kind="Soldiers" position="5 0 -5" yaw="10" behaviour="WALKING" Health="90" score="120"
              fireRate="0.6" StandingAnim="0.3 0.5 0.8" indexOfStandingAnim="2" ragdoll="false">
      <AlertPoint position="1 0 1"/>
      <WalkingPoint position="3 0 3"/>
      <AlertPoint position="2 0 2"/>
    </Rifleman>
    <Car name="Van" position="-20 0 5" yaw="90" speed="5" currentHealth="70" destoryForce="8" moveOnPath="true">
      <Waypoint position="-10 0 5"/>
      <Waypoint position="10 0 5"/>
    </Car>
    <Walker name="Patrol" position="0 0 -10" enemyType="Simple" speed="2" Health="40">
      <Waypoint position="5 0 -10"/>
    </Walker>
    <Helicopter name="Chopper" position="0 30 0" speed="10" loop="None" heliTask="None" heliDestroyType="EnemiesType"
                power="200">
      <Waypoint position="10 30 0"/>
    </Helicopter>
  </Step>
  <Step>
    <FiringPosition position="-10 2 17"/>
    <Rifleman kind="Chiefs" position="0 0 -15" score="300" cashReward="50" StandingAnim="0.8"/>
  </Step>
  <Helicopter name="Gunship" position="-50 40 0" yaw="90" speed="12" loop="PingPong" heliTask="SkyDivers"
              heliDestroyType="SpecialType" startMove="true" power="300" range="90" delayTime="6"
              cityTarget="0 0 -20">
    <Waypoint position="-20 35 0"/>
    <Waypoint position="0 35 10"/>
    <Waypoint position="20 35 0"/>
    <SkyDiver name="Para" kind="Soldiers" step="1" AlertPos="4 0 4" noDropPoints="0 2" Health="70">
      <AlertPoint position="5 0 5"/>
    </SkyDiver>
  </Helicopter>
  <Door name="Gate Door" position="0 0 8" yaw="90" width="2" height="2.2" triggerDepth="5" tags="Player NPC">
    <Leaf Name="Gate L" hinge="left" rotation="Y" rotationValue="80" speed="2"/>
    <Leaf hinge="right" rotation="Z" rotationValue="-80"/>
  </Door>
  <Spawner name="Crows" position="0 5 0" ObjectSpawn="Crow" TimeSpawn="15" ObjectCount="4" Radiun="6"/>
  <Animal name="Bambi" TypeOfAnimal="Deer" position="20 0 -15" yaw="30" walkRadius="12"/>
</Level>
)";

// Compares with EXPECT rather than ASSERT, so a wrong x doesn't hide a wrong y or z. FLOAT_EQ
// allows the few units of rounding that parsing a decimal such as 0.3 may bring.
void expectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Reads kFullLevel once for the whole suite and keeps the result in a static pointer that its
// tests share. The tests must only look at it: a change made in one would be seen by those that
// run after it.
class FullLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::installLogRecord();
        // The log record is one for the whole process, so it is emptied before the read. The
        // errors printed when the read fails are then the ones this text caused, not those of an
        // earlier test.
        eng::LogRecord::instance().clear();
        auto read = readLevelText("yard.xml", std::string(kFullLevel));
        // ASSERT leaves SetUpTestSuite here on failure, before the empty optional is dereferenced
        // on the next line; level then stays null.
        ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(leveltest::loggedErrors());
        level = new LevelData(std::move(*read));
    }
    static void TearDownTestSuite() {
        delete level;
        // Goes back to null so that the static doesn't keep pointing at the deleted level, for
        // instance when the suite is run again by --gtest_repeat.
        level = nullptr;
    }
    static LevelData* level;
};
// Static members need this definition outside the class; null is the state before SetUpTestSuite
// and after TearDownTestSuite.
LevelData* FullLevel::level = nullptr;

TEST_F(FullLevel, ReadsTheLevelAndItsGeometry) {
    EXPECT_EQ(level->source, "yard.xml");
    EXPECT_EQ(level->LevelName, "Test Yard");
    EXPECT_TRUE(level->tutorial);
    // Everything placed remembers its element, for the level tools' messages.
    EXPECT_EQ(level->at, "yard.xml:2:1");
    // The location is line:column, both counted from 1, of the element's opening bracket.
    // <PlayerStart> is on the 17th line of the text after two spaces, hence 17:3; the guard's
    // <Rifleman> is on the 20th after four, hence 20:5.
    EXPECT_EQ(level->PlayerStartingPoint.at, "yard.xml:17:3");
    EXPECT_EQ(level->steps[0].riflemen[0].placement.at, "yard.xml:20:5");
    expectVec(level->PlayerStartingPoint.position, {1, 2, 3});
    EXPECT_FLOAT_EQ(level->PlayerStartingPoint.yaw, 45);

    // ASSERT, since the checks below index up to geometry[6] and would run past the end of a
    // shorter vector. The two checks of positions 0 and 2 also rely on the pieces keeping their
    // document order.
    ASSERT_EQ(level->geometry.size(), 7u);
    const GeometryPiece& yard = level->geometry[0];
    EXPECT_EQ(yard.kind, PieceKind::Ground);
    EXPECT_EQ(yard.name, "Yard");
    expectVec(yard.position, {0, 0, 0});
    // The file gives a ground's size as two numbers and its thickness apart; the model folds them
    // into one vector with the thickness as y. So size="60 40" with thickness="2" becomes 60, 2,
    // 40.
    expectVec(yard.size, {60, 2, 40});  // width, thickness, depth
    EXPECT_FLOAT_EQ(yard.yaw, 5);
    EXPECT_EQ(yard.material, "grass");
    // Two hex digits per channel, scaled to 0 to 1: 0x33 is 51, and 51 / 255 is 0.2; likewise 0x66
    // gives 0.4 and 0x99 gives 0.6. The colour has no fourth pair, so its alpha is 1.
    EXPECT_FLOAT_EQ(yard.color.x, 0x33 / 255.f);
    EXPECT_FLOAT_EQ(yard.color.y, 0x66 / 255.f);
    EXPECT_FLOAT_EQ(yard.color.z, 0x99 / 255.f);
    EXPECT_FLOAT_EQ(yard.color.w, 1);

    const GeometryPiece& shed = level->geometry[2];
    EXPECT_EQ(shed.kind, PieceKind::Building);
    expectVec(shed.position, {10, 0, 10});
    expectVec(shed.size, {8, 4, 6});
    EXPECT_FLOAT_EQ(shed.yaw, 30);
    // The shed's colour has a fourth pair of digits, which is the alpha: 0x80 is 128, and 128 /
    // 255 is about 0.5.
    EXPECT_FLOAT_EQ(shed.color.w, 0x80 / 255.f);

    const PieceKind kinds[] = {PieceKind::Ground, PieceKind::Water, PieceKind::Building, PieceKind::Roof,
                               PieceKind::Wall,   PieceKind::Cover, PieceKind::Ramp};
    // The pieces are expected in the order they stand in the file, whatever their kind. The loop's
    // index is printed on failure to tell which of the seven was read wrongly.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(level->geometry[i].kind, kinds[i]) << i;

    const GeometryPiece& steps = level->geometry[6];
    EXPECT_EQ(steps.name, "Steps");
    expectVec(steps.from, {-10, 0, 10});
    expectVec(steps.to, {-10, 2, 16});
    // A ramp is given by its two ends, and its size is worked out: x is the width, y the thickness
    // and z the distance between the ends. From (-10, 0, 10) to (-10, 2, 16) it rises 2 over 6 of
    // ground, so z is the root of 4 + 36, about 6.32, and not the 6 seen from above.
    EXPECT_FLOAT_EQ(steps.size.x, 1.5f);
    EXPECT_FLOAT_EQ(steps.size.y, 0.2f);
    EXPECT_FLOAT_EQ(steps.size.z, std::sqrt(40.f));  // the slab's length along its slope
}

TEST_F(FullLevel, ReadsEachStepWithItsFiringPositionAndEnemies) {
    ASSERT_EQ(level->steps.size(), 2u);
    const StepData& first = level->steps[0];
    EXPECT_EQ(first.positionName, "Gate");
    expectVec(first.firingPosition.position, {0, 0, 5});
    EXPECT_FLOAT_EQ(first.firingPosition.yaw, 180);
    // Four: the guard, the van, the patrol and the helicopter, which is of EnemiesType. The sky
    // diver that joins step 1 is not among them.
    EXPECT_EQ(first.enemyCount(), 4);
    // The second step's firing position has no name, so it gets one from the step's index, which
    // starts at 0. Default names of geometry and actors count from 1 instead, as LevelDefaults
    // shows.
    EXPECT_EQ(level->steps[1].positionName, "PlayerPosition 1");
    // The sum is 4 enemies of step 0, the chief of step 1 and the diver Para, which makes 6. The
    // gunship outside the steps is not counted, although it is a helicopter that can be shot down.
    EXPECT_EQ(level->totalEnemy(), 6);  // the sky diver "Para" counts as one of step 1
    EXPECT_EQ(level->countOf(Enemies::Soldier), 2) << "the guard and the sky diver Para, a soldier";
    EXPECT_EQ(level->countOf(Enemies::Chief), 1);

    // The guard's own attributes override its kind's template; the rest comes from the template.
    ASSERT_EQ(first.riflemen.size(), 1u);
    const RiflemanData& guard = first.riflemen[0];
    EXPECT_EQ(guard.name, "Guard");
    EXPECT_EQ(guard.kind, Enemies::Soldier);
    // kind="Soldiers" in the file becomes Enemies::Soldier, and MyName gives the file's spelling
    // back, in the plural.
    EXPECT_EQ(guard.MyName(), "Soldiers");
    EXPECT_EQ(guard.behaviour, Behave::WALKING);
    expectVec(guard.placement.position, {5, 0, -5});
    EXPECT_FLOAT_EQ(guard.placement.yaw, 10);
    EXPECT_FLOAT_EQ(guard.Health, 90);
    EXPECT_EQ(guard.score, 120);
    // Not set on the guard, so it is the template's 15. The chief in step 1 has no template of its
    // kind and has to bring its own score, cashReward and StandingAnim.
    EXPECT_EQ(guard.cashReward, 15);
    EXPECT_FLOAT_EQ(guard.fireRate, 0.6f);
    EXPECT_FLOAT_EQ(guard.walkSpeed, 3);
    EXPECT_FLOAT_EQ(guard._walkSpeedAnim, 0.25f);
    EXPECT_FLOAT_EQ(guard.runSpeed, 8);
    EXPECT_FLOAT_EQ(guard._runSpeedAnim, 0.7f);
    EXPECT_FLOAT_EQ(guard.aimingX, 12);
    EXPECT_FLOAT_EQ(guard.aimingY, 6);
    // The guard's own list replaces the template's "0.5 0.8" and is not appended to it. That
    // matters for the index below: 2 is valid among the guard's three poses but would lie outside
    // the template's two.
    EXPECT_EQ(guard.StandingAnim, (std::vector<float>{0.3f, 0.5f, 0.8f}));
    EXPECT_EQ(guard.indexOfStandingAnim, 2);
    EXPECT_TRUE(guard.randomStanding);
    EXPECT_TRUE(guard.PingPong);
    // The template says true and the guard says false, so an explicit false has to win over the
    // template and must not be taken for a value left out.
    EXPECT_FALSE(guard.ragdoll);
    ASSERT_EQ(guard.AlertPoints.size(), 2u);  // in document order, apart from the walking points
    expectVec(guard.AlertPoints[0], {1, 0, 1});
    expectVec(guard.AlertPoints[1], {2, 0, 2});
    ASSERT_EQ(guard.WalkingPoints.size(), 1u);
    expectVec(guard.WalkingPoints[0], {3, 0, 3});

    ASSERT_EQ(first.cars.size(), 1u);
    const CarData& van = first.cars[0];
    EXPECT_EQ(van.name, "Van");
    expectVec(van.placement.position, {-20, 0, 5});
    EXPECT_FLOAT_EQ(van.placement.yaw, 90);
    EXPECT_FLOAT_EQ(van.speed, 5);
    EXPECT_FLOAT_EQ(van.currentHealth, 70);
    EXPECT_FLOAT_EQ(van.destoryForce, 8);
    EXPECT_TRUE(van.moveOnPath);
    // Only the <Waypoint> elements make up the path; the van's own position at x = -20 is not put
    // in front of them. The same holds for the patrol, with its single point, and for the
    // gunship's three.
    ASSERT_EQ(van.path.size(), 2u);
    expectVec(van.path[1], {10, 0, 5});

    ASSERT_EQ(first.walkers.size(), 1u);
    const WalkerData& patrol = first.walkers[0];
    EXPECT_EQ(patrol.name, "Patrol");
    EXPECT_EQ(patrol.enemyType, EnemyType::Simple);
    EXPECT_FLOAT_EQ(patrol.speed, 2);
    EXPECT_FLOAT_EQ(patrol.Health, 40);
    ASSERT_EQ(patrol.path.size(), 1u);
    expectVec(patrol.path[0], {5, 0, -10});

    // This helicopter belongs to its step because it is written inside it. It doesn't show up in
    // level->helicopters, which the next test expects to hold the gunship alone.
    ASSERT_EQ(first.helicopters.size(), 1u);
    EXPECT_EQ(first.helicopters[0].heliDestroyType, HeliDestroyType::EnemiesType);
    EXPECT_EQ(first.helicopters[0].loop, FlightLoop::None);
    EXPECT_FLOAT_EQ(first.helicopters[0].power, 200);
}

TEST_F(FullLevel, ReadsTheSpecialHelicopterWithItsSkyDivers) {
    ASSERT_EQ(level->helicopters.size(), 1u);
    const HelicopterData& gunship = level->helicopters[0];
    ASSERT_EQ(level->specialHelicopters().size(), 1u);
    // specialHelicopters hands out pointers to the entries of level->helicopters, not to copies,
    // which is why the addresses can be compared. Such a pointer is good only while the level
    // lives and that vector isn't changed.
    EXPECT_EQ(level->specialHelicopters()[0], &gunship);
    EXPECT_EQ(gunship.name, "Gunship");
    expectVec(gunship.placement.position, {-50, 40, 0});
    EXPECT_FLOAT_EQ(gunship.placement.yaw, 90);
    EXPECT_FLOAT_EQ(gunship.speed, 12);
    EXPECT_EQ(gunship.loop, FlightLoop::PingPong);
    EXPECT_EQ(gunship.heliTask, HeliTask::SkyDivers);
    EXPECT_EQ(gunship.heliDestroyType, HeliDestroyType::SpecialType);
    EXPECT_TRUE(gunship.startMove);
    EXPECT_FLOAT_EQ(gunship.power, 300);
    EXPECT_FLOAT_EQ(gunship.range, 90);
    EXPECT_FLOAT_EQ(gunship.delayTime, 6);
    // cityTarget is optional, and the ASSERT keeps the dereference on the next line from running
    // on an empty one. A helicopter that names no target has none, rather than the origin.
    ASSERT_TRUE(gunship.cityTarget.has_value());
    expectVec(*gunship.cityTarget, {0, 0, -20});
    ASSERT_EQ(gunship.path.size(), 3u);
    expectVec(gunship.path[1], {0, 35, 10});

    ASSERT_EQ(gunship.skyDivers.size(), 1u);
    const SkyDiverData& para = gunship.skyDivers[0];
    EXPECT_EQ(para.name, "Para");
    // The step a diver joins is an index from 0, so step="1" is the second <Step>, the one with
    // the chief.
    EXPECT_EQ(para.stepIndex, 1);
    expectVec(para.AlertPos, {4, 0, 4});
    EXPECT_EQ(para.noDropPoints, (std::vector<int>{0, 2}));
    // A diver is a rifleman of its kind, with its template, whose first alert point is where it lands.
    EXPECT_EQ(para.rifleman.kind, Enemies::Soldier);
    // Health comes from the <SkyDiver> element itself, while the score of 100 and the behaviour
    // come from the Soldiers template, by the same rule as for the guard.
    EXPECT_FLOAT_EQ(para.rifleman.Health, 70);
    EXPECT_EQ(para.rifleman.score, 100);
    EXPECT_EQ(para.rifleman.behaviour, Behave::AIMING_RANDOM);
    // AlertPos is put first and the <AlertPoint> children follow, so one child makes two points:
    // (4, 0, 4), then (5, 0, 5).
    ASSERT_EQ(para.rifleman.AlertPoints.size(), 2u);
    expectVec(para.rifleman.AlertPoints[0], {4, 0, 4});
    expectVec(para.rifleman.AlertPoints[1], {5, 0, 5});
}

TEST_F(FullLevel, ReadsDoorsSpawnersAndAnimals) {
    ASSERT_EQ(level->doors.size(), 1u);
    const DoorData& door = level->doors[0];
    EXPECT_EQ(door.name, "Gate Door");
    expectVec(door.placement.position, {0, 0, 8});
    EXPECT_FLOAT_EQ(door.placement.yaw, 90);
    EXPECT_FLOAT_EQ(door.width, 2);
    EXPECT_FLOAT_EQ(door.height, 2.2f);
    EXPECT_FLOAT_EQ(door.triggerDepth, 5);
    // The attribute is a list parted by spaces: "Player NPC" gives two tags. Without the attribute
    // a door has the single tag Player.
    EXPECT_EQ(door.tags, (std::vector<std::string>{"Player", "NPC"}));
    ASSERT_EQ(door.leaves.size(), 2u);
    EXPECT_EQ(door.leaves[0].Name, "Gate L");
    EXPECT_EQ(door.leaves[0].hinge, DoorLeafData::Hinge::Left);
    EXPECT_EQ(door.leaves[0].rotation, DoorLeafData::Rotation::Y);
    EXPECT_FLOAT_EQ(door.leaves[0].rotationValue, 80);
    EXPECT_FLOAT_EQ(door.leaves[0].speed, 2);
    EXPECT_EQ(door.leaves[1].hinge, DoorLeafData::Hinge::Right);
    EXPECT_EQ(door.leaves[1].rotation, DoorLeafData::Rotation::Z);
    // The sign is kept as written, so the two leaves can turn opposite ways: 80 on the left and
    // -80 on the right.
    EXPECT_FLOAT_EQ(door.leaves[1].rotationValue, -80);

    ASSERT_EQ(level->spawners.size(), 1u);
    const SpawnerData& crows = level->spawners[0];
    EXPECT_EQ(crows.name, "Crows");
    expectVec(crows.position, {0, 5, 0});
    EXPECT_EQ(crows.ObjectSpawn, "Crow");
    EXPECT_FLOAT_EQ(crows.TimeSpawn, 15);
    EXPECT_FLOAT_EQ(crows.ObjectCount, 4);
    EXPECT_EQ(crows.Radiun, 6);

    ASSERT_EQ(level->animals.size(), 1u);
    const AnimalData& bambi = level->animals[0];
    EXPECT_EQ(bambi.name, "Bambi");
    EXPECT_EQ(bambi.TypeOfAnimal, Animals::Deer);
    expectVec(bambi.placement.position, {20, 0, -15});
    EXPECT_FLOAT_EQ(bambi.placement.yaw, 30);
    EXPECT_FLOAT_EQ(bambi.walkRadius, 12);
}

// What a file leaves out takes the game's defaults.
TEST(LevelDefaults, OmittedValuesTakeTheGamesDefaults) {
    // Gives little beyond what the reader insists on, so what the checks below find was filled in
    // by the reader. There is no <Templates> either, which means the soldiers' values can't come
    // from one. Score, cashReward and StandingAnim stay in, since a standing rifleman without them
    // is a fault.
    constexpr std::string_view kMinimal = R"(<Level>
  <Geometry>
    <Ground position="0 0 0" size="20 20"/>
    <Building position="5 0 5" size="2 2 2"/>
    <Ramp from="0 0 0" to="4 1 0" width="1"/>
  </Geometry>
  <PlayerStart position="0 0 0"/>
  <Step>
    <FiringPosition position="0 0 1"/>
    <Rifleman kind="Soldiers" position="1 0 1" score="10" cashReward="5" StandingAnim="0.5"/>
    <Rifleman kind="Soldiers" position="2 0 1" score="10" cashReward="5" StandingAnim="0.5"/>
    <Car position="0 0 4" speed="3" destoryForce="2"/>
    <Walker position="0 0 6" enemyType="None"/>
  </Step>
  <Helicopter position="0 30 0" speed="8" heliTask="SkyDivers" heliDestroyType="None">
    <Waypoint position="1 30 0"/>
    <SkyDiver kind="Rangers" step="0" AlertPos="1 0 2" score="1" cashReward="1" StandingAnim="0.8"/>
  </Helicopter>
  <Door position="0 0 8" width="2" height="2.2"><Leaf hinge="left"/></Door>
  <Spawner position="0 0 0" ObjectSpawn="Crow" ObjectCount="2" Radiun="3"/>
  <Animal TypeOfAnimal="Rabit" position="3 0 3"/>
</Level>)";
    auto read = readLevelText("minimal.xml", std::string(kMinimal));
    ASSERT_TRUE(read.has_value());
    const LevelData& level = *read;
    EXPECT_EQ(level.LevelName, "");
    EXPECT_FALSE(level.tutorial);
    EXPECT_EQ(level.timeOfDay, TimeOfDay::Day);
    EXPECT_FLOAT_EQ(level.PlayerStartingPoint.yaw, 0);

    const GeometryPiece& ground = level.geometry[0];
    // A piece without a name is called after its kind and a number that starts at 1.
    EXPECT_EQ(ground.name, "Ground 1");
    EXPECT_FLOAT_EQ(ground.size.y, 1);  // thickness
    EXPECT_EQ(ground.material, "asphalt");
    EXPECT_EQ(level.geometry[1].material, "brick");
    EXPECT_FLOAT_EQ(level.geometry[1].yaw, 0);
    EXPECT_FLOAT_EQ(level.geometry[2].size.y, 0.3f);  // ramp thickness

    const StepData& step = level.steps[0];
    // Steps are numbered from 0 here, unlike the names of pieces and actors.
    EXPECT_EQ(step.positionName, "PlayerPosition 0");
    const RiflemanData& soldier = step.riflemen[0];
    // The name is built from the singular, not from the file's "Soldiers", and the number goes up
    // with the next one of the kind. These made-up names count as real ones: the fault case "two
    // actors of one name" collides with "Soldier 1" on purpose.
    EXPECT_EQ(soldier.name, "Soldier 1");
    EXPECT_EQ(step.riflemen[1].name, "Soldier 2");
    EXPECT_EQ(soldier.behaviour, Behave::STANDING);
    EXPECT_FLOAT_EQ(soldier.placement.yaw, 0);
    EXPECT_FLOAT_EQ(soldier.Health, 100);
    EXPECT_FLOAT_EQ(soldier.fireRate, 0.5f);
    EXPECT_FLOAT_EQ(soldier.walkSpeed, 4);
    EXPECT_FLOAT_EQ(soldier._walkSpeedAnim, 0.2f);
    EXPECT_FLOAT_EQ(soldier.runSpeed, 10);
    EXPECT_FLOAT_EQ(soldier._runSpeedAnim, 0.8f);
    EXPECT_FLOAT_EQ(soldier.aimingX, 0);
    EXPECT_FLOAT_EQ(soldier.aimingY, 0);
    EXPECT_EQ(soldier.indexOfStandingAnim, 0);
    EXPECT_FALSE(soldier.randomStanding);
    EXPECT_FALSE(soldier.PingPong);
    EXPECT_FALSE(soldier.ragdoll);
    EXPECT_TRUE(soldier.AlertPoints.empty());
    EXPECT_TRUE(soldier.WalkingPoints.empty());

    const CarData& car = step.cars[0];
    EXPECT_EQ(car.name, "Car 1");
    EXPECT_FLOAT_EQ(car.currentHealth, 50);
    EXPECT_FALSE(car.moveOnPath);
    // A route is required only together with moveOnPath="true"; the fault case "car driving
    // nowhere" shows the other side.
    EXPECT_TRUE(car.path.empty());  // a parked car needs no route
    const WalkerData& walker = step.walkers[0];
    EXPECT_EQ(walker.enemyType, EnemyType::None);
    EXPECT_FLOAT_EQ(walker.Health, 50);

    const HelicopterData& heli = level.helicopters[0];
    EXPECT_EQ(heli.name, "Helicopter 1");
    EXPECT_EQ(heli.loop, FlightLoop::Loop);
    EXPECT_FALSE(heli.startMove);
    EXPECT_FALSE(heli.cityTarget.has_value());
    // The helicopter is there, but its heliDestroyType is None, and only SpecialType makes one
    // special. The list is therefore empty while level.helicopters has an entry.
    EXPECT_TRUE(level.specialHelicopters().empty());
    const SkyDiverData& diver = heli.skyDivers[0];
    // kind="Rangers" appears as "Commando" in the default name, so the name can't be worked out
    // from the file's word alone.
    EXPECT_EQ(diver.name, "Commando Sky Diver 1");
    EXPECT_TRUE(diver.noDropPoints.empty());
    // The one alert point is AlertPos itself, as the diver has no <AlertPoint> children.
    EXPECT_EQ(diver.rifleman.AlertPoints.size(), 1u);

    const DoorData& door = level.doors[0];
    EXPECT_EQ(door.name, "Door 1");
    EXPECT_FLOAT_EQ(door.triggerDepth, 4);
    EXPECT_EQ(door.tags, (std::vector<std::string>{"Player"}));
    // An unnamed leaf takes its door's name and its hinge side. The door's own default name, "Door
    // 1", has to be settled before this one can be made.
    EXPECT_EQ(door.leaves[0].Name, "Door 1 left leaf");
    EXPECT_EQ(door.leaves[0].rotation, DoorLeafData::Rotation::Y);
    EXPECT_FLOAT_EQ(door.leaves[0].rotationValue, 90);
    EXPECT_FLOAT_EQ(door.leaves[0].speed, 1);

    EXPECT_FLOAT_EQ(level.spawners[0].TimeSpawn, 20);
    EXPECT_EQ(level.animals[0].name, "Rabit 1");
    EXPECT_FLOAT_EQ(level.animals[0].walkRadius, 5);
}

// --- faults --------------------------------------------------------------------------------------------

// A valid level around `step` (the body of its only step), `extra` (more elements of the level) and
// `geometry` (the pieces of its geometry).
std::string levelWith(std::string_view step, std::string_view extra = "",
                      std::string_view geometry = R"(<Ground position="0 0 0" size="20 20"/>)") {
    return std::string(R"(<Level name="Faulty">
  <Geometry>)") +
           std::string(geometry) + R"(</Geometry>
  <PlayerStart position="0 0 0"/>
  <Step>
    )" + std::string(step) +
           R"(
  </Step>
  )" + std::string(extra) +
           "\n</Level>\n";
}

// The firing position is kept apart from kSoldier so that a case can leave out either one:
// kSoldier alone gives a step with no position, kPosition alone a step with no enemies.
constexpr std::string_view kPosition = R"(<FiringPosition position="0 0 1"/>)";
// Carries no more than a standing rifleman needs. The cases for a missing score or missing poses
// write out the same element with that attribute dropped.
constexpr std::string_view kSoldier =
    R"(<Rifleman kind="Soldiers" position="1 0 1" score="1" cashReward="1" StandingAnim="0.5"/>)";

// Makes a step that is valid as it stands, with `more` after the soldier. A fault put into `more`
// is then the only one in the level. Since a <Rifleman> already comes earlier in the text, cases
// that add another search for kind="Rangers" to find theirs.
std::string withSoldier(std::string_view more = "") {
    return std::string(kPosition) + std::string(kSoldier) + std::string(more);
}

// A helicopter with one waypoint, its `settings` and `divers`.
std::string helicopter(std::string_view settings, std::string_view divers = "") {
    // Position, speed and one waypoint are filled in, so a case has to give only the task, the
    // destroy type and what these call for, such as power or range. The same text serves inside a
    // step and outside the steps, where different destroy types are allowed.
    return R"(<Helicopter position="0 9 0" speed="5" )" + std::string(settings) + R"(><Waypoint position="0 9 1"/>)" +
           std::string(divers) + "</Helicopter>";
}

// Takes the step as text, so that it goes into the attribute just as the case writes it. In a
// level from levelWith only "0" is valid, and "1" names a step that is not there.
std::string skyDiver(std::string_view step) {
    return R"(<SkyDiver kind="Soldiers" step=")" + std::string(step) +
           R"(" AlertPos="0 0 2" score="1" cashReward="1" StandingAnim="0.5"/>)";
}

// Line and column of the first `needle` in `text`, as the error names them.
std::string locationOf(std::string_view text, std::string_view needle) {
    size_t at = text.find(needle);
    // A needle that isn't in the text gives a string that no error starts with, so a mistyped case
    // fails and says why, instead of passing or reading past the end.
    if (at == std::string_view::npos) return "<needle not found>";
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// One faulty text and the single error it has to cause. The place is normally found by searching
// the text for `at`, which keeps the cases right when the frame around them changes.
struct FaultCase {
    const char* label;
    std::string text;
    std::string at;       // the text the error points at; empty when `location` gives it
    std::string message;  // a part of the message
    // Has a default so that most cases can stop after the message. It is needed when the error
    // doesn't point at the start of an element, as with malformed XML, where 3:3 is the name
    // inside the closing tag </Level>.
    std::string location = {};
};

// Some texts break more than one rule, and then the order of the reader's checks decides which
// error is expected. The level with timeOfDay="noon" also has an empty step, and the one with
// dressing="village" has no player start, yet only the attribute is reported. The needle must
// match first at the faulty element: the door with two left leaves is searched for by its second
// leaf together with </Door>.
std::vector<FaultCase> faultCases() {
    // Where a message holds a worked number, it follows from the text. The ramp from (0, 0, 0) to
    // (1, 2, 0) climbs 2 over 1, whose arctangent is 63.4 degrees, printed as 63 and above the
    // limit of 30. The diver of step 1 is told that the steps are "0 to 0" because levelWith makes
    // just one.
    return {
        {"malformed XML", "<Level>\n  <Step>\n</Level>\n", "", "not well-formed XML", "3:3"},
        {"bad number",
         levelWith(withSoldier(
             R"(<Rifleman kind="Rangers" fireRate="fast" position="0 0 2" score="1" cashReward="1" StandingAnim="0.5"/>)")),
         R"(<Rifleman kind="Rangers")", R"(fireRate holds "fast", which is not a decimal number)"},
        // Once accepted: a coordinate of 3e38 made a level that could never be won.
        {"position past the level's range",
         levelWith(withSoldier(
             R"(<Rifleman kind="Rangers" position="3e38 0 2" score="1" cashReward="1" StandingAnim="0.5"/>)")),
         R"(<Rifleman kind="Rangers")", "position holds 3e+38, outside -100000 to 100000"},
        {"score past the level's range",
         levelWith(withSoldier(
             R"(<Rifleman kind="Rangers" score="2147483647" cashReward="1" position="0 0 2" StandingAnim="0.5"/>)")),
         R"(<Rifleman kind="Rangers")", "score holds 2147483647, outside -1000000 to 1000000"},
        {"bad whole number",
         levelWith(withSoldier(
             R"(<Rifleman kind="Rangers" score="1.5" cashReward="1" position="0 0 2" StandingAnim="0.5"/>)")),
         R"(<Rifleman kind="Rangers")", "which is not a whole number"},
        {"bad position",
         levelWith(std::string(kPosition) +
                   R"(<Rifleman kind="Soldiers" position="1 0" score="1" cashReward="1" StandingAnim="0.5"/>)"),
         "<Rifleman", "three decimal numbers"},
        {"unknown enemy kind",
         levelWith(std::string(kPosition) + R"(<Rifleman kind="Sniper" position="1 0 1" score="1" cashReward="1"/>)"),
         "<Rifleman", "unknown enemy kind \"Sniper\""},
        {"unknown behaviour",
         levelWith(std::string(kPosition) +
                   R"(<Rifleman kind="Soldiers" behaviour="Running" position="1 0 1" score="1" cashReward="1"/>)"),
         "<Rifleman", "unknown behaviour \"Running\""},
        {"no firing position", levelWith(kSoldier), "<Step>", "step 0 has no <FiringPosition>"},
        {"two firing positions", levelWith(withSoldier(R"(<FiringPosition position="0 0 2"/>)")),
         R"(<FiringPosition position="0 0 2")", "a second <FiringPosition>"},
        {"step without enemies", levelWith(kPosition), "<Step>", "step 0 has no enemies"},
        {"no steps", "<Level>\n  <PlayerStart position=\"0 0 0\"/>\n</Level>\n", "<Level>", "has no <Step>"},
        {"no player start", "<Level>\n  <Step>" + withSoldier() + "</Step>\n</Level>\n", "<Level>",
         "has no <PlayerStart>"},
        {"wrong root", "<Mission/>\n", "<Mission", "root element is <Level>"},
        {"misspelt attribute",
         levelWith(std::string(kPosition) + R"(<Rifleman kind="Soldiers" position="1 0 1" score="1" cashreward="1"/>)"),
         "<Rifleman", "has no attribute cashreward"},
        {"unknown element", levelWith(withSoldier("<Tank/>")), "<Tank", "<Step> can't hold <Tank>"},
        {"unknown prop", levelWith(withSoldier(), "", R"(<Ground position="0 0 0" size="20 20"/><Prop kind="Statue" position="1 0 1"/>)"),
         "<Prop", "unknown prop kind \"Statue\""},
        {"unknown dressing", "<Level dressing=\"village\">\n  <Step>" + withSoldier() + "</Step>\n</Level>\n", "<Level",
         "unknown dressing \"village\""},
        {"prop without a place", levelWith(withSoldier(), "", R"(<Ground position="0 0 0" size="20 20"/><Prop kind="Tree"/>)"),
         "<Prop", "position"},
        {"text in an element", levelWith(withSoldier("soldiers")), "<Step>", "holds text \"soldiers\""},
        {"no score",
         levelWith(std::string(kPosition) +
                   R"(<Rifleman kind="Soldiers" position="1 0 1" cashReward="1" StandingAnim="0.5"/>)"),
         "<Rifleman", "has no score"},
        {"standing without poses",
         levelWith(std::string(kPosition) + R"(<Rifleman kind="Soldiers" position="1 0 1" score="1" cashReward="1"/>)"),
         "<Rifleman", "no StandingAnim poses"},
        {"pose index outside the poses",
         levelWith(
             std::string(kPosition) +
             R"(<Rifleman kind="Soldiers" position="1 0 1" score="1" cashReward="1" StandingAnim="0.5 0.8" indexOfStandingAnim="2"/>)"),
         "<Rifleman", "indexOfStandingAnim 2, outside its 2 StandingAnim poses"},
        {"bad flag",
         levelWith(
             std::string(kPosition) +
             R"(<Rifleman kind="Soldiers" position="1 0 1" score="1" cashReward="1" StandingAnim="0.5" ragdoll="yes"/>)"),
         "<Rifleman", "it is true or false"},
        {"two actors of one name",
         levelWith(withSoldier(R"(<Car name="Soldier 1" position="0 0 3" speed="2" destoryForce="1"/>)")), "<Car",
         "a second actor is named \"Soldier 1\""},
        {"car driving nowhere",
         levelWith(withSoldier(R"(<Car position="0 0 3" speed="2" destoryForce="1" moveOnPath="true"/>)")), "<Car",
         "drives but has no <Waypoint>"},
        {"steep ramp", levelWith(withSoldier(), "", R"(<Ramp name="Ladder" from="0 0 0" to="1 2 0" width="1"/>)"),
         "<Ramp", "climbs at 63 degrees; nobody walks up more than 30"},
        {"bad colour", levelWith(withSoldier(), "", R"(<Cover position="0 0 0" size="1 1 1" color="red"/>)"), "<Cover",
         "not a colour"},
        {"second geometry", levelWith(withSoldier(), "<Geometry/>"), "<Geometry/>", "a second <Geometry>"},
        {"special helicopter in a step",
         levelWith(withSoldier(helicopter(R"(heliTask="None" heliDestroyType="SpecialType" power="10")"))),
         "<Helicopter", "so it is EnemiesType, not SpecialType"},
        {"enemy helicopter outside the steps",
         levelWith(withSoldier(), helicopter(R"(heliTask="None" heliDestroyType="EnemiesType" power="10")")),
         "<Helicopter", "put it in the <Step> it belongs to"},
        {"helicopter without a path",
         levelWith(withSoldier(), R"(<Helicopter position="0 9 0" speed="5" heliTask="None" heliDestroyType="None"/>)"),
         "<Helicopter", "has no <Waypoint>"},
        {"sky diver from a gunship",
         levelWith(withSoldier(),
                   helicopter(R"(heliTask="Fire" heliDestroyType="None" range="50" delayTime="4")", skyDiver("0"))),
         "<SkyDiver", "only a SkyDivers helicopter drops sky divers"},
        {"sky diver of a missing step",
         levelWith(withSoldier(), helicopter(R"(heliTask="SkyDivers" heliDestroyType="None")", skyDiver("1"))),
         "<SkyDiver", "joins step 1, but the steps are 0 to 0"},
        {"door leaves on one hinge",
         levelWith(withSoldier(),
                   R"(<Door position="0 0 5" width="2" height="2.2"><Leaf hinge="left"/><Leaf hinge="left"/></Door>)"),
         R"(<Leaf hinge="left"/></Door>)", "two leaves on one hinge"},
        {"low doorway",
         levelWith(withSoldier(), R"(<Door position="0 0 5" width="2" height="1.9"><Leaf hinge="left"/></Door>)"),
         "<Door", "is 1.9 m high"},
        {"unknown time of day", R"(<Level timeOfDay="noon"><PlayerStart position="0 0 0"/><Step/></Level>)", "<Level",
         R"(unknown time of day "noon" in <Level> timeOfDay: it is one of day, dusk, night)"},
        {"spawner without a radius",
         levelWith(withSoldier(), R"(<Spawner position="0 0 0" ObjectSpawn="Crow" ObjectCount="2" Radiun="0"/>)"),
         "<Spawner", "Radiun of at least 1"},
    };
}

class LevelFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        eng::installLogRecord();
        // The test counts the errors and expects exactly one, so those left in the shared record
        // by the case before have to go first.
        eng::LogRecord::instance().clear();
    }
};

TEST_P(LevelFaults, StopTheLevelWithOneErrorNamingWhere) {
    const FaultCase& fault = GetParam();
    auto read = readLevelText("levels/faulty.xml", fault.text);
    // A fault must leave no level at all, not one with the bad element skipped.
    EXPECT_FALSE(read.has_value());
    std::vector<std::string> errors = leveltest::loggedErrors();
    // Exactly one error: the reader is expected to stop at the first fault and not to report
    // others that follow from it. ASSERT, because errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    std::string where = fault.location.empty() ? locationOf(fault.text, fault.at) : fault.location;
    // rfind with position 0 can match only at the start, so this tests for a prefix. The ": " at
    // its end matters: without it an expected 5:3 would also accept an error at 5:39.
    EXPECT_EQ(errors[0].rfind("levels/faulty.xml:" + where + ": ", 0), 0u) << errors[0] << "\nexpected at " << where;
    EXPECT_NE(errors[0].find(fault.message), std::string::npos) << errors[0];
}

// The label becomes the last part of the test's name, where GoogleTest takes only letters, digits
// and underscores and wants no name twice. "no steps" turns into no_steps, so two labels that
// differ only in their punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFaults, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string name;
                             // The characters are cast to unsigned char below because isalnum is
                             // undefined for negative values, which a plain char may have.
                             for (char c : std::string(info.param.label))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// --- places --------------------------------------------------------------------------------------------

// A content folder with a place file shared by levels: content/places/quay.xml, and levels written into
// content/levels/GlasgowDaily/.
class SharedPlace : public ::testing::Test {
protected:
    void SetUp() override {
        eng::installLogRecord();
        eng::LogRecord::instance().clear();
        write("content/places/quay.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Place name="Quay">
  <Ground name="Quay Road" position="0 0 0" size="40 40" material="grass"/>
  <Building name="Warehouse" position="0 0 10" size="20 8 6"/>
</Place>
)");
        // A proper place file, but beside content/ and not in it. The paths that lead to it are
        // thus refused for where they go, not because the file is missing or wrong.
        write("outside.xml", "<Place><Ground position=\"0 0 0\" size=\"1 1\"/></Place>\n");
    }

    std::filesystem::path write(const std::string& name, std::string_view text) {
        std::filesystem::path file = dir_ / name;
        // An ofstream doesn't create folders, so the parent has to exist first. The stream on the
        // next line is a temporary that closes at the end of its statement, which means the text
        // is on disk when the path is returned.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }
    // A level in the Daily folder taking `place` and one piece of its own.
    std::filesystem::path levelTaking(std::string_view place, std::string_view more = "") {
        // Writes the same file on every call, replacing the level before it. The layout counts for
        // the error locations: <Place> stands at 3:5. `more` follows the 53 characters of the
        // <Cover> that starts at 4:5, so it begins at 4:58.
        return write(
            "content/levels/GlasgowDaily/level_01.xml", std::string(R"(<Level name="Quay at Night" timeOfDay="night">
  <Geometry>
    <Place file=")") + std::string(place) + R"("/>
    <Cover name="Crates" position="3 0 -5" size="2 1 2"/>)" +
                                                            std::string(more) + R"(
  </Geometry>
  <PlayerStart position="0 8 8"/>
  <Step><FiringPosition position="0 8 8"/>
    <Rifleman kind="Soldiers" position="1 0 -10" score="1" cashReward="1" StandingAnim="0.5"/></Step>
</Level>
)");
    }

    // GoogleTest makes a new fixture object for each test, so each one starts with a folder of its
    // own and the files that SetUp writes.
    longshot::test::TempDir dir_;
};

TEST_F(SharedPlace, ItsGeometryJoinsTheLevelsWhereThePlaceIsTaken) {
    auto level = readLevelFile(levelTaking("../../places/quay.xml"));
    ASSERT_TRUE(level.has_value()) << ::testing::PrintToString(leveltest::loggedErrors());
    // Two pieces from the place and one from the level. The place's stand first because <Place>
    // comes before the <Cover> in the level's geometry, and they keep their own order.
    ASSERT_EQ(level->geometry.size(), 3u);
    EXPECT_EQ(level->geometry[0].name, "Quay Road");
    EXPECT_EQ(level->geometry[0].material, "grass");
    EXPECT_EQ(level->geometry[1].kind, PieceKind::Building);
    EXPECT_EQ(level->geometry[2].name, "Crates");
    EXPECT_EQ(level->timeOfDay, TimeOfDay::Night);
}

// A place outside the content folder, or one that is not there or not a place, stops the level with one
// error at the <Place> of the level (or at the fault in the place file).
TEST_F(SharedPlace, AFileOutsideTheContentFolderOrNoPlaceIsRefused) {
    write("content/places/broken.xml",
          "<Place>\n  <Cover position=\"0 0 0\" size=\"1 1 1\" color=\"red\"/>\n</Place>\n");
    write("content/places/level.xml", "<Level/>\n");
    struct Case {
        // `file` and `more` go to levelTaking, `where` is the full path with line and column that
        // the error must start with. When the place file itself is at fault, `where` names that
        // file and not the level.
        std::string file, more, message, where;
    };
    // Must be the same path that levelTaking writes, as the errors start with it.
    const std::string level = (dir_ / "content/levels/GlasgowDaily/level_01.xml").string();
    const std::string broken = (dir_ / "content/places/broken.xml").string();
    const std::string placeFile = (dir_ / "content/places/level.xml").string();
    // From content/levels/GlasgowDaily two steps up lead to content/, so "../../../outside.xml" is
    // one step too far. The third case goes into places/ first and then out again, which shows
    // that the path is judged by where it ends up and not by how it begins. The second gives the
    // same file by its absolute path. In the last case the place is valid, and it is the second
    // taking of it that is refused.
    for (const Case& c : {
             Case{"../../../outside.xml", "", "leaves the content folder", level + ":3:5"},
             Case{(dir_ / "outside.xml").string(), "", "leaves the content folder", level + ":3:5"},
             Case{"../../places/../../outside.xml", "", "leaves the content folder", level + ":3:5"},
             Case{"../../places/pier.xml", "", "is not there", level + ":3:5"},
             Case{"../../places/broken.xml", "", "is not a colour", broken + ":2:3"},
             Case{"../../places/level.xml", "", "a place file's root element is <Place>", placeFile + ":1:1"},
             Case{"../../places/quay.xml", R"(<Place file="../../places/quay.xml"/>)", "taken a second time",
                  level + ":4:58"},
         }) {
        // Emptied for each case, or the count of one error below would include those of the cases
        // before.
        eng::LogRecord::instance().clear();
        EXPECT_FALSE(readLevelFile(levelTaking(c.file, c.more)).has_value()) << c.file;
        std::vector<std::string> errors = leveltest::loggedErrors();
        ASSERT_EQ(errors.size(), 1u) << c.file << ::testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind(c.where + ": ", 0), 0u) << errors[0] << "\nexpected at " << c.where;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

// A level made outside any levels/ folder takes places from beside it, and from nowhere above it.
TEST_F(SharedPlace, ALevelBeingMadeTakesPlacesFromItsOwnFolder) {
    const std::filesystem::path draft = dir_ / "work/draft.xml";
    write("work/places/quay.xml", "<Place/>\n");
    // The draft has no levels/ folder above it, so its own folder, work/, is the limit and paths
    // are taken from there.
    EXPECT_EQ(placeFileOf(draft, "places/quay.xml"), dir_ / "work/places/quay.xml");
    // This leads to the outside.xml that SetUp wrote, one folder above the draft, so it is refused
    // for its place although the file exists.
    EXPECT_FALSE(placeFileOf(draft, "../outside.xml").has_value());
    // With a levels/ folder above the file the limit is that folder's parent, here content/, so
    // one step up is allowed. Neither level file is written in this test: the answer comes from
    // the path alone.
    EXPECT_EQ(placeFileOf(dir_ / "content/levels/level_05.xml", "../places/quay.xml"),
              dir_ / "content/places/quay.xml");
}

// Glasgow Primary's levels lie in levels/, every other series' in a folder of its own; the level tools
// read the same rule backwards from a file's place.
TEST(LevelFiles, AreFoundBySeasonSeriesAndNumber) {
    struct Case {
        MissionRef mission;
        std::string name;
    };
    for (const Case& c : {Case{{"Glasgow", "Primary", 1}, "level_01"}, Case{{"Glasgow", "Primary", 12}, "level_12"},
                          Case{{"Glasgow", "Daily", 2}, "GlasgowDaily/level_02"},
                          Case{{"Spring", "Sniper", 3}, "SpringSniper/level_03"}}) {
        EXPECT_EQ(levelNameFor(c.mission), c.name);
        // The way back from the file to the mission has to give the same season, series and
        // number, so a change to the naming must be made in both directions. The files needn't
        // exist here.
        EXPECT_EQ(missionOfLevelFile("content/levels/" + c.name + ".xml"), c.mission) << c.name;
    }
    // Given a plain number instead of a mission, levelNameFor takes an index from 0 and means
    // Glasgow Primary: 2 is the third level. The number in a MissionRef starts at 1.
    EXPECT_EQ(levelNameFor(2), "level_03");
    EXPECT_EQ(levelResourcePath(levelNameFor(2)), "levels/level_03");
}

// A series without a level of its own for a mission borrows Glasgow Primary's of that number (and plays it
// without its tutorial); its own file wins once it is there; Primary never borrows.
TEST(LevelFiles, AMissionWithoutItsOwnLevelBorrowsPrimarysOfItsNumber) {
    longshot::test::TempDir content;
    std::filesystem::create_directories(content / "levels/GlasgowDaily");
    // Bare <Level/> elements, which the reader would reject for having no steps. They are enough
    // because this test asks only which files exist and never reads one.
    for (const char* file : {"levels/level_01.xml", "levels/level_02.xml", "levels/GlasgowDaily/level_01.xml"})
        std::ofstream(content / file) << "<Level/>\n";
    eng::Application app;
    app.addSystem<eng::Resources>(content.path());
    struct Case {
        MissionRef mission;
        std::string name;
        bool borrowed;
        bool playable;
    };
    // With these three files, Daily 1 has its own and keeps it, while Daily 2 has none and gets
    // Primary's level_02. Spring Sniper 3 finds neither its own nor a level_03 of Primary's, so it
    // keeps its own name, is not marked as borrowed and can't be played. Primary 3 ends the same
    // way, as there is nothing for it to borrow.
    for (const Case& c : {Case{{"Glasgow", "Primary", 2}, "level_02", false, true},
                          Case{{"Glasgow", "Primary", 3}, "level_03", false, false},
                          Case{{"Glasgow", "Daily", 1}, "GlasgowDaily/level_01", false, true},
                          Case{{"Glasgow", "Daily", 2}, "level_02", true, true},
                          Case{{"Snow", "Sniper", 1}, "level_01", true, true},
                          Case{{"Spring", "Sniper", 3}, "SpringSniper/level_03", false, false},
                          Case{{"Glasgow", "Support", 0}, "GlasgowSupport/level_00", false, false}}) {
        SCOPED_TRACE(c.mission.season + c.mission.series + " " + std::to_string(c.mission.number));
        const MissionLevel level = missionLevelFor(app, c.mission);
        EXPECT_EQ(level.name, c.name);
        EXPECT_EQ(level.borrowed, c.borrowed);
        // The name is filled in even when no such file exists, so a caller has to ask
        // levelFileExists before it plays the level.
        EXPECT_EQ(levelFileExists(app, level.name), c.playable);
    }
}

TEST(LevelFiles, AnyOtherFileIsNoMission) {
    // Each path breaks a different part of the rule: a name without a number, number 0, a number
    // with a letter in it, Primary in a folder of its own, an unknown series folder, no levels/
    // folder, and a folder too deep. None of them may be taken for a mission that merely looks
    // similar.
    for (const char* file : {"content/levels/draft.xml", "content/levels/level_00.xml", "content/levels/level_1a.xml",
                             "content/levels/GlasgowPrimary/level_01.xml", "content/levels/Moon/level_01.xml",
                             "/tmp/level_01.xml", "content/levels/GlasgowDaily/extra/level_01.xml"})
        EXPECT_FALSE(missionOfLevelFile(file).has_value()) << file;
}

}  // namespace
