// The video-ad service stand-in: readiness, when and how results arrive, the record, and presenters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ads/VideoAdService.hpp"

namespace {

using eng::AdResult;
using eng::Application;
using eng::VideoAdService;

// Asks for an ad in its Update of the frame given, and notes in which frame the result came.
class AdAsker : public eng::Component {
public:
    // Matched for equality with the running frame count, so the request goes out in one frame
    // only. With 3 set here, the third frame run by the test is the asking one.
    long askAtFrame = 1;
    // Each result is paired with the frame count read inside the callback, not at the request,
    // which lets a test prove the delay. The callback captures this component, so it must still
    // exist when the result is delivered.
    std::vector<std::pair<AdResult, long>> results;
    void Update() override {
        if (time().frameCount != askAtFrame) return;
        VideoAdService::of(app()).show("rewardedVideo", [this](AdResult r) { results.push_back({r, time().frameCount}); });
    }
};

// A presenter that keeps its ad on for `seconds` of real time and then reports `result`.
class TimedPresenter : public eng::AdPresenter {
public:
    // Held by shared pointer because setPresenter takes ownership of the presenter; the test keeps
    // its own handle and can go on reading what the presenter was told.
    struct Seen {
        std::vector<std::string> begun;
        std::vector<AdResult> planned;
        float elapsed = 0;
    };
    TimedPresenter(float seconds, AdResult result, std::shared_ptr<Seen> seen)
        : seconds_(seconds), result_(result), seen_(std::move(seen)) {}
    // Runs inside show() itself, before another frame. The planned result is only noted, never
    // used for the answer, and the clock restarts so that a second ad would be timed from zero.
    void begin(const eng::AdShow& ad, AdResult planned) override {
        seen_->begun.push_back(ad.placement);
        seen_->planned.push_back(planned);
        seen_->elapsed = 0;
    }
    // An empty optional means the ad stays on. The small tolerance matters because many float
    // steps of 1/60 may add up to slightly less than the duration, which would otherwise cost one
    // extra frame.
    std::optional<AdResult> advance(float realSeconds) override {
        seen_->elapsed += realSeconds;
        if (seen_->elapsed + 1e-4f >= seconds_) return result_;
        return std::nullopt;
    }

private:
    float seconds_;
    AdResult result_;
    std::shared_ptr<Seen> seen_;
};

// The application is declared first because the service reference is looked up from it during
// construction. Callbacks from collect() capture this struct, so it has to outlive any ad still
// waiting for its result.
struct AdsRun {
    Application app;
    VideoAdService& ads = VideoAdService::of(app);
    std::vector<AdResult> results;

