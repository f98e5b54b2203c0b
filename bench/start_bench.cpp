// How long the game takes to start: the real executable launched in a window (run the bench under
// xvfb-run for Mesa's software OpenGL; LP_NUM_THREADS is set to 4 unless given), driven through the
// automation interface on its standard input, from the launch to the end of the first frame of the
// main menu, which then takes clicks. LONGSHOT_START_BINARY names another executable to start (an
// older build, to compare); else the one built beside the bench.
//   BM_StartToMenu/<frame cap>  the median of seven starts with a warm cache (a returning player's data
//                               directory, Mesa's shader cache filled by one start before them), at
//                               the default frame cap (60) and with none (0): the difference is the
//                               start-up screen's loading frames waiting for the cap. Counters: median_ms,
//                               first_frame_ms (the boot's first frame), max_ms. Prints one line per cap.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 7;

double millisSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// One run of the game with its standard input and output on pipes.
class Game {
public:
    Game(const fs::path& dataDir, int frameCap) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        const std::string cap = std::to_string(frameCap), dir = dataDir.string();
        const char* binary = std::getenv("LONGSHOT_START_BINARY") ? std::getenv("LONGSHOT_START_BINARY") : LONGSHOT_BINARY;
        const char* argv[] = {binary, "--data-dir", dir.c_str(), "--frame-cap", cap.c_str(),
                              "--script", "-", "--log-level", "warn", nullptr};
        if (posix_spawn(&pid_, binary, &actions, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toGame_ = fdopen(in[1], "w");
        fromGame_ = fdopen(out[0], "r");
    }
    ~Game() {
        say("quit\n");
        std::fclose(toGame_);
        std::fclose(fromGame_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    void say(const char* line) {
        std::fputs(line, toGame_);
        std::fflush(toGame_);
    }
    std::string answer() {
        char buf[256];
        if (!std::fgets(buf, sizeof buf, fromGame_)) return {};
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }

private:
    pid_t pid_ = 0;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
};

struct Start {
    double firstFrameMs = 0;  // the boot's first frame has run
    double menuMs = 0;        // the menu's first frame has run and been shown
    bool ok = false;
};

// The script's first line runs after the game's first frame; then a frame at a time until the menu is
// the loaded scene, and one frame more: the menu's first, drawn and shown.
Start startOnce(const fs::path& dataDir, int frameCap) {
    Start s;
    const Clock::time_point t0 = Clock::now();
    Game game(dataDir, frameCap);
    for (int frames = 0; frames < 600; ++frames) {
        game.say("print scene\n");
        const std::string scene = game.answer();
        if (frames == 0) s.firstFrameMs = millisSince(t0);
        if (scene.empty()) return s;  // the game ended
        if (scene == "Main") {
            game.say("frames 1\nprint scene\n");
            s.ok = !game.answer().empty();
            s.menuMs = millisSince(t0);
            return s;
        }
        game.say("frames 1\n");
    }
    return s;
}

void BM_StartToMenu(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "4", 0);
    std::signal(SIGPIPE, SIG_IGN);  // a game that ended early must not end the bench with it
    const int frameCap = int(state.range(0));
    const fs::path dataDir = fs::temp_directory_path() / ("longshot-startbench-" + std::to_string(getpid()));
    fs::remove_all(dataDir);
    std::vector<double> menu, first;
    for (auto _ : state) {
        startOnce(dataDir, frameCap);  // the new player's start, which also fills the caches
        for (int i = 0; i < kStarts; ++i) {
            const Start s = startOnce(dataDir, frameCap);
            if (!s.ok) {
                state.SkipWithError("the game did not reach the menu");
                break;
            }
            menu.push_back(s.menuMs);
            first.push_back(s.firstFrameMs);
        }
    }
    fs::remove_all(dataDir);
    if (menu.empty()) return;
    std::sort(menu.begin(), menu.end());
    std::sort(first.begin(), first.end());
    const double median = menu[menu.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["first_frame_ms"] = first[first.size() / 2];
    state.counters["max_ms"] = menu.back();
    std::printf("start: launch to the menu's first frame, frame cap %d: median %.0f ms (boot's first frame %.0f ms; %zu starts)\n",
                frameCap, median, first[first.size() / 2], menu.size());
}
BENCHMARK(BM_StartToMenu)->Arg(60)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
