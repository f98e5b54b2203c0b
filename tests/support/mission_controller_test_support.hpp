/*
 * Runs a mission inside one Application and lets a test drive it and look at the outcome. A test
 * constructs the run, fills the store with handOff, sets extras if it needs them and then calls
 * start, which has the registered scene callback build everything. From then on seconds and frames
 * move time forward. The lookups search the live application on each call and keep no cached
 * pointers, so they show what the scene holds at that moment.
 */
#pragma once
// A small mission scene "GamePlay" for the mission controller's tests: a canvas with the HUD texts,
// the tutorial popup, the pause-menu and loading templates, the controller wired to them and a player
// with the kit's body and the real input hub. "Main" is an empty scene to leave to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/ui/Widgets.hpp"
#include "../support/SeededApp.hpp"
#include "frame_test_support.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/mission/GameUp.hpp"
#include "game/mission/PauseMenu.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/LoadingTemplate.hpp"
#include "game/services/Loading.hpp"

namespace missiontest {

using frametest::kFrame;

inline constexpr const char* kMission = "GamePlay";
inline constexpr const char* kMain = "Main";

struct MissionOptions {
    // With false the scene has no "Player" object at all, so neither body nor input hub exists.
    bool player = true;    // "Player" with the kit's body and the input hub
    // With false the HUD, pop-up and template objects are still built; only the controller's
    // pointers to them stay unset.
    bool widgets = true;   // the controller's scene references
};

struct MissionRun {
    eng::Application app;
    MissionOptions options;
    // Runs at the end of the scene build, before anything wakes (extra objects of one test).
    std::function<void(eng::Application&)> extras;

    // The mission callback captures `this`, so the run must stay at one address for as long as its
    // app may load the scene. The log is cleared after the app is constructed, so lines from
    // earlier runs do not count.
    explicit MissionRun(MissionOptions opts = {}, eng::AppConfig config = {})
        : app(longshot::test::seededConfig(std::move(config))), options(opts) {
        eng::LogRecord::instance().clear();
        app.registerScene(kMain, 1, [](eng::Application& a) { a.createObject("MenuRoot"); });
        app.registerScene(kMission, 2, [this](eng::Application& a) { build(a); });
    }

    // The hand-off the mission-selection screen leaves.
    void handOff(const std::string& season, const std::string& series, int levelNumber, int levelComp) {
        // Season and series are joined without a separator: "Glasgow", "Primary" and 3 store 3
        // under "GlasgowPrimary_Level". Call this before start(), so the values are in the store
        // when the controller wakes.
        eng::PrefStore& p = app.prefs();
        p.setString("GPSeason", season);
        p.setString("GPSeries", series);
        p.setInt(season + series + "_Level", levelNumber);
        p.setInt(season + series + "_LevelComp", levelComp);
    }

    // Loads the mission: after this the scene is awake; its first frame has not run.
    MissionRun& start() {
        app.loadScene(kMission);
        // This one frame carries out the requested load: it runs build() and wakes the objects.
        // Options and extras are read there, so changing them later has no effect on this scene.
        app.frame(kFrame);
        return *this;
    }

    void seconds(float s) { frametest::run(app, s); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(kFrame);
    }

    game::GamePlayController& gc() {
        auto* found = app.findObjectOfType<game::GamePlayController>();
        if (!found) throw std::runtime_error("no mission controller in the scene");
        return *found;
    }
    // Finds inactive objects too, such as "hitText" before it is first shown, which is what lets
    // shown() answer false instead of throwing.
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* found = nullptr;
        app.forEachObject([&](eng::GameObject& o) {
            // Templates are skipped, so "PauseMenuTemplate" cannot be fetched here. Returning
            // false ends the walk at the first match.
            if (o.name == name && !o.isTemplate()) found = &o;
            return found == nullptr;
        });
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
    int countNamed(const std::string& name) {
        int n = 0;
        // Inactive objects are left out, so a hidden object counts as 0; the callback returns true
        // throughout because every match has to be counted.
        app.forEachActive([&](eng::GameObject& o) {
            n += o.name == name;
            return true;
        });
        return n;
    }
    // The named object must carry a Text, as the component is used without a check.
    std::string text(const std::string& name) { return object(name).getComponent<eng::ui::Text>()->text; }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    std::string status() { return app.prefs().getString("GameStatus"); }
    bool isOver() { return app.runState<game::MissionRunState>().isOver; }
    game::PauseMenu* pauseMenu() {
        // Gives null while no menu is open, so a test can check for its absence; the template has
        // a different name and does not match.
        eng::GameObject* menu = app.find("PauseMenu");
        return menu ? menu->getComponent<game::PauseMenu>() : nullptr;
    }

private:
    static eng::ui::Text& text(eng::Application& a, const char* name, eng::GameObject& parent, bool active = true) {
        eng::GameObject& o = a.createObject(name, &parent);
        // Set before the Text is added, so a label meant to start hidden is already inactive when
        // it gets its component.
        o.setActive(active);
        return o.addComponent<eng::ui::Text>();
    }

