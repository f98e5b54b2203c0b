/*
 * Runs the menu hub: it fades between menus, raises pop-ups and keeps the header in step with the
 * stored balances. Changes to cash, gold, experience, level, score and energy go through
 * commitStep(), which stores them in one transaction and puts the header back to the stored values
 * if saving fails. Payouts then start counters that Update() advances frame by frame, while
 * purchases shift a running counter by the price. Menus work in a similar way: OpenMenu() only
 * picks what fades in and out, and Update() moves the alphas. Start() seeds the preferences first,
 * since the level lookup and the header read them.
 */
#include "game/menus/GameController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/content/ContentDocument.hpp"
#include "engine/core/Log.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/menus/LevelSelection.hpp"
#include "game/menus/PlayerLevels.hpp"
#include "game/services/DisplaySettings.hpp"
#include "game/services/Loading.hpp"
#include "game/state/Economy.hpp"
#include "game/state/GameConstants.hpp"
#include "game/state/GameDataReader.hpp"
#include "game/state/SeriesLevels.hpp"
#include "game/state/UnplayableMission.hpp"

namespace game {

namespace {

constexpr const char* kTotalCash = kTotalCashKey;
constexpr const char* kTotalGold = kTotalGoldKey;
constexpr const char* kCurrEnergy = "curr_energy";
constexpr const char* kTotalEnergy = "total_energy";
constexpr const char* kCurrXp = kCurrentXpKey;
constexpr const char* kCurrLvl = "curr_lvl";
constexpr const char* kPlayerScore = kPlayerScoreKey;

constexpr float kFadeSpeed = 10;          // alpha per second: a whole fade takes 0.1 s
constexpr float kCashStepSeconds = 0.0001f;  // the cash counter steps every frame
// One step per frame at most, so a reward of 100 counts up in ten frames.
constexpr int kCashStep = 10;
constexpr float kGoldStepSeconds = 0.1f;
constexpr int kGoldStep = 1;
constexpr int kEnergyPrice = 100;
constexpr int kFullEnergy = 9;  // more than this is a full tank
constexpr int kEnergyRefill = 10;

const eng::ui::Color kCountingColor{0, 1, 1, 1};  // cyan
const eng::ui::Color kSettledColor{1, 1, 1, 1};

// Lands on the target exactly instead of passing it: from 0.95 towards 1 with a step of 0.16 the
// result is 1. OpenMenu() and Back() rely on this, as they compare alpha with exactly 1.
float moveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

// Null for an empty entry as well as for one without a canvas group; the callers skip both.
eng::ui::CanvasGroup* groupOf(const eng::Ref<eng::GameObject>& entry) {
    return entry ? entry->getComponent<eng::ui::CanvasGroup>() : nullptr;
}

// Switches input only and leaves the alpha alone, so a menu that is fading out stops taking taps
// at once.
void show(eng::ui::CanvasGroup& group, bool visible) {
    group.interactable = visible;
    group.blocksRaycasts = visible;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void GameController::OnEnable() {
    if (CashEffect) CashEffect->stop();
    if (GoldEffect) GoldEffect->stop();
}

void GameController::Start() {
    // Only the construction matters here; the object itself is not used afterwards.
    GameConstants seedCounters;
    (void)seedCounters;
    // The order matters: the defaults put a level in the store, the lookup turns that level into
    // xpNeeded, and the "xp" header below measures the experience against xpNeeded.
    setDefaultGamePrefs();
    if (auto document = openPlayerLevels(app())) lookUpCurrentLevel(*document);

    // An empty name matches no named task page, so they are all hidden.
    OpenTask("");
    OpenMenu("MainMenu");
    // A value of 0 redraws from the store. It can still write in two cases: experience that
    // already covers the threshold raises the level, and energy below 0 is refilled.
    for (const char* type : {"cash", "gold", "xp", "energy", "lvl", "score"}) setHeaderUI(type, 0);

    openResultsPanel();
    app().runState<DisplaySettings>().vSyncCount = 0;
    tellWhyTheMissionWasNotPlayed();
}

// Back from a mission that could not be loaded: the card the player came from, and why.
void GameController::tellWhyTheMissionWasNotPlayed() {
    std::string& message = app().runState<UnplayableMission>().message;
    if (message.empty()) return;
    OpenMenu("MissionSelection");
    raisePopUp(kUnplayableTitle, message, "OK", "ok");
    // `message` refers to the run state itself, so it is cleared only after the pop-up has been
    // given its text. Clearing it keeps the next start of the menu from telling the same story
    // again.
    message.clear();
}

void GameController::Update() {
    // startCount() raises this flag; after that each counter is held back by its own flag,
    // isCashUpdated or isGoldUpdated.
    if (isCounter) {
        timerCash += time().deltaTime;
        timerGold += time().deltaTime;
        countCash();
        countGold();
    }
    fadeMenus();
    if (input().getKeyUp("Escape") && !app().findObjectOfType<GenericPopUp>() && !app().findObjectOfType<Loading>()) {
        raiseExitQuestion();
        if (auto* facade = IntegrationManager::Instance(app())) facade->ExitGamePanel();
    }
}

// A pending mission result: the results panel over the mission selection.
void GameController::openResultsPanel() {
    const std::string status = prefs().getString("GameStatus");
    // Any other status, including none, means there is no result to show, and the menu opened by
    // Start() stays.
    const eng::Ref<eng::GameObject>* panel = status == "GameUp" ? &GameUp : status == "GameOver" ? &GameOver : nullptr;
    if (!panel) return;
    // A series level came from the series screen, a season's mission from its card on "LevelSelection",
    // Glasgow's from the mission selection.
    if (prefs().getString(kResultSceneKey) == kDesertSceneName)
        OpenMenu("Series");
    else
        OpenMenu(isSeasonName(prefs().getString("GPSeason")) ? "LevelSelection" : "MissionSelection");
    if (!*panel) {
        eng::logWarning("The menu holds no results panel for \"{}\": the result waits for the next start", status);
        return;
    }
    eng::GameObject& copy = app().instantiate(**panel, &gameObject());
    // Both kinds of results panel carry this one name.
    copy.name = "GameUp Menu";
}

// ---------------------------------------------------------------------------------------------------
// Menus

void GameController::OpenMenu(const std::string& name) {
    // Nothing moves here yet: the loop notes the named menu as the one to fade in and a fully
    // visible other menu as the one to fade out, and fadeMenus() does the rest over the next
    // frames.
    bool found = false;
    for (const auto& entry : Menues) {
        eng::ui::CanvasGroup* group = groupOf(entry);
        if (!group) continue;
        if (entry->name == name) {
            found = true;
            currentAlphaObj = group;
            nextTargetAlpha = 1;
            // The new menu takes input from the first frame of its fade, not from the end of it.
            show(*group, true);
            // A menu called back while it fades out must not be pulled both ways.
            if (preAlphaObj == group) preAlphaObj = nullptr;
        } else if (group->alpha() == 1) {
            // There is one slot for the menu fading out, so if several others stood at full alpha,
            // the last in the list would take it.
            preAlphaObj = group;
            preTargetAlpha = 0;
            show(*group, false);
        }
    }
    // No such menu: the visible one fades out and nothing fades in.
    if (!found) currentAlphaObj = nullptr;
}

void GameController::OpenTask(const std::string& name) {
    for (const auto& entry : Tasks) {
        eng::ui::CanvasGroup* group = groupOf(entry);
        if (!group) continue;
        const bool chosen = entry->name == name;
        // Task pages switch at once, without the fade that menus get.
        group->setAlpha(chosen ? 1.f : 0.f);
        show(*group, chosen);
    }
}

void GameController::fadeMenus() {
    // Scaled by the frame time, so the fade lasts as long at any frame rate. At 0.016 s a frame
    // the step is 0.16, and a menu goes from 0 to 1 in seven frames.
    const float step = kFadeSpeed * time().deltaTime;
    if (currentAlphaObj) currentAlphaObj->setAlpha(moveTowards(currentAlphaObj->alpha(), nextTargetAlpha, step));
    if (preAlphaObj) preAlphaObj->setAlpha(moveTowards(preAlphaObj->alpha(), preTargetAlpha, step));
}

void GameController::Back() {
    for (const auto& entry : Menues) {
        eng::ui::CanvasGroup* group = groupOf(entry);
        // Only a menu at full alpha answers, so a press in the middle of a fade finds none and
        // does nothing.
        if (!group || group->alpha() != 1) continue;
        const std::string& name = entry->name;
        if (name == "MainMenu") {
            if (exitQuestionBlocked()) return;
            if (auto* facade = IntegrationManager::Instance(app())) facade->ExitGamePanel();
            raiseExitQuestion();
            return;
        }
        if (name == "MissionSelection") {
            OpenMenu("GunStore");
            return;
        }
        if (name == "LevelSelection") {
            OpenMenu("SeasonSelection");
            return;
        }
        if (name == "SeasonSelection") {
            OpenMenu("MainMenu");
            return;
        }
        if (name == "Series") {
            OpenMenu("SeasonSelection");
            return;
        }
        if (name == "Tasks" || name == "GunStore" || name == "MoreGames" || name == "GameStore" || name == "Settings") {
            OpenMenu("MainMenu");
            return;
        }
    }
}

// One exit question at a time, and none while a mission is loading.
bool GameController::exitQuestionBlocked() const {
    // The question is recognised by its object name, the "Exit" that raiseExitQuestion() passes as
    // the last argument. The two must stay the same, or a second question could open over the
    // first.
    return app().find("Exit") != nullptr || app().findObjectOfType<Loading>() != nullptr;
}

void GameController::raiseExitQuestion() { raisePopUp("Exit", "Do you want to exit?", "Yes", "quit", "Exit"); }

void GameController::freeCashButton() {
    // Credits nothing itself: it only asks the facade for a video with 100 cash as its reward, and
    // does nothing when there is no facade.
    if (auto* facade = IntegrationManager::Instance(app())) facade->ShowVantaAds_RewardedVideo("cash", 100);
}

// Looks through the gun types in catalogue order and stops at the first that holds the gun. On
// false no menu has been changed, so the caller can still do something else.
bool GameController::openGunStoreOn(const std::string& gunName) {
    const auto* catalogue = app().findObjectOfType<GameDataReader>();
    if (!catalogue) return false;
    for (const auto& type : catalogue->AllGuns) {
        if (!type.findGun(gunName)) continue;
        OpenMenu("GunStore");
        if (auto* store = app().findObjectOfType<GunStoreScreen>()) store->getDataForGun(type.Name, gunName);
        return true;
    }
    return false;
}

eng::GameObject& GameController::raisePopUp(const std::string& title, const std::string& message,
                                            const std::string& button, const std::string& action,
                                            const std::string& name) {
    // A missing template throws before anything is created. Callers that must not throw, such as
    // commitStep(), test `popup` first.
    if (!popup) throw eng::MissingReference("the menu hub holds no pop-up template");
    eng::GameObject& copy = app().instantiate(*popup, &gameObject());
    // Names matter to later lookups: "Exit" and "SaveFailed" are searched for to avoid raising the
    // same pop-up twice. An empty name leaves the copy the name it was created with.
    if (!name.empty()) copy.name = name;
    auto* content = copy.getComponent<PopUpContent>();
    if (!content) throw eng::MissingReference("pop-up template \"" + popup->name + "\" carries no pop-up");
    content->setPopUp(title, message, button, action);
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// Economy

eng::TransactResult GameController::commitStep(const std::function<bool(eng::PrefTransaction&)>& change) {
    // There are three outcomes: committed, declined because `change` returned false, and failed.
    // Only a failure is reported to the player here; a declined change goes back to the caller
    // without a word.
    const eng::TransactResult result = prefs().transact(change);
    if (!result.failed()) return result;
    // Whatever the screen showed ahead of the store goes back to what the store holds.
    showStoredHeader();
    const std::string message = economy::saveFailureMessage(result.failure);
    // One pop-up says it: a start that fails to seed and to credit does not stack two.
    if (app().find("SaveFailed")) return result;
    if (popup)
        raisePopUp("Not Saved", message, "OK", "ok", "SaveFailed");
    else
        eng::logError("{} (the menu holds no pop-up template)", message);
    return result;
}

void GameController::showStoredHeader() {
    // The counters must be stopped along with the texts, or the next frame would go on counting
    // towards a balance that was not stored.
    isCashUpdated = isGoldUpdated = false;
    cashTarget = goldTarget = cashValue = goldValue = 0;
    if (CashEffect) CashEffect->stop();
    if (GoldEffect) GoldEffect->stop();
    const auto showKey = [&](const eng::Ref<eng::ui::Text>& text, const char* key) {
        if (!text) return;
        text->text = std::to_string(prefs().getInt(key));
        text->color = kSettledColor;
    };
    showKey(cashTxt, kTotalCash);
    showKey(goldTxt, kTotalGold);
    showKey(scoreTxt, kPlayerScore);
    currentLvl = prefs().getInt(kCurrLvl);
    if (lvlTxt) lvlTxt->text = std::to_string(currentLvl);
    currentXp = prefs().getInt(kCurrXp);
    // showXp() uses both the text and the bar without testing them, so both must be present.
    if (xpText && xpBar) showXp();
    currentEnergy = prefs().getInt(kCurrEnergy);
    TotalEnergy = prefs().getInt(kTotalEnergy);
    if (energyBar) energyBar->setFillAmount(TotalEnergy > 0 ? float(currentEnergy) / float(TotalEnergy) : 0.f);
}

void GameController::setDefaultGamePrefs() {
    struct Default {
        const char* key;
        int value;
    };
    // Only absent keys are written, so a returning player keeps every balance. A new one starts at
    // level 1 with 1500 cash, 100 gold and 10 of 10 energy.
    const Default defaults[] = {{"hunt", 0},      {kTotalGold, 100}, {kTotalCash, 1500}, {kTotalEnergy, 10},
                                {kCurrEnergy, 10}, {kCurrXp, 0},      {kCurrLvl, 1}};
    commitStep([&](eng::PrefTransaction& change) {
        for (const Default& d : defaults)
            if (!change.hasKey(d.key)) change.setInt(d.key, d.value);
        return true;
    });
}

void GameController::readingXmlData(const std::string& file) {
    // `file` is the text of the records, not a path. Text that cannot be opened leaves the current
    // threshold and level entry as they were.
    if (auto document = eng::openRecordsFromText(std::string(kPlayerLevelsDocument), file))
        lookUpCurrentLevel(*document);
}

void GameController::lookUpCurrentLevel(const eng::ContentDocument& document) {
    // Starts from the present values, so whatever the lookup does not fill in keeps its old value.
    PlayerLevelValues values{xpNeeded, levelNo};
    lookUpPlayerLevel(document, prefs().getInt(kCurrLvl), values);
    xpNeeded = values.xpNeeded;
    levelNo = values.levelNo;
}

// Adds `value` to the stored number and then shows what the store holds, so 0 is a plain redraw.
// Energy runs the other way: a positive value there is an amount to take off.
void GameController::setHeaderUI(const std::string& type, int value) {
    if (type == "lvl") {
        changeBy(kCurrLvl, value);
        currentLvl = prefs().getInt(kCurrLvl);
        lvlTxt->text = std::to_string(currentLvl);
    } else if (type == "xp") {
        addXp(value, {});
    } else if (type == "gold") {
        changeBy(kTotalGold, value);
        goldTxt->text = std::to_string(prefs().getInt(kTotalGold));
    } else if (type == "cash") {
        changeBy(kTotalCash, value);
        cashTxt->text = std::to_string(prefs().getInt(kTotalCash));
    } else if (type == "energy") {
        showEnergy(value);
    } else if (type == "score") {
        changeBy(kPlayerScore, value);
        scoreTxt->text = std::to_string(prefs().getInt(kPlayerScore));
    }
}

// A change of 0 writes nothing.
bool GameController::changeBy(const char* key, int value) {
    // Counts as success, so callers need not treat 0 as a special case.
    if (value == 0) return true;
    return commitStep([&](eng::PrefTransaction& change) {
               economy::add(change, key, value);
               return true;
           })
        .committed();
}

void GameController::showXp() {
    nextTargetXp = xpNeeded;
    xpText->text = std::to_string(currentXp) + "/" + std::to_string(nextTargetXp);
    // Without a threshold there is no next level to fill towards.
    xpBar->setFillAmount(nextTargetXp > 0 ? float(currentXp) / float(nextTargetXp) : 1.f);
}

// The experience and the levels it buys are one step: a kill between them cannot leave the surplus
// taken without the level, or the level without the surplus taken.
bool GameController::addXp(int value, const std::function<void(eng::PrefTransaction&)>& alsoWrite) {
    const int threshold = xpNeeded;
    int levels = 0;
    bool saved = true;
    // Skips the store only if there is nothing to add, nothing to write alongside and no level
    // due. With 120 experience stored and a threshold of 100, even a value of 0 goes through,
    // because a level is waiting.
    const bool noWrite = value == 0 && !alsoWrite && (threshold <= 0 || prefs().getInt(kCurrXp) < threshold);
    if (!noWrite) {
        saved = commitStep([&](eng::PrefTransaction& change) {
                    levels = economy::addExperience(change, value, threshold);
                    if (alsoWrite) alsoWrite(change);
                    return true;
                }).committed();
        // The callback may have set `levels` before the save failed; without this reset the screen
        // would announce levels that were not stored.
        if (!saved) levels = 0;
    }
    currentXp = prefs().getInt(kCurrXp);
    showXp();
    if (levels > 0) {
        showLevelsRaised(levels);
    } else if (threshold <= 0 && currentXp >= threshold) {
        // The surplus would cover a threshold of 0 for ever: keep the experience, raise no level.
        eng::logWarning("Player level {} has no positive \"xp_need\" in {}: no level-up", prefs().getInt(kCurrLvl),
                        kPlayerLevelsDocument);
    }
    return saved;
}

bool GameController::creditXp(int inc, const std::function<void(eng::PrefTransaction&)>& alsoWrite) {
    return addXp(inc, alsoWrite);
}

// Shows the level reached and takes the threshold of the new level, as level-ups one at a time
// would: each level reached looks its entry up in turn, and a level without an entry keeps the last.
void GameController::showLevelsRaised(int levels) {
    currentLvl = prefs().getInt(kCurrLvl);
    lvlTxt->text = std::to_string(currentLvl);
    // Level 7 reached by 2 levels gives 5 here, so the entries of 6 and 7 are looked up in that
    // order. The 64-bit type keeps the subtraction and the loop counter from overflowing at the
    // ends of the int range.
    const std::int64_t from = std::int64_t(currentLvl) - levels;
    if (auto document = openPlayerLevels(app())) {
        PlayerLevelValues values{xpNeeded, levelNo};
        // Stops at the highest entry, so a very large stored level does not loop through levels
        // the document does not list.
        const std::int64_t last = std::min<std::int64_t>(currentLvl, highestPlayerLevelEntry(*document));
        for (std::int64_t level = from + 1; level <= last; ++level) lookUpPlayerLevel(*document, int(level), values);
        xpNeeded = values.xpNeeded;
        levelNo = values.levelNo;
    }
    // addXp() has already drawn the bar against the old threshold; this draws it again against the
    // new one.
    showXp();
}

// Energy below 0 is refilled to 10 in the same step.
void GameController::showEnergy(int value) {
    if (value != 0) {
        commitStep([&](eng::PrefTransaction& change) {
            // The value is subtracted. With 3 energy left, a value of 5 would give -2, so 10 is
            // stored instead.
            if (economy::add(change, kCurrEnergy, -std::int64_t(value)) < 0) change.setInt(kCurrEnergy, kEnergyRefill);
            return true;
        });
    } else if (prefs().getInt(kCurrEnergy) < 0) {
        // Adds the difference rather than setting the value: from -3 it adds 13 and ends at 10.
        changeBy(kCurrEnergy, kEnergyRefill - prefs().getInt(kCurrEnergy));
    }
    currentEnergy = prefs().getInt(kCurrEnergy);
    TotalEnergy = prefs().getInt(kTotalEnergy);
    energyBar->setFillAmount(TotalEnergy > 0 ? float(currentEnergy) / float(TotalEnergy) : 0.f);
}

bool GameController::payOut(const Credit& credit, const std::function<void(eng::PrefTransaction&)>& alsoWrite) {
    // Index 0 is the balance before the credit and index 1 the balance after it. Both are taken
    // inside the transaction, so the counter runs between the numbers that were really stored.
    std::int32_t cash[2]{}, gold[2]{};
    const auto result = commitStep([&](eng::PrefTransaction& change) {
        cash[0] = change.getInt(kTotalCash);
        gold[0] = change.getInt(kTotalGold);
        cash[1] = economy::add(change, kTotalCash, credit.cash);
        gold[1] = economy::add(change, kTotalGold, credit.gold);
        economy::add(change, kPlayerScore, credit.score);
        // Whatever the caller must record with the payment, such as a claimed status, is stored in
        // the same step, so neither can be saved without the other.
        if (alsoWrite) alsoWrite(change);
        return true;
    });
    if (!result.committed()) return false;
    // Counting starts only after the commit. The score has no counter and is shown at its new
    // value straight away.
    if (credit.cash != 0) startCount(false, cash[0], cash[1]);
    if (credit.gold != 0) startCount(true, gold[0], gold[1]);
    if (scoreTxt) scoreTxt->text = std::to_string(prefs().getInt(kPlayerScore));
    return true;
}

// The header counts from what it showed (or the old balance) up to the new balance.
void GameController::startCount(bool gold, std::int32_t before, std::int32_t after) {
    isCounter = true;
    bool& counting = gold ? isGoldUpdated : isCashUpdated;
    int& current = gold ? goldCurrent : cashCurrent;
    int& value = gold ? goldValue : cashValue;
    // A payout during a count keeps the number on screen and only moves the target. If 1000 is
    // rising to 1100 and shows 1040 when 50 more arrives, it goes on from 1040 to 1150, and
    // `value` adds up to 150.
    if (!counting) {
        current = before;
        value = 0;
    }
    (gold ? goldTarget : cashTarget) = after;
    value = economy::clampedSum(value, std::int64_t(after) - before);
    counting = true;
    if (auto& effect = gold ? GoldEffect : CashEffect) effect->play();
}

bool GameController::UpdateCash(int inc) { return payOut({.cash = inc}); }

bool GameController::UpdateGold(int inc) { return payOut({.gold = inc}); }

void GameController::countCash() {
    if (!isCashUpdated) return;
    // The timer goes back to zero rather than keeping the remainder, so a long frame still makes a
    // single step.
    if (timerCash >= kCashStepSeconds) {
        timerCash = 0;
        cashCurrent = economy::clampedSum(cashCurrent, kCashStep);
        cashTxt->text = std::to_string(cashCurrent);
        cashTxt->color = kCountingColor;
    }
    // A step may pass the target: from 1000 to 1025 the count reaches 1030, and the exact 1025
    // replaces it in the same call. A payout that lowered the balance starts above its target and
    // settles at once.
    if (cashCurrent >= cashTarget) {
        isCashUpdated = false;
        setHeaderUI("cash", 0);  // the exact balance
        cashTxt->color = kSettledColor;
        cashTarget = 0;
        cashValue = 0;
        if (CashEffect) CashEffect->stop();
    }
}

void GameController::countGold() {
    if (!isGoldUpdated) return;
    // Gold rises by one every tenth of a second, so 5 gold take about half a second.
    if (timerGold >= kGoldStepSeconds) {
        timerGold = 0;
        goldCurrent = economy::clampedSum(goldCurrent, kGoldStep);
        goldTxt->text = std::to_string(goldCurrent);
        goldTxt->color = kCountingColor;
    }
    // Tested every frame, not just after a step, so a count that is already at its target ends
    // without waiting for the timer.
    if (goldCurrent >= goldTarget) {
        isGoldUpdated = false;
        setHeaderUI("gold", 0);
        goldTxt->color = kSettledColor;
        goldTarget = 0;
        goldValue = 0;
        if (GoldEffect) GoldEffect->stop();
    }
}

void GameController::UpdateXP(int inc) { setHeaderUI("xp", inc); }

void GameController::UpdateScore(int inc) { payOut({.score = inc}); }

void GameController::UpdateLevel(int inc) {
    // `inc` is the number of levels added, not the level reached: one level gives "Level 1 Up" at
    // any level.
    callback->text = "Level " + std::to_string(inc) + " Up";
    setHeaderUI("lvl", inc);
}

// False covers both too little cash and a purchase that could not be saved; call purchase() to
// tell them apart.
bool GameController::buyFromCash(int cost) { return purchase("cash", cost) == Purchase::Bought; }

bool GameController::buyFromGold(int cost) { return purchase("gold", cost) == Purchase::Bought; }

GameController::Purchase GameController::purchase(const std::string& priceType, int cost,
                                                  const std::function<void(eng::PrefTransaction&)>& grant) {
    const bool cash = priceType == "cash";
    // An unknown currency is refused as NotEnough before the store is touched.
    if (!cash && priceType != "gold") return Purchase::NotEnough;
    const char* key = cash ? kTotalCash : kTotalGold;
    const auto result = commitStep([&](eng::PrefTransaction& change) {
        // Declining here ends the transaction before the grant runs, so nothing is given without
        // payment. The price and the grant are stored together or not at all.
        if (!economy::spend(change, key, cost)) return false;
        if (grant) grant(change);
        return true;
    });
    // Must be tested before the next line, since a failed save is not committed either and would
    // be reported as too little money.
    if (result.failed()) return Purchase::NotSaved;
    if (!result.committed()) return Purchase::NotEnough;
    if (cash ? isCashUpdated : isGoldUpdated) {
        // The counter keeps its lag behind the balance it now runs towards.
        int& shown = cash ? cashCurrent : goldCurrent;
        int& target = cash ? cashTarget : goldTarget;
        // With 1100 stored, 1040 shown and a price of 200, the counter moves to 840 and its target
        // to 900, keeping the gap of 60. Without the shift it would run on to the balance from
        // before the purchase.
        shown = economy::clampedSum(shown, -std::int64_t(cost));
        target = economy::clampedSum(target, -std::int64_t(cost));
    }
    setHeaderUI(priceType, 0);
    return Purchase::Bought;
}

void GameController::EnergyAdd(int /*inc*/) {
    // Adds one unit whatever the argument says; the call below only redraws the bar.
    changeBy(kCurrEnergy, 1);
    setHeaderUI("energy", 0);
}

void GameController::PurchaseEnergy() {
    const int energy = prefs().getInt(kCurrEnergy);
    // At 9 energy one more can still be bought, which brings it to 10; from 10 on the player is
    // told the tank is full.
    if (energy > kFullEnergy) {
        raisePopUp("Energy FULL", "You are now fully reloaded! Go and get the new mission.", "OK", "ok",
                   "EnergyPurchase");
        return;
    }
    eng::logMessage("Energy : {}", energy);
    // Nothing is spent here. The pop-up only makes the offer and carries the action
    // "energyPurchase"; buyEnergyForCash() takes the cash.
    if (prefs().getInt(kTotalCash) < kEnergyPrice)
        raisePopUp("Insufficient Cash", "Get contracts and earn more cash", "OK", "ok", "NotEnoughCash");
    else
        raisePopUp("Purchase Energy", "Click 'OK' to purchase 1 Energy for 100 Cash.", "OK", "energyPurchase",
                   "EnergyPurchase");
}

// Nothing spends energy, so there is nothing to count here; the operation stays for buttons.
void GameController::UpdateEnergy(int /*inc*/) {}

// With exactly 100 cash and 9 energy the purchase goes through and leaves 0 cash and 10 energy.
// The energy bar is redrawn only when it was bought.
void GameController::buyEnergyForCash() {
    // The tank may have filled, or the cash gone, since the offer was shown: tell the player instead.
    if (prefs().getInt(kCurrEnergy) > kFullEnergy || prefs().getInt(kTotalCash) < kEnergyPrice) {
        // Asking again picks the pop-up that fits the present state: a full tank or too little
        // cash.
        PurchaseEnergy();
        return;
    }
    // The cash and the energy it buys are one step.
    if (purchase("cash", kEnergyPrice, [](eng::PrefTransaction& change) { economy::add(change, kCurrEnergy, 1); }) ==
        Purchase::Bought)
        setHeaderUI("energy", 0);
}

}  // namespace game
