#pragma once
// The results panel shown in the menu scene after a mission ("GameUp Menu"). It reads the result the
// mission left in the store, reveals it row by row with counting numbers, fills the experience bar,
// offers a rewarded video that doubles the reward, and on collect (mission complete) or continue
// (mission failed) pays the reward through the menu hub, deletes the result keys, asks for a review
// every third result and removes itself. Templates: game/scenes/ResultsTemplates.cpp; docs/menus.md.

#include <array>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/IntegrationManager.hpp"

namespace game {

class GameController;

// The mission controller's class-wide flag: set when a mission ends, cleared once its result is paid.
struct MissionRunState {
    bool isOver = false;
};

// Marks the pending result's experience as credited, so a panel shown again after a restart does not
// pay it twice. Deleted together with the result keys; a store without it reads as "not yet paid".
inline constexpr const char* kXpRewardPaidKey = "XpRewardPaid";
// The reward multiplier earned with videos for the pending result, so a restart on the panel keeps the
// doubling the player watched for. Deleted with the result keys; absent reads as no doubling.
inline constexpr const char* kRewardMultiplierKey = "RewardMultiplier";

class GameUp : public eng::Component, public DoubleRewardReceiver {
public:
    // --- the parts revealed one after another ---
    eng::Ref<eng::GameObject> Title;
    eng::Ref<eng::GameObject> ScoreObject;
    eng::Ref<eng::GameObject> BonusObject;
    eng::Ref<eng::GameObject> RewardPanel;
    eng::Ref<eng::GameObject> ContinueBtn;
    eng::Ref<eng::GameObject> DoubleRewardBtn;

    eng::Ref<GameController> GameC;  // found at start

    // --- widgets ---
    eng::Ref<eng::ui::Text> LevelRewardCash;
    eng::Ref<eng::ui::Text> LevelRewardGold;
    eng::Ref<eng::ui::Text> BonusRewardCash;
    eng::Ref<eng::ui::Text> ScoreTxt;
    eng::Ref<eng::ui::Text> XPReward;     // "LvL " + level
    eng::Ref<eng::ui::Text> XPNeededTxt;  // current / needed
    eng::Ref<eng::ui::Image> xpBar;
    eng::Ref<eng::GameObject> CollectButtton;
    eng::Ref<eng::ParticleEffect> LvLParticles;
    eng::Ref<eng::GameObject> messageBox;  // carries the MessageBoxWren
    // The medals row (MissionMedals.hpp), shown with the title: cleared, marksman, unhurt.
    eng::Ref<eng::GameObject> MedalsObject;
    std::array<eng::Ref<eng::ui::Image>, 3> medals;
    static constexpr eng::ui::Color kMedalEarned{1, 0.8f, 0.25f, 1};
    static constexpr eng::ui::Color kMedalMissed{0.3f, 0.32f, 0.36f, 0.8f};

    // --- sounds ---
    eng::Ref<eng::AudioSource> audioSource;   // reveals
    eng::Ref<eng::AudioSource> audioSource2;  // counting
    eng::AudioClipPtr LevelTitle;
    eng::AudioClipPtr hitSound;
    eng::AudioClipPtr TypeWriteSound;

    // --- the running reveal ---
    int totalScore = 0;
    int totalBonus = 0;
    int TotalCashReward = 0;
    float tempVal = 0;
    int xpBoost = 0;
    int targetXp = 0;
    bool isBoost = false;
    float timer = 0;
    int counter = 1;  // reward multiplier; each finished video adds 1

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void collectReward();
    void Continue();
    void doublerewardBtn();
    void doubleReward(const std::string& msg) override;
    // After the payout was saved: the rows re-check their progress, the review question, the panel goes.
    void close();
    void updateAchAndTasks();

private:
    static constexpr int kMostMultiplier = 1000;  // finished videos of one result
    int storedMultiplier() const;
    int times(int value) const;
    eng::Routine ShowMissionComplete(int score, int bonus, int rewardCash);
    eng::Routine GameOver(int score, int bonus);
    eng::Routine countInto(eng::ui::Text* target, int value, int& shown);
    void reveal(eng::GameObject* part);
    void playOnRevealSource(const eng::AudioClipPtr& clip);
    void creditExperienceOnce();
    void showMedals();
    void stepExperienceBar();
    void raiseReviewPopUp();
};

// The failed-mission panel's marker component: it only holds the hub.
class GameOver : public eng::Component {
public:
    eng::Ref<GameController> GameC;
};

}  // namespace game
