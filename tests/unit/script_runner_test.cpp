// The automation runner against a small widget scene of its own, so these tests do not depend on the
// game's scenes.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptError.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Widgets.hpp"

using eng::Application;
using eng::GameObject;
using longshot::ScriptRunner;
using namespace eng::ui;

namespace {

// Five days into January 2026 at nine in the morning, as a fixed point of the system clock, so the
// application's wall clock starts the same on every machine.
const eng::WallTime kStart = std::chrono::sys_days{std::chrono::year{2026} / 1 / 5} + std::chrono::hours{9};

// Watches the keys the tests press: when "K" goes down, is held and goes up; "Q" released quits, as
// the start-up screen does with Escape; `quitAtFrame` quits in that frame.
class KeyProbe : public eng::Component {
public:
    // The numbers stored are values of time().frameCount, so a test can compare them with a count
    // taken before the script ran, such as `before + 1`.
    std::vector<long> downFrames, heldFrames, upFrames;
    // The frame count does not reach -1, so the probe quits by frame number only when a test sets
    // this.
    long quitAtFrame = -1;
    void Update() override {
        const long frame = time().frameCount;
        if (input().getKeyDown("K")) downFrames.push_back(frame);
        if (input().getKey("K")) heldFrames.push_back(frame);
        if (input().getKeyUp("K")) upFrames.push_back(frame);
        // Quitting is asked for from inside a frame, so the runner has to notice it after the
        // frame has run, not only after a command of its own.
        if (input().getKeyUp("Q") || frame == quitAtFrame) app().quit();
    }
};

// Asks for its own scene again as soon as it wakes, so a load is always pending after each frame.
class Reloader : public eng::Component {
public:
    // Each load builds a new Reloader, whose own Awake asks for the next load, so the cycle does
    // not end by itself.
    void Awake() override { app().loadScene("Restless"); }
};

// What one script run gave back. The two texts are filled only when `run` builds its own runner; a
// runner passed in writes to the streams it was made with.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Every test gets a new application with the Menu scene already in. The click counters are
// declared before `app`, so they outlive it, and the button listeners that capture `this` never
// point at counters already destroyed.
class Runner : public ::testing::Test {
protected:
    int playClicks = 0;
    int startClicks = 0;
    int hiddenStartClicks = 0;
    Application app{makeConfig()};

    // Static because it is called while `app` is being initialised. The fixed time and seed keep a
    // run repeatable.
    static eng::AppConfig makeConfig() {
        eng::AppConfig config;
        config.now = kStart;
        config.seed = 1;
        return config;
    }

    // loadScene only asks for the scene; the frame after it brings it in. Without that frame the
    // tests that use probe() or count frames would start before the menu exists.
    void SetUp() override {
        app.registerScene("Menu", 0, [this](Application& a) { buildMenu(a); });
        app.registerScene("Other", 1, [](Application& a) { a.createObject("OtherMarker"); });
        app.registerScene("Restless", 2, [](Application& a) { a.createObject("Reloader").addComponent<Reloader>(); });
        app.loadScene("Menu");
        app.frame();
    }

    // A button laid out from the canvas's top-left corner, with a background image and a label.
    static Button& button(Application& a, GameObject& parent, const std::string& name, Rect r, const std::string& label) {
        GameObject& o = a.createObject(name, &parent);
        o.addComponent<RectTransform>().setAnchored({0, 0}, {r.x, r.y}, {r.width, r.height});
        o.addComponent<Image>();
        // The label is a child object with a name of its own, so reading the text of "Play" has to
        // look below the button to find "Play Game".
        a.createObject(name + " Label", &o).addComponent<Text>().text = label;
        return o.addComponent<Button>();
    }
    static Text& text(Application& a, GameObject& parent, const std::string& name, const std::string& value) {
        auto& t = a.createObject(name, &parent).addComponent<Text>();
        t.text = value;
        return t;
    }

