// Navigation: building the mesh, its byte form and disk cache, mesh queries, and agents walking it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavMeshCache.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/nav/StableHash.hpp"
#include "tests/support/TempDir.hpp"

using eng::Application;
using eng::NavMesh;
using eng::NavMeshAgent;
using eng::NavMeshBuildSettings;
using eng::NavMeshCache;
using eng::NavMeshGeometry;
using eng::NavMeshSource;
using eng::Navigation;
using eng::Vec3;

namespace {

constexpr float kDt = 1.f / 60.f;

// A 30 x 30 yard with a wall across its middle: x from -8 to 8, z from -0.5 to 0.5, 3 high. Agents
// going from z = -6 to z = +6 must walk round one of its ends. In a corner stands a plinth 2 high
// whose top nobody can climb to.
struct Wall {
    static constexpr float halfLength = 8, halfThickness = 0.5f;
};

NavMeshGeometry wallYard() {
    NavMeshGeometry g;
    g.addGroundQuad({0, 0, 0}, 30, 30);
    g.addBox({0, 1.5f, 0}, {2 * Wall::halfLength, 3, 2 * Wall::halfThickness});
    g.addBox({10, 1, 10}, {4, 2, 4});
    return g;
}

std::shared_ptr<const NavMesh> wallYardMesh() {
    static auto mesh = std::make_shared<const NavMesh>(NavMesh::build(wallYard(), {}));
    return mesh;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether the segment a-b passes through the wall's footprint (Liang-Barsky clipping on x and z).
bool crossesWall(Vec3 a, Vec3 b) {
    float t0 = 0, t1 = 1;
    const float d[2] = {b.x - a.x, b.z - a.z};
    const float p0[2] = {a.x, a.z};
    const float lo[2] = {-Wall::halfLength, -Wall::halfThickness};
    const float hi[2] = {Wall::halfLength, Wall::halfThickness};
    for (int k = 0; k < 2; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (p0[k] < lo[k] || p0[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

class NavAgents : public ::testing::Test {
protected:
    void SetUp() override { nav.setMesh(wallYardMesh()); }

    NavMeshAgent& spawn(Vec3 at, const std::string& name = "walker") {
        auto& o = app.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }

    // Runs frames until the agent has come to rest at the end of its path, checking every frame that
    // it stays on the mesh, never passes through the wall and keeps to its speed and acceleration.
    // Returns the distance it walked, or -1 if it never arrived within `maxFrames`.
    float walkToRest(NavMeshAgent& agent, int maxFrames = 1500) {
        Vec3 previous = agent.transform().position();
        float walked = 0, lastSpeed = glm::length(agent.velocity());
        for (int i = 0; i < maxFrames; ++i) {
            app.frame(kDt);
            const Vec3 now = agent.transform().position();
            EXPECT_FALSE(crossesWall(previous, now)) << "frame " << i << " from " << previous.x << "," << previous.z;
            const auto onMesh = nav.samplePosition(now, 0.05f);
            EXPECT_TRUE(onMesh.has_value()) << "off the mesh at " << now.x << "," << now.y << "," << now.z;
            const float speed = glm::length(agent.velocity());
            EXPECT_LE(speed, agent.speed + 1e-3f);
            EXPECT_LE(speed - lastSpeed, agent.acceleration * kDt + 1e-3f);
            lastSpeed = speed;
            walked += flatDistance(previous, now);
            previous = now;
            if (agent.hasPath() && agent.velocity() == Vec3(0) && agent.remainingDistance() <= agent.stoppingDistance + 1e-2f)
                return walked;
            if (::testing::Test::HasFailure()) return -1;
        }
        return -1;
    }

    Application app;
    Navigation& nav = Navigation::of(app);
};

}  // namespace

// --- the hash behind the cache keys ---

TEST(StableHash, IsFnv1a64) {
    // Published FNV-1a 64 test vectors: the keys must not change between builds or machines.
    EXPECT_EQ(eng::StableHash().text("").value(), 0xcbf29ce484222325ull);
    EXPECT_EQ(eng::StableHash().text("a").value(), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(eng::StableHash().text("foobar").value(), 0x85944171f73967e8ull);
    // Numbers go in least significant byte first.
    EXPECT_EQ(eng::StableHash().u32(0x64636261).value(), eng::StableHash().text("abcd").value());
}

// --- building ---

TEST(NavMeshBuild, FloorsAreWalkableAndBuildingInsidesAreNot) {
    NavMeshGeometry g;
    g.addGroundQuad({0, 0, 0}, 40, 40);
    g.addBox({0, 5, 0}, {10, 10, 10});  // a building 10 x 10, 10 high, its roof at y = 10

    Application app;
    auto& nav = Navigation::of(app);
    nav.setMesh(NavMesh::build(g, {}));
    // The yard: a point above the ground comes down onto it.
    auto ground = nav.samplePosition({12, 1, 12}, 2);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->y, 0, 0.02f);
    EXPECT_NEAR(ground->x, 12, 1e-3f);
    // The roof is a floor of its own.
    auto roof = nav.samplePosition({0, 10.5f, 0}, 1);
    ASSERT_TRUE(roof);
    EXPECT_NEAR(roof->y, 10, 0.02f);
    // Inside the walls, at ground level, nothing: the nearest walkable point is outside the building.
    auto inside = nav.samplePosition({0, 0, 0}, 9);
    ASSERT_TRUE(inside);
    EXPECT_TRUE(std::abs(inside->x) > 5 || std::abs(inside->z) > 5) << inside->x << "," << inside->z;

    // Without the solid, Recast would find a floor enclosed by the walls.
    g.solids.clear();
    nav.setMesh(NavMesh::build(g, {}));
    auto hollow = nav.samplePosition({0, 0, 0}, 9);
    ASSERT_TRUE(hollow);
    EXPECT_LT(std::abs(hollow->x), 5);
}

TEST(NavMeshBuild, TilesCoverTheLevelInEitherLayout) {
    struct Case {
        int tileSize;
        int minTiles, maxTiles;
    };
    for (Case c : {Case{0, 1, 1}, Case{64, 2, 4}, Case{16, 20, 49}}) {
        NavMeshBuildSettings s;
        s.tileSize = c.tileSize;
        auto mesh = std::make_shared<const NavMesh>(NavMesh::build(wallYard(), s));
        EXPECT_GE(mesh->tileCount(), c.minTiles) << "tile size " << c.tileSize;
        EXPECT_LE(mesh->tileCount(), c.maxTiles) << "tile size " << c.tileSize;

        // Whatever the tiling, an agent crosses the yard round the wall.
        Application app;
        auto& nav = Navigation::of(app);
        nav.setMesh(mesh);
        auto& o = app.createObject("a");
        o.transform().setPosition({0, 0, -6});
        auto& agent = o.addComponent<NavMeshAgent>();
        ASSERT_TRUE(agent.setDestination({0, 0, 6})) << "tile size " << c.tileSize;
        EXPECT_GT(agent.remainingDistance(), 2 * std::hypot(Wall::halfLength, 6.f)) << "tile size " << c.tileSize;
        EXPECT_TRUE(app.runUntil([&] { return flatDistance(o.transform().position(), {0, 0, 6}) < 0.05f; }, 1500));
    }
}

TEST(NavMeshBuild, NothingWalkableGivesAnEmptyMesh) {
    const NavMesh empty = NavMesh::build(NavMeshGeometry{}, {});
    EXPECT_EQ(empty.polygonCount(), 0);
    NavMeshGeometry wallOnly;  // a vertical quad: it blocks, but nobody can stand on it
    const int a = wallOnly.addVertex({0, 0, 0}), b = wallOnly.addVertex({0, 3, 0});
    const int c = wallOnly.addVertex({5, 3, 0}), d = wallOnly.addVertex({5, 0, 0});
    wallOnly.addTriangle(a, b, c);
    wallOnly.addTriangle(a, c, d);
    EXPECT_EQ(NavMesh::build(wallOnly, {}).polygonCount(), 0);
}

TEST(NavMeshBuild, RefusesUnusableSettingsAndGeometry) {
    auto with = [](auto change) {
        NavMeshBuildSettings s;
        change(s);
        return s;
    };
    const NavMeshBuildSettings bad[] = {
        with([](NavMeshBuildSettings& s) { s.cellSize = 0; }),
        with([](NavMeshBuildSettings& s) { s.cellHeight = -1; }),
        with([](NavMeshBuildSettings& s) { s.vertsPerPoly = 7; }),
        with([](NavMeshBuildSettings& s) { s.agentMaxSlope = 90; }),
        with([](NavMeshBuildSettings& s) { s.tileSize = -4; }),
        with([](NavMeshBuildSettings& s) {  // far too many tiles for Detour's polygon references
            s.tileSize = 1;
            s.cellSize = 0.05f;
        }),
    };
    for (const auto& s : bad) EXPECT_THROW(NavMesh::build(wallYard(), s), eng::NavMeshBuildError);

    NavMeshGeometry dangling = wallYard();
    dangling.addTriangle(0, 1, 999);
    EXPECT_THROW(NavMesh::build(dangling, {}), eng::NavMeshBuildError);
}

// --- byte form ---

TEST(NavMeshBytes, RoundTripGivesTheSameMesh) {
    const auto bytes = wallYardMesh()->serialize();
    auto back = NavMesh::deserialize(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->polygonCount(), wallYardMesh()->polygonCount());
    EXPECT_EQ(back->tileCount(), wallYardMesh()->tileCount());
    EXPECT_EQ(back->serialize(), bytes);
}

TEST(NavMeshBytes, DamagedBytesAreRefused) {
    const auto good = wallYardMesh()->serialize();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"truncated", {good.begin(), good.begin() + long(good.size() / 2)}});
    cases.push_back({"one byte short", {good.begin(), good.end() - 1}});
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    cases.push_back({"a flipped byte", flipped});
    auto otherMagic = good;
    otherMagic[0] = 'X';
    cases.push_back({"another magic", otherMagic});
    cases.push_back({"garbage", std::vector<std::uint8_t>(4096, 0xab)});
    for (const auto& c : cases) EXPECT_FALSE(NavMesh::deserialize(c.bytes)) << c.what;
}

// --- disk cache ---

class NavCache : public ::testing::Test {
protected:
    void SetUp() override { eng::installLogRecord(); }

    longshot::test::TempDir scratch;
    std::filesystem::path dir = scratch / "navcache";  // made by the cache itself
};

TEST_F(NavCache, SecondLoadReadsTheFileInsteadOfBuilding) {
    const auto geometry = wallYard();
    NavMeshCache cache(dir);
    auto first = cache.loadOrBuild(geometry, {});
    EXPECT_EQ(first.source, NavMeshSource::Built);
    const auto file = cache.fileFor(NavMeshCache::keyOf(geometry, {}));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path(), dir);

    // A later run (a new cache on the same directory) loads what the first one filed.
    auto second = NavMeshCache(dir).loadOrBuild(geometry, {});
    EXPECT_EQ(second.source, NavMeshSource::Cache);
    EXPECT_EQ(second.mesh.serialize(), first.mesh.serialize());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(NavCache, KeyFollowsGeometryAndSettings) {
    const auto base = wallYard();
    const auto key = NavMeshCache::keyOf(base, {});
    EXPECT_EQ(NavMeshCache::keyOf(wallYard(), {}), key);  // same inputs, same key

    auto moved = base;
    moved.vertices[0] += 0.01f;
    auto extraBox = base;
    extraBox.addBox({10, 1, 10}, {2, 2, 2});
    auto noSolids = base;
    noSolids.solids.clear();
    for (const auto& g : {moved, extraBox, noSolids}) EXPECT_NE(NavMeshCache::keyOf(g, {}), key);

    NavMeshBuildSettings wider;
    wider.agentRadius = 0.8f;
    NavMeshBuildSettings tiles;
    tiles.tileSize = 32;
    for (const auto& s : {wider, tiles}) EXPECT_NE(NavMeshCache::keyOf(base, s), key);

    // A changed level builds anew even though the old one is filed.
    NavMeshCache cache(dir);
    EXPECT_EQ(cache.loadOrBuild(base, {}).source, NavMeshSource::Built);
    EXPECT_EQ(cache.loadOrBuild(extraBox, {}).source, NavMeshSource::Built);
    EXPECT_EQ(cache.loadOrBuild(extraBox, {}).source, NavMeshSource::Cache);
}

TEST_F(NavCache, UnreadableFileIsRebuiltWithAWarning) {
    const auto geometry = wallYard();
    NavMeshCache cache(dir);
    const auto good = cache.loadOrBuild(geometry, {}).mesh.serialize();
    const auto file = cache.fileFor(NavMeshCache::keyOf(geometry, {}));
    std::vector<char> filed;
    {
        std::ifstream in(file, std::ios::binary);
        filed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* what;
        std::string contents;
    };
    std::string flipped(filed.begin(), filed.end());
    flipped[flipped.size() - 100] ^= 0x01;
    std::string otherKey(filed.begin(), filed.end());
    otherKey[10] ^= 0x01;  // inside the key field
    const Case cases[] = {
        {"empty", ""},
        {"garbage", std::string(500, 'x')},
        {"truncated", std::string(filed.begin(), filed.begin() + long(filed.size() / 3))},
        {"a flipped byte", flipped},
        {"filed under another key", otherKey},
    };
    for (const Case& c : cases) {
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.contents; }
        eng::LogRecord::instance().clear();
        auto load = cache.loadOrBuild(geometry, {});
        EXPECT_EQ(load.source, NavMeshSource::Rebuilt) << c.what;
        EXPECT_EQ(load.mesh.serialize(), good) << c.what;
        EXPECT_TRUE(eng::LogRecord::instance().contains("is unusable")) << c.what;
        EXPECT_EQ(cache.loadOrBuild(geometry, {}).source, NavMeshSource::Cache) << c.what << ": filed again";
    }
}

TEST_F(NavCache, UnwritableDirectoryStillGivesTheMesh) {
    { std::ofstream(dir) << "a file where the directory should be"; }
    eng::LogRecord::instance().clear();
    auto load = NavMeshCache(dir / "navcache").loadOrBuild(wallYard(), {});
    EXPECT_EQ(load.source, NavMeshSource::Built);
    EXPECT_GT(load.mesh.polygonCount(), 0);
    EXPECT_TRUE(eng::LogRecord::instance().contains("navigation cache: could not"));
}

// --- nearest mesh point ---

TEST(NavQuery, NearestPointWithinReachOrInfinity) {
    Application app;
    auto& nav = Navigation::of(app);
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 10)) << "no mesh yet";
    nav.setMesh(wallYardMesh());

