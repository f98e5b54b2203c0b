// The automation commands that set what the video-ad service answers, run through the script runner
// against a small scene: a button that asks the facade to double a reward and a results panel that
// shows the answer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScriptRunner.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "services_test_support.hpp"

namespace {

using eng::Application;
using game::IntegrationManager;
using game::Layout;

// Shows the last answer to a double-reward request in its text.
class ResultsPanelText : public eng::Component, public game::DoubleRewardReceiver {
public:
    // Set by the scene's builder. It must point to a text before the first answer comes, since
    // doubleReward writes through it without a check.
    eng::Ref<eng::ui::Text> shown;
    void doubleReward(const std::string& msg) override { shown->text = msg; }
};

struct ScriptRun {
    Application app;

    ScriptRun() {
        // The log is shared by the whole process, so it is emptied before the scene starts;
        // otherwise a script's `expect log` could be met by an earlier test.
        eng::LogRecord::instance().clear();
        app.registerScene("Results", 0, [](Application& a) {
            auto& facade = a.createObject("IntegrationManager").addComponent<IntegrationManager>();
            facade.hasVantaAds = true;
            facade.VantaAds_AndroidID = servicestest::kGameId;
            facade.VantaAds_zoneID = servicestest::kZone;

            eng::GameObject& canvas = game::makeCanvas(a, "Canvas");
            // The message starts empty, which lets the script tell an unanswered request from one
            // answered with "failed" or "completed".
            auto& message =
                game::makeText(a, "Reward Message", canvas, Layout::anchored({0.5f, 0}, {0, 100}, {600, 60}), "", 24);
            // The receiver sits on the canvas, above the text it writes to, and gets its reference
            // at once.
            canvas.addComponent<ResultsPanelText>().shown = &message;
            auto& watch = game::makeImage(a, "Watch", canvas, Layout::anchored({0.5f, 0.5f}, {0, 0}, {300, 80}), {});
            watch.gameObject().addComponent<eng::ui::Button>().onClick.addListener([&a] {
                // The facade is looked up at each press, and a press without one does nothing.
                if (auto* f = IntegrationManager::Instance(a)) f->ShowVantaAds_RewardedVideo("doubleReward", 100);
            });
        });
        app.loadScene("Results");
    }

    // The exit code and the error text are handed back, while ordinary output is dropped. The
    // given file name appears in front of each error, as in "ads.lsh:1:". The application stays in
    // this object, so a test can look at its state after the script.
    std::pair<int, std::string> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        longshot::ScriptRunner runner(app, out, err);
        int code = runner.run(in, "ads.lsh");
        return {code, err.str()};
    }
};

// The order of the steps matters, since the text keeps its last answer. A skipped video leaves it
// empty, then a press with no ad ready answers "failed" at once, without a frame between, and a
// finished video changes it to "completed" one frame after the press.
TEST(AdsScriptTest, TheScriptDecidesWhetherAnAdIsReadyAndHowItEnds) {
    ScriptRun run;
    auto [code, err] = run.run(
        "frames 1\n"
        "expect log Initialize Vanta Ads using Game ID 3481736 with Test Mode disabled.\n"
        "ads result skipped\n"
        "click Watch\n"
        "frames 1\n"
        "expect log Video was skipped.\n"
        "expect text Reward Message =\n"
        "ads ready off\n"
        "click Watch\n"
        "expect text Reward Message = failed\n"
        "ads ready on\n"
        "ads result finished\n"
        "click Watch\n"
        "frames 1\n"
        "expect text Reward Message = completed\n"
        "ads result failed\n"
        "click Watch\n"
        "frames 1\n"
        "expect log Video failed to show.\n");
    EXPECT_EQ(code, 0) << err;
    // Four presses make three requests: the one made while ads were off never reached a show.
    EXPECT_EQ(eng::VideoAdService::of(run.app).shows().size(), 3u);
}

// The words are matched exactly, so "Finished" with a capital is refused. A missing word is
// reported as an empty one.
TEST(AdsScriptTest, MalformedAdsLinesNameWhatTheyNeed) {
    const std::pair<const char*, const char*> cases[] = {
        {"ads ready yes", "ads.lsh:1: malformed line: ads ready needs on or off, got \"yes\"\n"},
        {"ads ready", "ads.lsh:1: malformed line: ads ready needs on or off, got \"\"\n"},
        {"ads result Finished",
         "ads.lsh:1: malformed line: ads result needs finished, skipped or failed, got \"Finished\"\n"},
        {"ads show",
         "ads.lsh:1: malformed line: ads needs ready on|off or result finished|skipped|failed, got \"show\"\n"},
    };
    for (auto [line, message] : cases) {
        // A new run for each line means the settings checked below can only have been changed by
        // that line.
        ScriptRun run;
        auto [code, err] = run.run(std::string(line) + "\n");
        EXPECT_EQ(code, 1) << line;
        EXPECT_EQ(err, message);
        // A refused line must change nothing, so the service still has its starting values: ready,
        // with the next ad finishing.
        EXPECT_TRUE(eng::VideoAdService::of(run.app).settings().ready);
        EXPECT_EQ(eng::VideoAdService::of(run.app).settings().nextResult, eng::AdResult::Finished);
    }
}

}  // namespace
