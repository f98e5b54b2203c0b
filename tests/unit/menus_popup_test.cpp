// The shared pop-up: filling it, its sounds, and what each action key does when its button is pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/VideoAdService.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/services/IntegrationManager.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::MenuRun;

// A menu run whose services facade (as the boot scene leaves it) has the video-ad service started.
struct MenuWithFacade : MenuRun {
    eng::Ref<game::IntegrationManager> facade;
    // The component and its settings are in place before start(), so the menu comes up with the
    // facade already in the app. The constructor has started the run, which is why tests built on
    // this struct go straight to the hub.
    MenuWithFacade() {
        auto& f = app.createObject("IntegrationManager").addComponent<game::IntegrationManager>();
        f.hasVantaAds = true;
        f.NeedPopup = true;
        f.VantaAds_AndroidID = "3481736";
        f.VantaAds_zoneID = "rewardedVideo";
        facade = &f;
        start();
    }
};

// The texts are fixed because the tests using this vary only the action key. The name matters as
// well: the click and find paths, such as "Asked/PopUpAction", begin with it.
eng::GameObject& raise(MenuRun& run, const std::string& action, const std::string& name = "Asked") {
    return run.hub().raisePopUp("Title", "Message", "Button", action, name);
}

TEST(PopUpTest, SetPopUpFillsTheCopyAndTheCopyGoesUnderTheHub) {
    MenuRun run;
    run.start();
    eng::GameObject& copy = run.hub().raisePopUp("Locked", "Can't go way!", "OK", "ok");
    EXPECT_EQ(copy.name, "GenericPopUp(Clone)") << "a caller that gives no name leaves the copy's own";
    EXPECT_EQ(copy.parent(), &run.object("Canvas"));
    auto& popUp = *copy.getComponent<game::GenericPopUp>();
    EXPECT_EQ(popUp.title->text, "Locked");
    EXPECT_EQ(popUp.msg->text, "Can't go way!");
    EXPECT_EQ(popUp.buttonText->text, "OK");
    EXPECT_EQ(popUp.action, "ok");
    // Compares the widget pointers rather than their texts. Filling through references that still
    // led to the template would show the right words here, yet every later copy would write into
    // the same widgets.
    EXPECT_NE(popUp.title.get(), run.hub().popup->getComponent<game::GenericPopUp>()->title.get())
        << "the copy fills its own widgets, not the template's";
}

// Each key gets a fresh run, so cash, preferences and a quit request from one case can't reach the
// next. The balance starts at 1500: "addreward" must bring it to 1600, while "AddReward" differs
// only in case and must leave it at 1500.
TEST(PopUpTest, EachActionKeyDoesItsOwnThingAndThePopUpCloses) {
    struct Case {
        const char* action;
        bool quits;
        float policyAgreed;
        int cash;
    };
    const Case cases[] = {
        {"ok", false, 0, 1500},           {"PolicyYes", false, 1, 1500},     {"quit", true, 0, 1500},
        {"addreward", false, 0, 1600},    {"NotEnoughCash", false, 0, 1500}, {"BuyGun", false, 0, 1500},
        {"review", false, 0, 1500},       {"AddReward", false, 0, 1500},  // keys are exact
    };
    for (const Case& c : cases) {
        MenuRun run;
        run.start();
        run.prefs().deleteKey("PolicyAgreed");  // the reminder has passed; only "PolicyYes" writes it
        raise(run, c.action);
        run.frames(1);
        ASSERT_TRUE(run.click("Asked/PopUpAction")) << c.action;
        // The pressed pop-up stays in the scene until the frame ends, so looking for it before
        // this step would still find it.
        run.frames(1);
        EXPECT_EQ(run.find("Asked"), nullptr) << c.action << ": the pop-up closes";
        EXPECT_EQ(run.app.quitRequested(), c.quits) << c.action;
        EXPECT_EQ(menustest::logged("quit from application"), c.quits ? 1 : 0) << c.action;
        EXPECT_FLOAT_EQ(run.prefs().getFloat("PolicyAgreed"), c.policyAgreed) << c.action;
        EXPECT_EQ(run.prefs().getInt("total_cash"), c.cash) << c.action;
        // The hub's template carries the same component but isn't among the results, or the count
        // could not be 0. A follow-up pop-up under any name would show up here.
        EXPECT_EQ(run.app.findObjectsOfType<game::GenericPopUp>().size(), 0u) << c.action << ": nothing else opened";
    }
}

