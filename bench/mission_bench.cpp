// A mission played headless from the hand-off to the menu:
//   BM_BotMission/<level> a level of the first Primary series (by index, 0 is the tutorial) played by the
//                         autopilot: how many times faster than real time the game runs headless, and
//                         the process's peak memory. Run it with --benchmark_repetitions=5 and read the
//                         median; the heaviest level is the one with the lowest x_realtime
//   BM_BusiestFrame/<level>
//                         the bot mission's busiest frame of play (the first frame, in which the whole mission
//                         scene starts, and the hand-back to the menu, a scene load, aside): found as the
//                         frame whose median cost over five plays is highest, then
//                         timed alone on replays of the same seeded game. To profile that frame alone:
//                           mkfifo /tmp/ctl /tmp/ack
//                           export LONGSHOT_PERF_FIFOS=/tmp/ctl,/tmp/ack
//                           perf record -D -1 --control fifo:/tmp/ctl,/tmp/ack mission_bench
//                             --benchmark_filter=BusiestFrame
//   BM_AlertedFrame       one frame of level index 1 with every enemy of the level in play and alerted,
//                         its helicopter flying and its sky divers in the air
// Level index 1 (Broomielaw quay) is the level with the most actors: twelve enemies with the two sky
// divers, the troop carrier, four animals roaming the quay road and the roof door. The costliest to
// play per second of game time is level index 3 (the most instructions per game second, and among the
// lowest x_realtime), so the busiest frame is looked for there and on level index 1.
//   BM_BotWinRate/NoRifle/<level>, BM_BotWinRate/MP5/<level>
//                         twenty seeded games of a level (seeds 1..20): the autopilot's win rate with no
//                         rifle equipped (the mission draws slot 0, the M1911) and with the MP5; run them
//                         with --benchmark_filter=WinRate; animals_shot counts the animals found dead
//                         during the games (checked once a second)
//   BM_DesertWinRate/rifle/<level>, BM_DesertWinRate/shotgun/<level>
//                         the same for the desert scene's series levels (1..5), with the level's gun equipped
//                         as the series screen equips it
//   BM_CrowdFrame/<riflemen>
//                         one frame of a made-up level with that many riflemen in one step, all alerted and
//                         shooting: what each rifleman costs a frame, from 1 to 500 of them. After the last
//                         size one line compares the cost per rifleman at 500 with that at 10
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Launch.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "game/enemies/Animal.hpp"
#include "game/enemies/HeliAIController.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/player/InputControl.hpp"
#include "game/player/MissionBot.hpp"
#include "game/state/SeriesLevels.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerSecond = 60;

long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A fresh run of the game, through the start-up screen into the menu, then handed level `levelIndex`
// of the first Primary series.
std::unique_ptr<eng::Application> startMission(int levelIndex, uint64_t seed, const std::string& rifle = {},
                                               const std::filesystem::path& contentDir = LONGSHOT_CONTENT_DIR) {
    // The game's chatter on the console is not what is measured.
    spdlog::set_level(spdlog::level::warn);
    longshot::LaunchOptions options;
    options.contentDir = contentDir;
    options.persistentPrefs = false;
    options.seed = seed;
    auto app = longshot::createGame(options);
    app->runUntil([&] { return app->sceneName() == "Main" && !app->loading(); }, 10 * kFramesPerSecond, kFrame);
    app->prefs().setString("GPSeason", "Glasgow");
    app->prefs().setString("GPSeries", "Primary");
    app->prefs().setInt("GlasgowPrimary_Level", levelIndex + 1);
    app->prefs().setInt("GlasgowPrimary_LevelComp", levelIndex + 2);
    if (!rifle.empty()) app->prefs().setString("Rifle_CurrentGunName", rifle);
    app->loadScene("GamePlay");
    app->runUntil([&] { return app->sceneName() == "GamePlay" && !app->loading(); }, 10 * kFramesPerSecond, kFrame);
    return app;
}