    VideoAdService::ResultCallback collect() {
        return [this](AdResult r) { results.push_back(r); };
    }
};

// The service belongs to its application: asking twice with the same one gives the same object,
// another application gives a different one. Ads and records therefore don't leak from test to
// test.
TEST(VideoAdServiceTest, IsOneServicePerRun) {
    AdsRun run;
    EXPECT_EQ(&VideoAdService::of(run.app), &run.ads);
    Application other;
    EXPECT_NE(&VideoAdService::of(other), &run.ads);
}

// Both early shows are recorded as not presented, but only the one with a callback can hear
// Failed, and it hears it once a frame has run. After initialize() the same queries succeed
// without a further frame.
TEST(VideoAdServiceTest, NothingIsReadyOrShownBeforeInitialise) {
    AdsRun run;
    EXPECT_FALSE(run.ads.isReady());
    EXPECT_FALSE(run.ads.isReady("rewardedVideo"));
    run.ads.show();
    run.ads.show("rewardedVideo", run.collect());
    run.app.frame();
    ASSERT_EQ(run.ads.shows().size(), 2u);
    EXPECT_FALSE(run.ads.shows()[0].presented);
    EXPECT_FALSE(run.ads.shows()[1].presented);
    EXPECT_EQ(run.results, std::vector<AdResult>{AdResult::Failed});

    run.ads.initialize("3481736", true);
    EXPECT_TRUE(run.ads.isInitialized());
    EXPECT_EQ(run.ads.gameId(), "3481736");
    EXPECT_TRUE(run.ads.testMode());
    EXPECT_TRUE(run.ads.isReady());
    EXPECT_TRUE(run.ads.isReady("rewardedVideo"));
    EXPECT_FALSE(run.ads.isReady("")) << "an empty id names no placement";
}

// With no presenter plugged in, the answer comes from the settings. The request is made in Update
// of frame 3 and the result is heard in frame 4. Each planned result gets a fresh run, so the
// record has exactly one entry to inspect.
TEST(VideoAdServiceTest, AResultArrivesInTheFrameAfterTheShowWithTheSettingsAnswer) {
    for (AdResult planned : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
        AdsRun run;
        run.ads.initialize("3481736", false);
        run.ads.settings().nextResult = planned;
        auto& asker = run.app.createObject("Asker").addComponent<AdAsker>();
        asker.askAtFrame = 3;
        for (int i = 0; i < 3; ++i) run.app.frame();
        EXPECT_TRUE(asker.results.empty()) << "nothing is reported in the frame of the show";
        EXPECT_TRUE(run.ads.showing());
        run.app.frame();
        ASSERT_EQ(asker.results.size(), 1u);
        // The long literal gives this pair the same type as the stored ones, which hold the frame
        // count as a long.
        EXPECT_EQ(asker.results[0], std::make_pair(planned, 4L));
        EXPECT_FALSE(run.ads.showing());
        for (int i = 0; i < 3; ++i) run.app.frame();
        EXPECT_EQ(asker.results.size(), 1u) << "one result a show";

        ASSERT_EQ(run.ads.shows().size(), 1u);
        const eng::AdShow& record = run.ads.shows()[0];
        EXPECT_EQ(record.placement, "rewardedVideo");
        EXPECT_FALSE(record.defaultPlacement);
        EXPECT_TRUE(record.presented);
        EXPECT_EQ(record.frame, 3);
        EXPECT_EQ(record.result, planned);
    }
}

TEST(VideoAdServiceTest, ShowsThatCannotBePresentedReportFailedOnALaterFrame) {
    AdsRun run;
    run.ads.initialize("3481736", false);
    run.ads.settings().nextResult = AdResult::Skipped;

    // Not ready: the default show does nothing, a named one fails.
    run.ads.settings().ready = false;
    EXPECT_FALSE(run.ads.isReady());
    run.ads.show();
    run.ads.show("rewardedVideo", run.collect());
    EXPECT_TRUE(run.results.empty());
    EXPECT_FALSE(run.ads.showing());
    run.app.frame();
    EXPECT_EQ(run.results, std::vector<AdResult>{AdResult::Failed});

    // One ad at a time: a show while one is on fails, the one on screen ends as planned.
    run.results.clear();
    run.ads.settings().ready = true;
    run.ads.show("first", run.collect());
    run.ads.show("second", run.collect());
    run.app.frame();
    // The refused second show is heard before the first, although it was asked for later: pending
    // failures are delivered ahead of the result of the ad on screen.
    EXPECT_EQ(run.results, (std::vector<AdResult>{AdResult::Failed, AdResult::Skipped}));

    // Four shows were asked for and all are recorded, in order: the default one, the refused named
    // one, "first" and "second". The default show that was not ready keeps an empty result, while
    // a refused named show is marked Failed.
    ASSERT_EQ(run.ads.shows().size(), 4u);
    EXPECT_EQ(run.ads.shows()[0].placement, "video");
    EXPECT_TRUE(run.ads.shows()[0].defaultPlacement);
    EXPECT_FALSE(run.ads.shows()[0].result.has_value());
    EXPECT_FALSE(run.ads.shows()[1].presented);
    EXPECT_EQ(run.ads.shows()[1].result, AdResult::Failed);
    EXPECT_TRUE(run.ads.shows()[2].presented);
    EXPECT_FALSE(run.ads.shows()[3].presented);
}

// The finished ad must already be off the screen when its callback runs, or the nested show would
// be refused as a second ad. The nested ad also waits for the following frame, hence one result
// after the first frame and two after the second.
TEST(VideoAdServiceTest, ACallbackMayAskForTheNextAd) {
    AdsRun run;
    run.ads.initialize("3481736", false);
    run.ads.show("first", [&](AdResult r) {
        run.results.push_back(r);
        run.ads.show("second", run.collect());
    });
    run.app.frame();
    EXPECT_EQ(run.results.size(), 1u);
    EXPECT_TRUE(run.ads.showing());
    run.app.frame();
    EXPECT_EQ(run.results, (std::vector<AdResult>{AdResult::Finished, AdResult::Finished}));
}

TEST(VideoAdServiceTest, APluggedPresenterDecidesWhenAndHowTheAdEndsInRealTime) {
    AdsRun run;
    auto seen = std::make_shared<TimedPresenter::Seen>();
    run.ads.setPresenter(std::make_unique<TimedPresenter>(0.5f, AdResult::Skipped, seen));
    run.ads.initialize("3481736", false);
    run.app.setTimeScale(0);  // a paused game still plays its ad
    run.ads.show("rewardedVideo", run.collect());
    ASSERT_EQ(seen->begun, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(seen->planned, std::vector<AdResult>{AdResult::Finished});

    // 29 frames of 1/60 make about 0.483 seconds, short of the 0.5 asked for; the thirtieth
    // reaches it.
    for (int i = 0; i < 29; ++i) run.app.frame(1.f / 60.f);
    EXPECT_TRUE(run.results.empty());
    run.app.frame(1.f / 60.f);
    EXPECT_EQ(run.results, std::vector<AdResult>{AdResult::Skipped});
}

// The ten-second ad cannot end by itself within one frame, so the Failed heard here comes from the
// replacement. The ad leaves the screen immediately, but its callback still waits for the next
// frame.
TEST(VideoAdServiceTest, ReplacingThePresenterFailsTheAdOnScreen) {
    AdsRun run;
    run.ads.setPresenter(std::make_unique<TimedPresenter>(10.f, AdResult::Finished, std::make_shared<TimedPresenter::Seen>()));
    run.ads.initialize("3481736", false);
    run.ads.show("rewardedVideo", run.collect());
    run.app.frame();
    run.ads.setPresenter(nullptr);
    EXPECT_FALSE(run.ads.showing());
    run.app.frame();
    EXPECT_EQ(run.results, std::vector<AdResult>{AdResult::Failed});
}

// The ad on screen outlives its own record. Its later Finished must reach the callback without
// being written to the entry that now sits first, which belongs to "after" and has to stay Failed.
TEST(VideoAdServiceTest, ClearingTheRecordKeepsLaterRecordsRight) {
    AdsRun run;
    run.ads.initialize("3481736", false);
    run.ads.show("before", run.collect());
    run.ads.clearShows();
    run.ads.show("after", run.collect());  // refused: "before" is still on screen
    run.app.frame();
    ASSERT_EQ(run.ads.shows().size(), 1u);
    EXPECT_EQ(run.ads.shows()[0].placement, "after");
    EXPECT_EQ(run.ads.shows()[0].result, AdResult::Failed);
    EXPECT_EQ(run.results, (std::vector<AdResult>{AdResult::Failed, AdResult::Finished}));
}

}  // namespace
