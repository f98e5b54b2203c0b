#pragma once
// Turns a level's enemies into scene objects: for each step its riflemen, cars and walkers, copied from
// the mission's templates, named as the level names them, placed, given every setting the level holds
// for them and wired to the markers of the level's world. Each is a direct child of its step's group
// (so the stage controller counts them) and wakes when the group is activated. The level's spawners go
// under the level's root.
//
// Helicopters and their sky divers: LevelHelicopters.hpp. Doors and animals are not built here.

#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/scenes/MissionTemplates.hpp"

namespace game {

class CarMoveAndDestory;

// Sets a car of the level driving (MoveCar) as soon as it starts, that is once its step is active.
class DriveWhenActive : public eng::Component {
public:
    eng::Ref<CarMoveAndDestory> car;
    int executionOrder() const override { return 10; }  // after the car has taken its agent and path
    void Start() override;
};

// Gives the rifleman on `obj` (a copy of a rifleman template) every setting of `data`, wired to its
// markers (null: none). `playerHead` is what riflemen aim their bullets at ("PlayerHead").
void applyRiflemanData(eng::Application& app, const RiflemanData& data, const RiflemanMarkers* markers,
                       eng::GameObject& obj, const MissionTemplates& templates, eng::GameObject& playerHead);

// `playerHead` is what riflemen aim their bullets at ("PlayerHead").
void buildLevelActors(eng::Application& app, const LevelData& level, const LevelObjects& world,
                      const MissionTemplates& templates, eng::GameObject& playerHead);

}  // namespace game
