// The location service hands its answer back on the main thread in a later frame, and refuses a
// second look-up while one runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/location/LocationService.hpp"

namespace {

TEST(LocationServiceTest, TheAnswerArrivesInALaterFrameAndOneLookUpRunsAtATime) {
    eng::Application app;
    std::atomic<bool> release{false};
    std::thread::id sourceThread;
    eng::LocationService::of(app).setSource([&](int waits) {
        // Runs on the source's own thread. The test reads this id only after the answer has come
        // back, so the write is over by then.
        sourceThread = std::this_thread::get_id();
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // With waits = 1 the longitude is -4.25 + 1 = -3.25, which shows that the number given to
        // request() reaches the source.
        return eng::LocationAnswer{eng::GeoPosition{55.86, -4.25 + waits}, ""};
    });
    std::optional<eng::LocationAnswer> got;
    std::thread::id answerThread;
    auto& service = eng::LocationService::of(app);
    ASSERT_TRUE(service.request(1, [&](const eng::LocationAnswer& a) {
        got = a;
        answerThread = std::this_thread::get_id();
    }));
    EXPECT_FALSE(service.request(1, [](const eng::LocationAnswer&) { ADD_FAILURE() << "a second look-up ran"; }));
    for (int i = 0; i < 5; ++i) app.frame();
    EXPECT_FALSE(got) << "the source has not answered yet";
    EXPECT_TRUE(service.busy());
    release = true;
    // Up to 2000 polls of at least a millisecond: the answer needs the worker's time and then a
    // frame to be delivered in, and a lost one ends at the ASSERT below, not in an endless loop.
    for (int i = 0; i < 2000 && !got; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app.frame();
    }
    ASSERT_TRUE(got && got->position);
    EXPECT_DOUBLE_EQ(got->position->longitude, -3.25);
    EXPECT_EQ(answerThread, std::this_thread::get_id());
    EXPECT_NE(sourceThread, std::this_thread::get_id());
    EXPECT_FALSE(service.busy());
}

}  // namespace