// Keys whose button answers with the next question: the season's purchase without the gold, the series
// mode's low energy with a full tank; the series mode's gun, which it equips.
TEST(PopUpTest, SomeActionKeysLeadToTheirNextPopUpOrEquipTheSeriesGun) {
    // Each pair holds the action key and the title expected on the pop-up that follows it.
    const std::pair<const char*, const char*> cases[] = {
        {"purchaseSeasonSnow", "Insufficient Gold"},
        {"energyLowForPlay", "Energy FULL"},
    };
    for (auto [action, next] : cases) {
        MenuRun run;
        run.start();
        raise(run, action);
        run.frames(1);
        ASSERT_TRUE(run.click("Asked/PopUpAction")) << action;
        run.frames(1);
        EXPECT_EQ(run.find("Asked"), nullptr) << action;
        auto popUps = run.app.findObjectsOfType<game::GenericPopUp>();
        // Exactly one means the pressed pop-up has gone and one other has come, so front() below
        // is certain to be the follow-up.
        ASSERT_EQ(popUps.size(), 1u) << action;
        EXPECT_EQ(popUps.front()->title->text, next) << action;
    }
    // This key is judged by the rifle it stores instead of by a following title, so it has a run
    // of its own outside the table.
    MenuRun run;
    run.start();
    raise(run, "equipSeriesGun");
    run.frames(1);
    ASSERT_TRUE(run.click("Asked/PopUpAction"));
    EXPECT_EQ(run.prefs().getString("current_rifle"), "MK 11") << "the rifle series' first gun";
}

// Calls PopUpAction directly, with no frame between the calls, to put two presses of one pop-up
// inside a single frame. The sum shows who paid: 1500 + 100 + 100 = 1700, whereas a second payment
// from the first pop-up would give 1800.
TEST(PopUpTest, EachRewardPopUpPaysOnceEvenWhenPressedTwiceInAFrame) {
    MenuRun run;
    run.start();
    auto& first = *raise(run, "addreward", "First").getComponent<game::GenericPopUp>();
    auto& second = *raise(run, "addreward", "Second").getComponent<game::GenericPopUp>();
    first.PopUpAction();
    first.PopUpAction();  // the pop-up is still there until the frame ends
    second.PopUpAction();
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1700);
    // The stored total is final at once, but the header text needs time to run up to it.
    run.seconds(0.5f);
    EXPECT_EQ(run.text("cashTxt"), "1700") << "the header counts up to the new total";
}

// The application is built by hand, without MenuRun, so there is no hub to credit. The template
// therefore needs its three text widgets made and linked here before it is copied.
TEST(PopUpTest, ARewardWithoutAMenuHubCreditsNothingAndStillCloses) {
    eng::Application app;
    eng::GameObject& bareTemplate = app.createTemplate("GenericPopUp");
    auto& fields = bareTemplate.addComponent<game::GenericPopUp>();
    fields.title = &app.createObject("title", &bareTemplate).addComponent<eng::ui::Text>();
    fields.msg = &app.createObject("msg", &bareTemplate).addComponent<eng::ui::Text>();
    fields.buttonText = &app.createObject("buttonText", &bareTemplate).addComponent<eng::ui::Text>();
    eng::GameObject& copy = app.instantiate(bareTemplate);
    // Taken while the copy still exists. The reference reads as false once the object is
    // destroyed, so it can be checked after the frame, when the plain reference may no longer be
    // used.
    eng::Ref<eng::GameObject> alive(&copy);
    copy.getComponent<game::GenericPopUp>()->setPopUp("Video Reward", "You have been rewarded with 100 Cash.",
                                                     "CONTINUE", "addreward");
    copy.getComponent<game::GenericPopUp>()->PopUpAction();
    app.frame();
    EXPECT_FALSE(alive);
    // Checks for the key and not for an amount, because a stored 0 would also mean that something
    // had been written.
    EXPECT_FALSE(app.prefs().hasKey("total_cash"));
}

TEST(PopUpTest, TheCloseControlClosesWithoutTheAction) {
    MenuRun run;
    run.start();
    // "addreward" is used because its action leaves a trace: had closing run it, the balance would
    // be 1600.
    raise(run, "addreward");
    run.frames(1);
    ASSERT_TRUE(run.click("Asked/closePopUp"));
    run.frames(1);
    EXPECT_EQ(run.find("Asked"), nullptr);
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500);
}