// The same run handed level `levelNumber` of a series of the series mode, its gun equipped.
std::unique_ptr<eng::Application> startDesertMission(const game::SeriesKeys& series, int levelNumber, uint64_t seed) {
    spdlog::set_level(spdlog::level::warn);
    longshot::LaunchOptions options;
    options.contentDir = LONGSHOT_CONTENT_DIR;
    options.persistentPrefs = false;
    options.seed = seed;
    auto app = longshot::createGame(options);
    app->runUntil([&] { return app->sceneName() == "Main" && !app->loading(); }, 10 * kFramesPerSecond, kFrame);
    const std::optional<game::SeriesLevels> levels = game::openSeriesLevels(*app, series);
    const int entry = levels ? game::seriesEntryOf(levelNumber, levels->count()) : -1;
    if (entry < 0) return app;
    const std::string& gun = levels->level_gun_type[size_t(entry)];
    app->prefs().setString(game::kCurrentSeriesKey, series.name);
    app->prefs().setInt(series.levelKey, levelNumber);
    app->prefs().setString(series.gunKey, gun);
    app->prefs().setString(gun + "_status", "equiped");
    app->loadScene(game::kDesertSceneName);
    app->runUntil([&] { return app->sceneName() == game::kDesertSceneName && !app->loading(); },
                  10 * kFramesPerSecond, kFrame);
    return app;
}

struct Outcome {
    bool started = false;
    bool won = false;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int animalsShot = 0;  // the autopilot leaves them alone
};

int deadAnimals(eng::Application& app) {
    int dead = 0;
    for (const game::Animal* animal : app.findObjectsOfType<game::Animal>()) dead += animal->dead;
    return dead;
}

// Plays the mission `app` has loaded until it hands back to the menu (at most the clock and a little).
Outcome playLoadedWithBot(std::unique_ptr<eng::Application> app) {
    Outcome o;
    const std::string scene = app->sceneName();
    auto* player = scene != "Main" ? app->findObjectOfType<game::InputControl>() : nullptr;
    if (!player) return o;
    o.started = true;
    player->gameObject().addComponent<game::MissionBot>();
    const double gameStart = app->time().time;
    const auto wallStart = std::chrono::steady_clock::now();
    int frames = 0;
    app->runUntil(
        [&] {
            if (app->sceneName() != scene) return true;
            if (++frames % kFramesPerSecond == 0) o.animalsShot = deadAnimals(*app);  // once a second
            return false;
        },
        420 * kFramesPerSecond, kFrame);
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    o.gameSeconds = app->time().time - gameStart;
    o.won = app->prefs().getString("GameStatus") == "GameUp";
    app->shutdown();
    return o;
}

Outcome playWithBot(int levelIndex, uint64_t seed, const std::string& rifle = {}) {
    return playLoadedWithBot(startMission(levelIndex, seed, rifle));
}

void BM_BotMission(benchmark::State& state) {
    double game = 0, wall = 0;
    int wins = 0, runs = 0;
    for (auto _ : state) {
        Outcome o = playWithBot(int(state.range(0)), 1);
        if (!o.started) {
            state.SkipWithError("the mission scene did not load");
            return;
        }
        game += o.gameSeconds;
        wall += o.wallSeconds;
        wins += o.won;
        ++runs;
    }
    state.counters["game_s"] = game / runs;
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    state.counters["won"] = double(wins) / runs;
    state.counters["peak_MiB"] = double(peakMemoryKiB()) / 1024;
}
BENCHMARK(BM_BotMission)->Unit(benchmark::kSecond)->Iterations(3)->DenseRange(0, 19);

// The autopilot's mission of level `level`, seed 1, as BM_BotMission plays it: the mission loaded
// and the autopilot on the player, or null when the mission did not load.
std::unique_ptr<eng::Application> startBotMission(int level) {
    auto app = startMission(level, 1);
    auto* player = app->sceneName() != "Main" ? app->findObjectOfType<game::InputControl>() : nullptr;
    if (!player) return nullptr;
    player->gameObject().addComponent<game::MissionBot>();
    return app;
}

