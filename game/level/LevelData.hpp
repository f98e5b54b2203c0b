#pragma once
// One level of the mission scene as plain data, read from content/levels/<name>.xml by LevelReader
// and turned into scene objects by LevelWorld (the static world) and by the mission's builders (the
// actors). Nothing here touches the scene.
//
// Units: metres, seconds, degrees; +y up, +z north. A yaw turns +z towards +x. Steps and every other
// index are 0-based, as the stage controller counts them (CurrentStep 0 is the first step).
//
// The enumerations carry the values and names of the game's components (SniperEnemies, HeliAIController,
// EnemyAIController, Animal), so that the components can take them as they are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// The rifleman's kind (SniperEnemies.TypeOfEnemies).
enum class Enemies { Select = 0, Chief = 1, Commandor = 2, Soldier = 3, Ranger = 4, Roof = 5, rocketLauncher = 6 };

// The rifleman's behaviour (SniperEnemies.CurrentBehave).
enum class Behave {
    Select = 0,
    STANDING = 1,
    AIMING_RANDOM = 2,
    AIMING_PLAYER = 3,
    Crouching = 4,
    WALKING = 5,
    RUNING = 6,
    AIMING_WALKING = 7,
    AIMING_WALKING_PLAYER = 8,
    AIMING_RUNING = 9,
    AIMING_RUNING_PLAYER = 10,
    StandingRoof = 11,
};

enum class HeliTask { SkyDivers = 0, Fire = 1, None = 2 };
enum class HeliDestroyType { None = 0, SpecialType = 1, EnemiesType = 2 };
// The walker's patrol (EnemyAIController.enemyType): Simple walks its path from the start.
enum class EnemyType { None = 0, Simple = 1 };
enum class Animals { Deer = 0, Bear = 1, Rhino = 2, Rabit = 3 };
// How a helicopter's path mover carries on at the end of its path.
enum class FlightLoop { None, Loop, PingPong };

// Names of the enumerations' values, as level files and the game's logs write them. Matched exactly.
template <class E>
struct Named {
    E value;
    std::string_view name;
};

// The kind labels the rifleman's set-up writes to MyName. Select has none: a rifleman of a level
// always names its kind.
inline constexpr Named<Enemies> kKindLabels[] = {
    {Enemies::Chief, "Chiefs"},   {Enemies::Commandor, "Commandors"}, {Enemies::Soldier, "Soldiers"},
    {Enemies::Ranger, "Rangers"}, {Enemies::Roof, "RoofTarget"},      {Enemies::rocketLauncher, "rocketLauncher"},
};
inline constexpr Named<Enemies> kKindNames[] = {
    {Enemies::Select, "Select"},
    {Enemies::Chief, "Chief"},
    {Enemies::Commandor, "Commandor"},
    {Enemies::Soldier, "Soldier"},
    {Enemies::Ranger, "Ranger"},
    {Enemies::Roof, "Roof"},
    {Enemies::rocketLauncher, "rocketLauncher"},
};
inline constexpr Named<Behave> kBehaveNames[] = {
    {Behave::Select, "Select"},
    {Behave::STANDING, "STANDING"},
    {Behave::AIMING_RANDOM, "AIMING_RANDOM"},
    {Behave::AIMING_PLAYER, "AIMING_PLAYER"},
    {Behave::Crouching, "Crouching"},
    {Behave::WALKING, "WALKING"},
    {Behave::RUNING, "RUNING"},
    {Behave::AIMING_WALKING, "AIMING_WALKING"},
    {Behave::AIMING_WALKING_PLAYER, "AIMING_WALKING_PLAYER"},
    {Behave::AIMING_RUNING, "AIMING_RUNING"},
    {Behave::AIMING_RUNING_PLAYER, "AIMING_RUNING_PLAYER"},
    {Behave::StandingRoof, "StandingRoof"},
};
// The light a level is played in: the season's day or dusk look, or a night in the city.
enum class TimeOfDay { Day, Dusk, Night };
inline constexpr Named<TimeOfDay> kTimeOfDayNames[] = {
    {TimeOfDay::Day, "day"}, {TimeOfDay::Dusk, "dusk"}, {TimeOfDay::Night, "night"}};
