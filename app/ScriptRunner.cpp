/*
 * Feeds a script line by line to handlers kept in a name table, and stops at the first exception.
 * The constructor fills the table, and later registrations extend or replace it. For each line
 * that is not blank or a comment, lookUp finds the handler and cuts out its argument; the handler
 * then calls back into the runner to advance frames or print.
 */
#include "app/ScriptRunner.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/ScriptCommands.hpp"
#include "app/ScriptError.hpp"

namespace longshot {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimFront(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trimFront(s);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The first `max` words of a line and where each ends.
std::vector<std::string_view> leadingWords(std::string_view line, size_t max) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (words.size() < max) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos == line.size()) break;
        size_t end = pos;
        while (end < line.size() && !isBlank(line[end])) ++end;
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

size_t wordCount(std::string_view name) { return size_t(std::count(name.begin(), name.end(), ' ')) + 1; }

}  // namespace

ScriptRunner::ScriptRunner(eng::Application& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err) {
    addActionCommands(*this);
    addCheckCommands(*this);
}

void ScriptRunner::addCommand(std::string name, Handler handler) {
    // Bounds how many words lookUp tries, so a longer name raises it before it can be matched.
    longestName_ = std::max(longestName_, wordCount(name));
    commands_[std::move(name)] = std::move(handler);
}

// Needs a line with at least one word, since the failure path reads words[0]; run skips blank
// lines. The returned argument is a view into the line.
ScriptRunner::Match ScriptRunner::lookUp(std::string_view line) const {
    const std::vector<std::string_view> words = leadingWords(line, longestName_);
    for (size_t n = words.size(); n > 0; --n) {
        std::string name(words[0]);
        for (size_t i = 1; i < n; ++i) (name += ' ') += words[i];
        if (auto it = commands_.find(name); it != commands_.end()) {
            // Measured in the line itself, because blanks may repeat there: "expect   text a"
            // matches the 11-character name "expect text", but the name ends at offset 13.
            const size_t end = size_t(words[n - 1].data() + words[n - 1].size() - line.data());
            return {&it->second, trimFront(line.substr(end))};
        }
    }
    // Name the words the reader would look at: "expect colour" rather than just "expect".
    std::string group = std::string(words[0]) + ' ';
    bool isGroup = std::any_of(commands_.begin(), commands_.end(), [&](const auto& c) { return c.first.starts_with(group); });
    std::string shown = isGroup && words.size() > 1 ? group + std::string(words[1]) : std::string(words[0]);
    throw ScriptError(fmt::format("unknown command \"{}\"", shown));
}

void ScriptRunner::runLine(std::string_view line) {
    Match match = lookUp(line);
    (*match.handler)(*this, match.argument);
}

int ScriptRunner::run(std::istream& script, std::string_view fileName) {
    if (app_.sceneName().empty() && app_.loading()) runFrames(1);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        // Tested before each line, so a quit during the previous command ends the run with 0 and
        // leaves this line unexecuted.
        if (app_.quitRequested()) return 0;
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        // Catches every std::exception, so library errors thrown inside a handler also get the
        // file and line.
        try {
            runLine(text);
        } catch (const std::exception& e) {
            err_ << fileName << ':' << number << ": " << e.what() << std::endl;
            return 1;
        }
    }
    return 0;
}

void ScriptRunner::print(std::string_view value) { out_ << value << std::endl; }

long ScriptRunner::runFrames(long count) {
    long ran = 0;
    // Quit is checked before each frame; a result of 0 for a positive count tells handlers the
    // game has quit.
    for (; ran < count && !app_.quitRequested(); ++ran) app_.frame(kFrameSeconds);
    return ran;
}

}  // namespace longshot
