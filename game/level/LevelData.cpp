#include "game/level/LevelData.hpp"

namespace game {

int StepData::enemyCount() const { return int(riflemen.size() + cars.size() + walkers.size() + helicopters.size()); }

int LevelData::totalEnemy() const {
    int total = 0;
    for (const StepData& step : steps) total += step.enemyCount();
    return total;
}

int LevelData::countOf(Enemies kind) const {
    int count = 0;
    for (const StepData& step : steps)
        for (const RiflemanData& rifleman : step.riflemen)
            if (rifleman.kind == kind) ++count;
    return count;
}

std::vector<const HelicopterData*> LevelData::specialHelicopters() const {
    std::vector<const HelicopterData*> special;
    for (const HelicopterData& heli : helicopters)
        if (heli.heliDestroyType == HeliDestroyType::SpecialType) special.push_back(&heli);
    return special;
}

}  // namespace game
