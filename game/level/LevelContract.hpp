#pragma once
// What every level must hold to be played, checked on a level whose world is built and whose navigation
// mesh is current in the scene (buildLevelWorld, loadLevelNavigation). The shipped levels' test and
// `longshot level check` run the same checks, so a level maker sees what the test would say.
//
//   - the player's start, every firing position, every enemy and each of its alert points stand on
//     ground (a surface tagged "Ground") with room for a body above;
//   - the player can walk from the start to each step's firing position in turn;
//   - every rifleman, car and walker stands on the navigation mesh and can walk to its alert points,
//     walking points and waypoints in turn; every sky diver from its landing point;
//   - from its step's firing position (and a metre back along the way in, where the walk may stop) the
//     player sees every enemy of the step where it ends up, and every sky diver where it fights;
//   - helicopters fly clear of everything along every leg of their path;
//   - each special helicopter is within the rocket launcher's reach of some firing position, in plain
//     sight, at some waypoint of its path;
//   - when the level is a mission of the catalogue, it holds the chiefs, commandors, rangers and soldiers
//     the catalogue lists for it (sky divers count by their kind; roof snipers, rocket launchers, cars,
//     walkers, helicopters and what spawners make count in none of the four).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "game/level/LevelData.hpp"

namespace game {

// One way a level breaks its contract, where the level file says it ("file:line:column").
struct LevelProblem {
    std::string at;
    std::string message;

    std::string text() const { return at + ": " + message; }
};

// The catalogue's four counts for the level's mission.
struct CatalogueCounts {
    int Chiefs = 0, Commandors = 0, Rangers = 0, Soldiers = 0;
};

// What the checks need from outside the level.
struct ContractFacts {
    std::optional<CatalogueCounts> catalogue;  // the level is that mission of the catalogue
    float rocketRange = 0;                     // the rocket launcher's range (the guns file's "RPG")
};

// The four counts as the catalogue counts them: riflemen of the steps and sky divers, by kind.
CatalogueCounts countsOf(const LevelData& level);

// Every problem of `level`, grouped as the list above runs; none for a level that keeps the contract.
std::vector<LevelProblem> checkLevelContract(eng::Application& app, const LevelData& level, const ContractFacts& facts);

}  // namespace game
