/*
 * Registers the window's screenshot command over the headless one, so it must run after the
 * runner's constructor.
 */
#include "app/WindowCommands.hpp"

#include <fmt/format.h>

#include "app/ScriptArguments.hpp"
#include "app/ScriptError.hpp"
#include "engine/core/Log.hpp"

namespace longshot {

void addWindowCommands(ScriptRunner& runner, WindowFrames& frames) {
    // The handler keeps a reference to frames, which must outlive any script line that calls it.
    runner.addCommand("screenshot", [&frames](ScriptRunner&, std::string_view argument) {
        const std::string file(requireSomething("screenshot", "a file name", argument));
        if (frames.presentedFrames() == 0) throw ScriptError("screenshot: no frame has been drawn yet");
        if (!frames.writeScreenshot(file)) throw ScriptError(fmt::format("cannot write the screenshot {}", file));
        eng::logMessage("Screenshot written to {}", file);
    });
}

}  // namespace longshot