// perf's sampling switched on around the measured frame only, when the run is under
// `perf record -D -1 --control fifo:CTL,ACK` and LONGSHOT_PERF_FIFOS=CTL,ACK says where those are.
class PerfWindow {
public:
    PerfWindow() {
        const char* fifos = std::getenv("LONGSHOT_PERF_FIFOS");
        const char* comma = fifos ? std::strchr(fifos, ',') : nullptr;
        if (!comma) return;
        control_ = ::open(std::string(fifos, comma).c_str(), O_WRONLY);
        ack_ = ::open(comma + 1, O_RDONLY);
    }
    ~PerfWindow() {
        if (control_ >= 0) ::close(control_);
        if (ack_ >= 0) ::close(ack_);
    }
    PerfWindow(const PerfWindow&) = delete;
    PerfWindow& operator=(const PerfWindow&) = delete;
    void enable() { tell("enable\n"); }
    void disable() { tell("disable\n"); }

private:
    // Waits for perf's acknowledgement, so the window opens and closes exactly around the frame.
    void tell(std::string_view command) {
        if (control_ < 0 || ack_ < 0) return;
        if (::write(control_, command.data(), command.size()) < 0) return;
        char reply[8];
        if (::read(ack_, reply, sizeof reply) < 0) return;
    }
    int control_ = -1;
    int ack_ = -1;
};

// One frame, on its own in profiles.
[[gnu::noinline]] void measuredFrame(eng::Application& app, PerfWindow& perf) {
    perf.enable();
    app.frame(kFrame);
    perf.disable();
}

// What each frame of play of the autopilot's mission costs (µs), by index from the first frame, until
// the frame that hands back to the menu (left out: a scene load, not play). The first frame, in which
// every component of the mission scene starts, counts as nothing.
std::vector<double> botMissionFrameMicros(int level) {
    std::vector<double> micros;
    auto app = startBotMission(level);
    if (!app) return micros;
    const std::string scene = app->sceneName();
    for (int frame = 0; frame < 420 * kFramesPerSecond; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        app->frame(kFrame);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (app->sceneName() != scene || app->loading()) break;
        micros.push_back(frame == 0 ? 0 : us);
    }
    app->shutdown();
    return micros;
}

void BM_BusiestFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    constexpr int kPlays = 5;
    std::vector<std::vector<double>> plays;
    for (int play = 0; play < kPlays; ++play) plays.push_back(botMissionFrameMicros(level));
    size_t frames = plays[0].size();
    for (const auto& play : plays) frames = std::min(frames, play.size());
    if (frames == 0) {
        state.SkipWithError("the mission scene did not load");
        return;
    }
    size_t busiest = 0;
    double busiestMicros = 0;
    for (size_t frame = 0; frame < frames; ++frame) {
        std::vector<double> costs;
        for (const auto& play : plays) costs.push_back(play[frame]);
        std::sort(costs.begin(), costs.end());
        if (costs[kPlays / 2] > busiestMicros) busiest = frame, busiestMicros = costs[kPlays / 2];
    }
    double gameSeconds = 0;
    PerfWindow perf;
    for (auto _ : state) {
        auto app = startBotMission(level);
        const double gameStart = app->time().time;
        for (size_t frame = 0; frame < busiest; ++frame) app->frame(kFrame);
        gameSeconds = app->time().time - gameStart;
        const auto start = std::chrono::steady_clock::now();
        measuredFrame(*app, perf);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        app->shutdown();
    }
    state.counters["frame"] = double(busiest);
    state.counters["game_s"] = gameSeconds;  // into the mission, when the frame starts
    state.counters["median_of_5_us"] = busiestMicros;
}
BENCHMARK(BM_BusiestFrame)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_AlertedFrame(benchmark::State& state) {
    auto app = startMission(1, 1);
    auto* stages = app->findObjectOfType<game::Brio_GamePlayController>();
    auto* mission = app->findObjectOfType<game::GamePlayController>();
    auto* body = app->findObjectOfType<eng::fps::PlayerBody>();
    if (!stages || !mission || !body || stages->currentLevel >= int(stages->TotalLevel.size())) {
        state.SkipWithError("the mission scene did not load");
        return;
    }
    // Every step's enemies in play at once, all alerted; the player does not die and the clock does not
    // run out, so the mission goes on for as long as the benchmark runs.
    app->runUntil([] { return false; }, kFramesPerSecond, kFrame);  // the stages are set up
    for (auto& step : stages->TotalLevel[stages->currentLevel].Level.Enemies)
        if (step) step->setActive(true);
    app->frame(kFrame);
    int helicopters = 0;
    for (game::HeliAIController* heli : app->findObjectsOfType<game::HeliAIController>()) {
        for (size_t i = 0; i < heli->skyDivers.size(); ++i) heli->ThrowSkyDiverCommado();
        ++helicopters;
    }
    app->frame(kFrame);
    const int divers = int(app->findObjectsOfType<game::SkyDiver>().size());
    int enemies = 0;
    for (game::SniperEnemies* rifleman : app->findObjectsOfType<game::SniperEnemies>()) {
        rifleman->getAlert();
        ++enemies;
    }
    body->maxHealth = body->health = 1e9f;
    // They take up their positions; the divers are still in the air after it.
    app->runUntil([] { return false; }, 5 * kFramesPerSecond, kFrame);
    for (auto _ : state) {
        mission->time = game::GamePlayController::kMissionSeconds;
        app->frame(kFrame);
    }
    state.counters["riflemen"] = enemies;  // the divers' riflemen among them
    state.counters["helicopters"] = helicopters;
    state.counters["sky_divers"] = divers;
    state.counters["animals"] = int(app->findObjectsOfType<game::Animal>().size());
    state.counters["in_mission"] = app->sceneName() == "GamePlay";
    app->shutdown();
}
BENCHMARK(BM_AlertedFrame)->Unit(benchmark::kMicrosecond);

