/*
 * Checks a component that carries its object along a list of waypoints at a set speed and reports
 * arrivals to listeners. The fixture's listener logs index, time and position, and the tests
 * compare that log with times worked out from distance over speed. On arrival the listeners run
 * first, then the wait is read, then the next leg begins.
 */
#include <gtest/gtest.h>

#include "frame_test_support.hpp"
#include "engine/effects/PathMover.hpp"

using frametest::kFrame;
using frametest::run;
using eng::PathLoop;
using eng::PathMover;
using eng::Vec3;

namespace {

// A snapshot taken inside the callback. By the time a test looks, the mover has gone on, and its
// index and position at the arrival could no longer be checked.
struct Arrival {
    int index;
    double time;
    Vec3 position;
    int currentIndex;
};

class PathMoverTest : public ::testing::Test {
protected:
    eng::Application app;
    eng::GameObject& heli = app.createObject("heli");
    PathMover& mover = heli.addComponent<PathMover>();
    std::vector<Arrival> arrivals;

    void SetUp() override {
        mover.speed = 10;
        // Two legs of 10 units at speed 10 take one second apiece, the source of the expected gaps
        // of 1.0 below.
        mover.setPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
        mover.onWaypointReached([this](int i) {
            arrivals.push_back({i, app.time().time, heli.transform().position(), mover.currentIndex()});
        });
    }
    std::vector<int> visited() const {
        std::vector<int> out;
        for (const auto& a : arrivals) out.push_back(a.index);
        return out;
    }
};

TEST_F(PathMoverTest, VisitsTheWaypointsInOrderAndStopsAtTheEnd) {
    mover.startMove();
    run(app, 3.f);
    ASSERT_EQ(visited(), (std::vector<int>{0, 1, 2}));
    for (const auto& a : arrivals) {
        EXPECT_EQ(a.currentIndex, a.index) << "the index is current when the listeners hear of it";
        EXPECT_TRUE(eng::approxEqual(a.position, mover.waypointPosition(size_t(a.index))));
    }
    EXPECT_NEAR(arrivals[1].time - arrivals[0].time, 1.0, 1.5 * kFrame);
    EXPECT_NEAR(arrivals[2].time - arrivals[1].time, 1.0, 1.5 * kFrame);
    EXPECT_TRUE(mover.finished());
    EXPECT_FALSE(mover.isMoving());
}

// The fixture's listener still logs arrivals after a second one is registered, so a new listener
// joins the first and does not replace it.
TEST_F(PathMoverTest, TheCallbackComesBeforeTheWaitAndMaySetIt) {
    // As the helicopter does: at each waypoint it is told first, and its wait is read after.
    mover.onWaypointReached([this](int i) {
        if (i == 1) mover.setWait(1, 2.f);
    });
    mover.startMove();
    run(app, 5.f);
    ASSERT_EQ(visited(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(arrivals[1].time - arrivals[0].time, 1.0, 1.5 * kFrame) << "called on arrival, not after the wait";
    EXPECT_NEAR(arrivals[2].time - arrivals[1].time, 3.0, 1.5 * kFrame) << "two seconds of wait, one of flight";
}

TEST_F(PathMoverTest, WaitsAtEveryWaypointAndHoldsStill) {
    mover.waitAll = 0.5f;
    mover.setWait(2, 0);  // none at the last
    mover.startMove();
    run(app, 0.3f);
    EXPECT_TRUE(mover.isWaiting());
    EXPECT_EQ(heli.transform().position(), Vec3(0));
    run(app, 4.f);
    ASSERT_EQ(visited(), (std::vector<int>{0, 1, 2}));
    // 0.5 s of wait at the waypoint being left plus 1 s of flight.
    EXPECT_NEAR(arrivals[1].time - arrivals[0].time, 1.5, 1.5 * kFrame);
    EXPECT_NEAR(arrivals[2].time - arrivals[1].time, 1.5, 1.5 * kFrame);
}

struct LoopCase {
    PathLoop loop;
    std::vector<int> expected;
};

TEST_F(PathMoverTest, LoopsAndPingPongsGoOn) {
    const LoopCase cases[] = {
        {PathLoop::Loop, {0, 1, 2, 0, 1, 2}},
        {PathLoop::PingPong, {0, 1, 2, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.loop));
        // From the second case on, the mover is still travelling, so startMove must begin again at
        // waypoint 0. The log is emptied first, or the old arrivals would count.
        arrivals.clear();
        mover.loopType = c.loop;
        // Five legs take about 5.4 s for the loop and 5 s for the ping-pong. The 60 s limit ends
        // the wait if arrivals stop coming; the clock runs on from case to case, so they share it.
        mover.startMove();
        // Legs of 10, 10 and (back to the start) about 14 units at 10 units a second.
        while (arrivals.size() < c.expected.size() && app.time().time < 60) app.frame(kFrame);
        EXPECT_EQ(visited(), c.expected);
        EXPECT_TRUE(mover.isMoving());
    }
}

TEST_F(PathMoverTest, StopHoldsItAndResumeCarriesOn) {
    mover.startMove();
    run(app, 0.5f);
    mover.stop();
    Vec3 held = heli.transform().position();
    EXPECT_GT(held.x, 3.f);
    run(app, 1.f);
    EXPECT_EQ(heli.transform().position(), held);
    mover.resume();
    app.setTimeScale(0);
    run(app, 1.f);
    EXPECT_EQ(heli.transform().position(), held) << "a time scale of 0 holds it too";
    app.setTimeScale(1);
    run(app, 2.5f);
    // A single 0 shows that resume went on with the interrupted leg and did not start the path
    // again.
    EXPECT_EQ(visited(), (std::vector<int>{0, 1, 2}));
}

TEST_F(PathMoverTest, FollowsWaypointObjectsAndFacesWhereItGoes) {
    auto& a = app.createObject("A");
    auto& b = app.createObject("B");
    b.transform().setPosition({0, 0, 20});
    mover.setPath(std::vector<eng::GameObject*>{&a, &b});
    mover.faceTravelDirection = true;
    mover.startMove();
    run(app, 0.5f);
    EXPECT_TRUE(eng::approxEqual(heli.transform().forward(), eng::kForward));
    b.transform().setPosition({20, 0, 0});  // the waypoint moved
    // No frame runs between the move and the destroy, yet the mover must head for the new place
    // and not the old (0, 0, 20).
    app.destroy(b);
    run(app, 5.f);
    EXPECT_EQ(visited(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(eng::approxEqual(heli.transform().position(), Vec3(20, 0, 0))) << "its last place";
}

TEST_F(PathMoverTest, MoveToPathTravelsToTheFirstWaypoint) {
    heli.transform().setPosition({0, 0, -10});
    mover.moveToPath = true;
    mover.startMove();
    run(app, 0.5f);
    EXPECT_TRUE(arrivals.empty());
    run(app, 0.6f);
    ASSERT_FALSE(arrivals.empty());
    EXPECT_NEAR(arrivals[0].time, 1.0, 1.5 * kFrame);
}

// A listener wired in a template follows the copy.
struct Pilot : eng::Component {
    int reached = 0;
    void HeliWaypointReached() { ++reached; }
};

TEST(PathMoverCopies, AListenerMethodFollowsTheInstantiatedCopy) {
    eng::Application app;
    auto& tmpl = app.createTemplate("Heli");
    auto& pilot = tmpl.addComponent<Pilot>();
    auto& mover = tmpl.addComponent<PathMover>();
    mover.setPath({{0, 0, 0}, {1, 0, 0}});
    mover.startOnStart = true;
    // Bound as object and method, not as a lambda, so that instantiating can redirect it to the
    // copy's own Pilot; what a lambda has captured cannot be swapped from outside.
    mover.onWaypointReached(pilot, &Pilot::HeliWaypointReached);
    auto& copy = app.instantiate(tmpl);
    run(app, 1.f);
    EXPECT_EQ(copy.getComponent<Pilot>()->reached, 2);
    EXPECT_EQ(pilot.reached, 0);
}

}  // namespace
