// The level's wild animals on a flat field with a navigation mesh: the three roaming rules of the
// series, the bounded retry when no mesh lies in reach, standing and walking with their clips, the
// deer's skins, and a shot animal falling dead without counting for anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/Navigation.hpp"
#include "frame_test_support.hpp"
#include "game/enemies/Animal.hpp"
#include "game/enemies/AnimalBody.hpp"
#include "game/scenes/AnimalModels.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec3;
using game::Animal;
using game::Animals;

namespace {

// The mesh is built on the first call and then shared by every later test in the process. It is
// const, so a test that needs other ground swaps in another mesh instead of editing this one.
std::shared_ptr<const eng::NavMesh> fieldMesh() {
    static auto mesh = [] {
        eng::NavMeshGeometry g;
        g.addGroundQuad({0, 0, 0}, 240, 240);
        return std::make_shared<const eng::NavMesh>(eng::NavMesh::build(g, {}));
    }();
    return mesh;
}

// A small patch of ground far from the world's origin.
std::shared_ptr<const eng::NavMesh> farPatchMesh() {
    // The patch lies about 283 m from the origin (200 along x and 200 along z), so an animal that
    // draws its targets within 5 m of the origin can't find a point on it.
    static auto mesh = [] {
        eng::NavMeshGeometry g;
        g.addGroundQuad({200, 0, 200}, 20, 20);
        return std::make_shared<const eng::NavMesh>(eng::NavMesh::build(g, {}));
    }();
    return mesh;
}

// Horizontal distance only: height is left out, so a small vertical offset between an animal and
// the ground doesn't count as a miss.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Lines are matched by their whole text, so a trailing space in the searched string matters:
// "Getting pos again" without it would count nothing.
int logCount(const std::string& text) {
    const auto& lines = eng::LogRecord::instance().lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; }));
}

// Base of the tests below. Each test gets its own application, while the log record is shared by
// the process, which is why SetUp has to empty it.
class AnimalField : public ::testing::Test {
protected:
    Application app;
    GameObject* player = nullptr;

    void SetUp() override {
        eng::LogRecord::instance().clear();
        // A fixed seed makes the random draws repeat from run to run, so a failure can be
        // reproduced.
        app.random().seed(7);
        // The mesh must be in place before an animal is built, because its first frame already
        // looks for a target.
        eng::Navigation::of(app).setMesh(fieldMesh());
        player = &app.createObject("Player");
        player->tag = "Player";
    }

    // Builds one animal and runs a single frame so that it has started. The series is written to
    // the preferences before the animal exists; an empty series removes the key, which tests the
    // unset case and clears what an earlier call stored. The reference is valid only until the
    // animal's object is destroyed.
    Animal& animal(Animals species, Vec3 at, const std::string& series, float walkRadius = 5) {
        if (series.empty())
            app.prefs().deleteKey("CurrentSeries");
        else
            app.prefs().setString("CurrentSeries", series);
        game::AnimalData data;
        data.name = "Test " + std::string(game::nameOf(species));
        data.TypeOfAnimal = species;
        data.placement.position = at;
        data.walkRadius = walkRadius;
        GameObject& obj = game::buildAnimal(app, data, nullptr);
        app.frame(frametest::kFrame);  // Start
        return *obj.getComponent<Animal>();
    }
};