// A copy of the game's content (linked, not copied) whose level index 1 is a made-up level: a roof for
// the player over a wide yard with `riflemen` soldiers standing in rows, each with an alert point a few
// metres ahead of it. Removed when it goes.
class CrowdContent {
public:
    explicit CrowdContent(int riflemen)
        : dir_(std::filesystem::temp_directory_path() /
               ("longshot-crowd-" + std::to_string(::getpid()) + "-" + std::to_string(riflemen))) {
        namespace fs = std::filesystem;
        const fs::path content = LONGSHOT_CONTENT_DIR;
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "levels");
        for (const auto& entry : fs::directory_iterator(content))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(content / "levels"))
            if (entry.path().filename() != "level_02.xml")
                fs::create_symlink(entry.path(), dir_ / "levels" / entry.path().filename());
        std::ofstream(dir_ / "levels" / "level_02.xml") << levelText(riflemen);
    }
    ~CrowdContent() { std::filesystem::remove_all(dir_); }
    CrowdContent(const CrowdContent&) = delete;
    CrowdContent& operator=(const CrowdContent&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

private:
    static std::string levelText(int riflemen) {
        std::ostringstream xml;
        xml << R"(<?xml version="1.0" encoding="utf-8"?>
<Level name="Crowd yard">
  <Templates>
    <Rifleman kind="Soldiers" Health="80" score="100" cashReward="10" fireRate="0.9" bulletDamage="3"
              StandingAnim="0.5 0.8" randomStanding="true" ragdoll="true"/>
  </Templates>
  <Geometry>
    <Ground name="Yard" position="0 0 0" size="200 200"/>
    <Building name="Lookout" position="0 0 60" size="20 12 12"/>
  </Geometry>
  <PlayerStart position="0 12 58" yaw="180"/>
  <Step>
    <FiringPosition position="0 12 55" yaw="180"/>
)";
        constexpr int kPerRow = 25;
        for (int i = 0; i < riflemen; ++i) {
            const float x = -36.f + 3.f * float(i % kPerRow);
            const float z = 20.f - 3.f * float(i / kPerRow);
            xml << "    <Rifleman name=\"Crowd Soldier " << i + 1 << "\" kind=\"Soldiers\" position=\"" << x << " 0 " << z
                << "\"><AlertPoint position=\"" << x << " 0 " << z + 1.5f << "\"/></Rifleman>\n";
        }
        xml << "  </Step>\n</Level>\n";
        return xml.str();
    }

    std::filesystem::path dir_;
};

// The median frame times of the crowd sizes run so far, by size, in microseconds.
std::map<int, double>& crowdFrameMicros() {
    static std::map<int, double> micros;
    return micros;
}

