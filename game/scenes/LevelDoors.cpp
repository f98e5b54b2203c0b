/*
 * Fits the level's door data onto the trigger objects of its world, pairing doors and their leaves
 * by index and returning the objects that received a door system.
 */
#include "game/scenes/LevelDoors.hpp"

#include "engine/core/Log.hpp"
#include "game/enemies/AutomaticDoorSystem.hpp"

namespace game {

std::vector<eng::Ref<eng::GameObject>> buildLevelDoors(const LevelData& level,
                                                       const LevelObjects& world) {
    std::vector<eng::Ref<eng::GameObject>> used;
    // The shorter list ends the loop, so door data without a counterpart in the world is passed
    // over; the leaves below follow the same rule.
    for (size_t i = 0; i < level.doors.size() && i < world.doors.size(); ++i) {
        const DoorData& data = level.doors[i];
        const DoorObjects& objects = world.doors[i];
        if (!objects.system) {
            eng::logError("buildLevelDoors: {} has no object for the door {}", level.source, data.name);
            continue;
        }
        auto& system = objects.system->addComponent<AutomaticDoorSystem>();
        system.tags = data.tags;
        for (size_t l = 0; l < data.leaves.size() && l < objects.leaves.size(); ++l) {
            const DoorLeafData& leaf = data.leaves[l];
            AutomaticDoorSystem::Door door;
            door.Name = leaf.Name;
            // The value is carried over by its number, so the two rotation enums must keep the
            // same numbering.
            door.rotation = AutomaticDoorSystem::Rotation(int(leaf.rotation));
            door.door = objects.leaves[l];
            door.rotationValue = leaf.rotationValue;
            door.speed = leaf.speed;
            system.doors.push_back(door);
        }
        // Skipped doors leave no gap: if door 1 of three has no object, the result holds doors 0
        // and 2.
        used.emplace_back(objects.system);
    }
    return used;
}

}  // namespace game
