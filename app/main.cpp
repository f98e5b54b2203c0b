// The longshot executable: plays the game, runs automation scripts, and edits a player's store.
#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/BotPilot.hpp"
#include "app/DataDir.hpp"
#include "app/IsoTime.hpp"
#include "app/LevelTools.hpp"
#include "app/Launch.hpp"
#include "app/RealTimeLoop.hpp"
#include "app/ScriptRunner.hpp"
#include "app/StopSignals.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/InstanceLock.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/prefs/PrefsCommand.hpp"
#if LONGSHOT_WINDOW
#include "app/WindowCommands.hpp"
#include "app/WindowLoop.hpp"
#include "engine/platform/SdlAudioOutput.hpp"
#include "engine/platform/UiRenderer.hpp"
#include "engine/platform/Window.hpp"
#include "game/services/DisplaySettings.hpp"
#include "game/services/SoundSettings.hpp"
#endif

namespace {

// Exit status for a command line that can't be carried out: a parse error, a script that won't
// open, options that exclude each other. kRunError covers what goes wrong after that, and also a
// --level run that was not won.
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

// What the parser fills in. The values here stand when an option is not given, and an empty string
// means just that for script, dataDir, contentDir, now, seed, screenshot and levelFile. The time,
// the seed and the window size stay as text: their validators only test them, and they are parsed
// again where they are used.
struct CommandLine {
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string contentDir;
    std::string now;
    std::string seed;
    std::string logLevel = "info";
    std::vector<std::string> prefsWords;
    std::string screenshot;
    int frameCap = 60;
    std::string windowSize = "1280x720";
    bool fullScreen = false;
    bool bot = false;
    bool developer = false;
    bool showcase = false;
    std::string levelFile;                // --level: play this file directly
    std::vector<std::string> checkFiles;  // level check FILE...
};

// "WIDTHxHEIGHT", each at least 1.
std::optional<std::pair<int, int>> parseWindowSize(const std::string& text) {
    // The first 'x' splits the text, and each number must fill its side completely: "1280x720"
    // gives 1280 and 720, while "1280x720p" fails because reading stops at the 'p', before the
    // end. "x720" fails because there are no digits to read on the left.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [wEnd, wErr] = std::from_chars(text.data(), text.data() + x, w);
    auto [hEnd, hErr] = std::from_chars(text.data() + x + 1, end, h);
    if (wErr != std::errc{} || hErr != std::errc{} || wEnd != text.data() + x || hEnd != end || w < 1 || h < 1)
        return std::nullopt;
    return std::pair{w, h};
}

// Accepts decimal digits only, and the whole text must be used up. from_chars takes no sign or
// leading space for an unsigned type, so "-5" and "+5" are refused, "12a" stops short of the end,
// and 18446744073709551616 is out of range by one.
std::optional<uint64_t> parseSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Console lines go to stderr, so that stdout holds only what a script prints. Every line is also
// recorded in memory whatever the console level (for `expect log`).
std::shared_ptr<spdlog::sinks::sink> setUpLogging() {
    // The caller gets the sink itself because main changes the level there: a level set on the
    // sink quiets the console alone, where one set on the logger would also hold lines back from
    // its other sinks.
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("", console));
    eng::installLogRecord();
    return console;
}

// Hands the code back so that a caller can report and leave in one statement, `return fail(...)`.
int fail(int code, const std::string& message) {
    std::cerr << "longshot: " << message << '\n';
    return code;
}

// A store that can't be opened ends with kRunError; otherwise the command's own result becomes the
// exit status.
int runPrefs(const std::filesystem::path& dataDir, const std::vector<std::string>& words) {
    std::unique_ptr<eng::PrefStore> store;
    try {
        store = eng::PrefStore::open(dataDir / longshot::kPrefsFileName);
    } catch (const std::exception& e) {
        return fail(kRunError, e.what());
    }
    return eng::runPrefsCommand(*store, words, std::cout, std::cerr);
}

#if LONGSHOT_WINDOW
// The speakers, or null when no sound device opens (the game then runs silent). A device that did not
// open is kept in `unopened` until the run ends: closing SDL's sound waits for its device watcher,
// which looks for new devices only every tenth of a second, and that wait must not delay the menu.
std::unique_ptr<eng::AudioOutput> openSoundDevice(std::unique_ptr<eng::SdlAudioOutput>& unopened) {
    auto device = std::make_unique<eng::SdlAudioOutput>();
    if (device->open()) return device;
    eng::logWarning("No sound: the sound device does not open ({})", device->lastError());
    // Only after the warning has read lastError(): the move leaves `device` null.
    unopened = std::move(device);
    return nullptr;
}

