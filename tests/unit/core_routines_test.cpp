/*
 * Drives an Application by hand, frame by frame, to check when routines and delayed calls run,
 * pause and stop. The tests start work on a component, advance some frames, then read the strings
 * or the counter it left behind. The frame counts fit a step of about 1/60 s and end at least a
 * frame away from a deadline, so rounding in the summed time does not decide a result.
 */
#include <gtest/gtest.h>

#include "core_test_support.hpp"

using eng::Application;
using eng::Routine;

namespace {

struct Waiter : eng::Component {
    std::vector<std::string> log;
    Routine gameWait(float s) {
        log.push_back("begin");
        co_await eng::wait(s);
        log.push_back("game");
    }
    Routine realWait(float s) {
        co_await eng::waitRealtime(s);
        log.push_back("real");
    }
    Routine child() {
        log.push_back("child-begin");
        co_await eng::wait(0.5f);
        log.push_back("child-end");
    }
    Routine parent() {
        log.push_back("parent-begin");
        co_await child();
        log.push_back("parent-end");
    }
    // Ends only when stopped from outside. Starting it logs nothing, because the first push comes
    // after the first resume, so n frames give n ticks.
    Routine loop() {
        for (;;) {
            co_await eng::nextFrame();
            log.push_back("tick");
        }
    }
    void Hide() { log.push_back("hide"); }
};

struct RoutineTest : ::testing::Test {
    Application app;
    // Initialised from app, so app must stay declared above it.
    Waiter& w = app.createObject("w").addComponent<Waiter>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame();
    }
};

TEST_F(RoutineTest, StartedRoutineRunsAtOnceUpToItsFirstWait) {
    w.startRoutine(w.gameWait(1.f));
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin"}));
    frames(59);
    EXPECT_EQ(w.log.size(), 1u);
    frames(2);
    EXPECT_EQ(w.log.back(), "game");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealTimeWaits) {
    w.startRoutine(w.gameWait(0.5f));
    w.startRoutine(w.realWait(0.5f));
    app.setTimeScale(0);
    // Two real seconds pass, four times the 0.5 s wait, while no game time does.
    frames(120);
    EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real"}));
    app.setTimeScale(1);
    frames(32);
    EXPECT_EQ(w.log.back(), "game");
}

TEST_F(RoutineTest, DelayedCallsRunInGameTimeAndCancelledOnesNever) {
    w.invoke(&Waiter::Hide, 2.f);
    frames(60);
    w.cancelInvoke(&Waiter::Hide);  // a new hit restarts the timer
    EXPECT_FALSE(w.isInvoking(&Waiter::Hide));
    w.invoke(&Waiter::Hide, 2.f);
    EXPECT_TRUE(w.isInvoking(&Waiter::Hide));
    // At 60 frames a second, 60 + 90 frames put the first deadline of 2 s in the past, while the
    // second call has waited only 1.5 s. The later 32 frames bring it to 122, just over the 120 it
    // needs.
    frames(90);  // 3.5 s since the first call: the first would have fired by now
    EXPECT_TRUE(w.log.empty());
    app.setTimeScale(0);
    frames(200);
    EXPECT_TRUE(w.log.empty());
    app.setTimeScale(1);
    frames(32);
    EXPECT_EQ(w.log, (std::vector<std::string>{"hide"}));
}

TEST_F(RoutineTest, RoutinesEndWithStopAllAndWithTheirComponent) {
    w.startRoutine(w.loop());
    frames(3);
    EXPECT_EQ(w.log.size(), 3u);
    w.stopAllRoutines();
    frames(3);
    EXPECT_EQ(w.log.size(), 3u);

    w.startRoutine(w.loop());
    w.invoke(&Waiter::Hide, 0.1f);
    frames(1);
    // Both a routine and a delayed call are still pending here, so the count below covers an owner
    // destroyed in mid-wait.
    app.destroy(w.gameObject());
    frames(20);
    EXPECT_EQ(app.routineCount(), 0u);
}

TEST_F(RoutineTest, StopByIdAndByNameLeaveTheOthersRunning) {
    auto id = w.startRoutine(w.loop());
    w.startRoutine(w.gameWait(0.1f), "timer");
    w.stopRoutine("timer");
    // Ten frames outlast the 0.1 s wait of about six, so "game" would appear if the stop by name
    // had failed.
    frames(10);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "game"), 0);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "tick"), 10);
    w.stopRoutine(id);
    frames(2);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "tick"), 10);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    w.startRoutine(w.loop());
    frames(2);
    w.gameObject().setActive(false);
    // Reactivated at once, so the five frames below would add ticks if the routine were merely
    // paused.
    w.gameObject().setActive(true);
    frames(5);
    EXPECT_EQ(w.log.size(), 2u);
}

TEST_F(RoutineTest, AwaitedChildRoutineResumesItsParentWhenDone) {
    w.startRoutine(w.parent());
    EXPECT_EQ(w.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    frames(40);
    EXPECT_EQ(w.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutineIsSafe) {
    struct SelfStopper : eng::Component {
        int after = 0;
        Routine run() {
            co_await eng::nextFrame();
            stopAllRoutines();
            ++after;  // the running routine finishes its step, then never resumes
            co_await eng::nextFrame();
            ++after;
        }
    };
    auto& s = app.createObject("s").addComponent<SelfStopper>();
    s.startRoutine(s.run());
    frames(5);
    // A second resume would make this 2 well within five frames.
    EXPECT_EQ(s.after, 1);
}

}  // namespace
