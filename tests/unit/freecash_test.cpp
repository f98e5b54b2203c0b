// The free cash panel in the real menu scene: the timer reward at a first start, its wait across
// restarts (with the wall clock moved on), the countdown, the pages and the video.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/DateTime.hpp"
#include "game/menus/FreeCashPanel.hpp"
#include "shop_test_support.hpp"

namespace {

using namespace std::chrono_literals;
using shoptest::kStart;
using shoptest::Save;
using shoptest::Start;

const std::string kLabel = "FreeCashPanel/FreeCashTimeTxt";

// Seconds from the runs' start to the stored "LastGameTime" (frames move the fixed clock a little).
double sinceStart(eng::PrefStore& prefs) {
    const auto stored = eng::fromBinaryTimestamp(prefs.getString("LastGameTime"));
    return stored ? std::chrono::duration<double>(*stored - kStart).count() : 1e9;
}

void open(menustest::MenuRun& run) {
    ASSERT_TRUE(run.click("MainMenu/PopUpBeforeVideo"));
    run.frames(1);
}

// Collects the timer reward and leaves the panel by its main page's close button.
void collectAndClose(menustest::MenuRun& run) {
    open(run);
    ASSERT_TRUE(run.click("FreeCashPanel/CollectTimerReward"));
    run.frames(1);
    ASSERT_TRUE(run.click("TimerRewardPanel_No_Timer/ClosePanel MainPanel"));  // its OK leaves the panel
    run.frames(1);
}

TEST(FreeCashTest, AFirstStartOffersTheRewardAtOnceAndCollectingPaysItOnce) {
    Save save;
    Start s(save, kStart);
    open(*s);
    EXPECT_EQ(s->text(kLabel), "Collect!\n100 Cash");
    EXPECT_FLOAT_EQ(s->prefs().getFloat("RewardTimer"), 1800);
    EXPECT_LT(sinceStart(s->prefs()), 1.0);

    ASSERT_TRUE(s->click("FreeCashPanel/CollectTimerReward"));
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1600);
    s->seconds(3);
    EXPECT_EQ(s->text("TimerRewardPanel_No_Timer/TitleMsg"),
              "Congratulations!\n You have earned 100 Cash\nCome back in: \n 30m 00s");
    // A second press counts down instead of paying: the running page names the wait.
    ASSERT_TRUE(s->click("TimerRewardPanel_No_Timer/ClosePanel TimerRewardPanel_No_Timer"));
    ASSERT_TRUE(s->click("FreeCashPanel/CollectTimerReward"));
    s->seconds(5);
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1600);
    const std::string title = s->text("TimerRewardPanel_timer_running/TitleMsg");
    EXPECT_EQ(title.rfind("Earn 100 Cash FREE! \nCollect In:\n00h 29m 5", 0), 0u) << title;
}

