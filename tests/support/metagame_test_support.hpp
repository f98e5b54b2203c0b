#pragma once
// Runs of the menu scene for the meta-game tests (daily tasks, achievements, the login gift): each
// start is a fresh run of the game on a fixed wall clock over one store file, so a test can play
// several days with restarts in between.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/DateTime.hpp"
#include "menus_test_support.hpp"

namespace metatest {

using menustest::MenuRun;
using menustest::Overlays;
using namespace std::chrono_literals;

// 2026-01-05 09:00 UTC, a Monday.
inline const eng::WallTime kMonday = eng::WallTime(std::chrono::seconds(1'767'603'600));

// One player's store across several runs of the game.
struct Player {
    longshot::test::TempDir dir;
    std::unique_ptr<MenuRun> run;

    // A new run of the game at `now`, its menu loaded (awake, not started): the store can be set up
    // before start(). Quiet: today's login gift counts as seen.
    MenuRun& launch(eng::WallTime now, Overlays overlays = Overlays::Quiet) {
        quit();
        eng::AppConfig config;
        config.now = now;
        config.prefs = eng::PrefStore::open(dir / "prefs.db");
        // The privacy reminder was agreed to long ago: these runs meet the gift and the tutorial alone.
        config.prefs->setFloat("PolicyAgreed", 1);
        run = std::make_unique<MenuRun>(std::move(config), overlays);
        run->load();
        return *run;
    }
    MenuRun& start(eng::WallTime now, Overlays overlays = Overlays::Quiet) { return launch(now, overlays).start(); }
    // The player quits: every component gets its quit call.
    void quit() {
        if (!run) return;
        run->app.shutdown();
        run.reset();
    }
    ~Player() { quit(); }
};

// The pop-up on screen of that name, as "title | message", closed with its button; "<none>" when absent.
inline std::string takePopUp(MenuRun& run, const std::string& name) {
    if (!run.find(name)) return "<none>";
    std::string seen = run.text(name + "/title") + " | " + run.text(name + "/msg");
    run.click(name + "/PopUpAction");
    run.frames(1);
    return seen;
}

}  // namespace metatest