    constexpr float inf = std::numeric_limits<float>::infinity();
    const Vec3 far = nav.nearestPointOrInfinity({100, 0, 100}, 5);
    EXPECT_EQ(far, Vec3(inf, inf, inf));
    EXPECT_FALSE(nav.samplePosition({100, 0, 100}, 5));

    // Above the yard: straight down onto it.
    const Vec3 above = nav.nearestPointOrInfinity({3, 1.5f, 7}, 2);
    EXPECT_NEAR(above.x, 3, 1e-3f);
    EXPECT_NEAR(above.z, 7, 1e-3f);
    EXPECT_NEAR(above.y, 0, 0.02f);

    // Beyond the yard's edge (x = 15, less the agent radius): found only when the edge is in reach.
    EXPECT_FALSE(nav.samplePosition({18, 0, 0}, 2));
    const auto edge = nav.samplePosition({18, 0, 0}, 5);
    ASSERT_TRUE(edge);
    EXPECT_LE(eng::distance(*edge, {18, 0, 0}), 5);
    EXPECT_LT(edge->x, 15);

    // Area masks: every polygon is walkable (bit 0); a mask without it finds nothing.
    EXPECT_TRUE(nav.samplePosition({3, 0, 7}, 1, 1));
    EXPECT_FALSE(nav.samplePosition({3, 0, 7}, 1, 2));
    // Nonsense in, nothing out.
    EXPECT_FALSE(nav.samplePosition({std::nanf(""), 0, 0}, 1));
    EXPECT_FALSE(nav.samplePosition({3, 0, 7}, -1));
    EXPECT_TRUE(nav.samplePosition({3, 0, 7}, inf));
}