    // Builds the scene that most scripts here run against. Positions and creation order both
    // matter: later siblings are drawn over earlier ones, and of two objects with one name the
    // unusable one is created first, so that simply taking the first match would fail the tests.
    void buildMenu(Application& a) {
        GameObject& canvas = a.createObject("Canvas");
        canvas.addComponent<Canvas>();
        button(a, canvas, "Play", {0, 0, 200, 80}, "Play Game").onClick.addListener([this] {
            ++playClicks;
            eng::logMessage("Play was pressed");
        });
        button(a, canvas, "Shop", {300, 0, 200, 80}, "Shop");
        // The cover spans x 250 to 550 and y 0 to 100. The centre of Shop, (400, 40), lies under
        // it, while Play ends at x 200 and stays free. It is created after Shop, so it is the one
        // a pointer hits.
        GameObject& cover = a.createObject("Cover Panel", &canvas);
        cover.addComponent<RectTransform>().setAnchored({0, 0}, {250, 0}, {300, 100});
        cover.addComponent<Image>();
        button(a, canvas, "Locked", {0, 200, 200, 80}, "Locked").interactable = false;
        button(a, canvas, "Hidden", {0, 300, 200, 80}, "Hidden").gameObject().setActive(false);
        // Two buttons of one name: the first cannot be pressed.
        Button& hiddenStart = button(a, canvas, "Start", {300, 200, 200, 80}, "Start (hidden)");
        hiddenStart.onClick.addListener([this] { ++hiddenStartClicks; });
        hiddenStart.gameObject().setActive(false);
        button(a, canvas, "Start", {300, 300, 200, 80}, "Start").onClick.addListener([this] { ++startClicks; });

        // Score Text sits two levels below the panel, so a path may leave out Frame, as in "Score
        // Panel/Score Text", and still has to match.
        GameObject& score = a.createObject("Score Panel", &canvas);
        GameObject& frame = a.createObject("Frame", &score);
        text(a, frame, "Score Text", "00:6:40");
        // This text holds both a spaced equals sign and a hash, the two marks that a script line
        // could wrongly split or cut at.
        text(a, canvas, "Odd", "a = b # c");
        text(a, canvas, "Blank", "");
        // Two titles: the first sits in a closed pop-up.
        GameObject& popup = a.createObject("Popup", &canvas);
        text(a, popup, "Title", "Closed");
        popup.setActive(false);
        GameObject& header = a.createObject("Header", &canvas);
        text(a, header, "Title", "Welcome");

        a.createObject("Probe").addComponent<KeyProbe>();
    }

    // The result is dereferenced unchecked, so call this only while Menu is the loaded scene.
    KeyProbe& probe() { return *app.findObjectOfType<KeyProbe>(); }
    long frameCount() const { return app.time().frameCount; }

