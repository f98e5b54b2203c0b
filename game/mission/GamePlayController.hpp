#pragma once
// The mission controller of the mission scene "GamePlay". It wakes the mission from the hand-off keys,
// runs the 400 s mission clock, keeps the mission's score and kill bonus, shows the hit feedback and the
// enemies-remaining line, opens the pause menu, runs the level-one tutorial popups, and ends the mission
// in one of two timed end routines (failed: time out or player dead; completed: the stage controller
// reports the level cleared), which write the outcome and the series progression and load "Main".
//
// In the desert scene the controller plays the series mode instead: the level is the current level of
// the series under "CurrentSeries" (seriesName), a win advances that series' level key up to its last
// level, and neither the season's keys ("GPSeason", "GPSeries") nor the daily mission are touched.
//
// The first end routine that starts decides the mission; the other one then does not start, so a
// player who dies during the wait of a won mission keeps the win (missionDecided()). The pause menu
// stays open to the player while a decided mission waits: leaving through it keeps the decision
// (settleBeforeLeaving) and stops the end routine.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/level/MissionEvents.hpp"
#include "game/player/InputControl.hpp"

namespace game {

// The level-one tutorial widgets.
struct IntroMessagePopup {
    eng::Ref<eng::GameObject> popUp, hud;
    std::vector<eng::Ref<eng::GameObject>> introHud;  // [0] weapon hint, [1] grenade hint
    eng::Ref<eng::ui::Text> title, message, buttonText;
};

class GamePlayController : public MissionEvents {
public:
    static constexpr float kMissionSeconds = 400;

    int executionOrder() const override { return -100; }  // wakes and updates before every mission component

    int level = 0;  // 0-based: the hand-off level number minus 1
    float time = kMissionSeconds;
    bool isGameStarted = false;
    bool isPause = false;
    int myScore = 0;
    int myBonus = 0;
    std::string action;  // last exit request: "replay", "main", "gameover" or "gameup"
    int currentWeapon = 0;  // slot the level-one tutorial asks the loadout for
    eng::Ref<InputControl> inputControl;
    eng::Ref<eng::ui::Text> GameTimerTxt, progressTxt, scoreTxt, hitText;
    eng::Ref<eng::ui::Image> blacky;
    eng::Ref<eng::AudioSource> Musics;
    eng::AudioClipPtr click;  // played on this object's own audio source
    eng::Ref<eng::GameObject> pauseMenu, LoadingObj, CanvasObj;  // pauseMenu, LoadingObj: templates
    IntroMessagePopup introPopUp;
    // The series mode (the desert scene sets both): the series played, "rifle" or "shotgun", and its
    // number of levels. Empty: the hand-off of "GPSeason" and "GPSeries".
    std::string seriesName;
    int seriesLevelCount = 0;

    void Awake() override;  // the wake-up: `level` is set here (the stage controller reads it in its Awake)
    void Update() override;  // the mission clock

    void LevelCompleted();
    void PlayerDead();
    void OnGameOver();
    void UpdatePressText(int value);
    void addScoreBonus(int score, int bonus) override;
    void addBonus(int value);
    void getHitPoint(const std::string& name);
    void getHitScore(int score);
    void Hud(const std::string& name);
    void pauseButtonsAction(const std::string& type);
    void setPauseStatus(bool status);
    bool getPauseStatus() const;
    void showLoadingBar(const std::string& gameStatus);
    void ShowMessage(const std::string& title, const std::string& message, const std::string& buttonName);
    void ShowMessage(const std::string& title, const std::string& message) override;
    void Level1GrenadeThrow();
    void LevelOneIntro(int CurrentStep) override;
    void Level1SwitchWeapon();
    void testLoadMain();
    eng::GameObject* tutorialPopUp() const override { return introPopUp.popUp.get(); }
    bool resumeFromPause() override;

    bool seriesMode() const { return !seriesName.empty(); }

    // An end routine has started in this mission.
    bool missionDecided() const { return decided_; }
    // The class-wide flag: set when a mission ends; cleared by the results panel, or as the player
    // leaves a decided mission through the pause menu.
    bool isOver() const;

    // "{00:00}:{01:0}:{02:00}" of the time left: hours and seconds with two digits, minutes unreduced.
    static std::string clockText(float secondsLeft);

private:
    eng::Routine gameOverRoutine();
    eng::Routine OnGameUp();
    eng::Routine storeDecision(bool completed);
    bool tryStoreDecision(bool completed);
    eng::Routine requestWeaponSlot();
    void applySeriesProgression();
    void recordForMedals(eng::PrefTransaction& change);
    void advanceSeriesLevel();
    void settleBeforeLeaving();
    void hideHitText();
    void playClick();
    void showClock();
    void showPopUp(const std::string& title, const std::string& message);
    // Logs a missing scene reference once per field; returns whether it is there.
    bool present(bool there, const char* field);

    bool decided_ = false;
    int kills_ = 0;      // enemies that paid their score in this mission
    int headshots_ = 0;  // hits to the head
    bool progressed_ = false;  // the series progression of a won mission is applied once
    bool scoreStored_ = true;  // the last kill's score and bonus reached the store
    std::optional<bool> unsavedDecision_;  // a decided result the store has refused so far (true: won)
    bool left_ = false;        // the player left through the pause menu: the mission decides nothing more
    eng::Ref<eng::GameObject> openPauseMenu_;  // the copy while it is open
    std::set<std::string> reported_;
};

}  // namespace game