// --- agents ---

TEST_F(NavAgents, WalksRoundTheWallAndStopsAtTheStoppingDistance) {
    for (float stop : {0.f, 1.5f}) {
        auto& agent = spawn({0, 0, -6});
        agent.stoppingDistance = stop;
        ASSERT_TRUE(agent.setDestination({0, 0, 6}));
        EXPECT_FALSE(agent.pathPending());
        EXPECT_TRUE(agent.hasPath());
        const float planned = agent.remainingDistance();
        EXPECT_GT(planned, 2 * std::hypot(Wall::halfLength, 6.f));  // longer than any way through the wall

        const float walked = walkToRest(agent);
        ASSERT_GT(walked, 0) << "never arrived (stopping distance " << stop << ")";
        EXPECT_NEAR(walked, planned - stop, 0.3f);
        const float left = flatDistance(agent.transform().position(), {0, 0, 6});
        EXPECT_LE(agent.remainingDistance(), stop + 0.01f);
        EXPECT_NEAR(left, stop, 0.05f) << "stopping distance " << stop;
        EXPECT_EQ(agent.desiredVelocity(), Vec3(0));

        // At rest it stays put.
        const Vec3 rest = agent.transform().position();
        for (int i = 0; i < 30; ++i) app.frame(kDt);
        EXPECT_EQ(agent.transform().position(), rest);
        agent.gameObject().setActive(false);
    }
}

