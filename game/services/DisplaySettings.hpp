#pragma once
// How the game asks the window to present frames. Run-scoped state (app.runState<DisplaySettings>()):
// the start-up screen sets it before any window exists, and the window reads it when it opens.

namespace game {

struct DisplaySettings {
    int vSyncCount = 1;  // frames per display refresh to wait; 0 presents as soon as a frame is ready
};

}  // namespace game