TEST_F(AnimalField, EachSeriesRoamsByItsOwnRule) {
    struct Case {
        const char* series;
        Vec3 animalAt;
        Vec3 playerAt;
        Vec3 centre;        // around which the draws fall
        float firstRadius;  // walkRadius before a draw
        float radiusAfter;  // walkRadius after it
    };
    // In the far shotgun case the animal is 60 m from the player, so draws centre on him and the
    // radius grows from 15 to 25. In the near case it is about 22.4 m away (20 and 10 along the
    // axes), so it keeps its own position and 15.
    const Case cases[] = {
        {"rifle", {20, 0, 10}, {0, 0, 0}, {20, 0, 10}, 30, 30},
        {"shotgun", {60, 0, 0}, {0, 0, 0}, {0, 0, 0}, 15, 25},      // far from the player: around him
        {"shotgun", {20, 0, 10}, {0, 0, 0}, {20, 0, 10}, 15, 15},   // near: around itself
        {"", {60, 0, 60}, {0, 0, 0}, {0, 0, 0}, 5, 5},               // any other series: the world origin
        {"Primary", {60, 0, 60}, {0, 0, 0}, {0, 0, 0}, 5, 5},
    };
    for (const Case& c : cases) {
        player->transform().setPosition(c.playerAt);
        Animal& a = animal(Animals::Deer, c.animalAt, c.series);
        // The animal's own routine would draw targets too and could change walkRadius between the
        // checks, so only the direct calls below may do so.
        a.stopAllRoutines();
        a.agent->setEnabled(false);  // it stays where it is while we draw
        a.transform().setPosition(c.animalAt);
        // The first draw reaches as far as the radius left by the previous choice.
        a.walkRadius = c.firstRadius;
        Vec3 p = a.GetRandomPos();
        ASSERT_FALSE(std::isinf(p.x)) << c.series;
        // The first draw is held to the old radius and the later ones to the new: for the far
        // shotgun case 15 m here, then 25 m in the loop. The 0.3 m is tolerance.
        EXPECT_LE(flat(p, c.centre), c.firstRadius + 0.3f) << c.series;
        EXPECT_FLOAT_EQ(a.walkRadius, c.radiusAfter) << c.series;
        for (int i = 0; i < 40; ++i) {
            p = a.GetRandomPos();
            ASSERT_FALSE(std::isinf(p.x)) << c.series;
            EXPECT_LE(flat(p, c.centre), c.radiusAfter + 0.3f) << c.series << " draw " << i;
        }
        // The animal goes before the next case builds its own, and the extra frame lets the
        // removal take effect.
        app.destroy(a.gameObject());
        app.frame(frametest::kFrame);
    }
    // Five cases with 41 direct draws each make 205 calls, comfortably above this bound. The
    // record isn't cleared between cases, so the count covers them all.
    EXPECT_GT(logCount("Getting pos again "), 150);
}

TEST_F(AnimalField, NoMeshInReachRetriesABoundedNumberOfTimesAFrame) {
    eng::Navigation::of(app).setMesh(farPatchMesh());
    eng::LogRecord::instance().clear();
    Animal& a = animal(Animals::Rabit, {200, 0, 200}, "", 5);  // roams round the origin: nothing there
    // These tries were logged during the one frame that animal() runs.
    const int first = logCount("Getting pos again ");
    EXPECT_GE(first, Animal::kTargetTries) << "the first frame tries a few times, then waits";
    EXPECT_LE(first, 2 * Animal::kTargetTries);
    const int before = logCount("Getting pos again ");
    frametest::run(app, 0.05f);  // 3 frames
    // The count must match exactly: a second search routine running beside the first would double
    // it, and an unbounded retry would never let the frame end.
    EXPECT_EQ(logCount("Getting pos again "), before + 3 * Animal::kTargetTries) << "one routine, bounded tries";
    // An infinite x marks that no target has been found.
    EXPECT_TRUE(std::isinf(a.currTarget.x));
}

TEST_F(AnimalField, ADeerStandsFiveSecondsAtItsTargetThenWalksOnAtItsPace) {
    Animal& deer = animal(Animals::Deer, {0, 0, 0}, "rifle");
    // Wait for it to arrive near a target and stand.
    float toStand = frametest::secondsUntil(app, [&] { return deer.isStop; }, 400);
    // The wait returns a negative number on timeout. At 0.4 m/s, 400 s allow for about 160 m of
    // walking.
    ASSERT_GE(toStand, 0) << "the deer reaches a target";
    // The checks fall at 0.5 s, 4.5 s and 5.2 s after arrival, on both sides of the five-second
    // stand.
    frametest::run(app, 0.5f);
    EXPECT_TRUE(deer.isStop);
    EXPECT_FLOAT_EQ(deer.agent->speed, 0);
    EXPECT_TRUE(deer.anim->isPlaying(deer.idleAnim[size_t(deer.indexOfIdle)]));
    const Vec3 standing = deer.transform().position();
    frametest::run(app, 4.0f);
    EXPECT_TRUE(deer.isStop) << "still standing 4.5 s after arriving";
    EXPECT_LT(flat(deer.transform().position(), standing), 0.3f);
    frametest::run(app, 0.7f);
    EXPECT_FALSE(deer.isStop) << "walking 5 s after arriving";
    frametest::run(app, 0.5f);
    EXPECT_FLOAT_EQ(deer.agent->speed, 0.4f);
    EXPECT_TRUE(deer.anim->isPlaying(deer.walkAnim[size_t(deer.indexOfWalk)]));
}

