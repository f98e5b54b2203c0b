// The daily login gift over the menu: the first start, days 1 to 7 of the cycle and the wrap to day
// 1, the 24-hour wait across restarts, closing without collecting, and "LoginDayTime" read in its
// ISO 8601 form, in the older forms and not at all. Gifts: 100, 200, 300, 400, 500, 750, 1000 cash.
#include <gtest/gtest.h>

#include "engine/ads/VideoAdService.hpp"
#include "game/services/IntegrationManager.hpp"
#include "metagame_test_support.hpp"

namespace {

using metatest::kMonday;
using metatest::MenuRun;
using metatest::Overlays;
using metatest::Player;
using namespace std::chrono_literals;

// Days count from 1 and this array from 0, so day n pays kGifts[n - 1]; day 7 is kGifts[6], 1000
// cash.
const int kGifts[] = {100, 200, 300, 400, 500, 750, 1000};

std::string day(int n) { return "DailyBonus/RewardCollected_Day" + std::to_string(n); }

// A missing object and an inactive one both count as not shown, so this can be asked whether or
// not the gift was opened.
bool giftShown(MenuRun& run) {
    eng::GameObject* popUp = run.find("DailyBonus");
    return popUp && popUp->activeInHierarchy();
}

bool pressable(MenuRun& run, int n) { return run.object(day(n)).getComponent<eng::ui::Button>()->isInteractable(); }

// Reads the mark's own flag, which doesn't depend on whether the pop-up around it is active. A day
// without such a child counts as unmarked.
bool markShown(MenuRun& run, int n) {
    for (eng::GameObject* child : run.object(day(n)).children())
        if (child->name == "Collected") return child->activeSelf();
    return false;
}

// The facade as the boot scene leaves it, so a collected gift can ask for its video.
void addFacade(MenuRun& run) {
    auto& facade = run.app.createObject("IntegrationManager").addComponent<game::IntegrationManager>();
    facade.hasVantaAds = true;
    facade.VantaAds_AndroidID = "3481736";
}

size_t videos(MenuRun& run) { return eng::VideoAdService::of(run.app).shows().size(); }

// With nothing stored, the first start offers day 1 and records the time, but "HasLogin" appears
// only once a gift is collected. The key's presence is therefore checked on both sides of the
// press.
TEST(LoginGiftTest, AFirstStartOffersDayOneOnlyAndItsGiftPaysWithoutAVideo) {
    Player player;
    MenuRun& run = player.launch(kMonday, Overlays::AsStored);
    run.prefs().setString("Tutorial", "Done");  // the first-run guide below the gift has tests of its own
    addFacade(run);
    run.start();
    run.frames(1);
    ASSERT_TRUE(giftShown(run));
    EXPECT_EQ(run.prefs().getString("LoginDayTime"), eng::toLocalIsoText(kMonday));
    EXPECT_FALSE(run.prefs().hasKey("HasLogin"));
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(pressable(run, n), n == 1) << n;
        EXPECT_FALSE(markShown(run, n)) << n;
        EXPECT_EQ(run.text(day(n) + "/Amount"), "X" + std::to_string(kGifts[n - 1]));
    }
    // The gift covers the menu.
    EXPECT_FALSE(eng::ui::clickObject(run.app, run.object("MainMenu/play_to_levels")).ok());

    ASSERT_TRUE(run.click(day(1)));
    run.frames(1);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1600);
    EXPECT_EQ(run.prefs().getInt("HasLogin"), 0);
    // The value 0 alone could be mistaken for a missing entry, so the key itself is checked as
    // well.
    EXPECT_TRUE(run.prefs().hasKey("HasLogin"));
    EXPECT_EQ(run.prefs().getInt("CurrentGiftCollected"), 1);
    EXPECT_TRUE(markShown(run, 1));
    EXPECT_FALSE(pressable(run, 1));
    EXPECT_EQ(menustest::logged("particle has been shown"), 1);
    EXPECT_EQ(videos(run), 0u);
    ASSERT_NE(run.find("DailyBonus/RewardCollected_Day1/CoinsEffect(Clone)"), nullptr);
    run.seconds(3.1f);
    EXPECT_EQ(run.find("DailyBonus/RewardCollected_Day1/CoinsEffect(Clone)"), nullptr) << "the burst goes after 3 s";

    ASSERT_TRUE(run.click("DailyBonus/ClosePress"));
    EXPECT_FALSE(giftShown(run));
    // The same button was covered while the gift was open; being able to press it now shows that
    // nothing is left over the menu.
    EXPECT_TRUE(run.click("MainMenu/play_to_levels"));
}

