#include "game/mission/GamePlayController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/effects/Tweens.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "game/menus/LevelSelection.hpp"
#include "game/mission/GameUp.hpp"
#include "game/mission/MissionMedals.hpp"
#include "game/mission/MissionPayout.hpp"
#include "game/mission/PauseMenu.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/Loading.hpp"
#include "game/state/Economy.hpp"
#include "game/state/GameConstants.hpp"
#include "game/state/SeriesLevels.hpp"

namespace game {

namespace {

constexpr const char* kMainScene = "Main";
constexpr float kBlackyFadeSeconds = 0.01f;
constexpr float kHitLabelSeconds = 2;
constexpr float kGameOverWait = 1;
constexpr float kGameUpWait = 2;  // twice, between the completed mission and the menu
constexpr float kDecisionRetrySeconds = 1;
constexpr float kWeaponRequestSeconds = 1;
constexpr float kHintPopupSeconds = 2;
constexpr float kDailyWaitSeconds = 86400;
constexpr int kLastDailyLevel = 5;
constexpr int kLastSupportLevel = 10;
constexpr int kLastUnlockingPrimaryLevel = 19;
// Each season's "Sniper" series has ten missions in the catalogue.
constexpr int kSeasonSniperMissions = 10;

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Wake-up and clock

void GamePlayController::Awake() {
    eng::PrefStore& store = prefs();
    if (present(bool(Musics), "Musics")) {
        if (store.getString("Musics") == "True")
            Musics->play();
        else
            Musics->stop();
    }
    if (present(bool(blacky), "blacky")) {
        eng::Ref<eng::ui::Image> overlay = blacky;
        eng::Tweens::of(app())
            .value(blacky->gameObject(), blacky->color.a, 0.f, kBlackyFadeSeconds,
                   [overlay](float a) {
                       if (overlay) overlay->color.a = a;
                   })
            .ignoreTimeScale();
    }
    isPause = false;

    std::string series = store.getString("GPSeries");
    int levelNumber = int(store.getInt(store.getString("GPSeason") + series + "_Level"));
    if (const SeriesKeys* keys = seriesKeysOf(seriesName)) {
        series = seriesName;
        levelNumber = seriesEntryOf(storedSeriesLevel(store, *keys), seriesLevelCount) + 1;
    } else if (seriesMode()) {
        present(false, "seriesName (a series of the series mode)");
    }
    level = levelNumber - 1;

    if (IntegrationManager* facade = IntegrationManager::Instance(app())) {
        facade->UpdateAnalytics("Game Play Screen");
        facade->UpdateAnalytics("LevelStatus", "Game Play", series + " Level " + std::to_string(levelNumber), 1);
    }
    store.setInt("LevelBonus", 0);
    if (IntegrationManager* facade = IntegrationManager::Instance(app())) facade->HideBanner();
    app().setTimeScale(1);

    isGameStarted = true;
    time = kMissionSeconds;
    showClock();  // 00:6:40 until the first frame counts down

    if (!inputControl) inputControl = app().findObjectOfType<InputControl>();
    present(bool(inputControl), "inputControl");
}

bool GamePlayController::isOver() const { return app().runState<MissionRunState>().isOver; }

void GamePlayController::Update() {
    if (isPause || !isGameStarted || isOver()) return;
    time -= eng::Component::time().deltaTime;
    showClock();
    if (time < 1.0f) {
        time = 0;
        isGameStarted = false;
        OnGameOver();
    }
}

std::string GamePlayController::clockText(float secondsLeft) {
    const int m = int(std::floor(secondsLeft / 60));
    const int h = int(std::floor(m / 60.0));
    const int s = int(std::floor(secondsLeft - float(m) * 60));
    return fmt::format("{:02}:{}:{:02}", h, m, s);
}

void GamePlayController::showClock() {
    if (GameTimerTxt) GameTimerTxt->text = clockText(time);
}

// ---------------------------------------------------------------------------------------------------
// Score, hits and the head-up display

void GamePlayController::UpdatePressText(int value) {
    if (present(bool(progressTxt), "progressTxt")) progressTxt->text = std::to_string(value) + " Remaining";
}

void GamePlayController::addScoreBonus(int score, int bonus) {
    ++kills_;
    myScore = economy::clampedSum(myScore, score);
    myBonus = economy::clampedSum(myBonus, bonus);
    if (present(bool(scoreTxt), "scoreTxt")) scoreTxt->text = std::to_string(myScore);
    // The score and the bonus of one kill are one step of the pending result. Refused (a busy or full
    // store), the decision writes them again with the result.
    scoreStored_ = prefs().transact([&](eng::PrefTransaction& change) {
                              change.setInt("PlayerGameScore", myScore);
                              change.setInt("LevelBonus", myBonus);
                              return true;
                          }).committed();
}

void GamePlayController::addBonus(int value) {
    prefs().setInt("LevelBonus", economy::clampedSum(prefs().getInt("LevelBonus"), value));
}

void GamePlayController::getHitScore(int score) {
    if (present(bool(scoreTxt), "scoreTxt")) scoreTxt->text = std::to_string(score);
}

// Every hit restarts the label's 2 s, so a body hit soon after a head shot keeps it up longer.
void GamePlayController::getHitPoint(const std::string& name) {
    const bool label = present(bool(hitText), "hitText");
    if (name == "Head") ++headshots_;
    if (label && name == "Head") hitText->gameObject().setActive(true);
    cancelInvoke(&GamePlayController::hideHitText);
    if (label) invoke(&GamePlayController::hideHitText, kHitLabelSeconds);
}

void GamePlayController::hideHitText() {
    if (hitText) hitText->gameObject().setActive(false);
}

void GamePlayController::playClick() {
    if (prefs().getString("Sounds") != "True") return;
    auto* source = gameObject().getComponent<eng::AudioSource>();
    if (present(source != nullptr, "audio source") && present(bool(click), "click")) source->playOneShot(click);
}

// ---------------------------------------------------------------------------------------------------
// End routines

void GamePlayController::PlayerDead() {
    isGameStarted = false;
    OnGameOver();
}

void GamePlayController::OnGameOver() {
    if (decided_ || left_) return;
    decided_ = true;
    startRoutine(gameOverRoutine(), "OnGameOver");
}

void GamePlayController::LevelCompleted() {
    if (decided_ || left_) return;
    decided_ = true;
    startRoutine(OnGameUp(), "OnGameUp");
}

// What the results panel's medals are judged on, written with the result.
void GamePlayController::recordForMedals(eng::PrefTransaction& change) {
    const auto* body = app().findObjectOfType<eng::fps::PlayerBody>();
    const float share = body && body->maxHealth > 0 ? std::max(0.f, body->health) / body->maxHealth : 1.f;
    writeMissionRecord(change, kills_, headshots_, int(std::lround(share * 100)));
}

eng::Routine GamePlayController::gameOverRoutine() {
    app().runState<MissionRunState>().isOver = true;
    co_await storeDecision(false);
    co_await eng::wait(kGameOverWait);
    showLoadingBar("gameover");
}

eng::Routine GamePlayController::OnGameUp() {
    app().runState<MissionRunState>().isOver = true;
    isGameStarted = false;
    co_await storeDecision(true);
    co_await eng::wait(2 * kGameUpWait);
    showLoadingBar("gameup");
}

// The decided result must reach the store before the menu is loaded, or the results panel would have
// nothing to pay: a change the store refuses (busy, full) is tried again every second, and the
// progress label says why until it holds.
eng::Routine GamePlayController::storeDecision(bool completed) {
    while (!tryStoreDecision(completed)) co_await eng::waitRealtime(kDecisionRetrySeconds);
}

// The result (with the scene it comes from, so the menu shows it over the screen that started it, and
// the figures of its medals) and what it changes in the series are one step, written as the mission is decided: a game killed on the
// way to the menu never holds the one without the other. A kill's score refused earlier is written
// with it.
bool GamePlayController::tryStoreDecision(bool completed) {
    const eng::TransactResult result = prefs().transact([&](eng::PrefTransaction& change) {
        change.setString("GameStatus", completed ? "GameUp" : "GameOver");
        change.setString(kResultSceneKey, app().sceneName());
        recordForMedals(change);
        if (!scoreStored_) {
            change.setInt("PlayerGameScore", myScore);
            change.setInt("LevelBonus", myBonus);
        }
        if (completed)
            applySeriesProgression();  // its writes (and GameConstants') are part of the change
        else if (!seriesMode() && change.getString("GPSeries") == "Daily")
            GameConstants::setDailyMission("NotDone");
        return true;
    });
    if (result.committed()) {
        scoreStored_ = true;
        unsavedDecision_.reset();
        return true;
    }
    unsavedDecision_ = completed;
    progressed_ = false;  // rolled back with the change
    const std::string why = economy::saveFailureMessage(result.failure) + " (trying again)";
    eng::logError("The mission's result was not saved: {}", why);
    if (progressTxt) progressTxt->text = why;
    return false;
}

// Daily cycles through levels 1 to 5 and Support through 1 to 10: finishing the last one makes level 1
// the only playable level again. Only finishing the highest unlocked level unlocks the next.
void GamePlayController::applySeriesProgression() {
    if (progressed_) return;
    progressed_ = true;
    if (seriesMode()) return advanceSeriesLevel();
    eng::PrefStore& store = prefs();
    const std::string series = store.getString("GPSeries");
    const std::string prefix = store.getString("GPSeason") + series;
    const std::string compKey = prefix + "_LevelComp";
    const int L = int(store.getInt(prefix + "_Level"));
    const int C = int(store.getInt(compKey));
    const auto unlockNext = [&] {
        if (C - L == 1) store.setInt(compKey, C + 1);
    };

    if (series == "Daily") {
        GameConstants::setDailyMission("Done");
        store.setString("DailyMissionTime", eng::toBinaryTimestamp(app().wallClock().now()));
        store.setFloat("DailyMissionRemainingTime", kDailyWaitSeconds);
        if (L >= kLastDailyLevel)
            store.setInt(compKey, 2);
        else
            unlockNext();
    } else if (series == "Support") {
        GameConstants::setGameContracts();
        if (L >= kLastSupportLevel)
            store.setInt(compKey, 2);
        else
            unlockNext();
    } else if (series == "Primary") {
        if (L <= kLastUnlockingPrimaryLevel) unlockNext();
    } else if (series == kSeasonSeries && isSeasonName(store.getString("GPSeason"))) {
        // A season's missions unlock one by one as Primary's do, up to its last.
        if (L < kSeasonSniperMissions) unlockNext();
    }
}

// A won series level opens the next; the last one is played again.
void GamePlayController::advanceSeriesLevel() {
    const SeriesKeys* keys = seriesKeysOf(seriesName);
    if (!keys) return;
    const int played = level + 1;
    prefs().setInt(keys->levelKey, std::min(played + 1, std::max(seriesLevelCount, 1)));
}

// ---------------------------------------------------------------------------------------------------
// Scene exits and the pause

void GamePlayController::showLoadingBar(const std::string& gameStatus) {
    eng::PrefStore& store = prefs();
    const auto addSceneTime = [&] {
        store.setFloat("Timer", store.getFloat("Timer") + float(eng::Component::time().timeSinceLevelLoad()));
    };
    if (gameStatus == "paused") {
        if (left_) return;  // one way out
        if (!present(bool(LoadingObj), "LoadingObj")) return;
        eng::GameObject& overlay = app().instantiate(*LoadingObj);
        overlay.name = "Loading...";
        auto* loading = overlay.getComponent<Loading>();
        present(loading != nullptr, "LoadingObj's Loading");
        if (action == "replay" || action == "main") {
            addSceneTime();
            settleBeforeLeaving();
        }
        if (action == "replay") {
            if (loading) loading->levelName(app().sceneName());
        } else if (action == "main") {
            if (loading) loading->levelName(kMainScene);
            // Only an undecided mission is abandoned without a result.
            if (!decided_) store.setString("GameStatus", "NONE");
        }
        if (present(bool(CanvasObj), "CanvasObj")) overlay.transform().setParent(CanvasObj.get(), false);
    } else if (gameStatus == "gameover" || gameStatus == "gameup") {
        if (left_) return;  // the player has already left for another scene
        action = gameStatus;
        addSceneTime();
        app().loadScene(kMainScene);
    }
}

// Leaving through the pause menu while the mission waits in an end routine: the end routine stops
// (it must not load "Main" over the scene being loaded, nor write anything more), a won mission gets
// its series progression at once, and the run's isOver is cleared so the next mission's clock runs.
// For "main" the result stays for the results panel; for "replay" no panel will show it, so it is
// paid now, once. Nothing the mission does from here on can decide it.
void GamePlayController::settleBeforeLeaving() {
    left_ = true;
    stopRoutine("OnGameOver");
    stopRoutine("OnGameUp");
    app().runState<MissionRunState>().isOver = false;
    if (!decided_) return;
    // A result the store has refused so far gets a last try; still refused, it is lost, as the
    // progress label has been saying.
    if (unsavedDecision_) tryStoreDecision(*unsavedDecision_);
    if (prefs().getString("GameStatus") == "GameUp") applySeriesProgression();
    // Refused, the replay would start over a result still pending: the menu's panel pays it instead.
    if (action == "replay" && !payDecidedResultNow(prefs())) action = "main";
}

// A second press while the menu is open opens no second menu; none opens once the player has left.
void GamePlayController::Hud(const std::string& name) {
    if (name != "pause") return;
    if (openPauseMenu_ || left_) return;
    if (!present(bool(pauseMenu), "pauseMenu")) return;
    playClick();
    isPause = true;
    if (IntegrationManager* facade = IntegrationManager::Instance(app())) {
        facade->GamePausePanel();
        facade->HideBanner();
    }
    eng::GameObject& menu = app().instantiate(*pauseMenu);
    app().setTimeScale(0);
    if (present(bool(CanvasObj), "CanvasObj")) menu.transform().setParent(CanvasObj.get(), false);
    menu.name = "PauseMenu";
    openPauseMenu_ = &menu;
}

void GamePlayController::pauseButtonsAction(const std::string& type) {
    playClick();
    if (left_) return;
    if (type == "replay" || type == "main") {
        action = type;
        showLoadingBar("paused");
    }
}

void GamePlayController::setPauseStatus(bool status) { isPause = status; }

bool GamePlayController::getPauseStatus() const { return isPause; }

void GamePlayController::testLoadMain() {
    eng::logMessage("level fail");
    app().loadScene(0);
}

// ---------------------------------------------------------------------------------------------------
// Level-one tutorial

void GamePlayController::ShowMessage(const std::string& title, const std::string& message,
                                     const std::string& buttonName) {
    showPopUp(title, message);
    if (present(bool(introPopUp.buttonText), "introPopUp.buttonText")) introPopUp.buttonText->text = buttonName;
}

// The enemy car's and the helicopter's hints close by themselves.
void GamePlayController::ShowMessage(const std::string& title, const std::string& message) {
    showPopUp(title, message);
    invoke(&GamePlayController::Level1GrenadeThrow, kHintPopupSeconds);
}

void GamePlayController::showPopUp(const std::string& title, const std::string& message) {
    if (present(bool(introPopUp.popUp), "introPopUp.popUp")) introPopUp.popUp->setActive(true);
    if (present(bool(introPopUp.title), "introPopUp.title")) introPopUp.title->text = title;
    if (present(bool(introPopUp.message), "introPopUp.message")) introPopUp.message->text = message;
}

void GamePlayController::Level1GrenadeThrow() {
    app().setTimeScale(1);
    setActive(introPopUp.hud, true);
    setActive(introPopUp.popUp, false);
    for (auto& hint : introPopUp.introHud) setActive(hint, false);
}

void GamePlayController::LevelOneIntro(int CurrentStep) {
    if (seriesMode()) return;  // a series level has no tutorial
    struct Lesson {
        const char* title;
        const char* message;
        int weapon;  // -1: the slot request stays as it was
    };
    static constexpr Lesson kLessons[] = {
        {"MP5", "Use this Gun and Kill Enemy", 2},
        {"M4", "Use this Gun and Kill Enemy", 3},
        {"Grenade", "Use this Grenade and destroy Enemy car ", -1},
        {"Sniper", "Use this Gun and Kill Enemy", 5},
        {"ShotGun", "Use this Gun and Kill Enemy", 4},
    };
    // Only the five lessons freeze the game: a step without a popup must not stop it with nothing to
    // press.
    if (CurrentStep < 1 || CurrentStep > int(std::size(kLessons))) return;
    const Lesson& lesson = kLessons[CurrentStep - 1];
    ShowMessage(lesson.title, lesson.message, "Switch Weapon");
    if (lesson.weapon >= 0) currentWeapon = lesson.weapon;

    const size_t hint = CurrentStep == 3 ? 1 : 0;
    if (present(hint < introPopUp.introHud.size() && introPopUp.introHud[hint], "introPopUp.introHud"))
        introPopUp.introHud[hint]->setActive(true);
    app().setTimeScale(0);
}

void GamePlayController::Level1SwitchWeapon() {
    app().setTimeScale(1);
    for (auto& hint : introPopUp.introHud) setActive(hint, false);
    setActive(introPopUp.hud, true);
    setActive(introPopUp.popUp, false);
    if (!present(bool(inputControl), "inputControl")) return;
    inputControl->ChangeWeapon(currentWeapon);
    startRoutine(requestWeaponSlot(), "Level1SwitchWeapon");
}

// The slot request is held for a second so the kit draws the gun, then dropped.
eng::Routine GamePlayController::requestWeaponSlot() {
    co_await eng::wait(kWeaponRequestSeconds);
    if (inputControl) inputControl->RemoveAllWeapons();
}

// ---------------------------------------------------------------------------------------------------

bool GamePlayController::present(bool there, const char* field) {
    if (!there && reported_.insert(field).second)
        eng::logWarning("GamePlayController on \"{}\": {} is not set", gameObject().name, field);
    return there;
}

bool GamePlayController::resumeFromPause() {
    auto* menu = app().findObjectOfType<PauseMenu>();
    if (!menu) return false;
    menu->ClickButton("resume");
    return true;
}

}  // namespace game
