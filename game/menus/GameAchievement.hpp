#pragma once
// The achievements list: long-term goals read from "CustomData/Achievements" (reach a player level,
// kill chiefs or rangers over all missions, hold an amount of cash or gold), one row
// (GameAchievementComponents) per goal in a grid. Each reached goal is claimed once.
//
// Each row's status lives under its kind, its goal and "_Achi" ("ach_cash_5000_Achi"), so several
// goals of one kind are claimed one by one. Screen, keys and rules: docs/meta-game.md.

#include <string>

#include "game/menus/TaskRow.hpp"

namespace game {

class GameController;

class GameAchievement : public eng::Component, public TaskListFields {
public:
    // --- scene set-up ---
    eng::Ref<eng::GameObject> itemPrefab;  // the row template
    eng::Ref<eng::GameObject> list;        // the rows' parent; its size is the grid's
    int columnCount = 1;

    void OnEnable() override;

private:
    void layOutRows();
};

class GameAchievementComponents : public TaskRow {
public:
    std::string kill_type;  // "ach_level", "chief", "ranger", "ach_cash", "ach_gold"; empty: no kind
    int totalKill = 0, totalLevel = 0, totalCash = 0, totalGold = 0;
    bool isKilled = false;  // a kill goal was found reached since the row last started
    std::string TypeOfReward;
    int RewardValue = 0;
    eng::Ref<GameController> GC;

    void OnEnable() override;
    void Start() override;

    void setReward(const std::string& type, int value);
    void UpdateRecords() override;
    void ActionBtn();
    void Sound(const eng::AudioClipPtr& aud) { playSound(aud); }

private:
    void check();
    // `value` against `goal`; a kill goal (`once`) is found reached once per start of the row.
    void measure(int value, int goal, bool once, const char* logSuffix);
};

// The status key of a goal: "ach_cash_5000_Achi".
std::string achievementStatusKey(const std::string& taskType, int goal);

}  // namespace game
