#pragma once
// Builds the static world of a level into the scene: its geometry as solid, visible objects, the marker
// objects the mission's components take their positions from, the step groups, the doors, and the
// navigation mesh of that geometry.
//
// The level's root stands at the world origin: the level's coordinates are world coordinates, and the
// navigation mesh is built in them.
//
// Object tree (names in quotes; <...> from the level data):
//   <LevelName>                      CurrentLevel: the level's root
//     "Geometry"
//       <piece name>                 ShapeRenderer + MeshCollider, layer kWorldLayer; tagged "Ground"
//                                    when one stands on it (ground, roof slabs, ramps)
//         "Roof"                     (buildings) the roof's MeshCollider, tagged "Ground"
//       <door name> "Frame"          the door's posts and lintel
//     "Dressing"                     drawn detail from the pieces, no colliders (CityDressing.hpp)
//     "PlayerStartingPoint"
//     <firing position name>         one per step ("PlayerPosition <step>" unless named)
//     "Step <n>"                     inactive, empty: the step's enemies go below it, and nothing else
//     "Markers"
//       <enemy name> "Points"        "AlertPoint <i>", "WalkingPoint <i>"; a sky diver's AlertPoint 0 is
//                                    its landing point (AlertPos)
//       <car / walker / helicopter name> "Path"   "Waypoint <i>"
//       <helicopter name> "cityTarget"
//     <door name>                    inactive until the stage set-up: the trigger zone (a trigger
//                                    BoxCollider) and the leaves as its direct children
//       <leaf Name>                  the leaf's hinge, turned by the door system
//         "Panel"                    ShapeRenderer + BoxCollider

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "engine/nav/NavMeshCache.hpp"
#include "engine/nav/NavMeshGeometry.hpp"
#include "engine/physics/Layers.hpp"
#include "game/level/LevelData.hpp"

namespace game {

// The layer of the level's static geometry (and door leaves): the default layer, which shots and the
// walker's ground checks see. Enemy hit zones (22) and the characters' movement capsules (8) have
// layers of their own (see docs/conventions.md).
inline constexpr int kWorldLayer = eng::kDefaultLayer;
// The tag of every surface one stands on: sky divers land when their ground check meets it.
inline constexpr std::string_view kGroundTag = "Ground";

using ObjectRef = eng::Ref<eng::GameObject>;

struct PathObjects {
    ObjectRef path;
    std::vector<ObjectRef> waypoints;
};

struct RiflemanMarkers {
    ObjectRef holder;
    std::vector<ObjectRef> AlertPoints;
    std::vector<ObjectRef> WalkingPoints;
};

struct HelicopterMarkers {
    PathObjects path;
    ObjectRef cityTarget;                 // null without one
    std::vector<RiflemanMarkers> divers;  // in the order of its sky divers
};

struct StepObjects {
    ObjectRef group;           // Enemies[step]
    ObjectRef firingPosition;  // PlayerPosition[step]
    std::vector<RiflemanMarkers> riflemen;
    std::vector<PathObjects> cars;
    std::vector<PathObjects> walkers;
    std::vector<HelicopterMarkers> helicopters;
};

struct DoorObjects {
    ObjectRef system;               // carries the trigger zone; inactive until the stage set-up
    std::vector<ObjectRef> leaves;  // in the order of the door's leaves
};

// What the mission's components are wired to, in the order of the level data.
struct LevelObjects {
    ObjectRef root;
    ObjectRef geometry;
    ObjectRef markers;
    ObjectRef playerStart;
    std::vector<StepObjects> steps;
    std::vector<HelicopterMarkers> helicopters;  // the level's own (not in a step)
    std::vector<DoorObjects> doors;
};

// Creates the level's objects under `parent` (at the scene's root when null; an unscaled parent), its
// root placed at the world origin.
LevelObjects buildLevelWorld(eng::Application& app, const LevelData& level, eng::GameObject* parent = nullptr);

// The triangles and solids the level's navigation mesh is built from: every piece but water, and the
// door frames' posts. Door leaves, lintels and actors are not part of it.
eng::NavMeshGeometry navigationGeometry(const LevelData& level);

// Makes the level's navigation mesh the run's current one: read from `cacheDirectory` when this
// geometry was built before, otherwise built and filed there. Nothing (and one error logged) when the
// mesh can't be built.
std::optional<eng::NavMeshSource> loadLevelNavigation(eng::Application& app, const LevelData& level,
                                                      const std::filesystem::path& cacheDirectory);

}  // namespace game
