#pragma once
// The desert scene "GamePlayDesert" (build index 6, after the leaderboard, the developer panel and the
// weapon showcase): the series mode's mission
// scene, built as "GamePlay" is (the same stages, controllers, HUD, pause menu and results), on the
// desert levels of the series under "CurrentSeries": "desert_rifle_NN" for the rifle series, fought at
// long range over open sand, "desert_shotgun_NN" for the shotgun series, fought close among ruins. The
// level is the series' current level ("CurrentRifleLevel" / "CurrentShotgunLevel"); the desert's own
// sky and sun (the level's weather in its series document, "sunny" or "cloudy") replace any season's
// look. Object names and the order of waking: docs/mission.md.
//
// A "CurrentSeries" that names no series, a series document that can't be read or holds no level, or
// a level without a file: one error is logged and the player goes back to "Main" with no result.

#include <optional>
#include <string>

#include "engine/core/Application.hpp"
#include "game/state/SeriesLevels.hpp"

namespace game {

inline constexpr int kDesertSceneIndex = 6;

// The series level a desert mission plays.
struct DesertHandOff {
    const SeriesKeys* series = nullptr;
    int levelIndex = 0;  // the entry of the series' document, 0-based
    int levelCount = 0;
    std::string weather;  // the level's own, "" without one
};
// Reads "CurrentSeries", its level key and its document; nothing (one error logged) when they name
// no playable level.
std::optional<DesertHandOff> desertHandOff(eng::Application& app);

// The desert's sky, sun and haze for a level's weather ("cloudy" overcast, anything else clear).
void applyDesertLook(eng::Application& app, const std::string& weather);

eng::SceneDef gamePlayDesertScene();

}  // namespace game
