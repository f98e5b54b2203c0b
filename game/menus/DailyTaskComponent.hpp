#pragma once
// One row of the daily tasks list: a timer task (play for some minutes in this run of the game) or a
// kill task (kill some chiefs since the day began). The row shows its progress, turns "Done" when the
// target is met and pays its reward once when claimed.
//
// The row's object is named by its status key, type + "_Task" + day ("timer_Taskday_1"), holding
// "NotDone", "Done" or "Claimed". Screen, keys and rules: docs/meta-game.md.

#include <string>

#include "game/menus/TaskRow.hpp"

namespace game {

class DailyTaskComponent : public TaskRow {
public:
    // --- set by the list ---
    std::string taskType;  // "timer" or "kill_target"
    int totalKill = 0;
    bool isKilled = false;  // the kill target was reached while this row lived
    bool isTime = false;    // the timer of a timer task is running
    float timer = 0;        // seconds left
    float totalTime = 0;    // seconds
    std::string rewardType;
    int rewardValue = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void setTimerStatus(float time);  // minutes
    void setKillStatus(int totalTarget);
    void setReward(const std::string& type, int value);
    void UpdateRecords() override;
    void ActionBtn();
    void Sound(const eng::AudioClipPtr& aud);

private:
    void killCheck();
    // Bar full, goal shown as reached, the button's label.
    void finishedLook(const std::string& label);
};

}  // namespace game
