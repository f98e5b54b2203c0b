/*
 * Checks controller definitions as plain data, without running an animator. The game's own
 * controllers must report no problems and hold the names the game code relies on, while one
 * deliberately broken controller shows that problems() finds each kind of mistake.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.hpp"
#include "game/enemies/AnimatorDefs.hpp"

using eng::AnimatorController;
using eng::ConditionMode;
using eng::ParameterType;

namespace {

// Comparing with an empty list, rather than testing for emptiness, makes a failure print the
// problems themselves.
TEST(AnimatorControllers, TheCharactersControllersAreWellFormed) {
    const std::pair<const char*, std::shared_ptr<const AnimatorController>> controllers[] = {
        {"rifleman", game::riflemanController()},
        {"sky diver", game::skyDiverController()},
        {"parachute", game::parachuteController()},
        {"ground enemy", game::groundEnemyController()},
    };
    for (const auto& [label, c] : controllers) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->problems(), std::vector<std::string>{});
    }
}

// Names and types are both checked, because an animator ignores a write to an unknown name or one
// of the wrong type, and such a slip would otherwise show only as a missing animation.
TEST(AnimatorControllers, TheRiflemanHasTheParametersTheEnemyWrites) {
    auto c = game::riflemanController();
    const std::pair<const char*, ParameterType> expected[] = {
        {"IsDead", ParameterType::Bool},        {"VerAimAngle", ParameterType::Float}, {"HorAimAngle", ParameterType::Float},
        {"Vertical", ParameterType::Float},     {"Horizontal", ParameterType::Float},  {"InputMagnitude", ParameterType::Float},
        {"IsShoot", ParameterType::Bool},       {"IsStopRU", ParameterType::Bool},     {"IsStopLU", ParameterType::Bool},
        {"StandingPose", ParameterType::Float}, {"IsReload", ParameterType::Bool},     {"ReloadTrg", ParameterType::Trigger},
        {"HitTrg", ParameterType::Trigger},
    };
    for (const auto& [name, type] : expected) {
        SCOPED_TRACE(name);
        const auto* p = c->parameter(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, type);
    }
    // Four layers are required before the reload layer is searched. A state index of zero or more
    // means the state was found.
    ASSERT_GE(c->layers.size(), 4u);
    EXPECT_GE(c->stateIndex(game::kRiflemanReloadLayer, "Rifle_Reload_2"), 0);
}

// Each mistake is planted once: a repeated parameter, a missing default state, a clip of zero
// length, four bad transitions and a pose that names an absent state.
TEST(AnimatorControllers, ProblemsNameTheMistakes) {
    AnimatorController c;
    c.parameters = {{"speed", ParameterType::Float}, {"go", ParameterType::Trigger}, {"go", ParameterType::Bool}};
    eng::AnimatorLayerDef layer{"Base", {{"Idle", 1.f, true}, {"Broken", 0.f, false}}, "Missing", {}};
    layer.transitions = {
        {"Idle", "Nowhere", {{"go", ConditionMode::If}}, std::nullopt, 0.1f},
        {"Idle", "Broken", {{"absent", ConditionMode::If}}, std::nullopt, 0.1f},
        {"Idle", "Broken", {{"speed", ConditionMode::If}}, std::nullopt, 0.1f},
        {"Broken", "Idle", {}, std::nullopt, 0.1f},
    };
    c.layers = {layer};
    c.pose.reload = {0, "Reloading"};
    auto problems = c.problems();
    const char* expected[] = {"declared twice", "default state 'Missing'", "'Broken' has no length",
                              "unknown destination", "'absent' does not exist", "does not fit parameter 'speed'",
                              "neither conditions nor exit time", "pose: state 'Reloading'"};
    for (const char* fragment : expected) {
        bool found = false;
        for (const auto& p : problems) found = found || p.find(fragment) != std::string::npos;
        EXPECT_TRUE(found) << "no problem mentions: " << fragment;
    }
    // The equal count rules out extra reports: eight mistakes must give exactly eight problems, so
    // one mistake may not be reported twice.
    EXPECT_EQ(problems.size(), std::size(expected));
}

}  // namespace
