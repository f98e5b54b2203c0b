/*
 * Derives a level's enemy totals and its special helicopters from the plain lists on each call,
 * storing nothing.
 */
#include "game/level/LevelData.hpp"

namespace game {

int StepData::enemyCount() const { return int(riflemen.size() + cars.size() + walkers.size() + helicopters.size()); }

int LevelData::skyDiversOf(int step) const {
    // Divers are matched by their own step index, so a helicopter listed in one step can bring
    // divers who count in another.
    int count = 0;
    auto countIn = [&](const std::vector<HelicopterData>& helicopters) {
        for (const HelicopterData& heli : helicopters)
            for (const SkyDiverData& diver : heli.skyDivers) count += diver.stepIndex == step;
    };
    countIn(helicopters);
    for (const StepData& s : steps) countIn(s.helicopters);
    return count;
}

int LevelData::totalEnemy() const {
    int total = 0;
    // A step with three riflemen, one helicopter and two divers joining it adds 4 + 2 = 6.
    for (size_t s = 0; s < steps.size(); ++s) total += steps[s].enemyCount() + skyDiversOf(int(s));
    return total;
}

int LevelData::countOf(Enemies kind) const {
    int count = 0;
    auto diversIn = [&](const std::vector<HelicopterData>& helicopters) {
        for (const HelicopterData& heli : helicopters)
            for (const SkyDiverData& diver : heli.skyDivers) count += diver.rifleman.kind == kind;
    };
    diversIn(helicopters);
    for (const StepData& step : steps) {
        for (const RiflemanData& rifleman : step.riflemen) count += rifleman.kind == kind;
        diversIn(step.helicopters);
    }
    return count;
}

std::vector<const HelicopterData*> LevelData::specialHelicopters() const {
    std::vector<const HelicopterData*> special;
    // Step helicopters are not searched. The pointers refer to this level's vector and last only
    // while it is unchanged.
    for (const HelicopterData& heli : helicopters)
        if (heli.heliDestroyType == HeliDestroyType::SpecialType) special.push_back(&heli);
    return special;
}

}  // namespace game
