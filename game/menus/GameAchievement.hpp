#pragma once
// The achievements list: long-term goals read from "CustomData/Achievements" (reach a player level,
// kill chiefs or rangers over all missions, hold an amount of cash or gold), one row
// (GameAchievementComponents) per goal in a grid. Each reached goal is claimed once.
//
// Each row's status lives under its kind, its goal and "_Achi" ("ach_cash_5000_Achi"), so several
// goals of one kind are claimed one by one. Screen, keys and rules: docs/meta-game.md.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class GameController;

class GameAchievement : public eng::Component {
public:
    int size = 0;
    std::vector<std::string> title, task_type, reward_type;
    std::vector<int> task_target, reward_value;

    // --- scene set-up ---
    eng::Ref<eng::GameObject> itemPrefab;  // the row template
    eng::Ref<eng::GameObject> list;        // the rows' parent; its size is the grid's
    int columnCount = 1;

    void OnEnable() override;

private:
    void readDocument();
    void layOutRows();
};

class GameAchievementComponents : public eng::Component {
public:
    std::string kill_type;  // "ach_level", "chief", "ranger", "ach_cash", "ach_gold"; empty: no kind
    int totalKill = 0, totalLevel = 0, totalCash = 0, totalGold = 0;
    bool isKilled = false;
    std::string TypeOfReward;
    int RewardValue = 0;

    // --- scene set-up (the row template) ---
    eng::Ref<eng::ui::Text> TaskTitle;
    eng::Ref<eng::ui::Text> taskStatus;
    eng::Ref<eng::ui::Text> rewardText;
    eng::Ref<eng::ui::Image> bar;
    eng::Ref<eng::ui::Button> btn;
    eng::Ref<eng::ui::Image> RewardIcon;
    std::string iconCash, icooGold;
    eng::AudioClipPtr clicked, Completed, Collected;
    eng::Ref<GameController> GC;

    void OnEnable() override;
    void Start() override;
    bool OnMessage(std::string_view message) override;

    void setReward(const std::string& type, int value);
    void setTaskTitle(const std::string& title);
    void UpdateRecords();
    void ActionBtn();
    void Sound(const eng::AudioClipPtr& aud);

private:
    std::string statusKey() const { return gameObject().name; }
    void check();
    void balanceCheck(int value, int goal, const char* logSuffix);
    void killCheck(int kills);
    void setButtonLabel(const std::string& label);
    void showReached(int goal);
};

// The status key of a goal: "ach_cash_5000_Achi".
std::string achievementStatusKey(const std::string& taskType, int goal);

}  // namespace game
