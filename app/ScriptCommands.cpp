#include "app/ScriptCommands.hpp"

#include "engine/input/InputSystem.hpp"

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ObjectPath.hpp"
#include "app/ScriptArguments.hpp"
#include "app/ScriptError.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/prefs/PrefsCommand.hpp"
#include "engine/ui/EventSystem.hpp"

namespace longshot {
namespace {

// How long `scene` lets a load take.
constexpr long kSceneLoadLimitFrames = 10 * ScriptRunner::kFramesPerSecond;

void loadScene(ScriptRunner& runner, std::string_view argument) {
    const std::string name(requireSomething("scene", "a scene name", argument));
    eng::Application& app = runner.app();
    if (!app.hasScene(name)) throw ScriptError(fmt::format("there is no scene \"{}\" in the build", name));
    app.loadScene(name);
    for (long frames = 0; frames < kSceneLoadLimitFrames; ++frames) {
        if (runner.runFrames(1) == 0) return;  // the game quit
        if (!app.loading() && app.sceneName() == name) return;
    }
    throw ScriptError(fmt::format("scene \"{}\" was not loaded after 10 s (the loaded scene is \"{}\"{})", name,
                                  app.sceneName(), app.loading() ? ", a load is still running" : ""));
}

void wait(ScriptRunner& runner, std::string_view argument) {
    const double seconds = parseSeconds("wait", argument);
    runner.runFrames(std::lround(seconds * ScriptRunner::kFramesPerSecond));
}

void frames(ScriptRunner& runner, std::string_view argument) { runner.runFrames(parseFrameCount("frames", argument)); }

void advanceClock(ScriptRunner& runner, std::string_view argument) {
    if (!argument.starts_with('+')) throw ScriptError(fmt::format("malformed line: clock needs +SECONDS, got \"{}\"", argument));
    const double seconds = parseSeconds("clock", argument.substr(1));
    runner.app().wallClock().advance(std::chrono::duration<double>(seconds));
}

void click(ScriptRunner& runner, std::string_view argument) {
    const std::string_view path = requireSomething("click", "an object path", argument);
    eng::GameObject* target = resolvePath(runner.app(), path, PathPreference::Clickable);
    if (!target) throw ScriptError(fmt::format("no object matches {}", path));
    const eng::ui::ClickResult result = eng::ui::clickObject(runner.app(), *target);
    if (!result.ok()) throw ScriptError(fmt::format("cannot click {}: {}", path, result.detail));
}

// The key goes down before one frame and up before the next, so each edge lands in its own frame.
void key(ScriptRunner& runner, std::string_view argument) {
    const auto [name, rest] = splitFirstWord(requireSomething("key", "a key name", argument));
    if (!rest.empty()) throw ScriptError(fmt::format("malformed line: key takes one key name, got \"{}\"", argument));
    // Through the input system, as a keyboard would, so named buttons bound to the key follow it.
    eng::InputSystem& input = eng::InputSystem::of(runner.app());
    input.keyDown(name);
    runner.runFrames(1);
    input.keyUp(name);
    runner.runFrames(1);
}

// The store is edited the way `longshot prefs` edits it, so both accept and refuse the same values.
void editPrefs(ScriptRunner& runner, const std::vector<std::string>& words) {
    std::ostringstream out, err;
    if (eng::runPrefsCommand(runner.app().prefs(), words, out, err) == 0) return;
    std::string message = err.str();
    if (message.starts_with("prefs: ")) message.erase(0, 7);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw ScriptError(message);
}

void setPref(ScriptRunner& runner, std::string_view argument) {
    const auto [key, typeAndValue] = splitFirstWord(argument);
    const auto [type, value] = splitFirstWord(typeAndValue);
    if (key.empty() || type.empty())
        throw ScriptError("malformed line: pref set needs KEY int|float|string VALUE");
    editPrefs(runner, {"set", std::string(key), std::string(type), std::string(value)});
}

void deletePref(ScriptRunner& runner, std::string_view argument) {
    editPrefs(runner, {"delete", std::string(requireSomething("pref delete", "a key", argument))});
}

void quit(ScriptRunner& runner, std::string_view argument) {
    requireNothing("quit", argument);
    runner.app().quit();
}

// What the video-ad service answers from now on: whether it has an ad ready, and how a shown ad ends.
void setAdsReady(ScriptRunner& runner, std::string_view argument) {
    bool ready;
    if (argument == "on")
        ready = true;
    else if (argument == "off")
        ready = false;
    else
        throw ScriptError(fmt::format("malformed line: ads ready needs on or off, got \"{}\"", argument));
    eng::VideoAdService::of(runner.app()).settings().ready = ready;
}

void setAdsResult(ScriptRunner& runner, std::string_view argument) {
    eng::AdResult result;
    if (argument == "finished")
        result = eng::AdResult::Finished;
    else if (argument == "skipped")
        result = eng::AdResult::Skipped;
    else if (argument == "failed")
        result = eng::AdResult::Failed;
    else
        throw ScriptError(
            fmt::format("malformed line: ads result needs finished, skipped or failed, got \"{}\"", argument));
    eng::VideoAdService::of(runner.app()).settings().nextResult = result;
}

void addAdsCommands(ScriptRunner& runner) {
    runner.addCommand("ads ready", setAdsReady);
    runner.addCommand("ads result", setAdsResult);
    runner.addCommand("ads", [](ScriptRunner&, std::string_view argument) {
        throw ScriptError(fmt::format(
            "malformed line: ads needs ready on|off or result finished|skipped|failed, got \"{}\"", argument));
    });
}

// Commands of the automation interface whose game side is not in this build yet.
void addLaterCommands(ScriptRunner& runner) {
    for (const char* name : {"shoot", "weapon", "bot", "screenshot"}) {
        runner.addCommand(name, [name](ScriptRunner&, std::string_view) {
            throw ScriptError(fmt::format("{} is not available in this build", name));
        });
    }
}

}  // namespace

void addActionCommands(ScriptRunner& runner) {
    runner.addCommand("scene", loadScene);
    runner.addCommand("wait", wait);
    runner.addCommand("frames", frames);
    runner.addCommand("clock", advanceClock);
    runner.addCommand("click", click);
    runner.addCommand("key", key);
    runner.addCommand("pref set", setPref);
    runner.addCommand("pref delete", deletePref);
    runner.addCommand("quit", quit);
    addAdsCommands(runner);
    addLaterCommands(runner);
}

}  // namespace longshot