TEST_F(NavAgents, StopHoldsAndResumeWalksOnAlongTheSamePath) {
    auto& agent = spawn({0, 0, -6});
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    for (int i = 0; i < 60; ++i) app.frame(kDt);
    const float before = agent.remainingDistance();
    const Vec3 held = agent.transform().position();
    EXPECT_GT(flatDistance(held, {0, 0, -6}), 1);

    agent.setIsStopped(true);
    for (int i = 0; i < 60; ++i) app.frame(kDt);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), before);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_EQ(agent.destination(), Vec3(0, 0, 6));

    agent.setIsStopped(false);
    app.frame(kDt);
    EXPECT_NE(agent.transform().position(), held);
    EXPECT_GT(walkToRest(agent), 0);
    EXPECT_LT(flatDistance(agent.transform().position(), {0, 0, 6}), 0.05f);
}

TEST_F(NavAgents, TimeScaleZeroFreezesAgentsAndSlowMotionSlowsThem) {
    auto& agent = spawn({0, 0, -6});
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    auto walkFor = [&](int frames) {
        float walked = 0;
        for (int i = 0; i < frames; ++i) {
            const Vec3 before = agent.transform().position();
            app.frame(kDt);
            walked += flatDistance(before, agent.transform().position());
        }
        return walked;
    };
    walkFor(60);  // up to speed
    app.setTimeScale(0);
    const float left = agent.remainingDistance();
    EXPECT_EQ(walkFor(120), 0);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), left);

    app.setTimeScale(1);
    EXPECT_NEAR(walkFor(60), agent.speed, 0.02f);  // one second at full speed
    app.setTimeScale(0.25f);
    EXPECT_NEAR(walkFor(60), agent.speed * 0.25f, 0.02f);
}

