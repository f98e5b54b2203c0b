#pragma once
// The daily tasks list of the "Tasks" screen: it moves the day on, reads the day's tasks from
// "CustomData/Tasks" and lays out one row (DailyTaskComponent) per task in a grid.
//
// The day ("Day", day_1 ... day_8) moves on when at least a whole day has passed since the last move
// ("NowDate") and every task of the day has been claimed; after day_8 comes a fresh day_1 whose
// statuses start again at "NotDone". "TotalDailyTask" is always the day's unclaimed tasks. "Timer"
// (this run's play time, for timer tasks) is deleted when the game quits, and by the start-up screen
// (StartUp) for a run that was killed. Screen, keys and rules: docs/meta-game.md.

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/menus/TaskRow.hpp"

namespace game {

// The day's tasks by position are the TaskListFields.
class DailyTasks : public eng::Component, public TaskListFields {
public:
    // --- scene set-up ---
    eng::Ref<eng::ui::Text> day;            // "Day 1"
    eng::Ref<eng::GameObject> itemPrefab;   // the row template
    eng::Ref<eng::GameObject> list;         // the rows' parent; its size is the grid's
    int columnCount = 1;

    // --- the last rollover test ---
    eng::WallTime currentDate{};
    std::chrono::seconds Difference{0};

    void Start() override;
    void OnApplicationQuit() override;

    // Stores the day's unclaimed tasks under "TotalDailyTask" (each status key counted once) and marks
    // the day "Done" when none is left. Returns the count.
    int countOpenTasks();

private:
    void rollOverDay();
    void readDay();
    void layOutRows();
    void showDayLabel();
};

// The task types a row understands.
bool isTaskType(const std::string& type);
// The status key of a task of `type` on `day`: "timer_Taskday_1".
std::string taskStatusKey(const std::string& type, const std::string& day);
// The day after `day`: day_1 ... day_7 move on by one; day_8 and anything else give day_1.
std::string nextTaskDay(const std::string& day);

}  // namespace game
