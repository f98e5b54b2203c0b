#pragma once
// What a daily task row and an achievement row share: the fields read from the content document, the
// widgets of the row template, the claim button's label, the reward label and the row's sounds.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/menus/TaskRecords.hpp"

namespace game {

// A list's records by position, as both lists hold them.
struct TaskListFields {
    int size = 0;
    std::vector<std::string> title, task_type, reward_type;
    std::vector<int> task_target, reward_value;

    void assign(const std::vector<TaskRecord>& records);
};

class TaskRow : public eng::Component {
public:
    // --- scene set-up (the row template) ---
    eng::Ref<eng::ui::Text> TaskTitle;
    eng::Ref<eng::ui::Text> taskStatus;
    eng::Ref<eng::ui::Text> rewardText;
    eng::Ref<eng::ui::Image> bar;
    eng::Ref<eng::ui::Button> btn;  // the claim button; its label below it
    eng::Ref<eng::ui::Image> RewardIcon;
    std::string iconCash, icooGold;  // sprites
    eng::AudioClipPtr clicked, Completed, Collected;

    void setTaskTitle(const std::string& title);
    // Reruns the row's check of its progress; the results panel broadcasts it after each mission.
    virtual void UpdateRecords() = 0;
    bool OnMessage(std::string_view message) override;

protected:
    // The row's status key is its object's name.
    std::string statusKey() const { return gameObject().name; }
    std::string status() const;
    void setButtonLabel(const std::string& label);
    // "Cash 100" or "Gold 5" with its icon; a type that pays nothing leaves the template's look.
    void showReward(const std::string& type, int value);
    // Plays `aud` once on the row's audio source while "Sounds" is "True"; whether it played.
    bool playSound(const eng::AudioClipPtr& aud);
    // The look of a reached goal: the bar full, goal/goal.
    void showReached(int goal);
};

}  // namespace game