TEST_F(NavAgents, WithoutUpdatePositionItSteersAWalkerThatMovesTheObject) {
    auto& agent = spawn({0, 0, -6}, "player");
    agent.updatePosition = false;
    agent.updateRotation = false;
    const Vec3 start = agent.transform().position();
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    for (int i = 0; i < 10; ++i) app.frame(kDt);
    // The agent leaves its object alone...
    EXPECT_EQ(agent.transform().position(), start);
    // ...and wants to go round the wall: sideways more than forwards, at its speed, on the ground plane.
    const Vec3 wish = agent.desiredVelocity();
    EXPECT_NEAR(glm::length(wish), agent.speed, 1e-3f);
    EXPECT_EQ(wish.y, 0);
    EXPECT_GT(std::abs(wish.x), std::abs(wish.z));
    EXPECT_GT(wish.z, 0);

    // A walker that moves the body by the desired velocity each frame gets it there, round the wall.
    struct Walker : eng::Component {
        NavMeshAgent* agent = nullptr;
        void Update() override { transform().translate(agent->desiredVelocity() * time().deltaTime); }
    };
    agent.gameObject().addComponent<Walker>().agent = &agent;
    Vec3 previous = agent.transform().position();
    bool arrived = app.runUntil(
        [&] {
            const Vec3 now = agent.transform().position();
            EXPECT_FALSE(crossesWall(previous, now));
            previous = now;
            return agent.remainingDistance() < 0.05f;
        },
        1500);
    EXPECT_TRUE(arrived);
    EXPECT_LT(flatDistance(agent.transform().position(), {0, 0, 6}), 0.1f);
    EXPECT_LT(flatDistance(agent.nextPosition(), agent.transform().position()), 1e-3f);
}

