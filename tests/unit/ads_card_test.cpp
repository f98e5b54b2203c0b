// The windowed game's video-ad card through the service: how long it plays, when it can be skipped,
// and what the caller hears.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ads/AdCard.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "frame_test_support.hpp"

namespace {

using eng::AdCard;
using eng::AdResult;
using eng::Vec2;

struct Card : ::testing::Test {
    eng::Application app;
    eng::VideoAdService& ads = eng::VideoAdService::of(app);
    AdCard* card = nullptr;
    std::vector<AdResult> heard;

    Card() {
        auto owned = std::make_unique<AdCard>(eng::AdCardSettings{3, 1});
        card = owned.get();
        ads.setPresenter(std::move(owned));
        ads.initialize("game", true);
    }
    void show() {
        ads.show("rewardedVideo", [this](AdResult r) { heard.push_back(r); });
    }
    // Real seconds of frames until the caller hears, or -1 within `limit` (the card runs on real time;
    // the game's time stands still behind it).
    float secondsUntilHeard(float limit = 10) {
        const double start = app.time().unscaledTime;
        for (int i = 0, n = frametest::framesFor(limit); i < n; ++i) {
            app.frame(frametest::kFrame);
            if (!heard.empty()) return float(app.time().unscaledTime - start);
        }
        return -1;
    }
};

TEST_F(Card, WatchedToTheEndIsFinished) {
    show();
    EXPECT_TRUE(card->showing());
    EXPECT_EQ(card->placement(), "rewardedVideo");
    EXPECT_NEAR(secondsUntilHeard(), 3, 2 * frametest::kFrame);
    EXPECT_EQ(heard, (std::vector<AdResult>{AdResult::Finished}));
    EXPECT_FALSE(card->showing());
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.shows().back().result, AdResult::Finished);
}

TEST_F(Card, SkippableOnlyAfterAMoment) {
    // The planned result does not decide for the player.
    ads.settings().nextResult = AdResult::Skipped;
    show();
    frametest::run(app, 0.5f);
    EXPECT_FALSE(card->skippable());
    EXPECT_NEAR(card->secondsUntilSkippable(), 0.5f, 2 * frametest::kFrame);
    EXPECT_FALSE(card->skip());
    frametest::run(app, 0.6f);
    ASSERT_TRUE(card->skippable());
    EXPECT_TRUE(card->skip());
    EXPECT_FALSE(card->showing());  // gone from the screen at once
    app.frame(frametest::kFrame);
    EXPECT_EQ(heard, (std::vector<AdResult>{AdResult::Skipped}));
    EXPECT_FALSE(card->skip());  // nothing left to skip
}

TEST_F(Card, FailuresReportFailed) {
    struct Case {
        const char* what;
        bool plannedFailure;
        bool abort;
    } cases[] = {{"the ad did not load", true, false}, {"the card was cut off", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        ads.settings().nextResult = c.plannedFailure ? AdResult::Failed : AdResult::Finished;
        show();
        app.frame(frametest::kFrame);
        if (c.abort) card->abort();
        EXPECT_GE(secondsUntilHeard(0.2f), 0);
        EXPECT_EQ(heard, (std::vector<AdResult>{AdResult::Failed}));
        EXPECT_FALSE(card->showing());
    }
}

TEST_F(Card, PointerPressesGoToTheCardWhileItShows) {
    const Vec2 window{1920, 1080};
    const eng::AdCardLayout l = eng::adCardLayout(window);
    EXPECT_GT(l.skipMin.x, window.x / 2);  // bottom right, inside the card
    EXPECT_GT(l.skipMin.y, window.y / 2);
    EXPECT_LE(l.skipMax.x, l.cardMax.x);
    EXPECT_LE(l.skipMax.y, l.cardMax.y);
    const Vec2 onSkip = (l.skipMin + l.skipMax) * 0.5f;

    EXPECT_FALSE(card->clickAt(onSkip, window));  // no ad: the press is not the card's
    show();
    app.frame(frametest::kFrame);
    EXPECT_TRUE(card->clickAt(onSkip, window));  // taken, too early to skip
    EXPECT_TRUE(card->showing());
    frametest::run(app, 1.1f);
    EXPECT_TRUE(card->clickAt({10, 10}, window));  // taken, not on the button
    EXPECT_TRUE(card->showing());
    EXPECT_TRUE(card->clickAt(onSkip, window));
    EXPECT_FALSE(card->showing());
    app.frame(frametest::kFrame);
    EXPECT_EQ(heard, (std::vector<AdResult>{AdResult::Skipped}));
}

}  // namespace

// The card covers the game as a phone's ad screen does: no game time passes behind it, whatever the
// time scale the game sets meanwhile, and the game's own time scale is untouched afterwards.
TEST(CardOverTheGame, GameTimeStandsStillWhileTheCardShows) {
    eng::Application app;
    eng::VideoAdService& ads = eng::VideoAdService::of(app);
    ads.setPresenter(std::make_unique<AdCard>(eng::AdCardSettings{2, 1}));
    ads.initialize("game", true);
    std::vector<AdResult> heard;
    ads.show("video", [&](AdResult r) { heard.push_back(r); });
    frametest::run(app, 0.1f);
    ASSERT_TRUE(app.gameSuspended());
    const double before = app.time().time;
    app.setTimeScale(1);  // a mission waking up behind the ad
    frametest::run(app, 1.f);
    EXPECT_EQ(app.time().time, before) << "no game time behind the card";
    for (int i = 0; i < frametest::framesFor(3) && heard.empty(); ++i) app.frame(frametest::kFrame);
    EXPECT_EQ(heard, (std::vector<AdResult>{AdResult::Finished}));
    EXPECT_FALSE(app.gameSuspended());
    frametest::run(app, 0.5f);
    EXPECT_NEAR(app.time().time - before, 0.5, 0.05) << "game time runs again once the card is gone";
    EXPECT_EQ(app.time().timeScale, 1.f);
}

// Without a screen (headless) the ad never suspends the game.
TEST(CardOverTheGame, HeadlessAdsLeaveGameTimeRunning) {
    eng::Application app;
    eng::VideoAdService& ads = eng::VideoAdService::of(app);
    ads.initialize("game", true);
    ads.show("video", [](AdResult) {});
    for (int i = 0; i < 3; ++i) {
        app.frame(frametest::kFrame);
        EXPECT_FALSE(app.gameSuspended());
    }
}
