/*
 * Drives animators frame by frame through an application and checks how parameters, conditions,
 * exit times and fades move their layers between states. Tests of the rules use a small controller
 * with two states, while tests of whole characters use the game's rifleman and ground enemy
 * controllers. The usual path is to set parameters, run frames for some seconds, and then read the
 * current state, the next state and the normalized time of a layer. Parameters take effect on
 * states only when a frame runs, so a check made straight after a setter still sees the old state.
 */
#include <gtest/gtest.h>

#include "frame_test_support.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "game/enemies/AnimatorDefs.hpp"

using frametest::framesFor;
using frametest::kFrame;
using frametest::run;
using frametest::secondsUntil;
using eng::AnimatorController;
using eng::Animator;
using eng::ConditionMode;
using eng::ParameterType;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    eng::Application app;

    // Runs one frame so that the animator has started before the test touches it. That frame
    // advances everything in the application, including animators made earlier in the same test.
    // The object belongs to the application, so the reference is good for as long as the fixture
    // keeps it.
    Animator& animatorWith(std::shared_ptr<const AnimatorController> controller) {
        auto& a = app.createObject("character").addComponent<Animator>(std::move(controller));
        app.frame(kFrame);  // started
        return a;
    }
};

// Two states on one layer: "A" (one second, looping or not) and "B", one transition A -> B.
std::shared_ptr<const AnimatorController> twoStates(eng::AnimatorTransition t, bool aLoops = false) {
    // One parameter of each type, so a test can put any condition on the transition. The end
    // points are overwritten below, which is why callers pass two empty names and fill in only
    // conditions, exit time and fade length.
    AnimatorController c;
    c.parameters = {{"f", ParameterType::Float}, {"i", ParameterType::Int}, {"b", ParameterType::Bool}, {"t", ParameterType::Trigger}};
    eng::AnimatorLayerDef layer{"Base", {{"A", 1.f, aLoops}, {"B", 1.f, true}}, "A", {}};
    t.from = "A";
    t.to = "B";
    layer.transitions = {t};
    c.layers = {layer};
    return std::make_shared<const AnimatorController>(c);
}

// One frame is enough to consume the trigger and begin the fade, but "Empty" stays the current
// state until the fade ends; until then the reload is visible only as the next state. The loop
// then counts the frames in which the reload is current and requires its time to grow in each of
// them.
TEST_F(AnimatorTest, ReloadTriggerPlaysTheReloadOnLayerThreeForItsLengthThenReturns) {
    auto& a = animatorWith(game::riflemanController());
    const int layer = game::kRiflemanReloadLayer;
    ASSERT_TRUE(a.isInState(layer, "Empty"));

    a.setTrigger("ReloadTrg");
    app.frame(kFrame);
    EXPECT_FALSE(a.getBool("ReloadTrg")) << "the transition that fired consumed the trigger";
    EXPECT_TRUE(a.isInTransition(layer));
    EXPECT_TRUE(a.nextState(layer).isName("Rifle_Reload_2"));

    int framesInReload = 0;
    float lastTime = 0;
    for (int i = 0; i < framesFor(4.f); ++i) {
        app.frame(kFrame);
        auto s = a.currentState(layer);
        if (s.isName("Rifle_Reload_2")) {
            ++framesInReload;
            EXPECT_GT(s.normalizedTime, 0.f);
            EXPECT_GT(s.normalizedTime, lastTime);
            EXPECT_FLOAT_EQ(s.length, game::kRifleReloadSeconds);
            lastTime = s.normalizedTime;
        }
    }
    // Current from the end of the short fade-in to the end of the fade-out after one full clip.
    EXPECT_NEAR(framesInReload * kFrame, game::kRifleReloadSeconds, 0.2f);
    // The clip has to play through at least once before its state is left; normalized time 1 is
    // the end of the clip.
    EXPECT_GE(lastTime, 1.f);
    EXPECT_TRUE(a.isInState(layer, "Empty"));
    EXPECT_FALSE(a.isInTransition(layer));
}

