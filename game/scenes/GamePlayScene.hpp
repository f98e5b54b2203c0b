#pragma once
// The mission scene "GamePlay" (build index 2): one level of the hand-off, its static world and
// navigation, the player with the mission's guns, the enemies and actors of the level, the head-up
// display with the pause menu, tutorial popup and loading templates, and the two mission controllers.
// Built in stages so that the loading overlay shows progress. Object names and the order of waking:
// docs/mission.md.
//
// A hand-off without a playable level (a level number of 0 or less, none at all, or one without a level
// file), a guns file or level with a fault, or a level whose navigation mesh can't be built: one error
// is logged, "NONE" is written under "GameStatus" (no result pending) and "Main" is loaded instead; the
// rest of the scene is not built.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Application.hpp"
#include "game/state/LevelFiles.hpp"

namespace game {

inline constexpr const char* kGamePlaySceneName = "GamePlay";
inline constexpr int kGamePlaySceneIndex = 2;

// Where the mission files the navigation meshes it builds, so a level's next load reads its mesh back.
// Empty: "navcache" next to the preference store, or in the system's temporary directory when the store
// lives in memory. Tests and tools set their own.
// `levelFile`, when set, is the level played instead of the hand-off's (`longshot --level FILE`).
struct MissionFiles {
    std::filesystem::path navCacheDirectory;
    std::filesystem::path levelFile;
};
std::filesystem::path navigationCacheDirectory(eng::Application& app);

// The hand-off's mission: "GPSeason", "GPSeries" and the number under season + series + "_Level"; or
// nothing (and one error logged) when that key is missing or holds 0 or less. Its level file follows
// from all three (docs/levels.md).
std::optional<MissionRef> handOffMission(eng::Application& app);

// The scene as the build lists it.
eng::SceneDef gamePlayScene();

class GamePlayController;
class InputControl;
struct LevelData;

// The level a mission scene plays: its index in its series (the controllers' `level`) and its file,
// by name in the content's levels, or a `file` anywhere on disk when set. A `borrowed` level (another
// series' level, played until the mission has its own) plays without its tutorial.
struct MissionLevelChoice {
    int index = 0;
    std::string levelName;
    std::filesystem::path file;
    bool borrowed = false;
};

// What the scene's own finish may change on the built mission, before anything wakes.
struct MissionParts {
    GamePlayController& controller;
    InputControl& input;
    eng::GameObject& player;
    const LevelData& level;
};

// What sets one mission scene apart from another ("GamePlay", the desert's "GamePlayDesert"); the
// rest of the scene is built alike.
struct MissionSceneKind {
    std::string name;
    int buildIndex = 0;
    // The level of the hand-off; nothing (the fault logged) sends the player back to the menu.
    std::function<std::optional<MissionLevelChoice>(eng::Application&)> chooseLevel;
    // Last: the scene's scenery and its hand-off on the controllers.
    std::function<void(eng::Application&, const MissionParts&)> finish;
};
eng::SceneDef missionScene(MissionSceneKind kind);

}  // namespace game
