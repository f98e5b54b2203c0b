// `--bot`: every mission of the run gets the autopilot, a replay included; the menus do not.
#include <gtest/gtest.h>

#include <sstream>

#include "app/BotPilot.hpp"
#include "app/DataDir.hpp"
#include "app/Launch.hpp"
#include "app/ScriptRunner.hpp"
#include "game/player/MissionBot.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Starts a whole game on a temporary data directory and drives it by script, to check when the bot
// object exists: none in the Main scene, one after GamePlay loads, and still one after GamePlay is
// loaded again.
TEST(BotPilotTest, EveryMissionOfTheRunIsPlayedByTheBot) {
    longshot::test::TempDir data;
    longshot::LaunchOptions options;
    options.dataDir = data.path();
    // The search for the content directory may find nothing; the fallback is then a path relative
    // to the working directory.
    options.contentDir = longshot::defaultContentDir().value_or("content");
    options.seed = 1;
    auto app = longshot::createGame(options);
    longshot::putBotOnEveryMission(*app);
    std::ostringstream out, err;
    longshot::ScriptRunner runner(*app, out, err);
    auto run = [&](const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "bot.lsh");
    };

    ASSERT_EQ(run("wait 2\nexpect scene Main\n"), 0) << err.str();
    EXPECT_EQ(app->findObjectOfType<game::MissionBot>(), nullptr);
    // The prefs are set before the scene loads, so the mission starts with them in place.
    ASSERT_EQ(run(R"(pref set GPSeason string Glasgow
pref set GPSeries string Primary
pref set GlasgowPrimary_Level int 2
pref set GlasgowPrimary_LevelComp int 3
scene GamePlay
frames 2
)"), 0) << err.str();
    const game::MissionBot* first = app->findObjectOfType<game::MissionBot>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app->findObjectsOfType<game::MissionBot>().size(), 1u);
    // The mission again, from the start: a new player, a new bot.
    ASSERT_EQ(run("scene GamePlay\nframes 2\n"), 0) << err.str();
    // Counting catches a bot left over from the first load, which would make this 2.
    EXPECT_EQ(app->findObjectsOfType<game::MissionBot>().size(), 1u);
    app->shutdown();
}

}  // namespace
