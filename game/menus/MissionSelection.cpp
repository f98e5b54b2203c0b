/*
 * Runs a mission card: selecting a mission, showing it and handing it to the mission scene. The
 * selection lives in the preferences under season plus series, with "_Level" the chosen mission
 * and "_LevelComp" one past the last open one. Start, Draw and the arrows end in DrawUI, which
 * copies the mission's numbers into fields; PlayGame checks the card and handOffAndLoad writes
 * those fields to the store. Beside this, a countdown for the daily mission survives pauses and
 * restarts as a saved moment plus the seconds left at that moment.
 */
#include "game/menus/MissionSelection.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/TypedText.hpp"
#include "game/menus/UiEffects.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/Loading.hpp"
#include "game/state/Economy.hpp"
#include "game/state/GameConstants.hpp"
#include "game/state/GameDataReader.hpp"
#include "game/state/LevelFiles.hpp"
#include "game/state/UnplayableMission.hpp"

namespace game {

namespace {

constexpr const char* kSeasonKey = "GPSeason";
constexpr const char* kSeriesKey = "GPSeries";
constexpr const char* kDailyMissionTime = "DailyMissionTime";
constexpr const char* kDailyRemaining = "DailyMissionRemainingTime";
constexpr float kDailyWaitSeconds = 86400;
constexpr const char* kMissionScene = "GamePlay";
constexpr const char* kLocked = "Locked";

const eng::ui::Color kYellow{1, 0.92f, 0.016f, 1};
const eng::ui::Color kRed{1, 0, 0, 1};
const eng::ui::Color kWhite{1, 1, 1, 1};

// Hours (not reduced by days), whole minutes (not reduced by hours) and seconds of a time limit.
std::string timeLimitText(float levelTime) {
    // 3725 seconds give 62 minutes, 1 hour and 5 seconds, shown as "01:62:05".
    const int minutes = int(std::floor(levelTime / 60));
    const int hours = int(std::floor(minutes / 60.f));
    const int seconds = int(std::floor(levelTime - 60.f * float(minutes)));
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

// The hours (0 to 23), minutes and seconds parts of a wait; whole days are not shown.
std::string dailyWaitText(double remaining) {
    // Rounding to milliseconds before cutting to seconds keeps a tiny floating-point shortfall
    // from costing a whole second. 3661.5 gives 3661 and "01h:01m:01s"; a full day of 86400 leaves
    // 0 and shows "00h:00m:00s".
    const long long totalSeconds = std::llround(remaining * 1000) / 1000;
    const long long withinDay = totalSeconds % 86400;
    char text[48];
    std::snprintf(text, sizeof text, "%02lldh:%02lldm:%02llds", withinDay / 3600, withinDay / 60 % 60, withinDay % 60);
    return text;
}

// In 64 bits, stopping at the 32-bit end: the catalogue bounds rewards, older content may not have.
int withBonus(int reward) { return economy::clampedSum(reward, std::int64_t(std::floor(double(reward) * 0.25))); }

void highlight(const eng::Ref<eng::GameObject>& part, bool selected, const eng::ui::Color& selectedColor) {
    if (!part) return;
    if (auto* spin = part->getComponent<SpinTween>()) spin->setEnabled(selected);
    if (auto* image = part->getComponent<eng::ui::Image>()) image->color = selected ? selectedColor : kWhite;
}

}  // namespace

// Scaled by the frame's time, so the turning speed does not depend on the frame rate.
void SpinTween::Update() { transform().rotate({0, 0, degreesPerSecond * time().deltaTime}); }

// ---------------------------------------------------------------------------------------------------
// Start and the selection

void UIManager::Start() {
    IntegrationManager* facade = IntegrationManager::Instance(app());
    if (facade) facade->ShowBanner();
    if (!GC) GC = app().findObjectOfType<GameController>();
    GS = app().findObjectOfType<GunStoreScreen>();
    Effects = app().findObjectOfType<UIEffects>();

    // The defaults come first: the season, series and progress read below would otherwise be
    // missing on a first run.
    writeDefaults();
    if (keepsDailyWait) DailyMissionSetup();

    // A start selects the highest open mission, not the one last shown: progress 4 selects mission
    // 3.
    level = levelComp(prefs().getString(kSeasonKey), prefs().getString(kSeriesKey)) - 1;
    prefs().setInt(selectionKey("_Level"), level);

    // DrawUI returns at once without GameData, so the reader has to be found before the first
    // draw.
    GameData = app().findObjectOfType<GameDataReader>();
    DrawUI(prefs().getString(kSeasonKey), prefs().getString(kSeriesKey), level);
}

void UIManager::writeDefaults() {
    eng::PrefStore& store = prefs();
    const char* series[] = {"GlasgowPrimary", "GlasgowDaily", "GlasgowSupport"};
    for (const char* s : series)
        if (!store.hasKey(std::string(s) + "_LevelComp")) store.setInt(std::string(s) + "_LevelComp", 2);
    for (const char* s : series)
        if (!store.hasKey(std::string(s) + "_Level")) store.setInt(std::string(s) + "_Level", 1);
    if (!store.hasKey(kSeriesKey)) store.setString(kSeriesKey, "Primary");
    if (!store.hasKey(kSeasonKey)) store.setString(kSeasonKey, "Glasgow");
    // The moment and the seconds left belong together: a first run begins with a full day left,
    // counted from now.
    if (!store.hasKey(kDailyMissionTime)) store.setString(kDailyMissionTime, eng::toBinaryTimestamp(app().wallClock().now()));
    if (!store.hasKey(kDailyRemaining)) store.setFloat(kDailyRemaining, kDailyWaitSeconds);
}

std::string UIManager::selectionKey(const std::string& suffix) const {
    // Built from the stored selection at each call, for example "GlasgowPrimary_Level", and not
    // from CurrentSeason and CurrentSeries, which tell what the card last drew.
    return prefs().getString(kSeasonKey) + prefs().getString(kSeriesKey) + suffix;
}

int UIManager::levelComp(const std::string& season, const std::string& series) const {
    return prefs().getInt(season + series + "_LevelComp");
}

void UIManager::Draw(const std::string& series) {
    // The series is stored before selectionKey is used, or the level would be written under the
    // previous series. The season must already be in the store, as Draw takes it from there.
    prefs().setString(kSeriesKey, series);
    level = levelComp(prefs().getString(kSeasonKey), series) - 1;
    prefs().setInt(selectionKey("_Level"), level);
    eng::logMessage("Season : " + prefs().getString(kSeasonKey));
    eng::logMessage("Series : " + series);
    eng::logMessage("Level : " + std::to_string(level));
    DrawUI(prefs().getString(kSeasonKey), series, level);
}

void UIManager::nextLevel() {
    ++level;
    // With "_LevelComp" at 4, missions 1 to 3 are open: stepping on from 3 reaches 4 and wraps to
    // 1.
    if (level == prefs().getInt(selectionKey("_LevelComp"))) level = 1;
    storeLevelAndDraw();
}

void UIManager::prevLevel() {
    --level;
    // With "_LevelComp" at 4, stepping back from 1 reaches 0 and wraps to 3, the last open
    // mission.
    if (level <= 0) level = prefs().getInt(selectionKey("_LevelComp")) - 1;
    storeLevelAndDraw();
}

void UIManager::storeLevelAndDraw() {
    prefs().setInt(selectionKey("_Level"), level);
    DrawUI(prefs().getString(kSeasonKey), prefs().getString(kSeriesKey), level);
}

// ---------------------------------------------------------------------------------------------------
// The card

void UIManager::DrawUI(const std::string& seasonName, const std::string& seriesName, int levelNumber) {
    // The mission is looked up in full before anything changes, so a selection the catalogue lacks
    // leaves the card as it was. On a card never drawn CurrentSeries then stays empty, which
    // PlayGame tests.
    if (!GameData) return;
    const GameDataReader::Seasons* season = GameData->findSeason(seasonName);
    const GameDataReader::Series* series = season ? season->findSeries(seriesName) : nullptr;
    const GameDataReader::Levels* mission = series ? series->findLevel(levelNumber) : nullptr;
    if (!mission) return;
    const int missionCount = int(series->listOfLevels.size());

    if (LEVEL) LEVEL->text = std::to_string(levelNumber) + "/" + std::to_string(missionCount);

    // A new objective replaces the one still being typed.
    stopRoutine("objective");
    startRoutine(typeObjective(mission->Objective), "objective");

    showPanelOf(seriesName);

    if (LEVEL_TIME) LEVEL_TIME->text = timeLimitText(mission->LevelTime);
    GameTime = mission->LevelTime;

    // The fields keep the rewards with a quarter added, the same numbers the labels show and
    // handOffAndLoad stores: 250 becomes 250 + 62 = 312.
    cash = withBonus(mission->CashReward);
    gold = withBonus(mission->GoldReward);
    xp = mission->Xp;
    if (GOLD) GOLD->text = std::to_string(gold);
    if (CASH) CASH->text = std::to_string(cash);
    if (XP) XP->text = std::to_string(mission->Xp);

    if (GUN) GUN->text = mission->Gun;
    recommendedGun = mission->Gun;
    // The picture changes only if GunSprites holds the gun's exact name; otherwise the one before
    // stays.
    if (GUN_IMG)
        for (const std::string& sprite : GunSprites)
            if (sprite == mission->Gun) GUN_IMG->sprite = sprite;

    highlightTab(series->Name);

    Commandors = mission->Commandors;
    Soldiers = mission->Soldiers;
    Chiefs = mission->Chiefs;
    Rangers = mission->Rangers;
    maintarget = mission->MainTarget;
    GunTypeNeed = mission->GunType;
    if (SEASON) SEASON->text = seasonName;
    if (SERIES) SERIES->text = seriesName;
    CurrentSeason = seasonName;
    CurrentSeries = seriesName;

    // With progress 4, missions 1 to 3 take this branch and mission 4 is locked. The label's text
    // is more than display: PlayGame compares it with "Locked", so the blank written here is what
    // lets an open mission start. Mission 3 of 12 fills the bar to 0.25.
    if (levelNumber < levelComp(seasonName, seriesName)) {
        if (LEVEL_STATUS) LEVEL_STATUS->text = " ";
        if (STATUS_BAR) STATUS_BAR->setFillAmount(float(mission->levelNo) / float(missionCount));
    } else if (LEVEL_STATUS) {
        LEVEL_STATUS->text = kLocked;
        LEVEL_STATUS->color = kRed;
    }
}

// A series other than these three, such as a season's "Sniper", leaves the panels as they are.
void UIManager::showPanelOf(const std::string& series) {
    auto show = [](const eng::Ref<eng::GameObject>& panel, bool on) {
        if (panel) panel->setActive(on);
    };
    if (series == "Primary") {
        show(PrimaryUIObj, true);
        show(DailyUIObj, false);
        show(SupportUIObj, false);
    } else if (series == "Daily") {
        show(PrimaryUIObj, false);
        show(DailyUIObj, true);
        show(SupportUIObj, false);
    } else if (series == "Support") {
        show(PrimaryUIObj, false);
        show(DailyUIObj, false);
        show(SupportUIObj, true);
        if (CONTRACTS) CONTRACTS->text = std::to_string(GameConstants::getGameContracts());
    }
}

void UIManager::highlightTab(const std::string& series) {
    for (const MissionsEffects& tab : AllEffects) {
        // One pass both marks the chosen tab and clears the others, so no earlier highlight
        // remains.
        const bool selected = tab.name == series;
        highlight(tab.Rounder, selected, kRed);
        highlight(tab.Selector, selected, kYellow);
    }
}

// The text is taken by value because the routine goes on after DrawUI has returned; a reference
// could outlive its string.
eng::Routine UIManager::typeObjective(std::string objective) {
    message.clear();
    if (OBJECTIVE) OBJECTIVE->text.clear();
    message = std::move(objective);
    for (size_t at = 0; at < message.size();) {
        const size_t length = nextCharacterLength(message, at);
        co_await eng::wait(0.01f);
        if (OBJECTIVE) OBJECTIVE->text += message.substr(at, length);
        at += length;
    }
}

// ---------------------------------------------------------------------------------------------------
// Play

void UIManager::PlayGame() {
    if (click && prefs().getString("Sounds") == "True")
        if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(click);

    if (!GC) return;
    // Without a mission drawn (a catalogue that lacks the stored selection) there is nothing to hand
    // over: starting would send the player into a mission with no enemies and no time.
    if (CurrentSeries.empty()) {
        eng::logWarning("no mission on the card: {} {} is not in the catalogue", prefs().getString(kSeasonKey),
                        prefs().getString(kSeriesKey));
        return;
    }
    // The refusals are tried in order and the first that applies is the only one shown: lock,
    // missing gun, daily wait, then missing level.
    if (LEVEL_STATUS && LEVEL_STATUS->text == kLocked) {
        GC->raisePopUp("Locked", "Can't go way!", "OK", "ok");
    } else if (prefs().getString(GunTypeNeed + "_CurrentGunName") == "NAN") {
        GC->raisePopUp("Empty Inventory", "Check your Gun Inventory", "GUN STORE", recommendedGun);
    } else if (CurrentSeries == "Daily" && GameConstants::getDailyMission() == "Done") {
        GC->raisePopUp("Daily Missions", "you will get a new daily mission after a while", "OK", "ok");
    } else if (!levelFileExists(app(), missionLevelFor(app(), MissionRef{prefs().getString(kSeasonKey),
                                                                         prefs().getString(kSeriesKey),
                                                                         prefs().getInt(selectionKey("_Level"))})
                                           .name)) {
        // Last, where the mission would load: refused like a locked mission until it has a level (its
        // series' own or Glasgow Primary's of its number), as loading it would only bounce back.
        GC->raisePopUp(kUnplayableTitle, kNoLevelMessage, "OK", "ok");
    } else {
        handOffAndLoad();
    }
}

void UIManager::handOffAndLoad() {
    // The hand-off is one step: a mission never starts on a mix of this card's and the last one's.
    const bool saved = GC->commitStep([&](eng::PrefTransaction& store) {
                             // These are the fields DrawUI filled, so what is handed over is the
                             // mission on the card, with the bonus already in cash and gold.
                             store.setInt("GPChiefs", Chiefs);
                             store.setInt("GPCommandors", Commandors);
                             store.setInt("GPRangers", Rangers);
                             store.setInt("GPSoldiers", Soldiers);
                             store.setString("GPTarget", maintarget);
                             store.setFloat("GPTime", GameTime);
                             store.setInt("CashReward", cash);
                             store.setInt("GoldReward", gold);
                             store.setInt("XpReward", xp);
                             return true;
                         }).committed();
    // Without a saved hand-off the menu stays as it is: the banner is not hidden and no loading
    // overlay appears.
    if (!saved) return;

    if (IntegrationManager* facade = IntegrationManager::Instance(app())) {
        facade->HideBanner();
        facade->EveryLoadingScreen();
    }

    if (LoadingObj) {
        eng::GameObject& overlay = app().instantiate(*LoadingObj);
        overlay.name = "Loading...";
        // The scene's name goes to the overlay's Loading component; nothing else in this method
        // names the scene.
        if (auto* loading = overlay.getComponent<Loading>()) loading->levelName(kMissionScene);
        overlay.transform().setParent(&GC->gameObject(), false);
    }

    // A running total over visits: 100 seconds stored and 20 since this scene loaded make 120.
    prefs().setFloat("Timer", prefs().getFloat("Timer") + float(time().timeSinceLevelLoad()));
}

void UIManager::EquipAction() {
    if (!GC) return;
    GC->OpenMenu("GunStore");
    // Start may have found no gun store, so the search is repeated once the menu has been opened.
    if (!GS) GS = app().findObjectOfType<GunStoreScreen>();
    if (GS) GS->getDataForGun(GunTypeNeed, recommendedGun);
}

// ---------------------------------------------------------------------------------------------------
// More games

void UIManager::ShowMoreGames() {
    if (!MoreGameCanvasGroup) return;
    MoreGameCanvasGroup->setAlpha(1);
    MoreGameCanvasGroup->blocksRaycasts = true;
    MoreGameCanvasGroup->interactable = true;
}

void UIManager::ExitMoreGames() {
    if (IntegrationManager* facade = IntegrationManager::Instance(app())) facade->ExitGamePanel();
    if (!MoreGameCanvasGroup) return;
    // The three settings change together: with the alpha alone at 0, the unseen panel could still
    // catch touches meant for the menu.
    MoreGameCanvasGroup->setAlpha(0);
    MoreGameCanvasGroup->blocksRaycasts = false;
    MoreGameCanvasGroup->interactable = false;
}

// ---------------------------------------------------------------------------------------------------
// The daily mission's 24-hour wait, measured on the wall clock so it runs on while the game is closed.

void UIManager::DailyMissionSetup() {
    // Run at the start, on return from a pause and when the countdown ends. The stored flag
    // decides: "Done" resumes the wait, "NotDone" clears it.
    const std::string flag = GameConstants::getDailyMission();
    if (flag == "Done") {
        const eng::WallTime now = app().wallClock().now();
        // A saved moment that cannot be read counts as now: the wait goes on from what was left.
        const eng::WallTime saved = eng::fromBinaryTimestamp(prefs().getString(kDailyMissionTime)).value_or(now);
        const double elapsed = std::chrono::duration<double>(now - saved).count();
        // With 50000 seconds left at the saved moment and 20000 gone by since, 30000 remain. If
        // the wait ran out meanwhile the result is negative, and the next Update ends it.
        dailyMissionRemainingTime = double(prefs().getFloat(kDailyRemaining)) - elapsed;
        // A wait that cannot be (NaN from an older save, a clock set back) stays within one day.
        if (!(dailyMissionRemainingTime <= kDailyWaitSeconds)) {
            eng::logWarning("The daily mission's remaining wait ({} s) is out of range: {} s", dailyMissionRemainingTime,
                            kDailyWaitSeconds);
            dailyMissionRemainingTime = kDailyWaitSeconds;
        }
        // True means that the wait is running, whatever the name suggests: Update counts down only
        // while it is set.
        canPlayDailyMission = true;
    } else if (flag == "NotDone") {
        canPlayDailyMission = false;
        dailyMissionRemainingTime = 0;
        // The full day is put back for the wait after the next daily mission.
        prefs().setFloat(kDailyRemaining, kDailyWaitSeconds);
        showDailyTime();
    }
    eng::logMessage(flag + " Hello");
}

void UIManager::Update() {
    if (!canPlayDailyMission) return;
    dailyMissionRemainingTime -= time().deltaTime;
    if (dailyMissionRemainingTime < 0) {
        // The flag is changed before the set-up runs, which reads it again, stops the countdown
        // and sets the time to 0. Otherwise the set-up would take the "Done" branch.
        GameConstants::setDailyMission("NotDone");
        DailyMissionSetup();
    }
    showDailyTime();
}

void UIManager::showDailyTime() {
    if (DAILY_TIME) DAILY_TIME->text = dailyWaitText(dailyMissionRemainingTime);
}

void UIManager::saveDailyWait() {
    // Only the card with keepsDailyWait writes, so that several cards do not overwrite the same
    // two keys, and only while a wait is running.
    if (!keepsDailyWait || GameConstants::getDailyMission() != "Done") return;
    // The moment and the seconds left are always saved as a pair: DailyMissionSetup subtracts the
    // time since the one from the other, and renewing just one would count time twice or lose it.
    prefs().setString(kDailyMissionTime, eng::toBinaryTimestamp(app().wallClock().now()));
    prefs().setFloat(kDailyRemaining, float(dailyMissionRemainingTime));
}

void UIManager::OnApplicationPause(bool paused) {
    if (paused) {
        saveDailyWait();
    } else if (keepsDailyWait && GameConstants::getDailyMission() == "Done") {
        // No frames count the wait down during a pause, so it is worked out again from the pair
        // saved when the pause began.
        DailyMissionSetup();
    }
}

// Saves the wait for the next start, whose set-up takes off the time the game was closed.
void UIManager::OnApplicationQuit() { saveDailyWait(); }

}  // namespace game
