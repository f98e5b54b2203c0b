#pragma once
// Puts an AutomaticDoorSystem on each door of a level's world (the trigger zone buildLevelWorld made),
// with the leaves and tags the level gives it. The doors stay inactive: the stage controller switches
// on the ones its level uses (AutomaticDoorsUsed), which this returns in the order of the level.

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/LevelWorld.hpp"

namespace game {

std::vector<eng::Ref<eng::GameObject>> buildLevelDoors(const LevelData& level,
                                                       const LevelObjects& world);

}  // namespace game
