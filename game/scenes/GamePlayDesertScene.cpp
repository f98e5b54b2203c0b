/*
 * Turns the series stored in the preferences into one playable level and gives the mission the
 * desert's light. desertHandOff resolves the series, its document and the stored level number to
 * an entry, or returns nothing once the fault is logged. gamePlayDesertScene builds no objects
 * itself: it fills in a MissionSceneKind, and missionScene calls its chooseLevel in the first
 * stage and its finish in the last. The two callbacks share one DesertHandOff, so finish depends
 * on chooseLevel having succeeded in the same load.
 */
#include "game/scenes/GamePlayDesertScene.hpp"

#include <memory>

#include "engine/core/Log.hpp"
#include "engine/render/RenderSettings.hpp"
#include "game/level/LevelReader.hpp"
#include "game/state/LevelFiles.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/services/PlayerSettings.hpp"

namespace game {

std::optional<DesertHandOff> desertHandOff(eng::Application& app) {
    const std::string name = app.prefs().getString(kCurrentSeriesKey);
    const SeriesKeys* series = seriesKeysOf(name);
    if (!series) {
        eng::logError("The desert has no series to play: \"{}\" holds \"{}\", neither \"{}\" nor \"{}\"",
                      kCurrentSeriesKey, name, kRifleSeries, kShotgunSeries);
        return std::nullopt;
    }
    std::optional<SeriesLevels> levels = openSeriesLevels(app, *series);
    if (!levels) return std::nullopt;  // reported
    const int stored = storedSeriesLevel(app.prefs(), *series);
    const int entry = seriesEntryOf(stored, levels->count());
    if (entry < 0) {
        eng::logError("The desert has no level to play: {} holds no level", series->document);
        return std::nullopt;
    }
    // Entries count from 0 and stored levels from 1: a stored 3 that resolves to entry 2 passes
    // quietly, while a stored 9 that resolves to entry 4 is reported as level 5.
    if (entry + 1 != stored)
        eng::logWarning("\"{}\" holds {}, but the {} has levels 1 to {}: level {} is played", series->levelKey,
                        stored, series->title, levels->count(), entry + 1);
    // The document is local to this call, so the hand-off keeps the weather as its own string.
    return DesertHandOff{series, entry, levels->count(), levels->level_weather[size_t(entry)]};
}

void applyDesertLook(eng::Application& app, const std::string& weather) {
    // A look of an earlier mission lives in the run's settings: the desert starts from the defaults.
    eng::RenderSettings& look = app.runState<eng::RenderSettings>();
    // This replaces the whole struct, so the quality has to be applied after it, and the desert's
    // colours after both.
    look = eng::RenderSettings{};
    applyGraphicsQuality(app);  // the player's quality stays
    const bool cloudy = weather == "cloudy";
    look.skyZenithColor = cloudy ? eng::Vec3{0.55f, 0.58f, 0.62f} : eng::Vec3{0.28f, 0.52f, 0.86f};
    look.skyHorizonColor = cloudy ? eng::Vec3{0.80f, 0.76f, 0.68f} : eng::Vec3{0.93f, 0.86f, 0.70f};
    look.groundColor = {0.78f, 0.64f, 0.42f};
    look.sunDirection = {-0.25f, -0.9f, 0.35f};  // high: short shadows at midday
    look.sunColor = cloudy ? eng::Vec3{0.92f, 0.88f, 0.80f} : eng::Vec3{1.0f, 0.93f, 0.78f};
    look.sunIntensity = cloudy ? 0.65f : 0.95f;
    look.ambientColor = cloudy ? eng::Vec3{0.46f, 0.45f, 0.44f} : eng::Vec3{0.44f, 0.40f, 0.36f};
    // Heat haze far off: the long shots of the rifle series stay clear.
    look.fogColor = cloudy ? eng::Vec3{0.78f, 0.74f, 0.66f} : eng::Vec3{0.92f, 0.84f, 0.68f};
    look.fogStart = cloudy ? 120 : 180;
    look.fogEnd = cloudy ? 520 : 800;
    eng::logMessage("Scenery: desert {}", cloudy ? "cloudy" : "sunny");
}

eng::SceneDef gamePlayDesertScene() {
    // Held by both callbacks, so it lives as long as the scene definition. A failed choice leaves
    // the previous mission's values here, but the load is then abandoned and finish doesn't run.
    auto handOff = std::make_shared<DesertHandOff>();
    MissionSceneKind kind;
    kind.name = kDesertSceneName;
    kind.buildIndex = kDesertSceneIndex;
    kind.chooseLevel = [handOff](eng::Application& app) -> std::optional<MissionLevelChoice> {
        std::optional<DesertHandOff> found = desertHandOff(app);
        if (!found) return std::nullopt;
        *handOff = *found;
        // The empty path makes the first stage look the level up by name; false keeps the level's
        // tutorial setting.
        return MissionLevelChoice{found->levelIndex, desertLevelNameFor(found->series->name, found->levelIndex), {}, false};
    };
    kind.finish = [handOff](eng::Application& app, const MissionParts& parts) {
        parts.controller.seriesName = handOff->series->name;
        parts.controller.seriesLevelCount = handOff->levelCount;
        parts.input.equippedGunKey = handOff->series->gunKey;
        applyDesertLook(app, handOff->weather);
    };
    return missionScene(std::move(kind));
}

}  // namespace game
