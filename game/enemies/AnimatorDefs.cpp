/*
 * Describes the characters' state machines as plain data and hands each out as one shared,
 * read-only object. Small helpers build the transitions and the reaction layers, the build
 * functions assemble them into controllers, and the public functions keep the results. The pose
 * settings point back at the layers by index and at states and parameters by name. These are bare
 * numbers and strings that the compiler cannot match up, so a renamed state or a moved layer must
 * be changed in both places.
 */
#include "game/enemies/AnimatorDefs.hpp"

namespace game {

using eng::AnimatorController;
using eng::AnimatorLayerDef;
using eng::AnimatorTransition;
using eng::ConditionMode;
using eng::ParameterType;

namespace {

// Makes a transition with a single condition and no exit time, so it depends on the parameter
// alone and not on how far the state has played. An empty `from` stands for any state.
AnimatorTransition when(std::string from, std::string to, std::string parameter, ConditionMode mode,
                        float threshold = 0, float duration = 0.1f) {
    return {std::move(from), std::move(to), {{std::move(parameter), mode, threshold}}, std::nullopt, duration};
}

// The counterpart of when(): no condition, only an exit time, where 1 means the state has played
// through once.
AnimatorTransition afterPlaying(std::string from, std::string to, float exitTime, float duration) {
    return {std::move(from), std::move(to), {}, exitTime, duration};
}

// "Empty" at rest; `reaction` plays once on `trigger` and hands back. A new trigger during the
// reaction starts it over.
AnimatorLayerDef oneShotLayer(std::string name, std::string reaction, float seconds, std::string trigger) {
    // `reaction` is copied here rather than moved, because the transitions below still need the
    // name.
    AnimatorLayerDef layer{std::move(name), {{"Empty", 1.f, true}, {reaction, seconds, false}}, "Empty", {}};
    layer.transitions = {
        when("Empty", reaction, trigger, ConditionMode::If, 0, 0.05f),
        when(reaction, reaction, trigger, ConditionMode::If, 0, 0),
        afterPlaying(reaction, "Empty", 1.f, 0.15f),
    };
    return layer;
}

AnimatorController buildRifleman() {
    AnimatorController c;
    c.name = "Rifleman";
    c.parameters = {
        {"IsDead", ParameterType::Bool},          {"VerAimAngle", ParameterType::Float},
        {"HorAimAngle", ParameterType::Float},    {"Vertical", ParameterType::Float},
        {"Horizontal", ParameterType::Float},     {"InputMagnitude", ParameterType::Float},
        {"StandingPose", ParameterType::Float},   {"IsShoot", ParameterType::Bool},
        {"IsStopRU", ParameterType::Bool},        {"IsStopLU", ParameterType::Bool},
        {"IsReload", ParameterType::Bool},        {"ReloadTrg", ParameterType::Trigger},
        {"HitTrg", ParameterType::Trigger},
    };

    AnimatorLayerDef base{"Base Layer", {}, "Idle", {}};
    // "Vertical" is 0.2 walking and 0.8 running: one stride cycle a second walking, four running.
    base.states = {{"Idle", 2.f, true}, {"Locomotion", 1.f, true, 5.f, "Vertical"}, {"Death", 1.2f, false}};
    // Nothing leads out of "Death", so it is final. "Idle" and "Locomotion" share the threshold
    // 0.05 from opposite sides: at exactly 0.05 neither "Vertical" condition holds and the current
    // state stays.
    base.transitions = {
        when("", "Death", "IsDead", ConditionMode::If, 0, 0.1f),
        when("Idle", "Locomotion", "Vertical", ConditionMode::Greater, 0.05f, 0.2f),
        when("Locomotion", "Idle", "IsStopRU", ConditionMode::If, 0, 0.2f),
        when("Locomotion", "Idle", "Vertical", ConditionMode::Less, 0.05f, 0.2f),
    };

    // "Shoot" loops every half second, so the firing motion repeats for as long as "IsShoot" stays
    // true.
    AnimatorLayerDef upper{"Upper Body", {{"Aim", 1.f, true}, {"Shoot", 0.5f, true}}, "Aim", {}};
    upper.transitions = {
        when("Aim", "Shoot", "IsShoot", ConditionMode::If, 0, 0.05f),
        when("Shoot", "Aim", "IsShoot", ConditionMode::IfNot, 0, 0.1f),
    };

    // The order here gives the layers their indices and must agree with the kRifleman layer
    // constants in the header, 0 to 3, which the pose links below use.
    c.layers = {base, upper, oneShotLayer("Hit", "Hit_Reaction", 0.6f, "HitTrg"),
                oneShotLayer("Reload", "Rifle_Reload_2", kRifleReloadSeconds, "ReloadTrg")};

    eng::PoseRig& pose = c.pose;
    pose.aimYawParameter = "HorAimAngle";
    pose.aimPitchParameter = "VerAimAngle";
    pose.crouchParameter = "StandingPose";
    // "StandingPose": 0 the relaxed default, 0.1 crouched aim, 0.3 / 0.4 the launcher's half-kneel,
    // 0.5 and above upright.
    pose.crouchCurve = {{0.f, 0.f}, {0.1f, 1.f}, {0.3f, 0.5f}, {0.4f, 0.3f}, {0.5f, 0.f}};
    pose.moveParameter = "Vertical";
    pose.locomotion = {kRiflemanBaseLayer, "Locomotion"};
    pose.firingParameter = "IsShoot";
    pose.reload = {kRiflemanReloadLayer, "Rifle_Reload_2"};
    pose.hit = {kRiflemanHitLayer, "Hit_Reaction"};
    pose.death = {kRiflemanBaseLayer, "Death"};
    return c;
}

AnimatorController buildSkyDiver() {
    AnimatorController c = buildRifleman();
    c.name = "Sky Diver";
    // A reference into this controller's own copy, so the edits leave the rifleman as he is. The
    // state is appended inside the base layer and no layer is added, so the inherited pose links
    // keep their indices. No transition leads back to "SkyDive"; once left, the rifleman's
    // transitions take over.
    AnimatorLayerDef& base = c.layers[kRiflemanBaseLayer];
    base.states.push_back({"SkyDive", 2.f, true});
    base.defaultState = "SkyDive";
    base.transitions.push_back(when("SkyDive", "Idle", "InputMagnitude", ConditionMode::Greater, 0.25f, 0.3f));
    c.pose.airborne = {kRiflemanBaseLayer, "SkyDive"};
    return c;
}

AnimatorController buildParachute() {
    AnimatorController c;
    c.name = "Parachute";
    c.layers = {{"Base Layer", {{"Parachute_Fold", 1.5f, false}}, "Parachute_Fold", {}}};
    return c;
}

AnimatorController buildGroundEnemy() {
    AnimatorController c;
    c.name = "Ground Enemy";
    c.parameters = {{"Walk", ParameterType::Bool}, {"HitTrg", ParameterType::Trigger}, {"Death", ParameterType::Trigger}};
    AnimatorLayerDef base{"Base Layer", {{"Idle", 2.f, true}, {"Walk", 1.f, true}, {"Death", 1.5f, false}}, "Idle", {}};
    // State and parameter names overlap here: in each call the first two strings are states and
    // the third is the parameter.
    base.transitions = {
        when("", "Death", "Death", ConditionMode::If, 0, 0.1f),
        when("Idle", "Walk", "Walk", ConditionMode::If, 0, 0.2f),
        when("Walk", "Idle", "Walk", ConditionMode::IfNot, 0, 0.2f),
    };
    c.layers = {base, oneShotLayer("Hit", "Hit_Reaction", 0.6f, "HitTrg")};
    // "Walk" is a bool here, where the rifleman's move parameter is a float.
    c.pose.moveParameter = "Walk";
    c.pose.locomotion = {0, "Walk"};
    c.pose.hit = {1, "Hit_Reaction"};
    c.pose.death = {0, "Death"};
    return c;
}

}  // namespace

// The static local is built on the first call and kept until the program ends. Later calls return
// the same object, which is const because its users share it; the three functions below work
// alike.
std::shared_ptr<const AnimatorController> riflemanController() {
    static const auto controller = std::make_shared<const AnimatorController>(buildRifleman());
    return controller;
}

std::shared_ptr<const AnimatorController> skyDiverController() {
    static const auto controller = std::make_shared<const AnimatorController>(buildSkyDiver());
    return controller;
}

std::shared_ptr<const AnimatorController> parachuteController() {
    static const auto controller = std::make_shared<const AnimatorController>(buildParachute());
    return controller;
}

std::shared_ptr<const AnimatorController> groundEnemyController() {
    static const auto controller = std::make_shared<const AnimatorController>(buildGroundEnemy());
    return controller;
}

}  // namespace game
