// The shipped levels (content/levels/*.xml: the mission scene's and the desert's), read and built as the
// mission does. Each reads without a fault, the mission scene's hold the catalogue's enemies, the desert's
// match the series documents; and each plays: the player walks from the start to every
// firing position in turn, everyone stands on ground with head room and on the navigation mesh, every
// enemy can reach the points it runs to and ends up in the player's sight, and helicopters fly clear of
// the buildings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/mission/GunSettings.hpp"
#include "game/state/GameDataReader.hpp"
#include "game/state/SeriesLevels.hpp"
#include "level_test_support.hpp"
#include "tests/support/SuiteNavCache.hpp"

using eng::Vec3;
using namespace game;

namespace {

const std::filesystem::path kLevelsDir = std::filesystem::path(LONGSHOT_CONTENT_DIR) / "levels";

// The level files whose names start with `prefix`, sorted.
std::vector<std::string> levelFiles(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kLevelsDir)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".xml" && stem.starts_with(prefix)) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The mission scene's levels: "level_01", ...
std::vector<std::string> shippedLevels() { return levelFiles("level_"); }
// The desert scene's: "desert_rifle_01", ..., "desert_shotgun_01", ...
std::vector<std::string> desertLevels() { return levelFiles("desert_"); }
std::vector<std::string> everyLevel() {
    std::vector<std::string> all = shippedLevels();
    for (const std::string& name : desertLevels()) all.push_back(name);
    return all;
}

TEST(ShippedLevels, AreNumberedFromOneWithoutGaps) {
    std::vector<std::string> names = shippedLevels();
    ASSERT_GE(names.size(), 3u);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], levelNameFor(int(i)));
}

