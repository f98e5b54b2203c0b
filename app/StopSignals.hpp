#pragma once
// SIGINT and SIGTERM as a player's quit: while a StopSignals lives, either signal only raises a flag
// that the frame loop reads between frames (the loop then quits the game as a player would); the
// previous handlers come back when it goes.

#include <csignal>

namespace longshot {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A stop signal arrived since the guard was made.
    static bool requested();

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace longshot