// Six seconds leave room for a second reload if the trigger were not used up by the first.
TEST_F(AnimatorTest, ATriggerFiresOneTransitionOnly) {
    auto& a = animatorWith(game::riflemanController());
    a.setTrigger("ReloadTrg");
    int reloadsStarted = 0;
    bool wasReloading = false;
    for (int i = 0; i < framesFor(6.f); ++i) {
        app.frame(kFrame);
        auto next = a.nextState(game::kRiflemanReloadLayer);
        // Counting the state as either next or current joins fade-in and playback into one
        // stretch, so the rising edge below counts one reload once.
        bool reloading = a.isInState(game::kRiflemanReloadLayer, "Rifle_Reload_2") || next.isName("Rifle_Reload_2");
        if (reloading && !wasReloading) ++reloadsStarted;
        wasReloading = reloading;
    }
    EXPECT_EQ(reloadsStarted, 1);
    // The hit layer did not react to the reload trigger.
    EXPECT_TRUE(a.isInState(game::kRiflemanHitLayer, "Empty"));
}

// The exit time is half of a one-second clip. At 0.25 seconds the condition holds but the
// transition may not fire, and the trigger must not be lost; at 0.55 the exit point has passed,
// the transition fires and the trigger is cleared.
TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesIt) {
    auto& a = animatorWith(twoStates({"", "", {{"t", ConditionMode::If}}, 0.5f, 0}));
    a.setTrigger("t");
    run(app, 0.25f);
    EXPECT_TRUE(a.isInState(0, "A"));
    EXPECT_TRUE(a.getBool("t")) << "still pending before the exit time";
    run(app, 0.3f);
    EXPECT_TRUE(a.isInState(0, "B"));
    EXPECT_FALSE(a.getBool("t"));
}

// One row of the condition table: the setter prepares the parameters, and the flag says whether
// the move from "A" to "B" is expected.
struct ConditionCase {
    const char* label;
    eng::TransitionCondition condition;
    std::function<void(Animator&)> set;
    bool fires;
};

