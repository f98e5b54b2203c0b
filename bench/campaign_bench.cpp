// Every mission of the catalogue, series by series, played from its level file as `longshot --level`
// plays it (the catalogue's recommended gun drawn, a store in memory):
//   BM_Campaign/<Season><Series>/<number>   twenty seeded games with the autopilot (seeds 1..20) and one
//                          with nobody at the controls. Its label is the place and its enemies by kind;
//                          its counters the autopilot's win rate and mean game time of a win, and how long
//                          the idle player lasts (the clock's 400 s when nobody shoots him: the tutorial).
// --benchmark_filter=GlasgowDaily runs one series.
// Run it on a release build: build/bench/campaign_bench (docs/levels.md keeps the table).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/BotPilot.hpp"
#include "app/Launch.hpp"
#include "app/LevelTools.hpp"
#include "engine/core/Log.hpp"
#include "game/level/LevelReader.hpp"
#include "game/state/LevelFiles.hpp"

namespace {

constexpr int kSeeds = 20;
const std::filesystem::path kContent = LONGSHOT_CONTENT_DIR;

longshot::DirectPlayResult play(const std::filesystem::path& file, uint64_t seed, bool bot) {
    // The game's chatter is not what is measured (the log's record would turn it back on at its start).
    eng::installLogRecord();
    spdlog::set_level(spdlog::level::off);
    longshot::LaunchOptions options;
    options.contentDir = kContent;
    options.persistentPrefs = false;
    options.seed = seed;
    auto app = longshot::createGame(options);
    longshot::playLevelDirectly(*app, file);
    if (bot) longshot::putBotOnEveryMission(*app);
    // The clock's 400 s and the way there and back, at 60 frames a second.
    for (int frame = 0; frame < 420 * 60 && !app->quitRequested(); ++frame) app->frame(1.f / 60.f);
    auto result = longshot::directPlayResult(*app);
    app->shutdown();
    return result.value_or(longshot::DirectPlayResult{});
}

// "George Square: 1 chief, 1 commandor, 2 rangers, 6 soldiers, 1 roof sniper"; doors and animals too.
std::string describe(const game::LevelData& level) {
    std::string text;
    auto count = [&](int n, const char* one, const char* many) {
        if (n == 0) return;
        text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    int cars = 0, walkers = 0, divers = 0, stepHelicopters = 0;
    for (const auto& step : level.steps) {
        cars += int(step.cars.size());
        walkers += int(step.walkers.size());
        stepHelicopters += int(step.helicopters.size());
    }
    for (const auto& heli : level.helicopters) divers += int(heli.skyDivers.size());
    count(level.countOf(game::Enemies::Chief), "chief", "chiefs");
    count(level.countOf(game::Enemies::Commandor), "commandor", "commandors");
    count(level.countOf(game::Enemies::Ranger), "ranger", "rangers");
    count(level.countOf(game::Enemies::Soldier), "soldier", "soldiers");
    count(divers, "of them a sky diver", "of them sky divers");
    count(level.countOf(game::Enemies::Roof), "roof sniper", "roof snipers");
    count(level.countOf(game::Enemies::rocketLauncher), "rocket launcher", "rocket launchers");
    count(cars, "car", "cars");
    count(walkers, "walker", "walkers");
    count(int(level.specialHelicopters().size()), "gunship", "gunships");
    count(stepHelicopters, "gunship of a step", "gunships of steps");
    count(int(level.doors.size()), "roof door", "roof doors");
    count(int(level.animals.size()), "animal", "animals");
    return level.LevelName + ": " + text;
}

void runMission(benchmark::State& state, const game::MissionRef& mission) {
    const std::filesystem::path file = kContent / (game::levelResourcePath(game::levelNameFor(mission)) + ".xml");
    auto level = game::readLevelFile(file);
    if (!level) {
        state.SkipWithError("the level can't be read");
        return;
    }
    int wins = 0;
    double winSeconds = 0, idleSeconds = 0;
    for (auto _ : state) {
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            longshot::DirectPlayResult r = play(file, seed, true);
            wins += r.won;
            if (r.won) winSeconds += r.gameSeconds;
        }
        idleSeconds = play(file, 1, false).gameSeconds;
    }
    state.SetLabel(describe(*level));
    state.counters["bot_wins_of_20"] = wins;
    state.counters["bot_win_s"] = wins ? winSeconds / wins : 0;
    state.counters["idle_dies_s"] = idleSeconds;
}

// One benchmark per level file shipped, in the catalogue's order of series.
const bool kRegistered = [] {
    const std::pair<const char*, const char*> series[] = {{"Glasgow", "Primary"}, {"Glasgow", "Daily"},
                                                          {"Glasgow", "Support"}, {"Spring", "Sniper"},
                                                          {"Snow", "Sniper"},     {"Autumn", "Sniper"}};
    for (const auto& [season, name] : series) {
        for (int number = 1;; ++number) {
            game::MissionRef mission{season, name, number};
            if (!std::filesystem::exists(kContent / (game::levelResourcePath(game::levelNameFor(mission)) + ".xml")))
                break;
            benchmark::RegisterBenchmark(
                ("BM_Campaign/" + std::string(season) + name + "/" + std::to_string(number)).c_str(),
                [mission](benchmark::State& state) { runMission(state, mission); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
    return true;
}();

}  // namespace
