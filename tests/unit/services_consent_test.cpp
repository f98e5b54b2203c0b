// Privacy consent: when the reminder shows, that agreement is for good, the shared counter, the
// consent toggle of the country look-up, and the policy button's pages.
#include <gtest/gtest.h>

#include "engine/net/UrlOpener.hpp"
#include "game/services/CountryLookupToggle.hpp"
#include "game/services/PolicyPopUp.hpp"
#include "menus_test_support.hpp"
#include "services_content_support.hpp"
#include "services_test_support.hpp"

namespace {

using game::PolicyPopUp;
using game::PolicyUI;
using menustest::MenuRun;

// A reminder on its own object, enabled by activating the object; counts the pop-ups it raised.
struct ReminderRun {
    // Declared before the two references, so the application is destroyed after them.
    eng::Application app;
    eng::Ref<eng::GameObject> canvas;
    eng::Ref<eng::GameObject> popUpTemplate;

    // The canvas has to exist before a reminder is enabled, since the pop-ups become its children
    // and are counted there.
    ReminderRun() {
        canvas = &app.createObject("Canvas");
        popUpTemplate = &servicestest::makePopUpTemplate(app, "GenericPopUp");
    }
    PolicyPopUp& reminder(int delay = 3) {
        eng::GameObject& screen = app.createObject("Screen");
        // The object is switched off before the component is added; otherwise adding it would
        // already count as an enabling, with neither the template nor the delay set.
        screen.setActive(false);
        auto& r = screen.addComponent<PolicyPopUp>();
        r.popUpPrefab = popUpTemplate.get();
        r.DelayNextToShow = delay;
        return r;
    }
    // Activates the reminder's object (an enabling), deactivates it again; true when a pop-up came.
    bool enable(PolicyPopUp& r) {
        // Pop-ups are never removed in these runs and appear during the activation itself, so a
        // higher child count is enough to tell that one came, without running a frame.
        const size_t before = canvas->transform().childCount();
        r.gameObject().setActive(true);
        r.gameObject().setActive(false);
        return canvas->transform().childCount() > before;
    }
};

// After a showing, as many enablings stay silent as the delay says, but at least one. A delay of 3
// shows on 1, 5 and 9, a delay of 2 on 1, 4 and 7, and a delay of 0 behaves like 1, showing on 1,
// 3 and 5.
TEST(PolicyPopUpTest, TheReminderShowsOnTheFirstEnablingThenAfterEachDelay) {
    struct Case {
        int delay;
        std::vector<bool> shown;  // enablings 1, 2, ...
    } cases[] = {
        {3, {true, false, false, false, true, false, false, false, true}},
        {0, {true, false, true, false, true}},
        {1, {true, false, true, false, true}},
        {2, {true, false, false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        ReminderRun run;
        PolicyPopUp& r = run.reminder(c.delay);
        std::vector<bool> got;
        for (size_t i = 0; i < c.shown.size(); ++i) got.push_back(run.enable(r));
        EXPECT_EQ(got, c.shown);
    }
}

TEST(PolicyPopUpTest, RemindersShareOneCounterForTheRun) {
    ReminderRun run;
    PolicyPopUp& first = run.reminder();
    PolicyPopUp& second = run.reminder();
    EXPECT_TRUE(run.enable(first));
    // This is the second reminder's own first enabling, yet it stays silent because the first
    // reminder has already moved the shared counter on.
    EXPECT_FALSE(run.enable(second));
    eng::GameObject& shown = run.canvas->transform().child(0).gameObject();
    EXPECT_EQ(shown.name, game::kPrivacyPopUpName);
    const auto& content = *shown.getComponent<servicestest::PopUpDouble>();
    EXPECT_EQ(content.title, "Privacy Policy Guide");
    EXPECT_EQ(content.msg, "Do you want to subscribe updates ?");
    EXPECT_EQ(content.buttonText, "Yes");
    EXPECT_EQ(content.action, "PolicyYes");

    // A new run starts counting again.
    ReminderRun next;
    // The earlier run is still alive here, so the counter must belong to the application and not
    // to the whole process.
    EXPECT_TRUE(next.enable(next.reminder()));
}

TEST(PolicyPopUpTest, APlayerWhoAgreedIsNeverRemindedAgain) {
    ReminderRun run;
    run.app.prefs().setFloat(game::kPolicyAgreedKey, 1);
    // A delay of 0 is the hardest setting to keep quiet: without the agreement, two of the four
    // enablings would show the reminder.
    PolicyPopUp& r = run.reminder(0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(run.enable(r));
}

TEST(PolicyPopUpTest, InTheMenuYesAgreesForGoodAndTheToggleAllowsTheLookUp) {
    MenuRun run;
    // Removed before the start, because the reminder comes up only while no agreement is stored.
    run.prefs().deleteKey(game::kPolicyAgreedKey);
    run.start();
    ASSERT_EQ(run.count(game::kPrivacyPopUpName), 1);
    EXPECT_EQ(run.text("PrivacyPolicy/title"), "Privacy Policy Guide");
    EXPECT_EQ(run.text("PrivacyPolicy/CountryLookup"), game::kCountryLookupLabel);
    EXPECT_FALSE(eng::ui::clickObject(run.app, run.object("MainMenu/play_to_levels")).ok())
        << "the pop-up covers the menu";

    // The consent toggle: off by default, on after a press, and so in Settings too.
    EXPECT_FALSE(game::countryLookupAllowed(run.prefs()));
    ASSERT_TRUE(run.click("PrivacyPolicy/CountryLookup"));
    // The choice is stored by the press itself, before the pop-up's Yes is given.
    EXPECT_EQ(run.prefs().getInt(game::kCountryLookupKey), 1);
    ASSERT_TRUE(run.click("PrivacyPolicy/PopUpAction"));
    run.frames(2);
    EXPECT_EQ(run.count(game::kPrivacyPopUpName), 0);
    EXPECT_EQ(run.prefs().getFloat(game::kPolicyAgreedKey), 1.f);
    // The toggle in Settings is a different object on the same key, so it must follow a change
    // made in the pop-up.
    EXPECT_TRUE(run.object("Settings/CountryLookup").getComponent<eng::ui::Toggle>()->isOn());

    // The menu loaded again (after a mission, the leaderboard): no reminder.
    run.app.loadScene(game::kMainSceneName);
    run.frames(3);
    EXPECT_EQ(run.count(game::kPrivacyPopUpName), 0);
    run.hub().OpenMenu("Settings");
    run.seconds(1);
    // The toggle was on, so one press here takes the shared key back to 0.
    ASSERT_TRUE(run.click("Settings/CountryLookup"));
    EXPECT_EQ(run.prefs().getInt(game::kCountryLookupKey), 0);
}

TEST(PolicyUITest, TheButtonOpensItsAccountsPageThroughTheOpener) {
    // The first three addresses are left empty, as only the policy pages matter here. The pages
    // cover the different outcomes: a usable address, one the opener turns down, and an empty one.
    servicestest::ServicesContentDir content({"", "", "", {{"OXN", "https://oxn.example.com/privacy"},
                                                           {"Mirrowen", "file:///etc/passwd"},
                                                           {"VeltranoGames", ""}}});
    using A = PolicyUI::Accounts;
    struct Case {
        A account;
        std::vector<std::string> opened;
    } cases[] = {
        {A::OXN, {"https://oxn.example.com/privacy"}},
        {A::Pellito, {"https://oxn.example.com/privacy"}},
        {A::None, {}},
        {A::Mirrowen, {}},       // refused by the opener
        {A::VeltranoGames, {}},  // no page set
        {A::TaviskGames, {}},    // not in the document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.account));
        // A new application for each case starts with an empty list of opened pages, so the
        // comparison sees only this button's press.
        eng::Application app;
        app.addSystem<eng::Resources>(content.path());
        auto& button = app.createObject("PrivacyPolicyBtn").addComponent<PolicyUI>();
        button.accountName = c.account;
        button.PrivacyPolicyBtn();
        EXPECT_EQ(eng::net::UrlOpener::of(app).opened(), c.opened);
    }
}

}  // namespace
