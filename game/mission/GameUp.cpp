/*
 * Turns the stored mission result into an animated panel and then into a payment. Start reads the
 * result and branches on "GameStatus": a won mission credits its experience, starts the long
 * reveal and lets Update fill the experience bar beside it, while a lost one gets a shorter
 * reveal. Both reveals count through the shared tempVal, so their counts must run one after
 * another. The multiplier in counter scales the won figures and is stored as each video finishes.
 * Collecting or continuing pays through the hub first; the run flag is cleared and the panel
 * closed after a successful payout.
 */
#include "game/mission/GameUp.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/effects/Tweens.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/MessageBoxWren.hpp"
#include "game/mission/MissionMedals.hpp"
#include "game/mission/MissionPayout.hpp"
#include "game/state/Economy.hpp"

namespace game {

namespace {

// Multiplied by the frame time, so the duration depends on the value and not on the frame rate:
// 1400 points take about two seconds.
constexpr float kCountSpeed = 700;        // points a second of a counting number
constexpr float kXpBarPause = 0.5f;       // before the experience bar starts to count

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
    // Keeps the particles quiet until stepExperienceBar finds the bar full.
    if (LvLParticles) LvLParticles->stop(true);
}

void GameUp::Start() {
    if (!prefs().hasKey("Review")) prefs().setString("Review", "NotDone");
    if (!prefs().hasKey("ReviewCount")) prefs().setInt("ReviewCount", 0);
    GameC = app().findObjectOfType<GameController>();
    // The hub is required, unlike the widgets: later code uses GameC without a null check, so the
    // panel stops here when it is absent.
    if (!GameC) throw eng::MissingReference("the results panel finds no menu hub");

    const std::string status = prefs().getString("GameStatus");
    const int score = int(prefs().getInt("PlayerGameScore"));
    const int bonus = int(prefs().getInt("LevelBonus"));
    const std::string series = prefs().getString("GPSeries");
    // The key is season, series and "_Level" joined without separators, so "S1" and "rifle" give
    // "S1rifle_Level". The number goes into the analytics text and nowhere else.
    const std::string level =
        std::to_string(prefs().getInt(prefs().getString("GPSeason") + series + "_Level"));
    auto* facade = IntegrationManager::Instance(app());

    if (status == "GameUp") {
        // Must come before the times() calls below, which multiply by counter. A panel reopened
        // with a stored multiplier of 2 therefore counts straight up to the doubled figures.
        counter = storedMultiplier();
        show(LevelRewardGold, times(prefs().getInt("GoldReward")));
        show(BonusRewardCash, times(bonus));
        startRoutine(ShowMissionComplete(times(score), times(bonus), times(prefs().getInt("CashReward"))),
                     "ShowMissionComplete");
        if (facade) facade->UpdateAnalytics("LevelStatus", "Complete", series + " Level " + level, 1);
        creditExperienceOnce();
        // From the next Update on, the bar fills in parallel with the reveal routine. The collect
        // button is hidden below and returns when the bar stops.
        isBoost = true;
        targetXp = int(prefs().getInt("XpReward"));
        if (XPNeededTxt) XPNeededTxt->text = std::to_string(targetXp) + "/" + std::to_string(GameC->nextTargetXp);
        setActive(CollectButtton, false);
        showMedals();
    } else if (status == "GameOver") {
        show(BonusRewardCash, bonus);
        show(ScoreTxt, score);
        startRoutine(GameOver(score, bonus), "GameOver");
        if (facade) facade->UpdateAnalytics("LevelStatus", "Game Over", series + " Level " + level, 1);
    }
    // Counts panel openings whatever the status was; close() compares the number with 3.
    prefs().setInt("ReviewCount", prefs().getInt("ReviewCount") + 1);
}

// Earned medals in gold, the others dim; they come up with the title.
void GameUp::showMedals() {
    // The order of inOrder() has to match the order of the medals array, since the two are paired
    // by index.
    const std::array<bool, 3> earned = medalsFor(readMissionRecord(prefs())).inOrder();
    for (size_t i = 0; i < medals.size(); ++i)
        if (medals[i]) medals[i]->color = earned[i] ? kMedalEarned : kMedalMissed;
}

// The stored multiplier of finished videos, from 1 to kMostMultiplier: a hand edit or a damaged save
// beyond that is clamped with a log line.
int GameUp::storedMultiplier() const {
    const int stored = prefs().getInt(kRewardMultiplierKey);
    const int multiplier = std::clamp(stored, 1, kMostMultiplier);
    // An absent key falls back without a log line. A stored 5000 is cut to 1000 and a stored 0
    // raised to 1, both with a warning.
    if (prefs().hasKey(kRewardMultiplierKey) && multiplier != stored)
        eng::logWarning("The stored \"{}\" {} is out of range: {}", kRewardMultiplierKey, stored, multiplier);
    return multiplier;
}

// A reward times the multiplier, in 64 bits, stopping at the 32-bit end.
int GameUp::times(int value) const { return economy::clampedSum(0, std::int64_t(value) * counter); }

// The experience is credited as the panel opens; the mark keeps a panel shown again after a restart
// from paying it a second time.
void GameUp::creditExperienceOnce() {
    if (prefs().hasKey(kXpRewardPaidKey)) return;
    // The mark is written into the same change that creditXp hands to the callback, not in a
    // separate store write afterwards.
    GameC->creditXp(int(prefs().getInt("XpReward")),
                    [](eng::PrefTransaction& change) { change.setInt(kXpRewardPaidKey, 1); });
}

// ---------------------------------------------------------------------------------------------------
// Reveal

void GameUp::reveal(eng::GameObject* part) {
    if (!part) return;
    // The double size is set before activation, so the part is never drawn at its old scale first.
    // OutBack overshoots, so it dips slightly below normal size before settling at 1.
    part->transform().setLocalScale(eng::Vec3(2));
    part->setActive(true);
    eng::Tweens::of(app()).scale(*part, eng::Vec3(1), 0.5f).ease(eng::Ease::OutBack);
}

void GameUp::playOnRevealSource(const eng::AudioClipPtr& clip) {
    if (audioSource && clip) audioSource->playOneShot(clip);
}

// Counts the text towards value and returns when shown reaches it. The fraction stays in tempVal
// while shown holds the whole part: at 60 frames a second a step is about 11.67, giving 11, 23,
// 35. A value equal to shown skips the loop and writes no text. Since shown is a reference held
// across frames, callers pass members, not locals.
eng::Routine GameUp::countInto(eng::ui::Text* target, int value, int& shown) {
    while (shown != value) {
        // The typing sound gives way while a reveal sound is still playing on the other source.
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
    // The amounts arrive already multiplied and stay fixed for the whole routine. Every part is
    // hidden first, because the steps below bring them back one by one.
    for (auto* part : {&Title, &MedalsObject, &ScoreObject, &BonusObject, &RewardPanel, &ContinueBtn, &DoubleRewardBtn})
        setActive(*part, false);
    co_await eng::wait(1.f);

    playOnRevealSource(LevelTitle);
    reveal(Title.get());
    reveal(MedalsObject.get());
    playOnRevealSource(hitSound);
    co_await eng::wait(0.5f);

    reveal(ScoreObject.get());
    co_await countInto(ScoreTxt.get(), score, totalScore);
    co_await eng::wait(0.5f);

    playOnRevealSource(hitSound);
    reveal(BonusObject.get());
    // Without this reset the bonus would start from the score's final figure: after a score of
    // 700, a bonus of 50 would count down instead of up.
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

// The shorter sequence for a lost mission has no medals, reward panel or doubling button, and its
// figures are not multiplied.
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

    // The point is added before the checks: with 120 experience and a bar of 500, the count ends
    // after 120 counted frames at a fill of 0.24. A needed value of 0 or less shows a full bar and
    // avoids the division.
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
    // Checked separately from the full bar, as both ends can fall in one frame. With no experience
    // to show, the first step is taken back to 0 here.
    if (xpBoost >= targetXp) {
        xpBoost = targetXp;
        isBoost = false;
    }
    if (!isBoost) setActive(CollectButtton, true);
}

// ---------------------------------------------------------------------------------------------------
// Doubling

void GameUp::doublerewardBtn() {
    // Nothing is granted here; counter changes when doubleReward receives "completed".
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
        // Each finished video adds one more share of the base reward: 500 cash becomes 1000, then
        // 1500. The figures below are recomputed from the stored base values, so earlier
        // multiplication is not compounded.
        counter = std::min(counter + 1, kMostMultiplier);
        prefs().setInt(kRewardMultiplierKey, counter);
        show(LevelRewardCash, times(prefs().getInt("CashReward")));
        show(LevelRewardGold, times(prefs().getInt("GoldReward")));
        show(BonusRewardCash, times(prefs().getInt("LevelBonus")));
        show(ScoreTxt, times(prefs().getInt("PlayerGameScore")));
    } else if (msg == "failed") {
        type("failed! reward can't be doubled.");
    } else if (msg == "incomplete") {
        type("Interupted! reward can't be doubled");
    }
}

// ---------------------------------------------------------------------------------------------------
// Paying out

// The payout and the deleted result are one step: killed or refused half way, the store holds the
// result still unpaid, and the panel (here or at the next start) pays it once.
void GameUp::collectReward() {
    const MissionPayout payout = decidedPayout(prefs(), counter);
    // The callback deletes the result keys within the payout. If it is refused, returning here
    // leaves the flag and panel as they were, so the player can press again.
    if (!GameC->payOut({payout.cash, payout.gold, payout.score}, economy::deleteResultKeys)) return;  // the panel stays
    app().runState<MissionRunState>().isOver = false;
    if (auto* facade = IntegrationManager::Instance(app())) facade->ShowAdmobInterstetials();
    close();
}

void GameUp::Continue() {
    // Pays at multiplier 1 whatever counter holds, and passes cash and score but no gold.
    const MissionPayout payout = decidedPayout(prefs(), 1);
    if (!GameC->payOut({.cash = payout.cash, .score = payout.score}, economy::deleteResultKeys)) return;
    if (auto* facade = IntegrationManager::Instance(app())) {
        facade->EveryLoadingScreen();
        facade->HideBanner();
    }
    app().runState<MissionRunState>().isOver = false;
    close();
}

void GameUp::close() {
    // Runs after the payout, so the rows check their progress against the paid state. The panel
    // destroys itself last, once the hub is no longer needed.
    updateAchAndTasks();
    if (prefs().getString("Review") == "NotDone" && prefs().getInt("ReviewCount") >= 3) raiseReviewPopUp();
    app().destroy(gameObject());
}

void GameUp::raiseReviewPopUp() {
    GameC->raisePopUp("Do you like the game?",
                      "Please take a minute of your time to Review our game on the Google Playstore!", "REVIEW",
                      "review");
    // Starts a new wait of three panels; the question returns as long as "Review" still reads
    // "NotDone".
    prefs().setInt("ReviewCount", 0);
}

// The task and achievement rows below the hub re-check their progress.
void GameUp::updateAchAndTasks() {
    if (!GameC->gameObject().broadcastMessage("UpdateRecords"))
        eng::logWarning("SendMessage UpdateRecords has no receiver!");
}

}  // namespace game