void BM_CrowdFrame(benchmark::State& state) {
    const int riflemen = int(state.range(0));
    CrowdContent content(riflemen);
    auto app = startMission(1, 1, {}, content.dir());
    auto* mission = app->findObjectOfType<game::GamePlayController>();
    auto* body = app->findObjectOfType<eng::fps::PlayerBody>();
    if (!mission || !body) {
        state.SkipWithError("the crowd level did not load");
        return;
    }
    app->runUntil([] { return false; }, kFramesPerSecond, kFrame);  // the step is set up
    int alerted = 0;
    for (game::SniperEnemies* rifleman : app->findObjectsOfType<game::SniperEnemies>()) {
        rifleman->getAlert();
        ++alerted;
    }
    body->maxHealth = body->health = 1e9f;
    app->runUntil([] { return false; }, 3 * kFramesPerSecond, kFrame);  // they reach their alert points
    // The median frame: a shared machine's stalls and the crowd's own bursts (a volley, a shout) aside.
    std::vector<double> frameMicros;
    for (auto _ : state) {
        mission->time = game::GamePlayController::kMissionSeconds;
        const auto start = std::chrono::steady_clock::now();
        app->frame(kFrame);
        frameMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMicros.begin(), frameMicros.end());
    const double micros = frameMicros[frameMicros.size() / 2];
    state.counters["riflemen"] = alerted;
    state.counters["median_us"] = micros;
    state.counters["us_per_rifleman"] = micros / riflemen;
    app->shutdown();

    // What one more rifleman adds to a frame: the frame less that of a one-rifleman crowd, shared out.
    auto& curve = crowdFrameMicros();
    curve[riflemen] = micros;
    if (riflemen != 500 || !curve.count(1) || !curve.count(10)) return;
    auto added = [&](int n) { return (curve[n] - curve[1]) / (n - 1); };
    std::printf("crowd: cost per rifleman per frame (us, above one rifleman's frame of %.1f us):", curve[1]);
    for (auto& [n, us] : curve)
        if (n > 1) std::printf(" %d: %.2f", n, added(n));
    std::printf("\ncrowd: per-rifleman cost at 500 / at 10 = %.2f\n", added(500) / added(10));
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond)->Iterations(300)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Arg(250)->Arg(500);

// Twenty seeded games (one an iteration) of whatever `play` starts with the seed it is given: the
// autopilot's win rate and its mean game time.
void recordWinRate(benchmark::State& state, const std::function<Outcome(uint64_t seed)>& play,
                   const char* notLoaded) {
    uint64_t seed = 0;
    int wins = 0, runs = 0, animalsShot = 0;
    double game = 0;
    for (auto _ : state) {
        Outcome o = play(++seed);
        if (!o.started) {
            state.SkipWithError(notLoaded);
            return;
        }
        wins += o.won;
        game += o.gameSeconds;
        animalsShot += o.animalsShot;
        ++runs;
    }
    state.counters["win_rate"] = double(wins) / runs;
    state.counters["animals_shot"] = animalsShot;
    state.counters["wins"] = wins;
    state.counters["game_s"] = game / runs;
}

void BM_BotWinRate(benchmark::State& state, const std::string& rifle) {
    const int level = int(state.range(0));
    recordWinRate(state, [&](uint64_t seed) { return playWithBot(level, seed, rifle); },
                  "the mission scene did not load");
}
BENCHMARK_CAPTURE(BM_BotWinRate, NoRifle, std::string())
    ->Arg(0)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BotWinRate, MP5, std::string("MP5"))
    ->Arg(0)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kSecond);

void BM_DesertWinRate(benchmark::State& state, const game::SeriesKeys* series) {
    const int level = int(state.range(0));
    recordWinRate(state, [&](uint64_t seed) { return playLoadedWithBot(startDesertMission(*series, level, seed)); },
                  "the desert scene did not load");
}
BENCHMARK_CAPTURE(BM_DesertWinRate, rifle, &game::kRifleSeriesKeys)
    ->DenseRange(1, 5)->Iterations(20)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_DesertWinRate, shotgun, &game::kShotgunSeriesKeys)
    ->DenseRange(1, 5)->Iterations(20)->Unit(benchmark::kSecond);

}  // namespace