// Every level of each series document has its desert level, and no desert level is left over.
TEST(ShippedLevels, EachSeriesLevelHasItsDesertLevel) {
    eng::installLogRecord();
    eng::Application app;
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto& catalogue = app.createObject("GameDataReader").addComponent<GameDataReader>();
    std::vector<std::string> expected;
    for (const SeriesKeys* series : {&kRifleSeriesKeys, &kShotgunSeriesKeys}) {
        std::optional<SeriesLevels> levels = openSeriesLevels(app, *series);
        ASSERT_TRUE(levels.has_value()) << series->document;
        EXPECT_GE(levels->count(), 5) << series->document;
        for (int i = 0; i < levels->count(); ++i) {
            EXPECT_EQ(levels->level_number[size_t(i)], i + 1) << series->document;
            const std::string& gun = levels->level_gun_type[size_t(i)];
            EXPECT_TRUE(std::any_of(catalogue.AllGuns.begin(), catalogue.AllGuns.end(),
                                    [&](const auto& type) { return type.findGun(gun) != nullptr; }))
                << series->document << " level " << i + 1 << " requires \"" << gun << "\", not a gun of the store";
            expected.push_back(desertLevelNameFor(series->name, i));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(desertLevels(), expected);
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        eng::installLogRecord();
        eng::LogRecord::instance().clear();
        app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
        auto read = readLevel(app, GetParam());
        ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(leveltest::loggedErrors());
        level = std::move(*read);
        buildLevelWorld(app, level);
        ASSERT_TRUE(loadLevelNavigation(app, level, longshot::test::suiteNavCache()).has_value());
        EXPECT_TRUE(leveltest::loggedErrors().empty()) << ::testing::PrintToString(leveltest::loggedErrors());
    }

    // Whether `feet` stands on a surface tagged "Ground" with room for a body above it.
    ::testing::AssertionResult standsOnGround(const Vec3& feet) {
        auto& physics = eng::PhysicsWorld::of(app);
        auto below = physics.raycast(feet + Vec3(0, 1, 0), {0, -1, 0}, 1.2f);
        if (!below) return ::testing::AssertionFailure() << "nothing below " << describe(feet);
        if (!below->object->compareTag("Ground") || std::abs(below->point.y - feet.y) > 0.05f)
            return ::testing::AssertionFailure()
                   << describe(feet) << " stands on " << below->object->name << " at height " << below->point.y;
        if (auto above = physics.raycast(feet + Vec3(0, 0.1f, 0), {0, 1, 0}, 1.8f))
            return ::testing::AssertionFailure() << describe(feet) << " is under " << above->object->name;
        return ::testing::AssertionSuccess();
    }

    // Whether an agent at `start` can walk to each of `points` in turn.
    ::testing::AssertionResult reaches(const Vec3& start, const std::vector<Vec3>& points) {
        if (!leveltest::onMesh(app, start))
            return ::testing::AssertionFailure() << describe(start) << " is off the mesh";
        Vec3 from = start;
        for (const Vec3& point : points) {
            if (!leveltest::walks(app, from, point))
                return ::testing::AssertionFailure() << "no walk from " << describe(from) << " to " << describe(point);
            from = point;
        }
        return ::testing::AssertionSuccess();
    }

    static std::string describe(const Vec3& p) {
        return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
    }

    // Every helicopter of the level, in the steps or not.
    std::vector<const HelicopterData*> helicopters() const {
        std::vector<const HelicopterData*> out;
        for (const HelicopterData& heli : level.helicopters) out.push_back(&heli);
        for (const StepData& step : level.steps)
            for (const HelicopterData& heli : step.helicopters) out.push_back(&heli);
        return out;
    }

    eng::Application app{longshot::test::seededConfig()};
    LevelData level;
};

// The contract tests above hold for every level; this one for the mission scene's, which the catalogue
// lists.
class CatalogueLevel : public ShippedLevel {};

TEST_P(CatalogueLevel, HoldsTheEnemiesTheCatalogueListsForIt) {
    auto& catalogue = app.createObject("GameDataReader").addComponent<GameDataReader>();
    int number = std::stoi(GetParam().substr(std::string("level_").size()));
    const GameDataReader::Levels* mission = catalogue.findLevel("Glasgow", "Primary", number);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(level.countOf(Enemies::Chief), mission->Chiefs);
    EXPECT_EQ(level.countOf(Enemies::Commandor), mission->Commandors);
    EXPECT_EQ(level.countOf(Enemies::Ranger), mission->Rangers);
    EXPECT_EQ(level.countOf(Enemies::Soldier), mission->Soldiers);
    EXPECT_FALSE(level.LevelName.empty());
}

TEST_P(ShippedLevel, ThePlayerWalksToEachFiringPositionInTurn) {
    EXPECT_TRUE(standsOnGround(level.PlayerStartingPoint.position));
    std::vector<Vec3> route;
    for (const StepData& step : level.steps) {
        EXPECT_TRUE(standsOnGround(step.firingPosition.position)) << step.positionName;
        route.push_back(step.firingPosition.position);
    }
    EXPECT_TRUE(reaches(level.PlayerStartingPoint.position, route));
}

TEST_P(ShippedLevel, EveryEnemyStandsOnGroundAndReachesItsPoints) {
    for (const StepData& step : level.steps) {
        for (const RiflemanData& r : step.riflemen) {
            SCOPED_TRACE(r.name);
            EXPECT_TRUE(standsOnGround(r.placement.position));
            EXPECT_TRUE(reaches(r.placement.position, r.AlertPoints));
            EXPECT_TRUE(reaches(r.placement.position, r.WalkingPoints));
        }
        for (const CarData& car : step.cars) {
            SCOPED_TRACE(car.name);
            EXPECT_TRUE(standsOnGround(car.placement.position));
            EXPECT_TRUE(reaches(car.placement.position, car.path));
        }
        for (const WalkerData& walker : step.walkers) {
            SCOPED_TRACE(walker.name);
            EXPECT_TRUE(standsOnGround(walker.placement.position));
            EXPECT_TRUE(reaches(walker.placement.position, walker.path));
        }
    }
    for (const StepData& step : level.steps)
        for (const RiflemanData& r : step.riflemen)
            for (const Vec3& point : r.AlertPoints) EXPECT_TRUE(standsOnGround(point)) << r.name;
    for (const AnimalData& animal : level.animals)
        EXPECT_TRUE(standsOnGround(animal.placement.position)) << animal.name;
}

// The player at a step's firing position, standing, and each of the step's enemies where it ends up (a
// rifleman at his last alert point, a car at the end of its route, a walker at each waypoint of its beat)
// see each other: the player can shoot it, and a rifleman's bullets can reach the player. The walk there
// ends up to a metre short, so the place a metre back along the way in counts too.
TEST_P(ShippedLevel, ThePlayerAndEachEnemyOfAStepSeeEachOther) {
    auto& physics = eng::PhysicsWorld::of(app);
    const Vec3 eye(0, 1.6f, 0), chest(0, 1.38f, 0), carBody(0, 0.8f, 0);
    auto clear = [&](const Vec3& from, const Vec3& to) -> ::testing::AssertionResult {
        Vec3 line = to - from;
        auto hit = physics.raycast(from, glm::normalize(line), glm::length(line));
        if (hit) return ::testing::AssertionFailure() << hit->object->name << " is in the way at " << describe(hit->point);
        return ::testing::AssertionSuccess();
    };
    Vec3 previous = level.PlayerStartingPoint.position;
    for (const StepData& step : level.steps) {
        const Vec3 at = step.firingPosition.position;
        Vec3 way = at - previous;
        way.y = 0;
        std::vector<Vec3> players{at + eye};
        if (glm::length(way) > 1) players.push_back(at - glm::normalize(way) + eye);
        previous = at;
        for (const Vec3& player : players) {
            SCOPED_TRACE(step.positionName + " from " + describe(player));
            for (const RiflemanData& r : step.riflemen) {
                Vec3 stand = r.AlertPoints.empty() ? r.placement.position : r.AlertPoints.back();
                EXPECT_TRUE(clear(player, stand + chest)) << r.name << " at " << describe(stand);
            }
            for (const CarData& car : step.cars) {
                Vec3 stand = car.path.empty() ? car.placement.position : car.path.back();
                EXPECT_TRUE(clear(player, stand + carBody)) << car.name;
            }
            for (const WalkerData& walker : step.walkers)
                for (const Vec3& point : walker.path) EXPECT_TRUE(clear(player, point + chest)) << walker.name;
        }
    }
}

// Whether nothing of the level stands on the line between two points.
::testing::AssertionResult lineIsClear(eng::Application& app, const Vec3& from, const Vec3& to) {
    const Vec3 line = to - from;
    auto hit = eng::PhysicsWorld::of(app).raycast(from, glm::normalize(line), glm::length(line));
    if (hit) return ::testing::AssertionFailure() << hit->object->name << " is in the way";
    return ::testing::AssertionSuccess();
}

// A diver lands on ground it can fight from, and the player at its step's firing position sees it there.
TEST_P(ShippedLevel, SkyDiversLandWhereTheyCanFight) {
    const Vec3 eye(0, 1.6f, 0), chest(0, 1.38f, 0);
    for (const HelicopterData* heli : helicopters())
        for (const SkyDiverData& diver : heli->skyDivers) {
            SCOPED_TRACE(diver.name);
            EXPECT_TRUE(standsOnGround(diver.AlertPos));
            for (const Vec3& point : diver.rifleman.AlertPoints) EXPECT_TRUE(standsOnGround(point));
            EXPECT_TRUE(reaches(diver.AlertPos, diver.rifleman.AlertPoints));
            const Vec3 player = level.steps.at(size_t(diver.stepIndex)).firingPosition.position + eye;
            for (const Vec3& point : diver.rifleman.AlertPoints) EXPECT_TRUE(lineIsClear(app, player, point + chest));
        }
}

// A special helicopter can be brought down: from some firing position the rocket launcher reaches it,
// in plain sight, at some waypoint of its path (where a Fire helicopter hovers).
TEST_P(ShippedLevel, TheRocketLauncherReachesEachSpecialHelicopterFromAFiringPosition) {
    auto guns = readGunSettings(app);
    ASSERT_TRUE(guns.has_value());
    auto rpg = std::find_if(guns->begin(), guns->end(), [](const GunSettings& g) { return g.name == "RPG"; });
    ASSERT_NE(rpg, guns->end());
    const Vec3 eye(0, 1.6f, 0);
    for (const HelicopterData* heli : level.specialHelicopters()) {
        int shots = 0;
        for (const StepData& step : level.steps)
            for (const Vec3& waypoint : heli->path) {
                const Vec3 from = step.firingPosition.position + eye;
                shots += glm::length(waypoint - from) <= rpg->range && lineIsClear(app, from, waypoint);
            }
        EXPECT_GT(shots, 0) << heli->name << " is out of the rocket launcher's reach from every firing position";
    }
}

TEST_P(ShippedLevel, HelicoptersFlyClearOfTheBuildings) {
    auto& physics = eng::PhysicsWorld::of(app);
    for (const HelicopterData* heli : helicopters()) {
        std::vector<Vec3> legs{heli->placement.position};
        legs.insert(legs.end(), heli->path.begin(), heli->path.end());
        if (heli->loop == FlightLoop::Loop) legs.push_back(heli->path.front());
        for (size_t i = 0; i + 1 < legs.size(); ++i) {
            Vec3 leg = legs[i + 1] - legs[i];
            auto hit = physics.raycast(legs[i], glm::normalize(leg), glm::length(leg));
            EXPECT_FALSE(hit.has_value()) << heli->name << " flies into " << hit->object->name << " on leg " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(everyLevel()));
INSTANTIATE_TEST_SUITE_P(Levels, CatalogueLevel, ::testing::ValuesIn(shippedLevels()));

// The level-one tutorial shows its hints on arrival at the firing positions of steps 1 to 5; step 3's
// hint asks for a grenade on the enemy car.
TEST(ShippedLevels, TheFirstLevelCarriesTheTutorialSteps) {
    eng::installLogRecord();
    eng::Application app{longshot::test::seededConfig()};
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto level = readLevel(app, levelNameFor(0));
    ASSERT_TRUE(level.has_value());
    ASSERT_GE(level->steps.size(), 6u);
    EXPECT_EQ(level->steps[3].cars.size(), 1u);
    EXPECT_TRUE(level->steps[3].cars[0].moveOnPath);
}

}  // namespace
