// The script commands of the mission (shoot, weapon, bot) against the real game: what they refuse and
// how they say so, and what they change.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Launch.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "game/player/MissionBot.hpp"

namespace {

// The exit code of a script and the text it wrote to the error stream; its normal output is not
// kept.
struct Result {
    int code;
    std::string err;
};

// The constructor builds a game for each test, since the framework makes a new fixture object
// every time. Within one test all scripts share that game.
class MissionCommands : public ::testing::Test {
protected:
    std::unique_ptr<eng::Application> app;

    MissionCommands() {
        longshot::LaunchOptions options;
        options.contentDir = LONGSHOT_CONTENT_DIR;
        // Keeps the preferences that the scripts set from being carried into later runs.
        options.persistentPrefs = false;
        options.seed = 1;
        app = longshot::createGame(options);
    }
    ~MissionCommands() override { app->shutdown(); }

    // Runs the text as if it were a file called t.lsh, which is where the prefix "t.lsh:1:" of the
    // expected errors comes from. The runner is new for each call, but the scene, the gun and the
    // bot stay as the last script left them.
    Result run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        longshot::ScriptRunner runner(*app, out, err);
        int code = runner.run(in, "t.lsh");
        return {code, err.str()};
    }
    void startMission() {
        // The mission reads its season, series and level from the preferences, so they are written
        // before its scene is loaded. The last wait lets it get going.
        ASSERT_EQ(run("wait 2\n"
                      "pref set GPSeason string Glasgow\n"
                      "pref set GPSeries string Primary\n"
                      "pref set GlasgowPrimary_Level int 2\n"
                      "pref set GlasgowPrimary_LevelComp int 3\n"
                      "scene GamePlay\n"
                      "wait 1\n")
                      .code,
                  0);
    }
    // Gives an empty name when there is no weapon order or nothing is drawn, so a comparison fails
    // instead of following a null pointer.
    std::string drawnGun() const {
        auto* order = app->findObjectOfType<eng::fps::WeaponOrder>();
        return order && order->current() ? order->current()->gameObject().name : "";
    }
};

// A one-line script and the start of the message that must follow the file and line prefix.
struct Refusal {
    const char* line;
    const char* says;
};

TEST_F(MissionCommands, OutsideAMissionThereIsNoPlayer) {
    ASSERT_EQ(run("wait 2\nexpect scene Main\n").code, 0);
    // One script per command: a script with all of them could show the first refusal and hide the
    // rest. The error text is compared whole, so nothing else may be printed.
    for (const char* line : {"bot on", "shoot Title Head", "look Title", "weapon next", "weapon M4"}) {
        Result r = run(std::string(line) + "\n");
        EXPECT_EQ(r.code, 1) << line;
        EXPECT_EQ(r.err, "t.lsh:1: there is no player in this scene\n") << line;
    }
}

TEST_F(MissionCommands, RefusalsInAMissionNameWhatIsWrong) {
    startMission();
    const Refusal cases[] = {
        {"bot", "malformed line: bot needs on or off, got \"\""},
        {"bot sideways", "malformed line: bot needs on or off, got \"sideways\""},
        {"shoot", "malformed line: shoot needs an object path"},
        {"shoot Nobody Head", "no object matches Nobody"},
        {"shoot GameTimerTxt Legs", "GameTimerTxt has no active Legs zone"},
        {"shoot A//B", "malformed object path \"A//B\": empty name"},
        {"look", "malformed line: look needs an object path"},
        {"look Nobody", "no object matches Nobody"},
        {"look GameTimerTxt Head", "GameTimerTxt has no active Head zone"},
        {"weapon Bazooka", "Bazooka was not drawn after"},
    };
    for (const Refusal& c : cases) {
        Result r = run(std::string(c.line) + "\n");
        EXPECT_EQ(r.code, 1) << c.line;
        // Searches instead of comparing whole, because a message may go on after the listed part,
        // as "was not drawn after" does.
        EXPECT_NE(r.err.find(std::string("t.lsh:1: ") + c.says), std::string::npos) << c.line << ": " << r.err;
    }
}

TEST_F(MissionCommands, WeaponDrawsTheNamedGunThroughTheSwitchButton) {
    startMission();
    // M4 comes twice, so the command also has to get back to a gun it has already left.
    for (const char* gun : {"M4", "Sniper", "MP5", "M4"}) {
        Result r = run(std::string("weapon ") + gun + "\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(drawnGun(), gun);
    }
    const std::string before = drawnGun();
    EXPECT_EQ(run("weapon next\n").code, 0);
    EXPECT_NE(drawnGun(), before);
}

TEST_F(MissionCommands, LookTurnsTheViewAtTheObjectAndFiresNothing) {
    startMission();
    auto* camera = app->findObjectOfType<eng::fps::PlayerCamera>();
    auto* order = app->findObjectOfType<eng::fps::WeaponOrder>();
    ASSERT_TRUE(camera && order && order->current());
    // Taken before the view turns and compared at the end on the current gun; any shot in between
    // would raise it.
    const int shots = order->current()->shotsFired();
    struct Case {
        const char* argument;
        const char* object;
    };
    for (const Case& c : {Case{"Quay Rhino", "Quay Rhino"}, Case{"Quay Soldier 1 Head", "Quay Soldier 1"}}) {
        SCOPED_TRACE(c.argument);
        // The extra frame lets the camera take up the new direction before it is measured.
        ASSERT_EQ(run(std::string("look ") + c.argument + "\nframes 1\n").code, 0);
        eng::GameObject* obj = app->find(c.object);
        ASSERT_NE(obj, nullptr);
        const eng::Vec3 way = glm::normalize(obj->transform().position() - camera->transform().position());
        // Measured to the object's own position even when the head was asked for, hence the
        // generous limit: 0.95 is about 18 degrees.
        EXPECT_GT(glm::dot(camera->transform().forward(), way), 0.95f) << "the view faces it";
    }
    EXPECT_EQ(order->current()->shotsFired(), shots);
}

TEST_F(MissionCommands, BotOnAndOffPutTheAutopilotOnThePlayerAndTakeItOff) {
    startMission();
    // The second "bot on" must neither fail nor add another bot.
    EXPECT_EQ(run("bot on\nbot on\nframes 1\n").code, 0);
    ASSERT_EQ(app->findObjectsOfType<game::MissionBot>().size(), 1u);
    EXPECT_TRUE(app->findObjectOfType<game::MissionBot>()->gameObject().compareTag("Player"));
    // The frame between the two lines lets the removal take effect, so the second "bot off" meets
    // a player without a bot and must still succeed.
    EXPECT_EQ(run("bot off\nframes 1\nbot off\n").code, 0);
    EXPECT_TRUE(app->findObjectsOfType<game::MissionBot>().empty());
}

}  // namespace
