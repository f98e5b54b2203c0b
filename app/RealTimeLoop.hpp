#pragma once
// Playing without a script and without a window: frames at the pace of real time until the game quits
// or the process is asked to stop (SIGINT, SIGTERM).

#include "engine/core/Application.hpp"

namespace longshot {

// Runs frames of 1/60 s, sleeping between them. A stop signal quits the game as a player would
// (app.quit()); the caller then shuts it down. Returns the number of frames run.
long runRealTime(eng::Application& app);

}  // namespace longshot
