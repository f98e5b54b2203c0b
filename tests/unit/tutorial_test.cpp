// The menu's first-run guide in the real menu scene: a first start, the steps, the end for good,
// the names that match no step and the borrowed controls.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/TutorialGame.hpp"
#include "menus_test_support.hpp"

namespace {

using menustest::MenuRun;

// A first start: the guide's key is absent.
struct FirstStart {
    MenuRun run;
    // The key has to be removed before start(), because whether the guide appears is settled by
    // that start.
    FirstStart() {
        run.prefs().deleteKey("Tutorial");
        run.start();
    }
    game::TutorialGame& guide() { return *run.app.findObjectOfType<game::TutorialGame>(); }
    // Joins the names without a separator, so a comparison with "step_1" also fails if a second
    // step is visible. An empty string means that no step is shown.
    std::string shown() {
        std::string steps;
        for (const auto& step : guide().Steps)
            if (step && step->activeInHierarchy()) steps += step->name;
        return steps;
    }
};

TEST(MenuTutorialTest, AFirstStartShowsStepOneOverTheMenuAndBlocksItsButtons) {
    FirstStart s;
    // The start itself stores "NotDone"; nothing has been pressed yet.
    EXPECT_EQ(s.run.prefs().getString("Tutorial"), "NotDone");
    EXPECT_EQ(s.shown(), "step_1");
    for (const char* button : {"play_to_levels", "GunStore", "game_tasks", "PopUpBeforeVideo"}) {
        auto* target = s.run.find(std::string("MainMenu/") + button);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(eng::ui::clickObject(s.run.app, *target).outcome, eng::ui::ClickOutcome::Covered) << button;
    }
}

TEST(MenuTutorialTest, TheStepsLeadToTheEndWhichFinishesTheGuideForGood) {
    FirstStart s;
    // Each press depends on the one before: the button inside step_2 can be clicked only after
    // step_1 has opened that step.
    for (const char* press : {"step_1/OpenStep step_2", "step_2/OpenStep step_3", "step_3/OpenStep step_4"}) {
        ASSERT_TRUE(s.run.click(press));
        EXPECT_EQ(s.run.prefs().getString("Tutorial"), "NotDone");
    }
    EXPECT_EQ(s.shown(), "step_4");
    ASSERT_TRUE(s.run.click("step_4/OpenStep End"));
    EXPECT_EQ(s.shown(), "");
    EXPECT_EQ(s.run.prefs().getString("Tutorial"), "Done");
    EXPECT_TRUE(s.run.click("MainMenu/play_to_levels")) << "the menu is free";

    MenuRun next;  // "Tutorial" is "Done": the next start shows no guide
    next.start();
    EXPECT_EQ(next.count("TutorialGame"), 0);
    EXPECT_TRUE(next.click("MainMenu/GunStore"));
}

TEST(MenuTutorialTest, SkipEndsTheGuideAndANameThatMatchesNoStepHidesAllWithoutFinishing) {
    FirstStart s;
    // An unmatched name hides the steps but leaves the key alone, so the guide can still be
    // reopened at step_2 and ended properly.
    s.guide().OpenStep("step_9");
    EXPECT_EQ(s.shown(), "");
    EXPECT_EQ(s.run.prefs().getString("Tutorial"), "NotDone");
    s.guide().OpenStep("step_2");
    ASSERT_TRUE(s.run.click("step_2/OpenStep End"));
    EXPECT_EQ(s.run.prefs().getString("Tutorial"), "Done");
}

TEST(MenuTutorialTest, ABorrowedControlIsShownInsideItsStepAndGoesBackAfterwards) {
    FirstStart s;
    eng::GameObject& play = s.run.object("MainMenu/play_to_levels");
    // Parent and sibling index are noted before the move. Both must be restored, since the index
    // also decides the drawing order among the menu's children.
    eng::GameObject* home = play.parent();
    const int index = play.transform().siblingIndex();
    // The control is added to Objects first, because setTutorial is given nothing but its name.
    s.guide().Objects.push_back(&play);
    s.guide().setTutorial("step_2", "play_to_levels");
    EXPECT_EQ(s.shown(), "step_2");
    EXPECT_EQ(play.parent()->name, "step_2");
    s.guide().OpenStep("End");
    EXPECT_EQ(play.parent(), home);
    EXPECT_EQ(play.transform().siblingIndex(), index);
    // A real click shows that the returned button works and that no step covers it any more.
    EXPECT_TRUE(s.run.click("MainMenu/play_to_levels"));
}

}  // namespace
