#pragma once
// A run of the real menu scene "Main" for the menu tests: built with the game's content documents (or
// with a content directory of the test's own), its objects found by the names of
// docs/scene-objects.md and pressed as a pointer would press them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ObjectPath.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/menus/GameController.hpp"
#include "game/scenes/MainScene.hpp"
#include "../support/PrefsTestSupport.hpp"

namespace menustest {

inline constexpr float kFrame = 1.f / 60.f;

// Whether a run starts on a quiet menu (today's login gift seen) or with the keys as the store holds them.
enum class Overlays { Quiet, AsStored };

struct MenuRun {
    eng::Application app;

    explicit MenuRun(const std::filesystem::path& contentDir = LONGSHOT_CONTENT_DIR)
        : MenuRun(eng::AppConfig{}, Overlays::Quiet, contentDir) {}
    MenuRun(eng::AppConfig config, Overlays overlays, const std::filesystem::path& contentDir = LONGSHOT_CONTENT_DIR)
        : app(std::move(config)) {
        eng::LogRecord::instance().clear();
        app.addSystem<eng::Resources>(contentDir);
        app.registerScene(game::mainScene());
        if (overlays == Overlays::Quiet) quietMenu(app.prefs(), app.wallClock().now());
    }

    // The keys of a player who has seen today's login gift and finished the first-run guide, so the
    // menu starts with no overlay (docs/automation.md, "A quiet menu"). A test of an overlay itself
    // deletes its key before the scene starts, or runs with Overlays::AsStored.
    static void quietMenu(eng::PrefStore& prefs, eng::WallTime now) {
        prefs.setInt("HasLogin", 0);
        prefs.setString("LoginDayTime", eng::toLocalIsoText(now));
        prefs.setString("Tutorial", "Done");
        prefs.setFloat("PolicyAgreed", 1);  // the privacy reminder agreed to long ago
    }

    // Loads the scene: its objects are awake, nothing has started yet.
    MenuRun& load() {
        app.loadScene(game::kMainSceneName);
        app.frame(kFrame);
        return *this;
    }
    // Loads the scene if needed and runs its first frame, in which every component starts (set the
    // store up before).
    MenuRun& start() {
        if (app.sceneName() != game::kMainSceneName) load();
        app.frame(kFrame);
        return *this;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }

    eng::GameObject* find(const std::string& path) {
        return longshot::resolvePath(app, path, longshot::PathPreference::Active);
    }
    eng::GameObject& object(const std::string& path) {
        eng::GameObject* found = find(path);
        if (!found) throw std::runtime_error("no object matches " + path);
        return *found;
    }
    std::string text(const std::string& path) {
        const eng::ui::Text* shown = longshot::textOf(object(path));
        return shown ? shown->text : "<no text>";
    }
    // Presses the control as a pointer would; false (with the reason in the test log) when it can't.
    bool click(const std::string& path) {
        eng::GameObject* target = longshot::resolvePath(app, path, longshot::PathPreference::Clickable);
        if (!target) {
            ADD_FAILURE() << "no object matches " << path;
            return false;
        }
        eng::ui::ClickResult result = eng::ui::clickObject(app, *target);
        if (!result.ok()) ADD_FAILURE() << "cannot click " << path << ": " << result.detail;
        return result.ok();
    }
    // The key goes down in one frame and up in the next, as a player's press.
    void pressKey(const std::string& key) {
        app.input().press(key);
        app.frame(kFrame);
        app.input().release(key);
        app.frame(kFrame);
    }

    game::GameController& hub() { return *app.findObjectOfType<game::GameController>(); }
    eng::PrefStore& prefs() { return app.prefs(); }
    // A menu's canvas group, found through the hub (a router button may share the menu's name) or, for
    // a task sub-panel, by its path.
    eng::ui::CanvasGroup& group(const std::string& menu) {
        for (const auto& entry : hub().Menues)
            if (entry && entry->name == menu) return *entry->getComponent<eng::ui::CanvasGroup>();
        return *object(menu).getComponent<eng::ui::CanvasGroup>();
    }
    float alpha(const std::string& menu) { return group(menu).alpha(); }
    // How many active objects of that name exist.
    int count(const std::string& name) {
        auto all = longshot::matchPath(app, name);
        return int(std::count_if(all.begin(), all.end(), [](eng::GameObject* o) { return o->activeInHierarchy(); }));
    }
    // Plays of `clip` recorded since the run began.
    int plays(const std::string& clip) {
        const auto& log = eng::Audio::of(app).playLog();
        return int(std::count_if(log.begin(), log.end(), [&](const eng::PlayRecord& r) { return r.clip == clip; }));
    }
};

inline int logged(const std::string& text) {
    int n = 0;
    for (const eng::LogLine& line : eng::LogRecord::instance().lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

// A content directory holding only a player-levels document of the test's own.
struct LevelsDir {
    longshot::test::TempDir dir;
    explicit LevelsDir(const std::string& levelsXml) {
        std::filesystem::create_directories(dir / "CustomData");
        std::ofstream(dir / "CustomData/PlayerLevels.xml") << levelsXml;
    }
    const std::filesystem::path& path() const { return dir.path(); }
};

}  // namespace menustest
