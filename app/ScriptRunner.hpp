#pragma once
// The automation runner: runs a command script against a running game, one command a line (the
// commands, paths and error format are in docs/automation.md).
//
// Lines: leading and trailing blanks are dropped; a blank line is skipped; a line whose first
// non-blank character is '#' is a comment. A '#' later in a line is part of it, because object names
// and values may hold one.
//
// A command is one or more words ("frames", "expect text"); the rest of the line, after the blanks
// that follow the command's words, is its argument. Commands are looked up longest name first, so
// later work can add "expect health" beside "expect text" or replace a command outright.

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"

namespace longshot {

class ScriptRunner {
public:
    // The real time of one script frame.
    static constexpr float kFrameSeconds = 1.f / 60.f;
    static constexpr int kFramesPerSecond = 60;

    // Runs one command. `argument` is the rest of the line (possibly empty). A failure is reported by
    // throwing ScriptError with what went wrong; the runner adds the file and line.
    using Handler = std::function<void(ScriptRunner&, std::string_view argument)>;

    // Comes with the standard commands (ScriptCommands.hpp). Prints go to `out`, failures to `err`.
    ScriptRunner(eng::Application& app, std::ostream& out, std::ostream& err);

    // Adds `name` (one or more words joined by single spaces), replacing a command of that name.
    void addCommand(std::string name, Handler handler);

    // Runs `script` to its end, to the first failure, or until the game quits (by a `quit` line or by
    // itself); `fileName` names the script in failure reports. Before the first line, a first scene
    // that has been requested but not loaded yet gets the frame it needs to load.
    // Returns 0 when every line held (or the game quit), 1 at a failure.
    int run(std::istream& script, std::string_view fileName);

    // --- for command handlers ---
    eng::Application& app() const { return app_; }
    // Writes one printed value on its own line.
    void print(std::string_view value);
    // Runs up to `count` frames of kFrameSeconds, fewer when the game quits on the way; returns how
    // many ran.
    long runFrames(long count);

private:
    struct Match {
        const Handler* handler = nullptr;
        std::string_view argument;
    };
    Match lookUp(std::string_view line) const;
    void runLine(std::string_view line);

    eng::Application& app_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Handler, std::less<>> commands_;
    size_t longestName_ = 1;  // in words
};

}  // namespace longshot