// The reward's wait across a restart: what happened to the process, and how far the clock moved.
TEST(FreeCashTest, TheWaitSurvivesRestartsAndKillsAndNeverPaysTwiceWithinHalfAnHour) {
    struct Case {
        const char* what;
        bool closeBeforeQuit;  // the main page was closed (the panel saved); otherwise the game was killed
        std::chrono::seconds later;
        const char* label;  // after the restart's first frame with the panel
        int cash;           // after pressing collect again
    };
    const Case cases[] = {
        {"closed, 10 minutes later", true, 600s, "Collect In:\n00h 20m 00s", 1600},
        {"killed with the panel open, 10 minutes later", false, 600s, "Collect In:\n00h 20m 00s", 1600},
        {"killed at once, a second later", false, 1s, "Collect In:\n00h 29m 59s", 1600},
        {"closed, 31 minutes later", true, 1860s, "Collect!\n100 Cash", 1700},
        {"killed, clock turned back a day", false, -86400s, "Collect In:\n00h 30m 00s", 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save save;
        {
            Start first(save, kStart);
            if (c.closeBeforeQuit) {
                collectAndClose(*first);
            } else {
                open(*first);
                ASSERT_TRUE(first->click("FreeCashPanel/CollectTimerReward"));
            }
            ASSERT_EQ(first->prefs().getInt("total_cash"), 1600);
        }
        Start again(save, kStart + c.later);
        open(*again);
        EXPECT_EQ(again->text(kLabel), c.label);
        ASSERT_TRUE(again->click("FreeCashPanel/CollectTimerReward"));
        EXPECT_EQ(again->prefs().getInt("total_cash"), c.cash);
    }
}

// A store that refuses the write (a full disk): nothing paid, the wait not started, the reward still
// offered, and the player told; once the store takes writes again the reward is paid once.
TEST(FreeCashTest, ARefusedCollectionPaysNothingAndKeepsTheRewardOffered) {
    Save save;
    Start s(save, kStart);
    open(*s);
    const float timer = s->prefs().getFloat("RewardTimer");
    const std::string moment = s->prefs().getString("LastGameTime");
    s->prefs().setWriteGate([] { return false; });
    ASSERT_TRUE(s->click("FreeCashPanel/CollectTimerReward"));
    s->frames(1);
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1500);
    EXPECT_EQ(s->prefs().getFloat("RewardTimer"), timer);
    EXPECT_EQ(s->prefs().getString("LastGameTime"), moment);
    EXPECT_EQ(s->text(kLabel), "Collect!\n100 Cash");
    EXPECT_EQ(s->count("TimerRewardPanel_No_Timer"), 0) << "no \"Congratulations!\"";
    ASSERT_NE(s->find("SaveFailed"), nullptr);
    EXPECT_EQ(s->text("SaveFailed/msg"), "Could not save: the disk is full");
    EXPECT_EQ(s->text("Header/cashTxt"), "1500");

    ASSERT_TRUE(s->click("SaveFailed/PopUpAction"));
    s->frames(1);
    s->prefs().setWriteGate({});
    ASSERT_TRUE(s->click("FreeCashPanel/CollectTimerReward"));
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1600);
    ASSERT_TRUE(s->click("TimerRewardPanel_No_Timer/ClosePanel TimerRewardPanel_No_Timer"));
    ASSERT_TRUE(s->click("FreeCashPanel/CollectTimerReward"));
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1600) << "paid once";
}

TEST(FreeCashTest, AnUnreadableMomentCountsTheStoredWaitFromNow) {
    Save save;
    Start s(save, kStart, [](eng::PrefStore& prefs) {
        prefs.setFloat("RewardTimer", 600);
        prefs.setString("LastGameTime", "05/01/2026 09:00:00");
    });
    open(*s);
    EXPECT_EQ(s->text(kLabel), "Collect In:\n00h 10m 00s");
    EXPECT_LT(sinceStart(s->prefs()), 1.0) << "rewritten readable";
}

TEST(FreeCashTest, TheCountdownTurnsToCollectWhileThePanelIsOpen) {
    Save save;
    Start s(save, kStart, [](eng::PrefStore& prefs) {
        prefs.setFloat("RewardTimer", 2);
        prefs.setString("LastGameTime", eng::toBinaryTimestamp(kStart));
    });
    open(*s);
    EXPECT_EQ(s->text(kLabel).rfind("Collect In:\n00h 00m 0", 0), 0u) << s->text(kLabel);
    s->seconds(2.5f);
    EXPECT_EQ(s->text(kLabel), "Collect!\n100 Cash");
    ASSERT_TRUE(s->click("FreeCashPanel/CollectTimerReward"));
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1600);
}

TEST(FreeCashTest, PagesTypeTheirTitlesAndTheVideoPageAsksForTheRewardedVideo) {
    Save save;
    Start s(save, kStart);
    open(*s);
    ASSERT_TRUE(s->click("FreeCashPanel/MainPanel/OpenPanel VideoCashPanel"));
    s->seconds(2);
    EXPECT_EQ(s->text("VideoCashPanel/TitleMsg"), "Watch video to earn \n100 Cash");
    EXPECT_TRUE(s->find("FreeCashPanel/MainPanel") != nullptr) << "the main page stays";
    ASSERT_TRUE(s->click("VideoCashPanel/ClosePanel VideoCashPanel"));
    ASSERT_TRUE(s->click("FreeCashPanel/MainPanel/OpenPanel TapjoyPanel"));
    s->seconds(2);
    EXPECT_EQ(s->text("TapjoyPanel/TitleMsg"), "Complete offers to earn \n Free Cash");

    auto& panel = *s->app.findObjectOfType<game::FreeCashPanel>();
    panel.OpenPanel("NoSuchPage");
    EXPECT_EQ(s->count("TapjoyPanel"), 0) << "every page but the main one hidden";
    EXPECT_EQ(s->count("MainPanel"), 1);
}

}  // namespace
