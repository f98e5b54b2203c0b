// Where the game keeps its saves and finds its content, and the run createGame starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/DataDir.hpp"
#include "app/Launch.hpp"
#include "engine/content/Resources.hpp"
#include "tests/support/PrefsTestSupport.hpp"

using longshot::dataDirFor;
namespace fs = std::filesystem;

namespace {

// Pins down the paths the game runs on and the state createGame leaves behind. The directory rules
// are checked as plain functions of their arguments, so no environment variable is touched;
// createGame is then run for real in a temporary directory, once with a store on disk and once
// with one in memory.
TEST(DataDir, FollowsTheXdgRule) {
    struct Case {
        // nullopt stands for an unset variable. An expected nullopt means that neither variable
        // yields a directory.
        std::optional<std::string> xdg, home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/data", "/home/ann", fs::path("/data/longshot")},
        {std::nullopt, "/home/ann", fs::path("/home/ann/.local/share/longshot")},
        {"", "/home/ann", fs::path("/home/ann/.local/share/longshot")},
        {"relative/dir", "/home/ann", fs::path("/home/ann/.local/share/longshot")},  // a relative XDG path is ignored
        {"/data", std::nullopt, fs::path("/data/longshot")},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataDirFor(c.xdg, c.home), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(ContentDir, LooksBesideTheBinaryThenInTheInstallPrefixThenInTheSources) {
    // The second candidate climbs out of bin to the prefix: /opt/longshot/bin gives
    // /opt/longshot/share/longshot/content.
    const auto candidates = longshot::contentDirCandidates("/opt/longshot/bin");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], fs::path("/opt/longshot/bin/content"));
    EXPECT_EQ(candidates[1], fs::path("/opt/longshot/share/longshot/content"));
    // The source path differs from machine to machine, so only its existence is checked.
    EXPECT_TRUE(fs::is_directory(candidates[2])) << candidates[2];
}

TEST(CreateGame, OpensTheStoreInTheDataDirAndStartsAtTheBootScene) {
    longshot::test::TempDir data;
    longshot::LaunchOptions options;
    options.dataDir = data.path() / "saves";
    options.contentDir = data.path() / "content";
    // A fixed date lets the clock be compared exactly.
    options.now = std::chrono::sys_days{std::chrono::year{2026} / 1 / 5};
    auto app = longshot::createGame(options);

    app->prefs().setInt("Cash", 7);
    EXPECT_EQ(app->prefs().path(), options.dataDir / "prefs.db");
    EXPECT_TRUE(fs::exists(options.dataDir / "prefs.db"));
    ASSERT_NE(eng::Resources::of(*app), nullptr);
    EXPECT_EQ(eng::Resources::of(*app)->root(), options.contentDir);
    EXPECT_EQ(app->wallClock().now(), *options.now);

    // createGame only requests the boot scene; the first frame makes it current, so the scene
    // checks must follow frame().
    EXPECT_TRUE(app->loading());
    app->frame();
    EXPECT_EQ(app->sceneBuildIndex(), 0);
    EXPECT_EQ(app->sceneName(), "Boot");
    app->shutdown();
}

TEST(CreateGame, KeepsTheStoreInMemoryWhenAskedTo) {
    longshot::test::TempDir data;
    longshot::LaunchOptions options;
    options.dataDir = data.path() / "saves";
    options.persistentPrefs = false;
    auto app = longshot::createGame(options);
    app->prefs().setInt("Cash", 7);
    EXPECT_TRUE(app->prefs().path().empty());
    // The check comes after a write, so it shows that setInt leaves no trace on disk, not even the
    // directory.
    EXPECT_FALSE(fs::exists(options.dataDir));
}

}  // namespace