// With no exit time and no fade, the condition alone decides, and a tenth of a second is plenty.
// Comparisons are strict, so 0.5 is not greater than 0.5. A missing parameter does not count as
// false, so even IfNot fails on it.
TEST_F(AnimatorTest, ConditionsOnParameters) {
    const ConditionCase cases[] = {
        {"float above threshold", {"f", ConditionMode::Greater, 0.5f}, [](Animator& a) { a.setFloat("f", 0.6f); }, true},
        {"float at threshold is not above", {"f", ConditionMode::Greater, 0.5f}, [](Animator& a) { a.setFloat("f", 0.5f); }, false},
        {"float below threshold", {"f", ConditionMode::Less, 0.5f}, [](Animator& a) { a.setFloat("f", 0.4f); }, true},
        {"float above is not below", {"f", ConditionMode::Less, 0.5f}, [](Animator& a) { a.setFloat("f", 0.7f); }, false},
        {"bool true", {"b", ConditionMode::If}, [](Animator& a) { a.setBool("b", true); }, true},
        {"bool left false", {"b", ConditionMode::If}, [](Animator&) {}, false},
        {"bool false", {"b", ConditionMode::IfNot}, [](Animator&) {}, true},
        {"bool set true fails IfNot", {"b", ConditionMode::IfNot}, [](Animator& a) { a.setBool("b", true); }, false},
        {"int equal", {"i", ConditionMode::Equals, 3}, [](Animator& a) { a.setInteger("i", 3); }, true},
        {"int different", {"i", ConditionMode::Equals, 3}, [](Animator& a) { a.setInteger("i", 2); }, false},
        {"trigger set", {"t", ConditionMode::If}, [](Animator& a) { a.setTrigger("t"); }, true},
        {"trigger set then reset", {"t", ConditionMode::If}, [](Animator& a) { a.setTrigger("t"); a.resetTrigger("t"); }, false},
        {"missing parameter never holds", {"nope", ConditionMode::IfNot}, [](Animator&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto& a = app.createObject("character").addComponent<Animator>(twoStates({"", "", {c.condition}, std::nullopt, 0}));
        // Values set before the animator has started must survive its start, otherwise the rows
        // that expect a move would fail.
        c.set(a);  // before its first frame
        run(app, 0.1f);
        EXPECT_EQ(a.isInState(0, "B"), c.fires);
    }
}

// The clip lasts one second, so an exit time of 0.75 is also 0.75 seconds; without conditions the
// transition fires there by itself.
TEST_F(AnimatorTest, ExitTimeOfAOneShotState) {
    auto& a = animatorWith(twoStates({"", "", {}, 0.75f, 0}));
    float took = secondsUntil(app, [&] { return a.isInState(0, "B"); });
    EXPECT_NEAR(took, 0.75f, 1.5f * kFrame);
}

// The exit point at 0.75 is passed while the flag is still false. Setting the flag at 0.9 does not
// fire late: at 1.4 the state is still "A", and the move comes at 1.75, the same point in the
// second loop.
TEST_F(AnimatorTest, ALoopingStateOffersItsExitTimeOncePerLoop) {
    auto& a = animatorWith(twoStates({"", "", {{"b", ConditionMode::If}}, 0.75f, 0}, /*aLoops=*/true));
    run(app, 0.9f);  // past this loop's exit point
    a.setBool("b", true);
    run(app, 0.5f);
    EXPECT_TRUE(a.isInState(0, "A")) << "waits for the next loop";
    float took = secondsUntil(app, [&] { return a.isInState(0, "B"); });
    EXPECT_NEAR(0.9f + 0.5f + took, 1.75f, 2 * kFrame);
}

// Normalized time counts clip lengths since entry and does not return to zero on a loop, nor stop
// at 1 for a one-shot state. The flag is never set, so "A" is never left.
TEST_F(AnimatorTest, NormalizedTimeIsUnwrapped) {
    auto& a = animatorWith(twoStates({"", "", {{"b", ConditionMode::If}}, std::nullopt, 0}, /*aLoops=*/true));
    run(app, 1.5f);
    EXPECT_NEAR(a.currentState(0).normalizedTime, 1.5f, 2 * kFrame);
    auto& oneShot = animatorWith(twoStates({"", "", {{"b", ConditionMode::If}}, std::nullopt, 0}, false));
    run(app, 2.f);
    EXPECT_NEAR(oneShot.currentState(0).normalizedTime, 2.f, 2 * kFrame);
}

// A quarter second into a half-second fade gives progress 0.5. The clock of "B" starts with the
// fade, not at its end, so after 0.55 seconds its one-second clip stands at 0.55.
TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilItEnds) {
    auto& a = animatorWith(twoStates({"", "", {{"b", ConditionMode::If}}, std::nullopt, 0.5f}));
    a.setBool("b", true);
    run(app, 0.25f);
    EXPECT_TRUE(a.isInState(0, "A"));
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_NEAR(a.transitionProgress(0), 0.5f, 0.05f);
    EXPECT_TRUE(a.nextState(0).isName("B"));
    run(app, 0.3f);
    EXPECT_TRUE(a.isInState(0, "B"));
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_NEAR(a.currentState(0).normalizedTime, 0.55f, 2 * kFrame) << "B played during the fade";
}

// A trigger set while time stands still is kept but not acted on. After resuming, 0.2 seconds must
// cover the whole fade-in, since the reload is expected as the current state.
TEST_F(AnimatorTest, TimeScaleZeroFreezesStatesAndTransitions) {
    auto& a = animatorWith(game::riflemanController());
    run(app, 0.5f);
    float before = a.currentState(0).normalizedTime;
    app.setTimeScale(0);
    a.setTrigger("ReloadTrg");
    run(app, 1.f);
    EXPECT_FLOAT_EQ(a.currentState(0).normalizedTime, before);
    EXPECT_TRUE(a.isInState(game::kRiflemanReloadLayer, "Empty"));
    EXPECT_FALSE(a.isInTransition(game::kRiflemanReloadLayer));
    app.setTimeScale(1);
    run(app, 0.2f);
    EXPECT_TRUE(a.isInState(game::kRiflemanReloadLayer, "Rifle_Reload_2")) << "the pending trigger fires on resume";
    EXPECT_GT(a.currentState(0).normalizedTime, before);
}

// Half speed for one second plays half a second of the two-second clip, which gives 0.25. The
// other animator is disabled before its first frame and must not advance at all.
TEST_F(AnimatorTest, SpeedAndEnabledScaleTheClock) {
    auto& half = app.createObject("half").addComponent<Animator>(game::riflemanController());
    half.speed = 0.5f;
    auto& off = app.createObject("off").addComponent<Animator>(game::riflemanController());
    off.setEnabled(false);
    run(app, 1.f);
    EXPECT_NEAR(half.currentState(0).normalizedTime, 0.25f, 2 * kFrame);  // "Idle" is two seconds long
    EXPECT_FLOAT_EQ(off.currentState(0).normalizedTime, 0.f);
}

TEST_F(AnimatorTest, MisusedParametersAreIgnoredAndLoggedOnce) {
    auto& a = animatorWith(game::riflemanController());
    // The log record is shared by the whole process, so lines left by earlier tests have to go
    // before any are counted.
    eng::LogRecord::instance().clear();
    a.setFloat("NoSuchParameter", 1);
    a.setFloat("NoSuchParameter", 2);
    EXPECT_EQ(a.getFloat("NoSuchParameter"), 0.f);
    a.setBool("ReloadTrg", true);  // a trigger is not a bool
    a.setFloat("IsShoot", 1);      // nor is a bool a float
    EXPECT_FALSE(a.getBool("ReloadTrg"));
    EXPECT_FALSE(a.getBool("IsShoot"));
    EXPECT_EQ(a.currentState(7).name, "");
    // Two writes and one read of the unknown name must leave a single line. The out-of-range layer
    // above returns a state with an empty name and logs its own message.
    int missing = 0;
    for (const auto& line : eng::LogRecord::instance().lines())
        if (line.text.find("'NoSuchParameter' does not exist") != std::string::npos) ++missing;
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(eng::LogRecord::instance().contains("Invalid layer index 7"));
}

// The hit plays on layer 1 while layer 0 goes on walking. "Walk" is still true when the death
// trigger is set, so the death state must not give way to it; three seconds also let the hit layer
// return to "Empty".
TEST_F(AnimatorTest, GroundEnemyWalksReactsToHitsAndStaysDead) {
    auto& a = animatorWith(game::groundEnemyController());
    a.setBool("Walk", true);
    run(app, 0.5f);
    EXPECT_TRUE(a.isInState(0, "Walk"));
    a.setTrigger("HitTrg");
    run(app, 0.2f);
    EXPECT_TRUE(a.isInState(1, "Hit_Reaction"));
    a.setTrigger("Death");
    run(app, 3.f);
    EXPECT_TRUE(a.isInState(0, "Death")) << "walking on does not lift the body";
    EXPECT_TRUE(a.isInState(1, "Empty"));
}

// The flag stays true for the whole two seconds. If it kept re-entering the death state,
// normalized time would fall back each time and could not pass 1.
TEST_F(AnimatorTest, RepeatedDeathFlagDoesNotRestartTheDeath) {
    auto& a = animatorWith(game::riflemanController());
    a.setBool("IsDead", true);
    run(app, 2.f);
    ASSERT_TRUE(a.isInState(0, "Death"));
    EXPECT_GT(a.currentState(0).normalizedTime, 1.f);
}

}  // namespace