// Plays or runs the script in a window. The window opens before the first frame, so the boot scene
// already knows the screen's size.
int runInWindow(const CommandLine& cmd, eng::Application& app, const longshot::LaunchOptions& options,
                std::istream* script, const std::string& scriptName) {
    eng::WindowSettings settings;
    // Dereferenced below without a test: the --window-size validator has already run this same
    // function on the text, and the default "1280x720" parses.
    const auto size = parseWindowSize(cmd.windowSize);
    settings.width = size->first;
    settings.height = size->second;
    settings.fullScreen = cmd.fullScreen;
    settings.frameCap = cmd.frameCap;
    // Read from the game's run state, so the application must have been created before the window
    // is set up.
    settings.vSyncCount = app.runState<game::DisplaySettings>().vSyncCount;
    // Declared before `frames`, which keeps a reference to the window: locals are destroyed in
    // reverse order, so the frames and their GL objects go first. Both are optional so that they
    // can be constructed inside the try block and still live after it.
    std::optional<eng::Window> window;
    std::optional<longshot::WindowFrames> frames;
    try {
        eng::startMakingScreenFonts();  // while the window opens
        window.emplace(settings);
        // Needs the open window: the constructor asks GL for the renderer's name and takes the
        // sample count and drawable size from the window.
        frames.emplace(app, *window, longshot::defaultWindowHooks(), options.dataDir);
    } catch (const std::exception& e) {
        return fail(kRunError, std::string("cannot open the window: ") + e.what() + " (--headless plays without one)");
    }
    std::unique_ptr<eng::SdlAudioOutput> unopenedSound;
    // Passes null when no device opened.
    game::useWindowSound(app, openSoundDevice(unopenedSound));
    int result = 0;
    if (!script) {
        longshot::runWindowed(app, *frames);
    } else {
        // The script runner runs the application's frames itself, so drawing is hooked onto the
        // end of each frame instead of going through runWindowed.
        longshot::presentEveryFrame(app, *frames);
        longshot::ScriptRunner runner(app, std::cout, std::cerr);
        longshot::addWindowCommands(runner, *frames);
        result = runner.run(*script, scriptName);
    }
    // Done here because the last picture is read back through `frames`, which is gone once this
    // function returns. A failed write turns a result of 0 into kRunError, but a script's own
    // non-zero result is kept.
    if (!cmd.screenshot.empty() && !frames->writeScreenshot(cmd.screenshot)) {
        std::cerr << "longshot: cannot write the screenshot " << cmd.screenshot << '\n';
        if (result == 0) result = kRunError;
    }
    return result;
}

#endif

// Headless frames as fast as they run, until the game asks to quit (or a stop signal comes).
void runUntilQuit(eng::Application& app) {
    // Requests to stop are looked at between frames, so a frame under way is finished first. Each
    // frame counts as 1/60 s of game time however long it really took.
    longshot::StopSignals signals;
    while (!app.quitRequested() && !longshot::StopSignals::requested()) app.frame(1.f / 60.f);
}

// `--level FILE`: the level played once, by the player in the window or by the bot, with a store in
// memory. Prints how it ended; 0 when it was won.
int runLevel(const CommandLine& cmd, longshot::LaunchOptions options) {
    // Must be set before createGame reads the options. They were passed by value, so the caller's
    // copy is unchanged.
    options.persistentPrefs = false;
    std::unique_ptr<eng::Application> app;
    try {
        app = longshot::createGame(options);
    } catch (const std::exception& e) {
        return fail(kRunError, e.what());
    }
    // Both this and the autopilot are set up before the first frame runs.
    longshot::playLevelDirectly(*app, cmd.levelFile);
    if (cmd.bot) longshot::putBotOnEveryMission(*app);
    int result = 0;
    if (cmd.headless) {
        runUntilQuit(*app);
    } else {
#if LONGSHOT_WINDOW
        // No script to pass on: main refuses --script together with --level.
        result = runInWindow(cmd, *app, options, nullptr, {});
#endif
    }
    // Copied out while the application is still up, since the lines below use it after shutdown.
    const std::optional<longshot::DirectPlayResult> played = longshot::directPlayResult(*app);
    app->shutdown();
    // No result at all means the run was quit before the level ended, for example by closing the
    // window. A result with `played` false means the level could not be played.
    if (!played) {
        std::cout << cmd.levelFile << ": left before the level ended\n";
        return kRunError;
    }
    if (!played->played) {
        std::cout << cmd.levelFile << ": can't be played (see the error above)\n";
        return kRunError;
    }
    std::cout << cmd.levelFile << ": " << (played->won ? "won" : "lost") << " after " << std::fixed
              << std::setprecision(1) << played->gameSeconds << " s of game time\n";
    // Winning is not enough by itself: a won level whose --screenshot could not be written has
    // result 1 and exits with kRunError.
    return played->won && result == 0 ? 0 : kRunError;
}