TEST_F(AnimalField, SpeciesWalkAtTheirPaceWithTheirLegsSwinging) {
    struct Case {
        Animals species;
        float speed;
    };
    for (const Case& c : {Case{Animals::Deer, 0.4f}, Case{Animals::Bear, 1}, Case{Animals::Rhino, 1},
                          Case{Animals::Rabit, 0.35f}}) {
        // The pace is checked twice: here as the species' table value, and below as what the
        // running agent was really given.
        EXPECT_FLOAT_EQ(Animal::speedOf(c.species), c.speed);
        Animal& a = animal(c.species, {0, 0, 0}, "rifle");
        frametest::run(app, 0.5f);
        // A standing animal has speed 0 and still legs, so the checks after this mean something
        // only while it walks.
        ASSERT_FALSE(a.isStop) << game::nameOf(c.species) << " walks to its first target";
        EXPECT_FLOAT_EQ(a.agent->speed, c.speed);
        auto* body = a.gameObject().getComponent<game::AnimalBody>();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->legs.size(), 4u);
        float largest = 0;
        // The largest angle over 60 frames is taken because a single sample could catch the leg
        // passing through the middle of its swing.
        for (int i = 0; i < 60; ++i) {
            app.frame(frametest::kFrame);
            largest = std::max(largest, std::abs(body->legs[0]->transform().localEulerAngles().x));
        }
        EXPECT_GT(largest, 5.f) << game::nameOf(c.species) << ": the walk clip swings the legs";
        app.destroy(a.gameObject());
        app.frame(frametest::kFrame);
    }
}

TEST_F(AnimalField, ADeerWearsOneOfItsSkins) {
    Animal& deer = animal(Animals::Deer, {0, 0, 0}, "");
    ASSERT_FALSE(deer.Mats.empty());
    // Skin is dereferenced in the loop below, so the test has to stop here when it is unset.
    ASSERT_TRUE(deer.Skin);
    bool found = false;
    // Any entry of Mats will do, so the test doesn't depend on which one the draw picked.
    for (const game::AnimalSkin& skin : deer.Mats) found = found || skin.color == deer.Skin->color;
    EXPECT_TRUE(found);
}

TEST_F(AnimalField, AShotAnimalFallsDeadAndCountsForNothing) {
    Animal& bear = animal(Animals::Bear, {0, 0, 0}, "rifle");
    frametest::run(app, 0.3f);
    // Starting from a known zero, the check at the end shows that the death added no score.
    app.prefs().setInt("PlayerGameScore", 0);
    // A bullet from the side, through the kit's own delivery.
    const Vec3 from = bear.transform().position() + Vec3(0, 1, -8);
    // Both points are 1 m above the bear's position, so the shot runs level along +z from 8 m
    // away. The position is read after the bear has walked, so the ray goes where it is now.
    const Vec3 dir = glm::normalize(bear.transform().position() + Vec3(0, 1, 0) - from);
    auto hit = eng::fps::castShot(app, from, dir, 50, nullptr);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(eng::fps::deliverShot(*hit, eng::fps::ShotDamage{80, dir, from, nullptr, true, 0}));
    EXPECT_TRUE(bear.dead);
    app.frame(frametest::kFrame);
    EXPECT_TRUE(bear.anim->isPlaying("Die"));
    // Taken after the death, so any later movement would be sliding or walking by a dead animal.
    const Vec3 where = bear.transform().position();
    frametest::run(app, 2.f);
    EXPECT_LT(flat(bear.transform().position(), where), 0.05f) << "it lies where it fell";
    auto* body = bear.gameObject().getComponent<game::AnimalBody>();
    EXPECT_NEAR(body->model->transform().localEulerAngles().z, 90, 1) << "on its side";
    EXPECT_EQ(logCount("EnemyDie"), 0);
    EXPECT_EQ(app.prefs().getInt("PlayerGameScore"), 0);
    // Later bullets pass through the carcass.
    EXPECT_FALSE(eng::fps::castShot(app, from, dir, 50, nullptr).has_value());
}

}  // namespace
