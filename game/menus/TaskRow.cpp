/*
 * Holds the behaviour common to rows that show a goal, its progress and its reward. The stored
 * settings decide what a row does: its status is kept under its object's name, and its sounds
 * depend on the shared "Sounds" switch. Progress is checked again whenever the "UpdateRecords"
 * message arrives, through the override of the concrete row.
 */
#include "game/menus/TaskRow.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/RewardClaim.hpp"

namespace game {

void TaskListFields::assign(const std::vector<TaskRecord>& records) {
    *this = {};
    for (const TaskRecord& record : records) {
        title.push_back(record.title);
        task_type.push_back(record.task_type);
        reward_type.push_back(record.reward_type);
        task_target.push_back(record.task_target);
        reward_value.push_back(record.reward_value);
    }
    size = int(records.size());
}

void TaskRow::setTaskTitle(const std::string& title) { TaskTitle->text = title; }

bool TaskRow::OnMessage(std::string_view message) {
    if (message != "UpdateRecords") return false;
    UpdateRecords();
    return true;
}

std::string TaskRow::status() const { return prefs().getString(statusKey()); }

void TaskRow::setButtonLabel(const std::string& label) {
    if (auto* text = btn->gameObject().getComponentInChildren<eng::ui::Text>()) text->text = label;
}

void TaskRow::showReward(const std::string& type, int value) {
    const Reward reward{type, value};
    // Checked before any widget is touched, so that text and icon change together or not at all.
    if (!reward.pays()) return;
    rewardText->text = reward.label();
    RewardIcon->sprite = type == "cash" ? iconCash : icooGold;
}

bool TaskRow::playSound(const eng::AudioClipPtr& aud) {
    if (prefs().getString("Sounds") != "True" || !aud) return false;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(aud);
    return true;
}

void TaskRow::showReached(int goal) {
    // Written from the goal alone, so progress beyond it is not shown: a goal of 5 reads "5/5".
    taskStatus->text = std::to_string(goal) + "/" + std::to_string(goal);
    bar->setFillAmount(1);
}

}  // namespace game
