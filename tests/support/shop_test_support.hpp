#pragma once
// Runs of the menu scene on a store file and a fixed wall clock, for the free cash panel, the pack
// store and the first-run guide: each run is one start of the game, and a later run on the same file
// is the restart.
#include <chrono>
#include <memory>
#include <string>

#include "engine/prefs/PrefStore.hpp"
#include "game/services/IntegrationManager.hpp"
#include "menus_test_support.hpp"

namespace shoptest {

// 2026-01-05 09:00 UTC.
inline const eng::WallTime kStart = eng::WallTime(std::chrono::seconds(1'767'603'600));

struct Save {
    longshot::test::TempDir dir;
    std::filesystem::path file() const { return dir / "prefs.db"; }
};

// One start of the game at `now` on the save. `setUp` changes the store before the scene starts.
struct Start {
    std::unique_ptr<menustest::MenuRun> run;
    eng::Ref<game::IntegrationManager> facade;

    template <class SetUp>
    Start(const Save& save, eng::WallTime now, SetUp setUp, bool purchases = true) {
        eng::AppConfig config;
        config.now = now;
        config.prefs = eng::PrefStore::open(save.file());
        run = std::make_unique<menustest::MenuRun>(std::move(config), menustest::Overlays::Quiet);
        auto& f = run->app.createObject("IntegrationManager").addComponent<game::IntegrationManager>();
        f.NeedPopup = true;
        f.hasPurchaseService = purchases;
        facade = &f;
        run->load();
        setUp(run->prefs());
        run->start();
    }
    Start(const Save& save, eng::WallTime now) : Start(save, now, [](eng::PrefStore&) {}) {}

    menustest::MenuRun& operator*() { return *run; }
    menustest::MenuRun* operator->() { return run.get(); }
};

}  // namespace shoptest