inline constexpr Named<HeliTask> kHeliTaskNames[] = {
    {HeliTask::SkyDivers, "SkyDivers"}, {HeliTask::Fire, "Fire"}, {HeliTask::None, "None"}};
inline constexpr Named<HeliDestroyType> kHeliDestroyTypeNames[] = {
    {HeliDestroyType::None, "None"},
    {HeliDestroyType::SpecialType, "SpecialType"},
    {HeliDestroyType::EnemiesType, "EnemiesType"},
};
inline constexpr Named<EnemyType> kEnemyTypeNames[] = {{EnemyType::None, "None"}, {EnemyType::Simple, "Simple"}};
inline constexpr Named<Animals> kAnimalNames[] = {
    {Animals::Deer, "Deer"}, {Animals::Bear, "Bear"}, {Animals::Rhino, "Rhino"}, {Animals::Rabit, "Rabit"}};
inline constexpr Named<FlightLoop> kFlightLoopNames[] = {
    {FlightLoop::None, "None"}, {FlightLoop::Loop, "Loop"}, {FlightLoop::PingPong, "PingPong"}};

template <class E, std::size_t N>
constexpr std::string_view nameIn(const Named<E> (&table)[N], E value) {
    for (const Named<E>& entry : table)
        if (entry.value == value) return entry.name;
    return {};
}
template <class E, std::size_t N>
constexpr std::optional<E> valueIn(const Named<E> (&table)[N], std::string_view name) {
    for (const Named<E>& entry : table)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

constexpr std::string_view kindLabel(Enemies kind) { return nameIn(kKindLabels, kind); }
constexpr std::string_view nameOf(Enemies kind) { return nameIn(kKindNames, kind); }
constexpr std::string_view nameOf(Behave behaviour) { return nameIn(kBehaveNames, behaviour); }
constexpr std::string_view nameOf(HeliTask task) { return nameIn(kHeliTaskNames, task); }
constexpr std::string_view nameOf(HeliDestroyType type) { return nameIn(kHeliDestroyTypeNames, type); }
constexpr std::string_view nameOf(EnemyType type) { return nameIn(kEnemyTypeNames, type); }
constexpr std::string_view nameOf(Animals species) { return nameIn(kAnimalNames, species); }
constexpr std::string_view nameOf(FlightLoop loop) { return nameIn(kFlightLoopNames, loop); }

// Where something stands and which way it faces, and where the level file says so ("file:line:column"
// of its element, for the level tools' messages; empty for a placement made in code).
struct Placement {
    eng::Vec3 position{0};
    float yaw = 0;
    std::string at;
};

// ---------------------------------------------------------------------------------------------------
// Static geometry

enum class PieceKind { Ground, Building, Roof, Wall, Cover, Ramp, Water };
// The element names of the pieces.
inline constexpr Named<PieceKind> kPieceKindNames[] = {
    {PieceKind::Ground, "Ground"}, {PieceKind::Building, "Building"}, {PieceKind::Roof, "Roof"},
    {PieceKind::Wall, "Wall"},     {PieceKind::Cover, "Cover"},       {PieceKind::Ramp, "Ramp"},
    {PieceKind::Water, "Water"},
};
constexpr std::string_view nameOf(PieceKind kind) { return nameIn(kPieceKindNames, kind); }

// One piece of the level's static geometry.
//   Ground, Water: a slab whose top surface is centred on `position`; size = (width, thickness, depth).
//   Building, Roof, Wall, Cover: a box standing on `position` (the centre of its base); size = (width,
//     height, depth) along its own axes, turned by `yaw`. A building's top is its roof.
//   Ramp: a sloping slab whose top runs from `from` to `to` (the middles of its two ends); size.x is
//     its width and size.y its thickness below the walking surface.
struct GeometryPiece {
    PieceKind kind = PieceKind::Ground;
    std::string name;
    eng::Vec3 position{0};
    eng::Vec3 size{0};
    float yaw = 0;
    eng::Vec3 from{0}, to{0};
    std::string material;  // a material name the renderer knows
    eng::Vec4 color{1};
};

// Scenery placed by hand: drawn, never solid (it stops no bullet and no walker), so it stands clear of
// paths and lines of fire. The city's generated detail (windows, parapets, roof gear, kerbs, lamps, the
// skyline) needs no element: it comes from the pieces (game/level/CityDressing.hpp).
enum class PropKind { LampPost, Bench, Tree, ParkedCar, WaterTank, Antenna, Vent };
inline constexpr Named<PropKind> kPropKindNames[] = {
    {PropKind::LampPost, "LampPost"}, {PropKind::Bench, "Bench"},        {PropKind::Tree, "Tree"},
    {PropKind::ParkedCar, "ParkedCar"}, {PropKind::WaterTank, "WaterTank"}, {PropKind::Antenna, "Antenna"},
    {PropKind::Vent, "Vent"},
};

// What a level is dressed as beyond its own pieces: a city (windows, streets, roof gear, the skyline) or
// nothing (open country, ruins: the pieces and the props alone).
enum class Dressing { City, None };
inline constexpr Named<Dressing> kDressingNames[] = {{Dressing::City, "city"}, {Dressing::None, "none"}};

struct PropData {
    PropKind kind = PropKind::LampPost;
    Placement placement;
    std::optional<eng::Vec4> color;  // a car's paint, a tree's leaves; unset: the kind's own
};

// ---------------------------------------------------------------------------------------------------
// Enemies

// Every setting of one rifleman (SniperEnemies), after its kind's template and its own attributes.
struct RiflemanData {
    std::string name;
    Enemies kind = Enemies::Select;
    Behave behaviour = Behave::STANDING;
    Placement placement;

    float Health = 100;
    int score = 0;
    int cashReward = 0;
    float fireRate = 0.5f;  // seconds between two bullets
    float walkSpeed = 4;
    float _walkSpeedAnim = 0.2f;
    float runSpeed = 10;
    float _runSpeedAnim = 0.8f;
    float aimingX = 0;  // sway amplitudes ("HorAimAngle", "VerAimAngle")
    float aimingY = 0;
    std::vector<float> StandingAnim;  // candidate "StandingPose" values of the standing idle
    int indexOfStandingAnim = 0;
    bool randomStanding = false;
    bool PingPong = false;  // alert points visited cyclically
    bool ragdoll = false;   // a ragdoll takes the body's place at death
    std::optional<float> bulletDamage;  // each of its bullets to the player; unset: the bullet template's own
    std::vector<eng::Vec3> WalkingPoints;
    std::vector<eng::Vec3> AlertPoints;

    // The label the rifleman's set-up writes to MyName.
    std::string_view MyName() const { return kindLabel(kind); }
};

// A commando that a helicopter drops (SkyDiver); after landing it fights as `rifleman`, whose
// AlertPoints start with the landing point and whose Health is also its health in the air.
struct SkyDiverData {
    std::string name = "Commando Sky Diver";
    RiflemanData rifleman;
    eng::Vec3 AlertPos{0};          // landing point
    std::vector<int> noDropPoints;  // waypoint indexes of the helicopter's path where it is not dropped
    int stepIndex = 0;              // the step whose enemy group must be active for the drop
};

struct HelicopterData {
    std::string name;
    Placement placement;          // where it waits before its flight
    std::vector<eng::Vec3> path;  // waypoints, flown in order from the first
    float speed = 0;              // flight speed, units per second
    FlightLoop loop = FlightLoop::Loop;
    HeliTask heliTask = HeliTask::None;
    HeliDestroyType heliDestroyType = HeliDestroyType::None;
    float delayTime = 0;     // longest wait at a waypoint of a Fire helicopter
    bool startMove = false;  // flies as soon as it starts
    float power = 0;         // engine strength
    float range = 0;         // gun reach
    std::optional<eng::Vec3> cityTarget;
    std::vector<SkyDiverData> skyDivers;  // in drop order
};

// An enemy car (CarMoveAndDestory).
struct CarData {
    std::string name;
    Placement placement;
    std::vector<eng::Vec3> path;
    float speed = 0;  // its navigation agent's speed
    float currentHealth = 50;
    float destoryForce = 0;
    bool moveOnPath = false;  // drives its path from the moment its step is active
};

// A simple walking enemy (EnemyAIController).
struct WalkerData {
    std::string name;
    Placement placement;
    EnemyType enemyType = EnemyType::Simple;
    std::vector<eng::Vec3> path;
    float speed = 0;  // its navigation agent's speed
    float Health = 50;
};

// One step: a group of enemies and the player's firing position while they live. The stage
// controller counts the step's enemies as the children of its group (every entry below is one) and
// the sky divers that join the step (LevelData::skyDiversOf).
struct StepData {
    std::string positionName;  // the firing position's object name
    Placement firingPosition;
    std::vector<RiflemanData> riflemen;
    std::vector<CarData> cars;
    std::vector<WalkerData> walkers;
    std::vector<HelicopterData> helicopters;  // EnemiesType helicopters: each counts as one enemy

    int enemyCount() const;
};

// ---------------------------------------------------------------------------------------------------
// Level-wide actors

struct DoorLeafData {
    enum class Rotation { X = 0, Y = 1, Z = 2 };
    enum class Hinge { Left, Right };
    std::string Name;  // also the name of its open-rotation holder
    Hinge hinge = Hinge::Left;
    Rotation rotation = Rotation::Y;
    float rotationValue = 90;  // open angle, degrees
    float speed = 1;
};

inline constexpr Named<DoorLeafData::Rotation> kRotationNames[] = {
    {DoorLeafData::Rotation::X, "X"}, {DoorLeafData::Rotation::Y, "Y"}, {DoorLeafData::Rotation::Z, "Z"}};
inline constexpr Named<DoorLeafData::Hinge> kHingeNames[] = {{DoorLeafData::Hinge::Left, "left"},
                                                             {DoorLeafData::Hinge::Right, "right"}};

// An automatic door (AutomaticDoorSystem): a frame in a gap the player walks through, a trigger zone
// around it and one or two leaves.
struct DoorData {
    std::string name;
    Placement placement;  // the middle of the doorway's sill; the passage runs along the door's +z
    float width = 0;
    float height = 0;
    float triggerDepth = 4;  // length of the trigger zone along the passage
    std::vector<std::string> tags{"Player"};
    std::vector<DoorLeafData> leaves;
};

struct SpawnerData {
    std::string name;
    eng::Vec3 position{0};
    std::string ObjectSpawn;  // the template it copies
    float TimeSpawn = 20;
    float ObjectCount = 0;
    int Radiun = 0;
};

struct AnimalData {
    std::string name;
    Animals TypeOfAnimal = Animals::Deer;
    Placement placement;
    float walkRadius = 5;
};

// ---------------------------------------------------------------------------------------------------

struct LevelData {
    std::string source;     // the file it was read from, for messages
    std::string LevelName;  // a label for editors and the log
    std::string at;         // "file:line:column" of the <Level> element
    bool tutorial = false;  // the tutorial's pop-ups come on arrival at each firing position
    TimeOfDay timeOfDay = TimeOfDay::Day;
    std::vector<GeometryPiece> geometry;
    std::vector<PropData> props;  // <Prop> elements of <Geometry>
    Dressing dressing = Dressing::City;
    Placement PlayerStartingPoint;
    std::vector<StepData> steps;
    std::vector<HelicopterData> helicopters;  // not in a step: special ones and the invulnerable
    std::vector<DoorData> doors;
    std::vector<SpawnerData> spawners;
    std::vector<AnimalData> animals;

    // The stage controller's totalEnemy: the enemies of every step, sky divers included.
    int totalEnemy() const;
    // The sky divers of every helicopter that join step `step` (each counts as one of its enemies).
    int skyDiversOf(int step) const;
    // Riflemen of a kind: in the steps, and the sky divers, who fight as riflemen of their kind once landed
    // (the catalogue's counts are these).
    int countOf(Enemies kind) const;
    // The helicopters whose destruction wins the level (specialHeli).
    std::vector<const HelicopterData*> specialHelicopters() const;
};

}  // namespace game
