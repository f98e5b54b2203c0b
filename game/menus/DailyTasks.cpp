/*
 * Keeps the daily cycle in the preferences and builds the rows for the current day. Start's order
 * matters: the rollover may change "Day", so it comes before the tasks are read; the rows and the
 * count both need the task fields; and the count, which stores "TotalDailyTask", may mark the day
 * "Done". That mark is what a later rollover needs to move on, and a row's claim calls the count
 * again.
 */
#include "game/menus/DailyTasks.hpp"

#include <set>

#include "engine/content/ContentDocument.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/DailyTaskComponent.hpp"
#include "game/menus/TaskRecords.hpp"
#include "game/state/GameConstants.hpp"

namespace game {

namespace {

constexpr const char* kTasksDocument = "CustomData/Tasks";
constexpr const char* kDayPrefix = "day_";
constexpr int kDays = 8;

// 1 ... 8 for "day_1" ... "day_8", 0 for anything else.
int dayNumber(const std::string& day) {
    // Five characters are the prefix and one digit, so "day_3" gives 3 and "day_10" gives 0.
    if (day.rfind(kDayPrefix, 0) != 0 || day.size() != 5) return 0;
    const int n = day[4] - '0';
    return n >= 1 && n <= kDays ? n : 0;
}

std::string dayName(int number) { return kDayPrefix + std::to_string(number); }

}  // namespace

bool isTaskType(const std::string& type) { return type == "timer" || type == "kill_target"; }

std::string taskStatusKey(const std::string& type, const std::string& day) { return type + "_Task" + day; }

std::string nextTaskDay(const std::string& day) {
    const int n = dayNumber(day);
    return dayName(n >= 1 && n < kDays ? n + 1 : 1);
}

void DailyTasks::Start() {
    if (!prefs().hasKey("Timer")) prefs().setFloat("Timer", 0);
    rollOverDay();
    if (!prefs().hasKey("Day")) prefs().setString("Day", dayName(1));
    readDay();
    layOutRows();
    countOpenTasks();
    showDayLabel();
}

void DailyTasks::OnApplicationQuit() { prefs().deleteKey("Timer"); }

void DailyTasks::rollOverDay() {
    const eng::WallTime now = app().wallClock().now();
    currentDate = now;
    std::optional<eng::WallTime> last = eng::fromBinaryTimestamp(prefs().getString("NowDate"));
    // No moment yet, one that cannot be read, or one more than a day ahead (a clock that was set
    // wrong): the wait starts now, so the day cannot stay stuck.
    if (!last || *last - now > std::chrono::hours(24)) {
        prefs().setString("NowDate", eng::toBinaryTimestamp(now));
        last = now;
    }
    // Cut to whole seconds: 23:59:59.9 counts as 86399 seconds and is still short of a day.
    Difference = std::chrono::floor<std::chrono::seconds>(now - *last);
    if (Difference < std::chrono::hours(24)) return;

    prefs().setString("Login", "Done");
    // Moves on even when tasks are open, which starts another full wait. Opened at hour 25 with a
    // task left and claimed at hour 26, the day changes no earlier than hour 49.
    prefs().setString("NowDate", eng::toBinaryTimestamp(now));
    if (prefs().getString("DailyTaskAll") != "Done") return;

    prefs().setString("DailyTaskAll", "NotDone");
    // One step, however long the gap was.
    const std::string next = nextTaskDay(prefs().getString("Day"));
    prefs().setString("Day", next);
    // A day that comes round again starts afresh: the last cycle's claims are not this one's.
    for (const char* type : {"timer", "kill_target"}) prefs().setString(taskStatusKey(type, next), "NotDone");
    GameConstants::resetDailyPrefs();
    eng::logMessage("Daily tasks: a new day, {}", next);
}

void DailyTasks::readDay() {
    // Emptied first, so a missing document or day leaves no tasks of an earlier read.
    assign({});
    auto document = eng::openRecords(app(), kTasksDocument);
    if (!document) return;
    const pugi::xml_node dayElement = document->records().child(prefs().getString("Day").c_str());
    if (dayElement) assign(readTaskRecords(dayElement, *document));
}

void DailyTasks::layOutRows() {
    if (!itemPrefab || !list) return;
    const std::string dayValue = prefs().getString("Day");
    layOutGrid(*list, *itemPrefab, columnCount, size, [&](int i) -> eng::GameObject* {
        if (!isTaskType(task_type[i])) return nullptr;
        const std::string key = taskStatusKey(task_type[i], dayValue);
        // Written only when absent, so opening the screen again keeps a "Done" or "Claimed"
        // status.
        if (!prefs().hasKey(key)) prefs().setString(key, "NotDone");
        eng::GameObject& row = app().instantiate(*itemPrefab, list.get());
        // Tasks of one type on one day share this key, and so one status.
        row.name = key;
        auto* task = row.getComponent<DailyTaskComponent>();
        if (!task) return &row;
        task->taskType = task_type[i];
        if (task_type[i] == "timer") task->setTimerStatus(float(task_target[i]));
        else task->setKillStatus(task_target[i]);
        task->setReward(reward_type[i], reward_value[i]);
        task->setTaskTitle(title[i]);
        return &row;
    });
}

int DailyTasks::countOpenTasks() {
    const std::string dayValue = prefs().getString("Day");
    // A set, because two timer tasks share a key: two timers and one kill task, all unclaimed,
    // count as 2.
    std::set<std::string> open;
    for (int i = 0; i < size; ++i) {
        if (!isTaskType(task_type[i])) continue;  // no row: it cannot be claimed, so it does not hold the day
        const std::string key = taskStatusKey(task_type[i], dayValue);
        if (prefs().getString(key) != "Claimed") open.insert(key);
    }
    const int count = int(open.size());
    prefs().setInt("TotalDailyTask", count);
    // A day with no claimable task also ends here, so it cannot hold up the cycle.
    if (count == 0) prefs().setString("DailyTaskAll", "Done");
    return count;
}

// The label names the day the rows are for; only the rollover moves the day.
void DailyTasks::showDayLabel() {
    if (!day) return;
    // A day that cannot be read is shown as day 1.
    const int n = dayNumber(prefs().getString("Day"));
    day->text = "Day " + std::to_string(n == 0 ? 1 : n);
}

}  // namespace game
