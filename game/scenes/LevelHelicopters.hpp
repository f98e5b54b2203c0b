#pragma once
// Turns a level's helicopters into scene objects: copies of the "Helicopter" template at where they
// wait, flying their paths, with every setting of the level, and their sky divers (copies of the
// "SkyDiver" template with every rifleman setting) waiting inactive below them. A helicopter of a step
// is a direct child of the step's group (one of its enemies); the level's own ones go under the
// level's root. Of the special helicopters only the first is active from the start: the stage
// controller brings in the others when it falls.

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/LevelData.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/scenes/AirTemplates.hpp"
#include "game/scenes/MissionTemplates.hpp"

namespace game {

struct LevelHelicopterObjects {
    std::vector<ObjectRef> specialHeli;  // the stage controller's specialHeli, in document order
    std::vector<ObjectRef> all;          // every helicopter, the level's own first
    std::vector<int> SkyDiversOfStep;    // the stage controller's count of divers joining each step
};

LevelHelicopterObjects buildLevelHelicopters(eng::Application& app, const LevelData& level, const LevelObjects& world,
                                             const MissionTemplates& templates, const AirTemplates& air,
                                             eng::GameObject& playerHead);

}  // namespace game
