#pragma once
// A small mission scene for the stage and damage tests: the mission controller with its remaining line
// and head-shot label, built inactive under one root so that everything wakes together in execution
// order, and a look at what the log said.
#include <string>
#include <string_view>

// Whole types for the fields of the components these tests copy into scenes.
#include "engine/anim/Animator.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/player/InputControl.hpp"

namespace stagetest {

// How many lines of the log read exactly `text` (or start with it, for `prefix`).
inline int logged(std::string_view text, bool prefix = false) {
    int n = 0;
    for (const auto& line : eng::LogRecord::instance().lines())
        n += prefix ? line.text.rfind(text, 0) == 0 : line.text == text;
    return n;
}

inline int loggedAt(eng::LogLevel level) {
    int n = 0;
    for (const auto& line : eng::LogRecord::instance().lines()) n += line.level == level;
    return n;
}

struct Mission {
    eng::Application& app;
    eng::GameObject& root;
    game::GamePlayController* controller = nullptr;
    eng::ui::Text* progress = nullptr;
    eng::ui::Text* hitLabel = nullptr;

    // `levelIndex` is what the hand-off asks for (the level number minus 1).
    Mission(eng::Application& a, int levelIndex) : app(a), root(a.createObject("Mission")) {
        root.setActive(false);
        app.prefs().setString("GPSeason", "Glasgow");
        app.prefs().setString("GPSeries", "Primary");
        app.prefs().setInt("GlasgowPrimary_Level", levelIndex + 1);
        auto& gc = app.createObject("GamePlayController", &root);
        controller = &gc.addComponent<game::GamePlayController>();
        progress = &app.createObject("progressTxt", &gc).addComponent<eng::ui::Text>();
        auto& hit = app.createObject("hitText", &gc);
        hitLabel = &hit.addComponent<eng::ui::Text>();
        hit.setActive(false);
        controller->progressTxt = progress;
        controller->hitText = hitLabel;
        eng::LogRecord::instance().clear();
    }

    // Wakes the scene and runs its first frame (the set-up in Start).
    void begin() {
        root.setActive(true);
        app.frame(1.f / 60.f);
    }
};

}  // namespace stagetest
