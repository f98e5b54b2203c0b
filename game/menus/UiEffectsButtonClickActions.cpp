/*
 * Routes the menu buttons' action keys to the menu hub and keeps the sound and music switches.
 * Awake fills in absent settings before it applies them, and Start finds the hub that most routes
 * call, so buttons may act only after Start. The stored strings are the one source of truth: the
 * setters write them, and the music, the toggles and the click sound read them back.
 */
#include "game/menus/UiEffectsButtonClickActions.hpp"

#include "engine/core/Log.hpp"
#include "game/menus/GameController.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/ServiceSettings.hpp"

namespace game {

namespace {

constexpr const char* kSounds = "Sounds";
constexpr const char* kMusics = "Musics";
constexpr int kLeaderboardScene = 3;

// The readers compare with exactly "True", so the setters must write this spelling; any other
// value counts as off.
const char* onOff(bool on) { return on ? "True" : "False"; }

}  // namespace

void ButtonClickActions::Awake() {
    // Must come before the two calls below, which would take an absent setting for off.
    if (!prefs().hasKey(kSounds)) prefs().setString(kSounds, "True");
    if (!prefs().hasKey(kMusics)) prefs().setString(kMusics, "True");
    musicSetting();
    soundSetting();
}

void ButtonClickActions::Start() { GC = app().findObjectOfType<GameController>(); }

void ButtonClickActions::analytics(const std::string& screenName) {
    // The analytics facade is optional: without one the report is skipped and the button still
    // works.
    if (auto* facade = IntegrationManager::Instance(app())) facade->UpdateAnalytics(screenName);
}

// One branch at most runs for a key. Most play the click themselves; "cash", "gold" and "xp"
// change the balance without a sound. A new key needs its own branch here, with its own click.
void ButtonClickActions::actionOfButton(const std::string& btn_type) {
    if (btn_type == "store") {
        click();
        GC->OpenMenu("GameStore");
    } else if (btn_type == "play_to_levels") {
        analytics("MissionSelectionScreen");
        click();
        GC->OpenMenu("SeasonSelection");
    } else if (btn_type == "game_tasks") {
        click();
        // The menu is opened before its list is chosen. "daily_tasks" and "achievements" call only
        // OpenTask, so they switch the list without opening the Tasks menu.
        GC->OpenMenu("Tasks");
        GC->OpenTask("DailyTasks");
    } else if (btn_type == "achievements") {
        analytics("Game Achevements Screen");
        click();
        GC->OpenTask("GameAch");
    } else if (btn_type == "leaderboard") {
        click();
        app().loadScene(kLeaderboardScene);
    } else if (btn_type == "daily_tasks") {
        analytics("Daily Task Screen");
        click();
        GC->OpenTask("DailyTasks");
    } else if (btn_type == "back_to_main") {
        analytics("Home Screen");
        click();
        GC->OpenMenu("MainMenu");
    } else if (btn_type == "GunStore") {
        analytics("GunStore Screen");
        click();
        GC->OpenMenu("GunStore");
    } else if (btn_type == "settings") {
        analytics("settings Screen");
        if (auto* facade = IntegrationManager::Instance(app())) facade->SettingsGamePanel();
        GC->OpenMenu("Settings");
        click();
    } else if (btn_type == "cash") {
        GC->UpdateCash(50);
    } else if (btn_type == "gold") {
        GC->UpdateGold(100);
    } else if (btn_type == "xp") {
        GC->UpdateXP(10);
    } else if (btn_type == "back") {
        click();
        GC->Back();
    } else if (btn_type == "PopUpBeforeVideo") {
        click();
        openFreeCashPanel();
    } else if (btn_type == "rateus") {
        click();
        openRatingPage(app());
    }
    // "energy" and any other key: nothing.
}

void ButtonClickActions::setSound(bool s) {
    // The write is enough: click and the task rows read the setting again each time they are about
    // to play, so nothing has to be switched off here.
    prefs().setString(kSounds, onOff(s));
    eng::logMessage("Sound is {}", onOff(s));
}

void ButtonClickActions::setMusic(bool m) {
    prefs().setString(kMusics, onOff(m));
    // Reads back the value just written, so it must follow the write; it starts or stops the music
    // at once.
    musicSetting();
    eng::logMessage("Music is {}", onOff(m));
}

// The toggles only show the setting here; their own change is what writes it.
void ButtonClickActions::musicSetting() {
    const bool on = prefs().getString(kMusics) == "True";
    if (MusicSource) {
        // The isPlaying check keeps music that already runs from being started again when the
        // setting is applied a second time.
        if (on && !MusicSource->isPlaying())
            MusicSource->play();
        else if (!on)
            MusicSource->stop();
    }
    if (Musics) Musics->setIsOnWithoutNotify(on);
}

void ButtonClickActions::soundSetting() {
    if (Sounds) Sounds->setIsOnWithoutNotify(prefs().getString(kSounds) == "True");
}

void ButtonClickActions::click() {
    if (prefs().getString(kSounds) != "True" || !ClickSound) return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(ClickSound);
}

// The FREE CASH button: a copy of the free cash panel under the hub, one at a time. A scene without
// the panel's template offers the rewarded video in the shared pop-up, as the menu always did.
void ButtonClickActions::openFreeCashPanel() {
    if (!FreeCashPanelObj) {
        GC->raisePopUp("Watch Video!", "Watch Video and get reward of 100 Cash", "Watch Now", "RewardedVideo",
                       "WatchVideo");
        return;
    }
    // Only a copy that is visible blocks a new one; a hidden copy does not count.
    for (eng::GameObject* child : GC->gameObject().children())
        if (child->name == "FreeCashPanel" && child->activeInHierarchy()) return;
    // The name has to be set on the copy, because the search above recognises an open panel by it.
    app().instantiate(*FreeCashPanelObj, &GC->gameObject()).name = "FreeCashPanel";
}

}  // namespace game
