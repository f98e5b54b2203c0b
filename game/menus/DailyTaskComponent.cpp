/*
 * Moves one task row from progress to claimed, with the stored status as the authority. Timer rows
 * count down in Update, kill rows are checked in UpdateRecords, and both write "Done" once the
 * target is met; ActionBtn then pays and stores "Claimed". The list must set type, target and
 * reward before these run. The flags isTime and isKilled live only in memory and stop work or
 * sounds from repeating.
 */
#include "game/menus/DailyTaskComponent.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/DailyTasks.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/RewardClaim.hpp"
#include "game/state/GameConstants.hpp"

namespace game {

namespace {

constexpr const char* kNotDone = "NotDone";
constexpr const char* kDone = "Done";
constexpr const char* kClaimed = "Claimed";

// "{0:0}:{1:00}": minutes as they come, seconds on two digits.
std::string minutesAndSeconds(float seconds) {
    // 125.7 seconds gives "2:05"; minutes are not folded into hours, so 3700 gives "61:40".
    const int m = int(std::floor(seconds / 60));
    const int s = int(std::floor(seconds - 60.f * float(m)));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return text;
}

}  // namespace

void DailyTaskComponent::OnEnable() {
    setButtonLabel("In Progress");
    // Pressable before the task is done, because ActionBtn answers that press with a pop-up.
    btn->interactable = true;
}

void DailyTaskComponent::Start() { UpdateRecords(); }

void DailyTaskComponent::UpdateRecords() {
    if (taskType == "kill_target") killCheck();
}

void DailyTaskComponent::setTimerStatus(float time) {
    totalTime = time * 60;
    // A 5 minute task with 120 seconds in "Timer" starts at 300 - 120 = 180. Zero or less is
    // allowed: Update then finishes the task at once.
    timer = totalTime - prefs().getFloat("Timer");
    eng::logMessage("Game Time : {}  Total Time : {}", prefs().getFloat("Timer"), totalTime);
    isTime = true;
}

// A target of 0 is met by zero kills, so a row checked before this call would finish at once.
void DailyTaskComponent::setKillStatus(int totalTarget) { totalKill = totalTarget; }

void DailyTaskComponent::setReward(const std::string& type, int value) {
    showReward(type, value);
    rewardType = type;
    rewardValue = value;
}

// A kill row's progress: chiefs killed since the day began, against its target.
void DailyTaskComponent::killCheck() {
    const std::string target = std::to_string(totalKill);
    const std::string current = status();
    // Tested before isKilled, or a claimed row would go back to "Claim" at the next check.
    if (current == kClaimed) {
        finishedLook("Claimed");
        return;
    }
    // Keeps the completion sound and the status write from repeating on later checks.
    if (isKilled) {
        finishedLook("Claim");
        return;
    }
    const int kills = GameConstants::getDailyChiefs();
    bar->setFillAmount(totalKill > 0 ? float(kills) / float(totalKill) : 1.f);
    taskStatus->text = std::to_string(kills) + "/" + target;
    if (kills >= totalKill) {
        if (current == kNotDone) prefs().setString(statusKey(), kDone);
        Sound(Completed);
        finishedLook("Claim");
        isKilled = true;
    } else if (current == kDone) {
        finishedLook("Claim");  // a finished task stays claimable
    }
}

void DailyTaskComponent::Update() {
    if (!isTime) return;
    // Read again each frame while the timer runs, so a task already finished stops the countdown
    // instead of completing twice.
    const std::string current = status();
    if (current == kDone) {
        finishedLook("Claim");
        btn->interactable = true;
        isTime = false;
        return;
    }
    if (current == kClaimed) {
        finishedLook("Claimed");
        isTime = false;
        return;
    }
    timer -= time().deltaTime;
    taskStatus->text = minutesAndSeconds(std::max(timer, 0.f));
    bar->setFillAmount(totalTime > 0 ? timer / totalTime : 0.f);
    if (timer <= 0) {
        isTime = false;
        if (current == kNotDone) {
            prefs().setString(statusKey(), kDone);
            Sound(Completed);
            finishedLook("Claim");
        }
    }
}

void DailyTaskComponent::finishedLook(const std::string& label) {
    showReached(totalKill);
    if (taskType == "timer") taskStatus->text = "0:00";
    setButtonLabel(label);
}

void DailyTaskComponent::ActionBtn() {
    Sound(clicked);
    auto* hub = app().findObjectOfType<GameController>();
    auto* list = app().findObjectOfType<DailyTasks>();
    eng::logMessage("TotalDailyTask {}", prefs().getInt("TotalDailyTask"));
    const std::string current = status();
    if (current == kDone) {
        const Reward reward{rewardType, rewardValue};
        // The "Claimed" mark travels with the payment. A false result leaves before the pop-up,
        // sound and recount; the code below relies on true meaning that hub is set.
        if (!claimReward(hub, reward, {{{statusKey(), kClaimed}}, {}})) return;
        hub->raisePopUp("Task Completed!", reward.congratulation("Congrats! You have completed the task."), "CONTINUE",
                        "ok", "TaskDone");
        Sound(Collected);
        finishedLook("Claimed!");
        // Counted after the claim is stored, since the count reads the statuses and may close the
        // day.
        if (list) list->countOpenTasks();
    } else if (current == kClaimed) {
        if (!hub) return;
        const std::string message = prefs().getInt("TotalDailyTask") <= 0
                                        ? "You have claimed this reward \n already Come back tomorrow for more"
                                        : "You have claimed this reward";
        hub->raisePopUp("Already Claimed", message, "OK", "ok", "TaskClaimedDone");
    } else {
        // "NotDone", or a status the row does not know: the task is still to be done.
        if (hub) hub->raisePopUp("Task is in progress!", "Complete it to claim your reward.", "OK", "ok", "TaskNotDone");
    }
    eng::logMessage("Total daily tasks : _ {} _ {}", prefs().getString("DailyTaskAll"), prefs().getInt("TotalDailyTask"));
}

void DailyTaskComponent::Sound(const eng::AudioClipPtr& aud) {
    if (playSound(aud)) eng::logMessage("Name Sound of  : {}", gameObject().name);
}

}  // namespace game