TEST_F(NavAgents, DisabledAgentLeavesTheMeshAndStandsStill) {
    auto& agent = spawn({0, 0, -6});
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    app.frame(kDt);
    agent.setEnabled(false);
    const Vec3 there = agent.transform().position();
    for (int i = 0; i < 60; ++i) app.frame(kDt);
    EXPECT_EQ(agent.transform().position(), there);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.setDestination({0, 0, 6}));
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_EQ(nav.agentCount(), 0u);

    // Enabled again, it stands on the mesh where its object is now, with no path.
    agent.transform().setPosition({5, 0.6f, -10});
    agent.setEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.02f);
    EXPECT_NEAR(flatDistance(agent.transform().position(), {5, 0, -10}), 0, 1e-3f);
    EXPECT_TRUE(agent.setDestination({0, 0, 6}));
}

TEST_F(NavAgents, TurnsToFaceItsMotionAtItsAngularSpeed) {
    auto& agent = spawn({-10, 0, -10});
    agent.transform().setEulerAngles({0, 180, 0});  // facing -z; it will walk towards +x
    agent.angularSpeed = 90;
    ASSERT_TRUE(agent.setDestination({10, 0, -10}));
    const eng::Quat start = agent.transform().rotation();
    app.frame(kDt);
    EXPECT_LE(eng::angleBetween(start, agent.transform().rotation()), 90 * kDt + 0.01f);
    EXPECT_GT(eng::angleBetween(start, agent.transform().rotation()), 0);
    for (int i = 0; i < 90; ++i) app.frame(kDt);  // 1.5 s is enough for the 90 degrees
    EXPECT_GT(glm::dot(agent.transform().forward(), Vec3(1, 0, 0)), 0.999f);

    auto& fixed = spawn({-10, 0, 10});
    fixed.updateRotation = false;
    const eng::Quat held = fixed.transform().rotation();
    ASSERT_TRUE(fixed.setDestination({10, 0, 10}));
    for (int i = 0; i < 30; ++i) app.frame(kDt);
    EXPECT_EQ(fixed.transform().rotation(), held);
}

TEST_F(NavAgents, ResetPathStopsAndClearsTheDestination) {
    auto& agent = spawn({0, 0, -6});
    EXPECT_EQ(agent.remainingDistance(), 0) << "no path: already where it wants to be";
    EXPECT_EQ(agent.destination(), agent.transform().position());
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    for (int i = 0; i < 20; ++i) app.frame(kDt);
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    const Vec3 here = agent.transform().position();
    for (int i = 0; i < 20; ++i) app.frame(kDt);
    EXPECT_EQ(agent.transform().position(), here);
}

