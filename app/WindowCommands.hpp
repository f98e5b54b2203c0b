#pragma once
// The script commands that need the window: `screenshot FILE` writes what is on screen (the last frame
// drawn) as a PNG. Added only when the script runs in a window; headless runs keep the standard
// answer that the command needs a window.

#include "app/ScriptRunner.hpp"
#include "app/WindowLoop.hpp"

namespace longshot {

void addWindowCommands(ScriptRunner& runner, WindowFrames& frames);

}  // namespace longshot
