#pragma once
// The menu hub of the scene "Main": the full-screen menus and their fades, the task sub-panels, the
// back action and the device back key, the pop-ups raised under the hub, and the player economy
// (cash, gold, energy, experience, player level, lifetime score) with its header counters.
//
// The hub is the only writer of the economy keys; every other screen changes them through the
// operations below, each one atomic change of the store (commitStep). Credits are written at once:
// only the header counts up to the new balance, so a second credit, a mission started or the game
// closed during the count loses nothing.
// Menus and the economy: docs/menus.md.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/IntegrationManager.hpp"

namespace eng {
class ContentDocument;
}

namespace game {

// The gun store screen, as the hub opens it on one gun (the gun store component implements it).
class GunStoreScreen {
public:
    virtual ~GunStoreScreen() = default;
    virtual void getDataForGun(const std::string& gunType, const std::string& gunName) = 0;
};

class GameController : public eng::Component, public CashRewardHost {
public:
    // --- menus (scene set-up) ---
    std::vector<eng::Ref<eng::GameObject>> Menues;  // the full-screen menus, each with a canvas group
    std::vector<eng::Ref<eng::GameObject>> Tasks;   // the task menu's sub-panels, each with a canvas group
    eng::Ref<eng::GameObject> GameUp;    // results panel templates: mission completed, mission failed
    eng::Ref<eng::GameObject> GameOver;
    eng::Ref<eng::GameObject> popup;     // the shared pop-up template

    // --- the running fade ---
    eng::Ref<eng::ui::CanvasGroup> currentAlphaObj;  // fading in
    float nextTargetAlpha = 1;
    eng::Ref<eng::ui::CanvasGroup> preAlphaObj;      // fading out
    float preTargetAlpha = 0;

    // --- header widgets (scene set-up) ---
    eng::Ref<eng::ui::Text> lvlTxt;
    eng::Ref<eng::ui::Text> xpText;     // current / needed
    eng::Ref<eng::ui::Image> xpBar;
    eng::Ref<eng::ui::Text> goldTxt;
    eng::Ref<eng::ui::Text> cashTxt;
    eng::Ref<eng::ui::Text> scoreTxt;
    eng::Ref<eng::ui::Image> energyBar;
    eng::Ref<eng::ui::Text> callback;   // level-up message
    eng::Ref<eng::ParticleEffect> CashEffect;  // play while a credit counts up
    eng::Ref<eng::ParticleEffect> GoldEffect;

    // --- shown values ---
    int currentLvl = 0;
    int currentXp = 0;
    int nextTargetXp = 0;  // experience needed for the next level, as shown
    int xpNeeded = 0;      // from the player-levels document, for the current level
    int levelNo = 0;
    int currentEnergy = 0;
    int TotalEnergy = 0;

    // --- header counters: the shown value runs up to the stored balance ---
    bool isCounter = false;      // a credit has been started at least once
    bool isCashUpdated = false;  // the cash counter is running
    bool isGoldUpdated = false;
    int cashCurrent = 0;         // shown while counting
    int goldCurrent = 0;
    int cashTarget = 0;          // where the count stops: the stored balance
    int goldTarget = 0;
    int cashValue = 0;           // amount still being counted in
    int goldValue = 0;
    float timerCash = 0;         // since the counter last stepped
    float timerGold = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // --- menus ---
    void OpenMenu(const std::string& name);
    void OpenTask(const std::string& name);
    void Back();
    // The rewarded video for 100 cash.
    void freeCashButton();
    // Opens the gun store on a gun of the catalogue, as the mission card's equip button does. Returns
    // false, and does nothing, when the catalogue knows no gun of that name.
    bool openGunStoreOn(const std::string& gunName);

    // A copy of the pop-up template under the hub's object, filled in. `name` marks the copy for other
    // code ("Exit", "WatchVideo", ...); an empty name leaves the copy's own.
    eng::GameObject& raisePopUp(const std::string& title, const std::string& message, const std::string& button,
                                const std::string& action, const std::string& name = {});

    // --- economy ---
    // The one way a step of the economy (or of purchases and results) is written: `change` reads and
    // writes the store inside one transaction and returns false to decline. Nothing is kept unless
    // all of it is; when the store refuses the change (a full disk, a busy file), the "Not Saved"
    // pop-up says so and the header shows what the store holds. docs/menus.md, "Writing the economy".
    eng::TransactResult commitStep(const std::function<bool(eng::PrefTransaction&)>& change);

    // A credit of several currencies at once, plus whatever else the same step writes (the results
    // panel deletes its result keys with it). True when it was saved; the header then counts up.
    struct Credit {
        std::int64_t cash = 0;
        std::int64_t gold = 0;
        std::int64_t score = 0;
    };
    bool payOut(const Credit& credit, const std::function<void(eng::PrefTransaction&)>& alsoWrite = {});
    // Experience, with the level-ups it buys, and whatever else the same step writes.
    bool creditXp(int inc, const std::function<void(eng::PrefTransaction&)>& alsoWrite = {});

    enum class Purchase { Bought, NotEnough, NotSaved };
    // Spends `cost` of `priceType` ("cash" or "gold") and writes what it buys (`grant`) in the same
    // step. NotEnough (nothing changes) when the balance does not cover it or the type is unknown.
    Purchase purchase(const std::string& priceType, int cost,
                      const std::function<void(eng::PrefTransaction&)>& grant = {});

    void setDefaultGamePrefs();
    // Looks the current level up in the player-levels document's text.
    void readingXmlData(const std::string& file);
    // Changes one quantity ("lvl", "xp", "gold", "cash", "energy", "score") by `value` and shows it.
    void setHeaderUI(const std::string& type, int value);
    bool UpdateCash(int inc);  // credited at once; the header counts up. False when not saved.
    bool UpdateGold(int inc);
    void UpdateXP(int inc);
    void UpdateScore(int inc);
    void UpdateLevel(int inc);
    // Spends `cost` when the balance covers it; false (nothing changes) otherwise or when not saved.
    bool buyFromCash(int cost);
    bool buyFromGold(int cost);
    void EnergyAdd(int inc);  // adds one energy, whatever `inc` says
    void PurchaseEnergy();    // offers one energy for 100 cash
    void UpdateEnergy(int inc);
    // The offer's confirmation: one energy for 100 cash, checked again at the press.
    void buyEnergyForCash();

    eng::GameObject* rewardPopUpTemplate() const override { return popup.get(); }

private:
    void fadeMenus();
    void countCash();
    void countGold();
    bool exitQuestionBlocked() const;
    void raiseExitQuestion();
    void openResultsPanel();
    void tellWhyTheMissionWasNotPlayed();
    void lookUpCurrentLevel(const eng::ContentDocument& document);
    bool changeBy(const char* key, int value);
    void showXp();
    bool addXp(int value, const std::function<void(eng::PrefTransaction&)>& alsoWrite);
    void showLevelsRaised(int levels);
    void showEnergy(int value);
    void showStoredHeader();
    void startCount(bool gold, std::int32_t before, std::int32_t after);
};

}  // namespace game