TEST_F(NavAgents, DestinationsOffTheMeshAndAgentsOffTheMesh) {
    auto& agent = spawn({0, 0, -6});
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    // Nowhere near the mesh: refused, the old path kept.
    EXPECT_FALSE(agent.setDestination({200, 0, 200}));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.destination(), Vec3(0, 0, 6));

    // An agent far from any mesh is not on it and goes nowhere.
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto& lost = spawn({100, 0, 100}, "lost");
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.setDestination({0, 0, 6}));
    EXPECT_EQ(lost.remainingDistance(), inf);
    EXPECT_EQ(lost.destination(), Vec3(inf));
    EXPECT_EQ(lost.transform().position(), Vec3(100, 0, 100));
}

TEST_F(NavAgents, UnreachableDestinationLeadsToTheClosestReachablePoint) {
    // The top of the plinth (x and z from 8 to 12, 2 high) is a floor nobody can climb to.
    ASSERT_TRUE(nav.samplePosition({10, 2.1f, 10}, 0.5f));
    auto& agent = spawn({10, 0, 4});
    ASSERT_TRUE(agent.setDestination({10, 2.1f, 10}));
    EXPECT_GT(walkToRest(agent), 0);
    const Vec3 end = agent.transform().position();
    EXPECT_NEAR(end.y, 0, 0.02f);
    // At the foot of the plinth, kept off its sides by the agent radius.
    EXPECT_GT(std::max(std::abs(end.x - 10), std::abs(end.z - 10)), 2);
    EXPECT_LT(flatDistance(end, {10, 0, 10}), 3.8f);
    EXPECT_LE(agent.remainingDistance(), 0.01f);
}

TEST_F(NavAgents, MeshArrivingLaterPlacesAgentsAndReplacingItKeepsThemGoing) {
    nav.clearMesh();
    auto& agent = spawn({0, 0.5f, -6});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({0, 0, 6}));

    nav.setMesh(wallYardMesh());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0, 0.02f);
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    for (int i = 0; i < 30; ++i) app.frame(kDt);

    // The level's mesh is loaded again (from the cache, say): the agent walks on.
    nav.setMesh(*NavMesh::deserialize(wallYardMesh()->serialize()));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(walkToRest(agent), 0);
    EXPECT_LT(flatDistance(agent.transform().position(), {0, 0, 6}), 0.05f);

    nav.clearMesh();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavAgents, WarpAndMovedObjectsCarryOnToTheDestination) {
    auto& agent = spawn({0, 0, -6});
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    for (int i = 0; i < 10; ++i) app.frame(kDt);

    // Warped past the wall: a short way is left.
    ASSERT_TRUE(agent.warp({3, 0, 3}));
    EXPECT_LT(flatDistance(agent.transform().position(), {3, 0, 3}), 1e-4f);
    EXPECT_NEAR(agent.remainingDistance(), std::hypot(3.f, 3.f), 0.05f);
    EXPECT_FALSE(agent.warp({300, 0, 0}));
    EXPECT_LT(flatDistance(agent.transform().position(), {3, 0, 3}), 1e-4f);

    // Put back behind the wall by someone else: it notices and goes round again.
    agent.transform().setPosition({-3, 0, -3});
    EXPECT_GT(walkToRest(agent), 2 * Wall::halfLength);
    EXPECT_LT(flatDistance(agent.transform().position(), {0, 0, 6}), 0.05f);
}

TEST_F(NavAgents, CopiesKeepTheSettingsButNotThePath) {
    auto& agent = spawn({0, 0, -6});
    agent.speed = 7;
    agent.stoppingDistance = 2;
    agent.updateRotation = false;
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    auto& copy = app.instantiate(agent.gameObject());
    auto* twin = copy.getComponent<NavMeshAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->speed, 7);
    EXPECT_EQ(twin->stoppingDistance, 2);
    EXPECT_FALSE(twin->updateRotation);
    EXPECT_TRUE(twin->isOnNavMesh());
    EXPECT_FALSE(twin->hasPath());
    EXPECT_EQ(nav.agentCount(), 2u);
}