    void build(eng::Application& a) {
        eng::GameObject& canvas = a.createObject("Canvas");
        canvas.addComponent<eng::ui::Canvas>();
        eng::GameObject& hud = a.createObject("hud", &canvas);
        auto& timer = text(a, "GameTimerTxt", hud);
        auto& progress = text(a, "progressTxt", hud);
        auto& score = text(a, "scoreTxt", hud);
        auto& hit = text(a, "hitText", hud, false);
        eng::GameObject& blackyObject = a.createObject("blacky", &canvas);
        auto& blacky = blackyObject.addComponent<eng::ui::Image>();
        blacky.color = {0, 0, 0, 1};

        eng::GameObject& popUp = a.createObject("IntroPopUp", &canvas);
        auto& title = text(a, "Title", popUp);
        auto& message = text(a, "Message", popUp);
        auto& button = text(a, "IntroPopUpButton", popUp);
        // Only the parent is switched off; title, message and button stay active themselves, so
        // activating the pop-up shows all three.
        popUp.setActive(false);
        eng::GameObject& hints = a.createObject("introHud", &canvas);
        eng::GameObject& weaponHint = a.createObject("WeaponHint", &hints);
        eng::GameObject& grenadeHint = a.createObject("GrenadeHint", &hints);
        // Here the parent stays active and each hint is off by itself, so they can be shown one at
        // a time.
        weaponHint.setActive(false);
        grenadeHint.setActive(false);

        eng::GameObject& menu = a.createTemplate("PauseMenuTemplate");
        menu.addComponent<eng::AudioSource>().playOnAwake = false;
        menu.addComponent<game::PauseMenu>();
        eng::GameObject& loading = game::buildLoadingTemplate(a);

        eng::GameObject& music = a.createObject("Music");
        auto& musics = music.addComponent<eng::AudioSource>();
        musics.playOnAwake = false;
        musics.loop = true;
        musics.clip = eng::AudioClip::fromFloats("MissionMusic", std::vector<float>(44100, 0.1f));

        if (options.player) {
            eng::GameObject& player = a.createObject("Player");
            player.addComponent<eng::fps::PlayerBody>();
            player.addComponent<game::InputControl>();
        }

        eng::GameObject& controllerObject = a.createObject("GamePlayController");
        controllerObject.addComponent<eng::AudioSource>().playOnAwake = false;
        auto& gc = controllerObject.addComponent<game::GamePlayController>();
        gc.click = eng::AudioClip::fromFloats("Click", std::vector<float>(4410, 0.2f));
        // Assigning after addComponent is early enough, because nothing in the scene wakes until
        // the build is over.
        if (options.widgets) {
            gc.GameTimerTxt = &timer;
            gc.progressTxt = &progress;
            gc.scoreTxt = &score;
            gc.hitText = &hit;
            gc.blacky = &blacky;
            gc.Musics = &musics;
            gc.pauseMenu = &menu;
            gc.LoadingObj = &loading;
            gc.CanvasObj = &canvas;
            gc.introPopUp.popUp = &popUp;
            gc.introPopUp.hud = &hud;
            // The order counts: index 0 is the weapon hint, index 1 the grenade hint.
            gc.introPopUp.introHud = {&weaponHint, &grenadeHint};
            gc.introPopUp.title = &title;
            gc.introPopUp.message = &message;
            gc.introPopUp.buttonText = &button;
        }
        // Comes last, so a test's extras can find and change any object built above, the wired
        // controller included.
        if (extras) extras(a);
    }
};

}  // namespace missiontest