// Opens the script, takes the instance lock, creates the game, runs it in one of the window or
// headless ways, then shuts it down. A failure at any of the first three steps returns before the
// later ones begin.
int runGame(const CommandLine& cmd, const longshot::LaunchOptions& options) {
    std::ifstream scriptFile;
    const bool fromStdin = cmd.script == "-";
    if (!cmd.script.empty() && !fromStdin) {
        scriptFile.open(cmd.script);
        if (!scriptFile) return fail(kUsageError, "cannot read the script " + cmd.script);
    }

    // Declared before `app`, so it is destroyed after it: the data directory stays locked until
    // the application is gone.
    std::optional<eng::InstanceLock> lock;
    try {
        lock = eng::InstanceLock::tryAcquire(options.dataDir);
    } catch (const std::exception& e) {
        return fail(kRunError, e.what());
    }
    // An empty lock without an exception means another instance holds the directory. That is
    // reported but exits with 0, unlike a lock attempt that throws.
    if (!lock) {
        std::cerr << "Longshot is already running (data directory " << options.dataDir.string() << ")\n";
        return 0;
    }

    std::unique_ptr<eng::Application> app;
    try {
        app = longshot::createGame(options);
    } catch (const std::exception& e) {
        return fail(kRunError, e.what());
    }

    if (cmd.bot) longshot::putBotOnEveryMission(*app);
    int result = 0;
    if (!cmd.headless) {
#if LONGSHOT_WINDOW  // a build without the window refuses to start without --headless (main)
        // A null stream tells runInWindow to play interactively; otherwise it reads the script
        // from standard input or from the file opened above.
        std::istream* script = cmd.script.empty() ? nullptr : fromStdin ? &std::cin : &scriptFile;
        result = runInWindow(cmd, *app, options, script, fromStdin ? "<stdin>" : cmd.script);
#endif
    } else if (cmd.script.empty()) {
        longshot::runRealTime(*app);
    } else {
        // This runner gets no window commands, so `screenshot` keeps its standard answer here.
        longshot::ScriptRunner runner(*app, std::cout, std::cerr);
        result = fromStdin ? runner.run(std::cin, "<stdin>") : runner.run(scriptFile, cmd.script);
    }
    app->shutdown();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    auto console = setUpLogging();

    CommandLine cmd;
    CLI::App cli{"Longshot: a single-player 3D sniper game.", "longshot"};
    cli.set_version_flag("--version", "longshot " LONGSHOT_VERSION, "Print the game's version and exit");
    cli.add_flag("--headless", cmd.headless, "No window: with --script as fast as frames allow, else in real time");
    // In this validator and those below, an empty string accepts the value and any other text is
    // the error message, which ends the program with kUsageError.
    cli.add_option("--script", cmd.script, "Run an automation script (FILE, or - for standard input), then exit")
        ->check(CLI::Validator(
            [](std::string& file) -> std::string {
                // With an error code, is_regular_file returns false instead of throwing. A pipe is
                // not a regular file, so a script piped in has to be given as "-".
                std::error_code ec;
                if (file == "-" || std::filesystem::is_regular_file(file, ec)) return {};
                return "no script file " + file;
            },
            ""))
        ->type_name("FILE");
    // An empty directory (a script's unset variable) must not fall back to the player's real saves.
    cli.add_option("--data-dir", cmd.dataDir, "Where the saves live (default: $XDG_DATA_HOME/longshot, else ~/.local/share/longshot)")
        ->check(CLI::Validator(
            [](std::string& dir) -> std::string { return dir.empty() ? "the data directory is empty" : std::string(); },
            ""))
        ->type_name("DIR");
    cli.add_option("--content-dir", cmd.contentDir, "Where the content documents and levels are read from (default: the game's content/)")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
        ->type_name("DIR");
    cli.add_option("--now", cmd.now, "Start the wall clock at this moment (ISO-8601, e.g. 2026-01-05T09:00:00Z)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return longshot::parseIsoTime(text) ? std::string()
                                                    : "not an ISO-8601 date and time from year " +
                                                          std::to_string(longshot::kFirstYear) + " to " +
                                                          std::to_string(longshot::kLastYear) + ": " + text;
            },
            ""))
        ->type_name("ISO-8601");
    cli.add_option("--seed", cmd.seed, "Seed the random draws (0 to 18446744073709551615)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string { return parseSeed(text) ? std::string() : "not a whole number 0 or more: " + text; },
            ""))
        ->type_name("N");
    // The list matters because spdlog's from_str turns a name it doesn't know into "off", so a
    // misspelt level would silence the console.
    cli.add_option("--log-level", cmd.logLevel, "Console log level (the in-memory record keeps everything)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}))
        ->type_name("LEVEL");

    cli.add_option("--screenshot", cmd.screenshot, "In a window: write the last frame as a PNG at the end of the run (a script's, a --bot run's, a game's)")
        ->type_name("FILE");
    cli.add_option("--frame-cap", cmd.frameCap, "In a window: at most N frames a second, with or without vertical sync (0: no cap)")
        ->check(CLI::Range(0, 1000))
        ->type_name("N");
    cli.add_option("--window-size", cmd.windowSize, "The window's size (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string { return parseWindowSize(text) ? std::string() : "not WIDTHxHEIGHT: " + text; },
            ""))
        ->type_name("WxH");
    cli.add_flag("--bot", cmd.bot, "The autopilot plays every mission of the run");
    cli.add_option("--level", cmd.levelFile, "Play this level file straight away (saves nothing; headless, as fast as frames allow); exit 0 when won")
        ->check(CLI::ExistingFile.description(""))
        ->type_name("FILE");
    cli.add_flag("--full-screen", cmd.fullScreen, "Start in full screen (F11 or Alt+Enter switches)");
    cli.add_flag("--developer", cmd.developer, "Start in the developer's services test panel (IntegrationTest)");
    cli.add_flag("--showcase", cmd.showcase, "Start in the weapon showcase");

    CLI::App* prefs = cli.add_subcommand("prefs", "Read or edit the store: get KEY | set KEY int|float|string VALUE | delete KEY | list");
    // Every word after the verb is the command's, even one that looks like an option ("-5").
    prefs->add_option("words", cmd.prefsWords, "VERB and its words");
    prefs->positionals_at_end();
    // Options that `prefs` doesn't define go up to the main parser, so `longshot prefs --data-dir
    // DIR list` works. They must stand before the verb, because everything after it is taken as
    // words.
    prefs->fallthrough();

    CLI::App* level = cli.add_subcommand("level", "Tools for level makers");
    // `level` without a tool after it is a parse error.
    level->require_subcommand(1);
    CLI::App* check = level->add_subcommand("check", "Check level files against the level contract (docs/levels.md); exit 1 on any problem");
    check->add_option("files", cmd.checkFiles, "Level files")->required()->type_name("FILE");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here too, with exit code 0; CLI11 prints them.
        if (e.get_exit_code() == 0) return cli.exit(e);
        // Real parse errors are printed in the program's own form and exit with kUsageError, in
        // place of CLI11's own codes.
        return fail(kUsageError, e.what());
    }
    console->set_level(spdlog::level::from_str(cmd.logLevel));

    longshot::LaunchOptions options;
    try {
        options.dataDir = cmd.dataDir.empty() ? longshot::defaultDataDir() : std::filesystem::path(cmd.dataDir);
    } catch (const std::exception& e) {
        return fail(kRunError, e.what());
    }
    // Comes before the search for the content directory, so the store can be edited even where no
    // content is found.
    if (prefs->parsed()) return runPrefs(options.dataDir, cmd.prefsWords);

    if (!cmd.contentDir.empty()) {
        options.contentDir = cmd.contentDir;
    } else if (auto found = longshot::defaultContentDir()) {
        options.contentDir = *found;
    } else {
        return fail(kRunError, "cannot find the game's content directory; pass --content-dir");
    }
    // Returns before the window checks below, so a build without a window can check levels without
    // --headless.
    if (check->parsed()) {
        // Each problem is printed once, as a line of the check's own, not again by the log.
        console->set_level(spdlog::level::off);
        return longshot::runLevelCheck(cmd.checkFiles, options.contentDir, options.dataDir / "navcache", std::cout, std::cerr);
    }
    // The validators have accepted both texts, so these parses succeed. When an option was not
    // given, the field keeps the value LaunchOptions starts with.
    if (!cmd.now.empty()) options.now = longshot::parseIsoTime(cmd.now);
    if (!cmd.seed.empty()) options.seed = parseSeed(cmd.seed);
    if (cmd.headless && !cmd.screenshot.empty()) return fail(kUsageError, "--screenshot needs the window (leave out --headless)");
#if !LONGSHOT_WINDOW
    if (!cmd.headless) return fail(kUsageError, "this build has no window (built with LONGSHOT_WINDOW=OFF): pass --headless");
#endif
    options.headless = cmd.headless;
    options.developer = cmd.developer;
    options.showcase = cmd.showcase;
    // Leaves by runLevel, which keeps its store in memory and takes no instance lock. --bot and
    // --headless may be combined with --level; the three options tested here may not.
    if (!cmd.levelFile.empty()) {
        if (!cmd.script.empty() || cmd.developer || cmd.showcase)
            return fail(kUsageError, "--level plays a level on its own: leave out --script, --developer and --showcase");
        return runLevel(cmd, options);
    }
    return runGame(cmd, options);
}