// The setting is stored before start() for both values. "PolicyYes" serves as the action because
// its stored 1 proves that the button worked even when nothing was heard.
TEST(PopUpTest, PopUpSoundsPlayOnlyWhileSoundsAreOnButTheActionRunsEither) {
    for (const char* sounds : {"True", "False"}) {
        MenuRun run;
        run.prefs().setString("Sounds", sounds);
        run.start();
        // Counts taken before the pop-up is raised, so that sounds played while the menu started
        // drop out of the differences below.
        const int ticks = run.plays("TypingTick");
        const int clicks = run.plays("Click");
        raise(run, "PolicyYes");
        run.frames(1);  // the pop-up's first frame: it announces itself
        ASSERT_TRUE(run.click("Asked/PopUpAction"));
        const int expected = std::string(sounds) == "True" ? 1 : 0;
        EXPECT_EQ(run.plays("TypingTick") - ticks, expected) << sounds;
        EXPECT_EQ(run.plays("Click") - clicks, expected) << sounds;
        EXPECT_FLOAT_EQ(run.prefs().getFloat("PolicyAgreed"), 1) << sounds;
    }
}

// --- buttons that promise more than closing ---

TEST(PopUpTest, WatchNowPlaysTheRewardedVideoWhosePopUpPaysAHundredCash) {
    MenuWithFacade run;
    run.hub().raisePopUp("Watch Video!", "Watch Video and get reward of 100 Cash", "Watch Now", "RewardedVideo",
                         "WatchVideo");
    run.frames(1);
    ASSERT_TRUE(run.click("WatchVideo/PopUpAction"));
    run.frames(2);  // the video ends at the end of the next frame
    EXPECT_EQ(menustest::logged("Video completed. User rewarded credits."), 1);
    ASSERT_NE(run.find("VideoCompleted"), nullptr);
    EXPECT_EQ(run.text("VideoCompleted/title"), "Video Reward");
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1500) << "paid when the player presses";
    ASSERT_TRUE(run.click("VideoCompleted/PopUpAction"));
    EXPECT_EQ(run.prefs().getInt("total_cash"), 1600);
}

TEST(PopUpTest, TheFacadesOwnPopUpsShowInTheMenu) {
    MenuWithFacade run;
    // Has to be set before the button is pressed, since it decides how the next video ends and so
    // which message the facade raises.
    eng::VideoAdService::of(run.app).settings().nextResult = eng::AdResult::Skipped;
    run.hub().freeCashButton();
    run.frames(2);
    ASSERT_NE(run.find("Canvas/MyPopup"), nullptr);
    EXPECT_EQ(run.text("MyPopup/title"), "Video Skipped");
    EXPECT_EQ(run.text("MyPopup/buttonText"), "OK");
}

TEST(PopUpTest, TheEmptyInventoryButtonOpensTheGunStoreOnTheRecommendedGun) {
    MenuRun run;
    run.start();
    // Guards the final check: if the store already stood on the MK 11, finding it there after the
    // press would prove nothing.
    ASSERT_NE(run.text("GunStore/CurrentGunName"), "MK 11");  // the store opens on the MP5
    // The gun's name is itself the action key, so the same press closes the pop-up and picks the
    // store's page.
    raise(run, "MK 11", "EmptyInventory");
    run.frames(1);
    ASSERT_TRUE(run.click("EmptyInventory/PopUpAction"));
    run.seconds(0.2f);
    EXPECT_FLOAT_EQ(run.alpha("GunStore"), 1);
    EXPECT_FLOAT_EQ(run.alpha("MainMenu"), 0);
    EXPECT_EQ(run.text("GunStore/CurrentGunName"), "MK 11");

    // A key that names no gun only closes.
    run.hub().OpenMenu("MainMenu");
    run.seconds(0.2f);
    raise(run, "MK 12", "Unknown");
    run.frames(1);
    ASSERT_TRUE(run.click("Unknown/PopUpAction"));
    run.seconds(0.2f);
    EXPECT_FLOAT_EQ(run.alpha("MainMenu"), 1);
    // The store keeps the gun chosen by the earlier press; an unknown name neither changes the
    // selection nor leaves the main menu.
    EXPECT_EQ(run.text("GunStore/CurrentGunName"), "MK 11");
}

}  // namespace
