/*
 * Runs a level through the same reading, world building and navigation loading that report their
 * faults to the log, then gathers those reports as text. The contract check runs last and needs a
 * level that was read and a navigation mesh that loaded; if either fails, the logged errors are
 * the whole result. The checks work in an application made for the call and shut down before it
 * returns.
 */
#include "game/scenes/LevelCheck.hpp"

#include <algorithm>
#include <optional>

#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/level/LevelContract.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/mission/GunSettings.hpp"
#include "game/state/GameDataReader.hpp"
#include "game/state/LevelFiles.hpp"

namespace game {

namespace {

// Every error the log took since line `from`: the reader's and the navigation builder's reports.
std::vector<std::string> errorsSince(size_t from) {
    // Texts are copied out of the record, so the result doesn't depend on the log afterwards;
    // warnings and plain messages are left out.
    std::vector<std::string> errors;
    const auto& lines = eng::LogRecord::instance().lines();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].level == eng::LogLevel::Error) errors.push_back(lines[i].text);
    return errors;
}

// The catalogue's counts for the file's mission, when it is one.
std::optional<CatalogueCounts> catalogueCountsFor(eng::Application& app, const std::filesystem::path& file) {
    // A file that is not at a mission's place, or whose mission the catalogue doesn't list, gives
    // no counts, which is different from counts of zero.
    const std::optional<MissionRef> mission = missionOfLevelFile(file);
    if (!mission) return std::nullopt;
    auto* catalogue = app.findObjectOfType<GameDataReader>();
    const GameDataReader::Levels* entry =
        catalogue ? catalogue->findLevel(mission->season, mission->series, mission->number) : nullptr;
    if (!entry) return std::nullopt;
    return CatalogueCounts{entry->Chiefs, entry->Commandors, entry->Rangers, entry->Soldiers};
}

float rocketRange(eng::Application& app) {
    std::optional<std::vector<GunSettings>> guns = readGunSettings(app);
    // A range of 0 stands for both an unreadable guns file and a file with no gun named "RPG".
    if (!guns) return 0;
    auto rpg = std::find_if(guns->begin(), guns->end(), [](const GunSettings& g) { return g.name == "RPG"; });
    return rpg != guns->end() ? rpg->range : 0;
}

}  // namespace

std::vector<std::string> checkLevelFile(const std::filesystem::path& contentDir, const std::filesystem::path& file,
                                        const std::filesystem::path& navCacheDirectory) {
    eng::installLogRecord();
    eng::Application app;
    app.addSystem<eng::Resources>(contentDir);
    app.createObject("GameDataReader").addComponent<GameDataReader>();
    // Taken after the set-up and before the level is read, so lines already in the record are not
    // blamed on this file: with 12 lines present, the search starts at index 12.
    const size_t logged = eng::LogRecord::instance().lines().size();

    std::vector<std::string> lines;
    if (std::optional<LevelData> level = readLevelFile(file)) {
        buildLevelWorld(app, *level);
        if (loadLevelNavigation(app, *level, navCacheDirectory)) {
            ContractFacts facts;
            facts.catalogue = catalogueCountsFor(app, file);
            facts.rocketRange = rocketRange(app);
            for (const LevelProblem& problem : checkLevelContract(app, *level, facts)) lines.push_back(problem.text());
        }
    }
    std::vector<std::string> errors = errorsSince(logged);
    // Logged errors come first, then the contract's problems in the order the check gave them.
    errors.insert(errors.end(), lines.begin(), lines.end());
    app.shutdown();
    return errors;
}

}  // namespace game
