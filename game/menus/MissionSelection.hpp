#pragma once
// The mission-selection screen of the menu scene: one mission card at a time from the catalogue (its
// number, objective, time limit, rewards with the 25 % bonus, recommended gun and lock state), the
// series tabs "Primary", "Daily" and "Support" of "Glasgow", stepping through the unlocked missions,
// the 24-hour wait of the daily mission on the wall clock, and Play, which either refuses with a
// pop-up or writes the mission hand-off keys and loads "GamePlay" behind the loading overlay.
//
// The selection lives in the store (season "GPSeason", series "GPSeries", and per series S R
// "_LevelComp" and S R "_Level"), so the next visit opens at the highest unlocked mission of the
// stored series. Screen layout and object names: docs/scene-objects.md; behaviour: docs/menus.md.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/UiEffects.hpp"
#include "game/state/GameDataReader.hpp"

namespace game {

// Spins its object about the screen axis while enabled: the turning ring of the selected series tab.
class SpinTween : public eng::Component {
public:
    float degreesPerSecond = 90;
    void Update() override;
};

// The highlight of one series tab.
struct MissionsEffects {
    std::string name;                   // the series it belongs to
    eng::Ref<eng::GameObject> Selector;  // each with an image and a SpinTween
    eng::Ref<eng::GameObject> Rounder;
};

class UIManager : public eng::Component {
public:
    // --- the card and the panels (scene set-up) ---
    eng::Ref<eng::ui::Text> SEASON, SERIES, LEVEL, OBJECTIVE, LEVEL_TIME, GOLD, CASH, XP, GUN, LEVEL_STATUS,
        DAILY_TIME, CONTRACTS;
    eng::Ref<eng::ui::Image> STATUS_BAR;  // filled: progress through the series
    eng::Ref<eng::ui::Image> GUN_IMG;
    std::vector<std::string> GunSprites;  // gun pictures, named as the catalogue's guns
    eng::Ref<eng::GameObject> PrimaryUIObj, DailyUIObj, SupportUIObj;
    std::vector<MissionsEffects> AllEffects;
    eng::Ref<eng::GameObject> LoadingObj;  // the loading overlay's template
    eng::Ref<eng::ui::CanvasGroup> MoreGameCanvasGroup;
    eng::AudioClipPtr click;

    // --- the mission drawn: what Play hands over ---
    int Chiefs = 0, Commandors = 0, Rangers = 0, Soldiers = 0;
    std::string maintarget;
    float GameTime = 0;
    int cash = 0, gold = 0, xp = 0;
    std::string recommendedGun;
    std::string GunTypeNeed;
    std::string CurrentSeason, CurrentSeries;

    int level = 1;
    eng::Ref<GameController> GC;
    GunStoreScreen* GS = nullptr;
    eng::Ref<UIEffects> Effects;
    eng::Ref<GameDataReader> GameData;
    std::string message;  // the objective being typed
    // Seconds of the daily wait left. Counted in double: a float near a day's worth of seconds loses
    // part of every 1/60 s step, and the wait would outlast the wall clock's day.
    double dailyMissionRemainingTime = 0;
    bool canPlayDailyMission = false;  // the daily wait is counting down
    // Whether this card keeps the daily mission's wait: Glasgow's selection does; a season's card, which
    // has no daily series, leaves it to that one.
    bool keepsDailyWait = true;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void DrawUI(const std::string& seasonName, const std::string& seriesName, int levelNumber);
    void Draw(const std::string& series);
    void nextLevel();
    void prevLevel();
    void PlayGame();
    void EquipAction();
    void ShowMoreGames();
    void ExitMoreGames();

    // The daily wait's set-up: at start and on resume.
    void DailyMissionSetup();

private:
    std::string selectionKey(const std::string& suffix) const;  // S R + suffix of the stored selection
    int levelComp(const std::string& season, const std::string& series) const;
    void storeLevelAndDraw();
    void writeDefaults();
    void showPanelOf(const std::string& series);
    void highlightTab(const std::string& series);
    void showDailyTime();
    void saveDailyWait();
    void handOffAndLoad();
    eng::Routine typeObjective(std::string objective);
};

}  // namespace game
