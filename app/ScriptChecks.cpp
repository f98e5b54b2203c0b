// The script commands that read the game: print a value, or expect one.
#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/ObjectPath.hpp"
#include "app/ScriptArguments.hpp"
#include "app/ScriptCommands.hpp"
#include "app/ScriptError.hpp"
#include "engine/core/Log.hpp"

namespace longshot {
namespace {

// Gives the first active match, else an inactive one, so callers may get an inactive object and
// must test for that where it matters. The empty path is refused here first, so that the message
// names the command.
eng::GameObject& requireObject(ScriptRunner& runner, std::string_view command, std::string_view path) {
    requireSomething(command, "an object path", path);
    eng::GameObject* obj = resolvePath(runner.app(), path, PathPreference::Active);
    if (!obj) throw ScriptError(fmt::format("no object matches {}", path));
    return *obj;
}

// Returns a copy of the text, so the result stays valid whatever happens to the object. An object
// without any Text is an error, while an empty Text is a valid empty string.
std::string requireText(ScriptRunner& runner, std::string_view command, std::string_view path) {
    const eng::ui::Text* text = textOf(requireObject(runner, command, path));
    if (!text) throw ScriptError(fmt::format("{} shows no text", path));
    return text->text;
}

std::optional<float> parseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "1.5" is read, "1.5x" and "" give nullopt.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// A float matches a value that reads as the same float ("0.5" and "0.50"); other types compare as
// text, the form `longshot prefs get` prints.
bool prefMatches(const eng::PrefEntry& entry, std::string_view wanted) {
    // Both sides must parse for the numeric comparison; otherwise the texts are compared. An entry
    // of another type goes straight to the text, so a stored "5" does not match "05".
    if (entry.type == eng::PrefType::Float) {
        auto stored = parseFloat(entry.value);
        auto expected = parseFloat(wanted);
        if (stored && expected) return *stored == *expected;
    }
    return entry.value == wanted;
}

void printScene(ScriptRunner& runner, std::string_view argument) {
    requireNothing("print scene", argument);
    runner.print(runner.app().sceneName());
}

void printText(ScriptRunner& runner, std::string_view argument) { runner.print(requireText(runner, "print text", argument)); }

// An absent key prints an empty line, so every print gives one line.
void printPref(ScriptRunner& runner, std::string_view argument) {
    auto entry = runner.app().prefs().entry(requireSomething("print pref", "a key", argument));
    runner.print(entry ? entry->value : "");
}

// An active match is preferred, so "false" means that every match is inactive. No match at all is
// an error, not "false".
void printActive(ScriptRunner& runner, std::string_view argument) {
    runner.print(requireObject(runner, "print active", argument).activeInHierarchy() ? "true" : "false");
}

void expectScene(ScriptRunner& runner, std::string_view argument) {
    const std::string_view name = requireSomething("expect scene", "a scene name", argument);
    const std::string& loaded = runner.app().sceneName();
    // An empty name stands for no scene and is spelled out, so that the message does not end in a
    // blank.
    if (loaded != name) throw ScriptError(fmt::format("expected scene {}, saw {}", name, loaded.empty() ? "none loaded" : loaded));
}

void expectText(ScriptRunner& runner, std::string_view argument) {
    // "Menu/Title = Play" gives the path "Menu/Title" and the text "Play". The comparison below is
    // exact, including case and blanks, and "Menu/Title =" expects an empty text.
    const auto [path, wanted] = splitAssignment("expect text", argument);
    const std::string seen = requireText(runner, "expect text", path);
    if (seen != wanted) throw ScriptError(fmt::format("expected text of {} to be {}, saw {}", path, wanted, seen));
}

void expectPref(ScriptRunner& runner, std::string_view argument) {
    const auto [key, wanted] = splitAssignment("expect pref", argument);
    // splitAssignment() lets an empty left side through, so the key is checked here.
    requireSomething("expect pref", "a key", key);
    auto entry = runner.app().prefs().entry(key);
    // An unset key fails even when the expected value is empty, whereas `print pref` shows the two
    // alike.
    if (!entry) throw ScriptError(fmt::format("expected pref {} to be {}, but it is not set", key, wanted));
    // The message adds the stored type, because the type decides how the values were compared.
    if (!prefMatches(*entry, wanted))
        throw ScriptError(fmt::format("expected pref {} to be {}, saw {} ({})", key, wanted, entry->value, eng::prefTypeName(entry->type)));
}

void printTimeScale(ScriptRunner& runner, std::string_view) {
    runner.print(fmt::format("{}", runner.app().time().timeScale));
}

// The game's time scale, within a thousandth: "expect timescale 1" after a slow-motion shot.
void expectTimeScale(ScriptRunner& runner, std::string_view argument) {
    const auto wanted = parseFloat(requireSomething("expect timescale", "a number", argument));
    if (!wanted) throw ScriptError(fmt::format("malformed line: expect timescale needs a number, got \"{}\"", argument));
    const float scale = runner.app().time().timeScale;
    // The tolerance absorbs rounding: with 1 expected, 0.9995 passes and 0.99 fails.
    if (std::abs(scale - *wanted) > 1e-3f)
        throw ScriptError(fmt::format("expected time scale {}, saw {}", argument, scale));
}

void expectActive(ScriptRunner& runner, std::string_view argument) {
    // Fails in two ways with different messages: requireObject() throws when nothing matches, and
    // this test when all the matches are inactive.
    if (!requireObject(runner, "expect active", argument).activeInHierarchy())
        throw ScriptError(fmt::format("expected {} to be active, but it is inactive", argument));
}

void expectMissing(ScriptRunner& runner, std::string_view argument) {
    requireSomething("expect missing", "an object path", argument);
    // An inactive match counts as missing, so this passes for a hidden panel as well as for one
    // that does not exist. A malformed path still throws, from splitPath().
    if (hasActiveMatch(runner.app(), argument))
        throw ScriptError(fmt::format("expected no active {}, but there is one", argument));
}

void expectPrefMissing(ScriptRunner& runner, std::string_view argument) {
    const std::string_view key = requireSomething("expect missing pref", "a key", argument);
    // An entry of any type or value fails the check, even one that holds an empty string.
    if (auto entry = runner.app().prefs().entry(key))
        throw ScriptError(fmt::format("expected pref {} to be absent, saw {} ({})", key, entry->value,
                                      eng::prefTypeName(entry->type)));
}

void expectLog(ScriptRunner&, std::string_view argument) {
    requireSomething("expect log", "the text to look for", argument);
    // Looks for the argument as a part of the recorded log, so a fragment of a message is enough.
    // The record is shared by the process and does not come from the runner.
    if (!eng::LogRecord::instance().contains(argument))
        throw ScriptError(fmt::format("expected a log line containing \"{}\", saw none", argument));
}

}  // namespace

// Ties each command name to its handler. A handler gets the text after the name, returns normally
// when its check holds and throws ScriptError when it does not. A new check needs a handler above
// and a line here.
void addCheckCommands(ScriptRunner& runner) {
    runner.addCommand("print scene", printScene);
    runner.addCommand("print text", printText);
    runner.addCommand("print pref", printPref);
    runner.addCommand("print active", printActive);
    runner.addCommand("expect scene", expectScene);
    runner.addCommand("expect text", expectText);
    runner.addCommand("expect pref", expectPref);
    runner.addCommand("expect active", expectActive);
    runner.addCommand("expect missing", expectMissing);
    // This name begins with the one before it. Taken for plain `expect missing`, the line would
    // look for an object called "pref KEY" and pass when there is none.
    runner.addCommand("expect missing pref", expectPrefMissing);
    runner.addCommand("expect log", expectLog);
    runner.addCommand("print timescale", printTimeScale);
    runner.addCommand("expect timescale", expectTimeScale);
}

}  // namespace longshot