// Every day is set up directly from its stored state instead of being played through, with 25
// hours since the last collection, one more than the wait. For day 3, two gifts are collected:
// days 1 and 2 are marked and only 3 can be pressed.
TEST(LoginGiftTest, EachDayOfTheCycleOffersItsOwnGiftAndTheSeventhWrapsToTheFirst) {
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("day " + std::to_string(n));
        Player player;
        MenuRun& run = player.launch(kMonday + 25h, Overlays::AsStored);
        addFacade(run);
        run.prefs().setInt("HasLogin", 0);
        run.prefs().setInt("CurrentGiftCollected", n - 1);
        run.prefs().setString("LoginDayTime", eng::toLocalIsoText(kMonday));
        run.start();
        run.frames(1);
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(pressable(run, k), k == n) << k;
            EXPECT_EQ(markShown(run, k), k < n) << k;
        }
        ASSERT_TRUE(run.click(day(n)));
        run.frames(1);
        EXPECT_EQ(run.prefs().getInt("total_cash"), 1500 + kGifts[n - 1]);
        // Days 1 to 6 store their own number, while 7 % 7 gives 0, the state in which day 1 is
        // offered next.
        EXPECT_EQ(run.prefs().getInt("CurrentGiftCollected"), n % 7);
        // The wait now runs from this collection and not from the old time, so the stored value
        // moves forward by 25 hours.
        EXPECT_EQ(run.prefs().getString("LoginDayTime"), eng::toLocalIsoText(kMonday + 25h));
        EXPECT_EQ(videos(run), n >= 2 ? 1u : 0u) << "days 2 to 7 ask for a skippable video";
        EXPECT_FALSE(pressable(run, n)) << "one gift a collection";
    }
}

// The pairs of 23 and 25 hours enclose the 24-hour limit for the text forms. A time slightly in
// the future still waits, but one three days ahead, like text that can't be read, makes the gift
// due, so a wrong clock can't lock the player out for days.
TEST(LoginGiftTest, TheGiftWaitsTwentyFourHoursAfterACollectionWhateverFormTheTimeWasSavedIn) {
    struct Case {
        const char* what;
        std::string loginDayTime;
        bool due;
    };
    const eng::WallTime now = kMonday + 48h;
    const Case cases[] = {
        {"ISO, 23 hours ago", eng::toLocalIsoText(now - 23h), false},
        {"ISO, 25 hours ago", eng::toLocalIsoText(now - 25h), true},
        {"older text form, 23 hours ago", eng::toLocalDateTimeText(now - 23h), false},
        {"older text form, 25 hours ago", eng::toLocalDateTimeText(now - 25h), true},
        {"64-bit timestamp, 23 hours ago", eng::toBinaryTimestamp(now - 23h), false},
        {"two hours ahead (a clock put back)", eng::toLocalIsoText(now + 2h), false},
        {"three days ahead (a clock set wrong)", eng::toLocalIsoText(now + 72h), true},
        {"unreadable", "Montag, 5. Januar", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player player;
        MenuRun& run = player.launch(now, Overlays::AsStored);
        run.prefs().setInt("HasLogin", 0);
        // Three gifts collected, so whenever the gift is due it must be day 4, whatever became of
        // the time.
        run.prefs().setInt("CurrentGiftCollected", 3);
        run.prefs().setString("LoginDayTime", c.loginDayTime);
        run.start();
        EXPECT_EQ(giftShown(run), c.due);
        if (c.due) {
            EXPECT_TRUE(pressable(run, 4));
        }
        // Compared with the text exactly as stored: an older form isn't rewritten just because it
        // was read.
        EXPECT_EQ(run.prefs().getString("LoginDayTime"), c.loginDayTime) << "showing the gift changes nothing";
    }
}

// One player goes through several starts with the stored values carried over. launch() leaves the
// test to call start() after setting preferences, while player.start() returns a menu already
// running.
TEST(LoginGiftTest, ClosingWithoutCollectingLeavesTheGiftForTheNextStart) {
    Player player;
    MenuRun& first = player.launch(kMonday + 30h, Overlays::AsStored);
    first.prefs().setInt("HasLogin", 0);
    first.prefs().setInt("CurrentGiftCollected", 2);
    first.prefs().setString("LoginDayTime", eng::toLocalIsoText(kMonday));
    first.start();
    ASSERT_TRUE(first.click("DailyBonus/ClosePress"));
    EXPECT_EQ(first.prefs().getInt("total_cash"), 1500);
    player.quit();

    // One hour later the same day 3 is still on offer, because closing neither paid nor moved the
    // cycle on.
    MenuRun& again = player.start(kMonday + 31h, Overlays::AsStored);
    ASSERT_TRUE(giftShown(again));
    EXPECT_TRUE(pressable(again, 3));
    ASSERT_TRUE(again.click(day(3)));
    player.quit();

    // Collected: the next start within the day is quiet, the one after it offers day 4.
    EXPECT_FALSE(giftShown(player.start(kMonday + 54h, Overlays::AsStored)));
    MenuRun& nextDay = player.start(kMonday + 56h, Overlays::AsStored);
    ASSERT_TRUE(giftShown(nextDay));
    EXPECT_TRUE(pressable(nextDay, 4));
    // Only the day 3 gift was paid, 300, over all the starts; the first one, closed without
    // collecting, added nothing.
    EXPECT_EQ(nextDay.prefs().getInt("total_cash"), 1500 + 300);
}

// The stored 9 is dropped and not wrapped: 9 % 7 would be 2 and would offer day 3. The empty time
// makes the gift due at once, and collecting stores 1, which brings the cycle back into range.
TEST(LoginGiftTest, AStoredCycleOutsideTheSevenDaysStartsAgainAtDayOne) {
    Player player;
    MenuRun& run = player.launch(kMonday, Overlays::AsStored);
    run.prefs().setInt("HasLogin", 0);
    run.prefs().setInt("CurrentGiftCollected", 9);
    run.prefs().setString("LoginDayTime", "");
    run.start();
    EXPECT_TRUE(pressable(run, 1));
    ASSERT_TRUE(run.click(day(1)));
    EXPECT_EQ(run.prefs().getInt("CurrentGiftCollected"), 1);
}

}  // namespace
