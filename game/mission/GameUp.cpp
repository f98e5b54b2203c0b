#include "game/mission/GameUp.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/effects/Tweens.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/MessageBoxWren.hpp"
#include "game/mission/MissionPayout.hpp"
#include "game/state/SeriesLevels.hpp"

namespace game {

namespace {

constexpr float kCountSpeed = 700;        // points a second of a counting number
constexpr float kXpBarPause = 0.5f;       // before the experience bar starts to count
constexpr const char* kResultKeys[] = {"CashReward", "GoldReward", "LevelBonus",     "GameStatus",
                                       "XpReward",   "PlayerGameScore", kResultSceneKey};

void show(const eng::Ref<eng::ui::Text>& text, long long value) {
    if (text) text->text = std::to_string(value);
}

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Start

void GameUp::OnEnable() {
    if (LvLParticles) LvLParticles->stop(true);
}

void GameUp::Start() {
    if (!prefs().hasKey("Review")) prefs().setString("Review", "NotDone");
    if (!prefs().hasKey("ReviewCount")) prefs().setInt("ReviewCount", 0);
    GameC = app().findObjectOfType<GameController>();
    if (!GameC) throw eng::MissingReference("the results panel finds no menu hub");

    const std::string status = prefs().getString("GameStatus");
    const int score = int(prefs().getInt("PlayerGameScore"));
    const int bonus = int(prefs().getInt("LevelBonus"));
    const std::string series = prefs().getString("GPSeries");
    const std::string level =
        std::to_string(prefs().getInt(prefs().getString("GPSeason") + series + "_Level"));
    auto* facade = IntegrationManager::Instance(app());

    if (status == "GameUp") {
        counter = std::max(1, int(prefs().getInt(kRewardMultiplierKey)));
        show(LevelRewardGold, prefs().getInt("GoldReward") * counter);
        show(BonusRewardCash, bonus * counter);
        startRoutine(ShowMissionComplete(score * counter, bonus * counter, int(prefs().getInt("CashReward")) * counter),
                     "ShowMissionComplete");
        if (facade) facade->UpdateAnalytics("LevelStatus", "Complete", series + " Level " + level, 1);
        creditExperienceOnce();
        isBoost = true;
        targetXp = int(prefs().getInt("XpReward"));
        if (XPNeededTxt) XPNeededTxt->text = std::to_string(targetXp) + "/" + std::to_string(GameC->nextTargetXp);
        setActive(CollectButtton, false);
    } else if (status == "GameOver") {
        show(BonusRewardCash, bonus);
        show(ScoreTxt, score);
        startRoutine(GameOver(score, bonus), "GameOver");
        if (facade) facade->UpdateAnalytics("LevelStatus", "Game Over", series + " Level " + level, 1);
    }
    prefs().setInt("ReviewCount", prefs().getInt("ReviewCount") + 1);
}

// The experience is credited as the panel opens; the mark keeps a panel shown again after a restart
// from paying it a second time.
void GameUp::creditExperienceOnce() {
    if (prefs().hasKey(kXpRewardPaidKey)) return;
    GameC->UpdateXP(int(prefs().getInt("XpReward")));
    prefs().setInt(kXpRewardPaidKey, 1);
}

// ---------------------------------------------------------------------------------------------------
// Reveal

void GameUp::reveal(eng::GameObject* part) {
    if (!part) return;
    part->transform().setLocalScale(eng::Vec3(2));
    part->setActive(true);
    eng::Tweens::of(app()).scale(*part, eng::Vec3(1), 0.5f).ease(eng::Ease::OutBack);
}

void GameUp::playOnRevealSource(const eng::AudioClipPtr& clip) {
    if (audioSource && clip) audioSource->playOneShot(clip);
}

eng::Routine GameUp::countInto(eng::ui::Text* target, int value, int& shown) {
    while (shown != value) {
        if (audioSource2 && TypeWriteSound && !(audioSource && audioSource->isPlaying()))
            audioSource2->playOneShot(TypeWriteSound);
        const float step = kCountSpeed * time().deltaTime;
        tempVal = tempVal < value ? std::min(tempVal + step, float(value)) : std::max(tempVal - step, float(value));
        shown = int(tempVal);
        if (target) target->text = std::to_string(shown);
        co_await eng::nextFrame();
    }
}

eng::Routine GameUp::ShowMissionComplete(int score, int bonus, int rewardCash) {
    for (auto* part : {&Title, &ScoreObject, &BonusObject, &RewardPanel, &ContinueBtn, &DoubleRewardBtn})
        setActive(*part, false);
    co_await eng::wait(1.f);

    playOnRevealSource(LevelTitle);
    reveal(Title.get());
    playOnRevealSource(hitSound);
    co_await eng::wait(0.5f);

    reveal(ScoreObject.get());
    co_await countInto(ScoreTxt.get(), score, totalScore);
    co_await eng::wait(0.5f);

    playOnRevealSource(hitSound);
    reveal(BonusObject.get());
    tempVal = 0;
    co_await countInto(BonusRewardCash.get(), bonus, totalBonus);
    co_await eng::wait(0.5f);

    playOnRevealSource(hitSound);
    reveal(RewardPanel.get());
    tempVal = 0;
    co_await countInto(LevelRewardCash.get(), rewardCash, TotalCashReward);
    co_await eng::wait(0.5f);

    playOnRevealSource(hitSound);
    reveal(ContinueBtn.get());
    co_await eng::wait(0.5f);

    playOnRevealSource(hitSound);
    reveal(DoubleRewardBtn.get());
    co_await eng::wait(1.f);

    if (auto* facade = IntegrationManager::Instance(app())) facade->ShowVanta_SkipableVideo();
}

eng::Routine GameUp::GameOver(int score, int bonus) {
    for (auto* part : {&Title, &ScoreObject, &BonusObject, &ContinueBtn}) setActive(*part, false);
    co_await eng::wait(0.5f);

    playOnRevealSource(LevelTitle);
    reveal(Title.get());
    co_await eng::wait(0.5f);

    playOnRevealSource(hitSound);
    reveal(ScoreObject.get());
    co_await countInto(ScoreTxt.get(), score, totalScore);

    reveal(BonusObject.get());
    tempVal = 0;
    co_await countInto(BonusRewardCash.get(), bonus, totalBonus);
    co_await eng::wait(0.2f);

    playOnRevealSource(hitSound);
    reveal(ContinueBtn.get());
    co_await eng::wait(1.f);

    if (auto* facade = IntegrationManager::Instance(app())) facade->GameFailPanel();
}

// ---------------------------------------------------------------------------------------------------
// Experience bar

void GameUp::Update() {
    if (isBoost) stepExperienceBar();
}

// One point a frame after a short pause. The count stops when the mission's experience has been shown
// or the bar is full; either way the player can then collect.
void GameUp::stepExperienceBar() {
    timer += time().deltaTime;
    if (timer < kXpBarPause) return;
    const int needed = GameC->nextTargetXp;
    const auto levelText = [&] { return "LvL " + std::to_string(GameC->currentLvl); };

    xpBoost += 1;
    if (xpBar) xpBar->setFillAmount(needed > 0 ? float(xpBoost) / float(needed) : 1.f);
    if (XPReward) XPReward->text = levelText();
    if (XPNeededTxt) XPNeededTxt->text = std::to_string(xpBoost) + "/" + std::to_string(needed);

    if (xpBoost >= needed) {
        if (xpBar) xpBar->setFillAmount(1);
        isBoost = false;
        if (LvLParticles) LvLParticles->play(true);
        if (XPReward) XPReward->text = levelText();
    }
    if (xpBoost >= targetXp) {
        xpBoost = targetXp;
        isBoost = false;
    }
    if (!isBoost) setActive(CollectButtton, true);
}

// ---------------------------------------------------------------------------------------------------
// Doubling

void GameUp::doublerewardBtn() {
    if (auto* facade = IntegrationManager::Instance(app())) facade->ShowVantaAds_RewardedVideo("doubleReward", 100);
}

void GameUp::doubleReward(const std::string& msg) {
    setActive(messageBox, true);
    auto* typer = messageBox ? messageBox->getComponent<MessageBoxWren>() : nullptr;
    const auto type = [&](const char* text) {
        if (typer) typer->UpdateMessage(text);
    };
    if (msg == "completed") {
        type("congrats! reward has been doubled.");
        counter += 1;
        prefs().setInt(kRewardMultiplierKey, counter);
        show(LevelRewardCash, prefs().getInt("CashReward") * counter);
        show(LevelRewardGold, prefs().getInt("GoldReward") * counter);
        show(BonusRewardCash, prefs().getInt("LevelBonus") * counter);
        show(ScoreTxt, prefs().getInt("PlayerGameScore") * counter);
    } else if (msg == "failed") {
        type("failed! reward can't be doubled.");
    } else if (msg == "incomplete") {
        type("Interupted! reward can't be doubled");
    }
}

// ---------------------------------------------------------------------------------------------------
// Paying out

void GameUp::collectReward() {
    const MissionPayout payout = decidedPayout(prefs(), counter);
    GameC->UpdateCash(payout.cash);
    GameC->UpdateGold(payout.gold);
    GameC->UpdateScore(payout.score);
    app().runState<MissionRunState>().isOver = false;
    if (auto* facade = IntegrationManager::Instance(app())) facade->ShowAdmobInterstetials();
    reset();
}

void GameUp::Continue() {
    const MissionPayout payout = decidedPayout(prefs(), 1);
    GameC->UpdateCash(payout.cash);
    GameC->UpdateScore(payout.score);
    if (auto* facade = IntegrationManager::Instance(app())) {
        facade->EveryLoadingScreen();
        facade->HideBanner();
    }
    app().runState<MissionRunState>().isOver = false;
    reset();
}

void GameUp::reset() {
    updateAchAndTasks();
    for (const char* key : kResultKeys) prefs().deleteKey(key);
    prefs().deleteKey(kXpRewardPaidKey);
    prefs().deleteKey(kRewardMultiplierKey);
    if (prefs().getString("Review") == "NotDone" && prefs().getInt("ReviewCount") >= 3) raiseReviewPopUp();
    app().destroy(gameObject());
}

void GameUp::raiseReviewPopUp() {
    GameC->raisePopUp("Do you like the game?",
                      "Please take a minute of your time to Review our game on the Google Playstore!", "REVIEW",
                      "review");
    prefs().setInt("ReviewCount", 0);
}

// The task and achievement rows below the hub re-check their progress.
void GameUp::updateAchAndTasks() {
    if (!GameC->gameObject().broadcastMessage("UpdateRecords"))
        eng::logWarning("SendMessage UpdateRecords has no receiver!");
}

}  // namespace game
