#pragma once
// The frame clock of one application run.

namespace eng {

struct Time {
    float deltaTime = 0;            // scaled frame time, seconds
    float unscaledDeltaTime = 0;    // real frame time
    float smoothDeltaTime = 1.f / 60.f;
    float fixedDeltaTime = 0.02f;   // physics step, in game time
    float maximumDeltaTime = 1.f / 3.f;
    double time = 0;                // game time since the run started (stands still at time scale 0)
    double unscaledTime = 0;        // real time since the run started
    double fixedTime = 0;
    double sceneLoadTime = 0;       // game time at which the loaded scene became active
    float timeScale = 1;
    long frameCount = 0;
    bool inFixedStep = false;

    double timeSinceLevelLoad() const { return time - sceneLoadTime; }
};

}  // namespace eng