    // Runs a script given as text and collects the outcome. The name "t.lsh" is what error
    // messages start with. Each call makes a new runner on the same application, so prefs, scene
    // and frame count carry over from one call to the next within a test.
    Result run(const std::string& script, ScriptRunner* runner = nullptr) {
        std::istringstream in(script);
        std::ostringstream out, err;
        ScriptRunner own(app, out, err);
        // With a runner passed in, `own` stays unused and both texts in the result are empty; such
        // a test must read its own streams.
        int code = (runner ? *runner : own).run(in, "t.lsh");
        return {code, out.str(), err.str()};
    }
};

// --- lines ---

TEST_F(Runner, SkipsCommentsAndBlankLinesAndTrimsEachLine) {
    // Covers an indented comment, a line holding only a tab, spaces on both sides of a command and
    // a Windows line end. The carriage return must be trimmed too, or the last name would not
    // match.
    Result r = run("# a comment\n\n   # an indented comment\n\t\n  print scene  \nprint text Score Text\r\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Menu\n00:6:40\n");
}

TEST_F(Runner, HashAfterTheStartOfALineIsPartOfIt) {
    // The hash does not start the line, so the whole rest, "Score Text # the timer", is taken as
    // the object's name, and no object has it.
    Result r = run("print text Score Text # the timer\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "t.lsh:1: no object matches Score Text # the timer\n");
}

TEST_F(Runner, ValueIsEverythingAfterTheFirstSpacedEquals) {
    // In the first line the name is "Odd" and the value is "a = b # c"; a split at the last equals
    // sign would give the wrong pair. In the last line nothing follows the sign, which means an
    // empty value, not a malformed line.
    Result r = run("expect text Odd = a = b # c\nexpect text Score Panel/Score Text = 00:6:40\nexpect text Blank =\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// --- errors: the file and line, what went wrong, and nothing after it runs ---

struct ErrorCase {
    const char* script;
    // The message without its line end; the loops that use these cases add it.
    const char* err;
};

TEST_F(Runner, ReportsEachKindOfFailureWithItsLineAndStops) {
    const ErrorCase cases[] = {
        {"frames 1\nfly away", "t.lsh:2: unknown command \"fly\""},
        {"expect colour Play = red", "t.lsh:1: unknown command \"expect colour\""},
        {"\n# note\nframes ten", "t.lsh:3: malformed line: frames needs a whole number of frames from 0 to 5184000, got \"ten\""},
        {"wait -1", "t.lsh:1: malformed line: wait needs a number of seconds from 0 to 86400, got \"-1\""},
        {"wait", "t.lsh:1: malformed line: wait needs a number of seconds from 0 to 86400, got \"\""},
        // Once, 1e17 ran for ever and 1e300 ran nothing.
        {"wait 1e17", "t.lsh:1: malformed line: wait needs a number of seconds from 0 to 86400, got \"1e17\""},
        {"wait 1e300", "t.lsh:1: malformed line: wait needs a number of seconds from 0 to 86400, got \"1e300\""},
        {"frames 5184001", "t.lsh:1: malformed line: frames needs a whole number of frames from 0 to 5184000, got \"5184001\""},
        {"clock +1e10", "t.lsh:1: malformed line: clock needs a number of seconds from 0 to 3155760000, got \"1e10\""},
        {"key NoSuchKey", "t.lsh:1: there is no key \"NoSuchKey\" (names as the game reads them: Escape, A, PageDown, ...)"},
        {"clock 5", "t.lsh:1: malformed line: clock needs +SECONDS, got \"5\""},
        {"quit now", "t.lsh:1: malformed line: quit takes nothing after it, got \"now\""},
        {"key", "t.lsh:1: malformed line: key needs a key name"},
        {"expect text Score Text 00:6:40", "t.lsh:1: malformed line: expect text needs \"NAME = VALUE\", got \"Score Text 00:6:40\""},
        {"print text Canvas//Play", "t.lsh:1: malformed object path \"Canvas//Play\": empty name"},
        {"pref set Lives int", "t.lsh:1: '' is not a 32-bit integer"},
        {"pref set Lives", "t.lsh:1: malformed line: pref set needs KEY int|float|string VALUE"},
        {"pref set Lives long 5", "t.lsh:1: unknown type 'long' (expected int, float or string)"},
        {"click Nowhere", "t.lsh:1: no object matches Nowhere"},
        {"print active Score Panel/Nothing", "t.lsh:1: no object matches Score Panel/Nothing"},
        {"print text Probe", "t.lsh:1: Probe shows no text"},
        {"scene Nowhere", "t.lsh:1: there is no scene \"Nowhere\" in the build"},
        {"expect scene Other", "t.lsh:1: expected scene Other, saw Menu"},
        {"expect text Score Text = 00:6:39", "t.lsh:1: expected text of Score Text to be 00:6:39, saw 00:6:40"},
        {"shoot Enemy Head", "t.lsh:1: there is no player in this scene"},
        {"weapon next", "t.lsh:1: there is no player in this scene"},
        {"ads ready maybe", "t.lsh:1: malformed line: ads ready needs on or off, got \"maybe\""},
        {"bot on", "t.lsh:1: there is no player in this scene"},
        {"screenshot shot.png", "t.lsh:1: screenshot is not available in this build"},
    };
    for (const ErrorCase& c : cases) {
        // A line that would print is added after the failing one. The empty output checked below
        // shows that the run stopped before it, and comparing the whole error text shows that only
        // one error was written.
        Result r = run(std::string(c.script) + "\nprint scene\n");
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_EQ(r.err, std::string(c.err) + "\n") << c.script;
        EXPECT_EQ(r.out, "") << c.script;
    }
}

// --- click ---

TEST_F(Runner, ClickPressesTheButtonAsAPointerWould) {
    // The button is pressed once by its bare name and once by a path. Its listener also logs, so
    // the last line checks that the log written by the game during the script can be seen by it.
    Result r = run("click Play\nclick Canvas/Play\nexpect log Play was pressed\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(playClicks, 2);
}

// The hidden Start was created first, so the count of zero for it proves that the choice is made
// by whether a button can be pressed, not by order.
TEST_F(Runner, ClickPrefersAMatchThatCanBePressed) {
    Result r = run("click Start\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(startClicks, 1);
    EXPECT_EQ(hiddenStartClicks, 0);
}

// The four reasons are told apart: something lies on top, the button is switched off, the object
// is inactive, or there is nothing to press. The message repeats the path as written and then
// names the object itself.
TEST_F(Runner, ClickFailsWithTheReasonThePointerCouldNotPress) {
    const ErrorCase cases[] = {
        {"click Shop", "t.lsh:1: cannot click Shop: \"Shop\" is covered by \"Cover Panel\""},
        {"click Locked", "t.lsh:1: cannot click Locked: \"Locked\" is not interactable"},
        {"click Hidden", "t.lsh:1: cannot click Hidden: \"Hidden\" is not active"},
        {"click Score Text", "t.lsh:1: cannot click Score Text: \"Score Text\" has no button, toggle or slider"},
    };
    for (const ErrorCase& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_EQ(r.err, std::string(c.err) + "\n") << c.script;
    }
}

// --- paths and reading the scene ---

TEST_F(Runner, PathNamesAncestorsInOrderAtAnyDepth) {
    // "Canvas/Score Text" leaves out both Score Panel and Frame, so the parts of a path need not
    // be direct parent and child. The last line reads Play through its label.
    Result r = run("print text Canvas/Score Text\nprint text Score Panel/Frame/Score Text\nprint text Play\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "00:6:40\n00:6:40\nPlay Game\n");

    // The same two names the other way round must not match, since each name has to be an ancestor
    // of the one after it.
    Result wrongOrder = run("print text Score Text/Score Panel\n");
    EXPECT_EQ(wrongOrder.err, "t.lsh:1: no object matches Score Text/Score Panel\n");
}

TEST_F(Runner, PathPrefersAnActiveMatch) {
    // Bare "Title" gives the one under Header although the pop-up's was created earlier. Being
    // active is only a preference: when the path names Popup, the inactive title is the sole match
    // and is still read.
    Result r = run("print text Title\nprint active Title\nprint active Popup/Title\nprint text Popup/Title\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Welcome\ntrue\nfalse\nClosed\n");
}

TEST_F(Runner, ExpectActiveAndMissing) {
    // An object that exists but is inactive counts as missing, just like a name that nothing has.
    EXPECT_EQ(run("expect active Header/Title\nexpect missing Popup/Title\nexpect missing Nothing\n").code, 0);

    Result inactive = run("expect active Popup/Title\n");
    EXPECT_EQ(inactive.err, "t.lsh:1: expected Popup/Title to be active, but it is inactive\n");
    Result present = run("expect missing Title\n");
    EXPECT_EQ(present.err, "t.lsh:1: expected no active Title, but there is one\n");
}

TEST_F(Runner, ExpectLogLooksThroughEveryRecordedLine) {
    // Logged before any runner exists, so the search cannot be limited to lines written while the
    // script runs. It looks for part of a line, after the placeholder has been filled in.
    eng::logWarning("the runner test saw warning {}", 42);
    EXPECT_EQ(run("expect log saw warning 42\n").code, 0);
    Result r = run("expect log no such line was ever logged\n");
    EXPECT_EQ(r.err, "t.lsh:1: expected a log line containing \"no such line was ever logged\", saw none\n");
}

// --- the store ---

TEST_F(Runner, PrefSetWritesEachTypeAndKeepsTheWholeValue) {
    // The string value keeps its two inner spaces and the hash, so it is the rest of the line and
    // not one word.
    Result r = run("pref set Lives int -5\npref set sens float 0.25\npref set Name string John  Smith #1\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(app.prefs().getInt("Lives"), -5);
    EXPECT_EQ(app.prefs().getFloat("sens"), 0.25f);
    EXPECT_EQ(app.prefs().getString("Name"), "John  Smith #1");

    EXPECT_EQ(run("pref delete Lives\n").code, 0);
    EXPECT_FALSE(app.prefs().hasKey("Lives"));
}

TEST_F(Runner, ExpectPrefComparesTheStoredText) {
    app.prefs().setInt("Cash", 120);
    app.prefs().setFloat("sens", 0.5f);
    app.prefs().setString("Sounds", "True");
    // A float is compared as a number, so 0.50 and 5e-1 both match the stored 0.5. A string is
    // compared exactly, so "true" below does not match "True".
    EXPECT_EQ(run("expect pref Cash = 120\nexpect pref sens = 0.50\nexpect pref sens = 5e-1\nexpect pref Sounds = True\n").code, 0);

    const ErrorCase cases[] = {
        {"expect pref Cash = 121", "t.lsh:1: expected pref Cash to be 121, saw 120 (int)"},
        {"expect pref sens = 0.51", "t.lsh:1: expected pref sens to be 0.51, saw 0.5 (float)"},
        {"expect pref Sounds = true", "t.lsh:1: expected pref Sounds to be true, saw True (string)"},
        {"expect pref Gold = 0", "t.lsh:1: expected pref Gold to be 0, but it is not set"},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(run(c.script).err, std::string(c.err) + "\n") << c.script;
}

TEST_F(Runner, PrintWritesBareValues) {
    app.prefs().setString("Level", "Glasgow Primary");
    // A key that is not set prints an empty line and is no error, unlike a path that matches no
    // object.
    Result r = run("print scene\nprint pref Level\nprint pref Absent\nprint active Play\nprint active Hidden\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Menu\nGlasgow Primary\n\ntrue\nfalse\n");
}

// --- frames, keys, the clock, scenes ---

TEST_F(Runner, WaitAndFramesRunExactlyThatManyFrames) {
    struct Case {
        const char* line;
        long frames;
    };
    // Time is turned into frames at 60 a second: 0.5 s gives 30 and 2 s gives 120. 0.01 s is only
    // 0.6 of a frame and still runs one, while 0 runs none.
    const Case cases[] = {{"frames 7", 7}, {"frames 0", 0}, {"wait 0.5", 30}, {"wait 0.01", 1}, {"wait 0", 0}, {"wait 2", 120}};
    for (const Case& c : cases) {
        const long before = frameCount();
        EXPECT_EQ(run(c.line).code, 0) << c.line;
        EXPECT_EQ(frameCount() - before, c.frames) << c.line;
    }
}

TEST_F(Runner, KeyGoesDownInOneFrameAndUpInTheNext) {
    const long before = frameCount();
    EXPECT_EQ(run("key K\n").code, 0);
    // One frame has the key down and the next has it up, so the command costs two frames. In the
    // second the key no longer counts as held, which is why heldFrames has a single entry.
    EXPECT_EQ(frameCount() - before, 2);
    EXPECT_EQ(probe().downFrames, std::vector<long>{before + 1});
    EXPECT_EQ(probe().heldFrames, std::vector<long>{before + 1});
    EXPECT_EQ(probe().upFrames, std::vector<long>{before + 2});
}

TEST_F(Runner, ClockMovesTheWallClockForward) {
    const eng::WallTime before = app.wallClock().now();
    EXPECT_EQ(run("clock +3600\nclock +0.5\n").code, 0);
    // 3600 s and 0.5 s add up to 3,600,500 ms. The exact comparison shows that moves add up, that
    // fractions are kept and that the command itself lets no other time pass.
    EXPECT_EQ(app.wallClock().now() - before, std::chrono::milliseconds(3'600'500));
}

TEST_F(Runner, SceneLoadsAndRunsUntilItIsIn) {
    // No frames command stands between the lines, so `scene` must return only when the new scene
    // is in and the old one, with its Play button, is gone.
    Result r = run("scene Other\nexpect scene Other\nexpect active OtherMarker\nexpect missing Play\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// The loaded scene has the right name, but another load is always pending, so the name alone must
// not end the wait. Ten seconds at 60 frames a second are the 600 frames counted.
TEST_F(Runner, SceneThatNeverSettlesFailsAfterTenSeconds) {
    const long before = frameCount();
    Result r = run("scene Restless\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "t.lsh:1: scene \"Restless\" was not loaded after 10 s (the loaded scene is \"Restless\", a load is still running)\n");
    EXPECT_EQ(frameCount() - before, 600);
}

// Uses an application without the fixture, because SetUp has already run a frame. Here the load is
// still pending when run() starts, and the final count of 1 shows that the runner spends exactly
// one frame on bringing the scene in.
TEST(RunnerStart, FirstSceneLoadsBeforeTheFirstLine) {
    Application app;
    app.registerScene("Boot", 0, [](Application& a) { a.createObject("Splash"); });
    app.loadScene(0);
    std::istringstream in("expect scene Boot\nexpect active Splash\n");
    std::ostringstream out, err;
    EXPECT_EQ(ScriptRunner(app, out, err).run(in, "boot.lsh"), 0) << err.str();
    EXPECT_EQ(app.time().frameCount, 1);
}

// --- quitting ---

TEST_F(Runner, QuitStopsTheScriptWithSuccess) {
    // The second line would fail if it were reached, so the code 0 proves that nothing after
    // `quit` runs.
    Result r = run("quit\nexpect scene Nowhere\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(Runner, GameQuittingByItselfEndsTheScriptWithoutError) {
    const long before = frameCount();
    // The probe quits when Q is released, which is the second frame of the `key` command. The
    // runner must then end with 0 and leave out the next line, which would have failed.
    Result r = run("key Q\nexpect scene Nowhere\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(frameCount() - before, 2);
}

TEST_F(Runner, FramesStopOnceTheGameHasQuit) {
    // Set relative to the current count, so the quit falls in the third of the 100 frames asked
    // for. The other 97 must not run, nor the print after them.
    probe().quitAtFrame = frameCount() + 3;
    const long before = frameCount();
    Result r = run("frames 100\nprint scene\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(frameCount() - before, 3);
    EXPECT_EQ(r.out, "");
}

// --- adding commands ---

TEST_F(Runner, AddedCommandsReplaceAndExtendTheTable) {
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    std::vector<std::string> shots;
    // The built-in `shoot` fails in this scene for want of a player, so the two recorded shots
    // show that the added command took its place.
    runner.addCommand("shoot", [&](ScriptRunner&, std::string_view argument) { shots.emplace_back(argument); });
    // A name of two words works as one command, and the built-in "expect text" used in the same
    // script must remain beside it.
    runner.addCommand("expect shots", [&](ScriptRunner&, std::string_view argument) {
        // A command reports failure by throwing ScriptError with the bare reason; the runner puts
        // the file name and line in front of it.
        if (std::to_string(shots.size()) != argument) throw longshot::ScriptError("wrong number of shots");
    });
    // The extra spaces after the second `shoot` are not part of the argument, as the list compared
    // below shows. The last line is wrong on purpose, since only two shots were recorded.
    Result r = run("shoot Enemy Head\nshoot   Enemy/Body\nexpect shots 2\nexpect text Score Text = 00:6:40\nexpect shots 3\n", &runner);
    EXPECT_EQ(shots, (std::vector<std::string>{"Enemy Head", "Enemy/Body"}));
    EXPECT_EQ(r.code, 1);
    // Read from the local stream and not from `r.err`, because this runner was made with its own
    // streams.
    EXPECT_EQ(err.str(), "t.lsh:5: wrong number of shots\n");
}

}  // namespace
