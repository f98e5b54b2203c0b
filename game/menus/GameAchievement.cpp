/*
 * Builds the achievements list and runs each of its rows. The list reads its records and copies
 * the row template once per goal, giving the copy its kind and target before its reward, because
 * setting the reward makes the row measure itself. A row compares its target with the player's
 * counters and moves the stored status from NotDone to Done. Its button then pays the reward and
 * moves the status to Claimed. That stored status is what the measuring and the button share, so
 * it carries a goal across menu visits.
 */
#include "game/menus/GameAchievement.hpp"

#include "engine/content/ContentDocument.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/RewardClaim.hpp"
#include "game/menus/TaskRecords.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/state/GameConstants.hpp"

namespace game {

namespace {

constexpr const char* kAchievementsDocument = "CustomData/Achievements";
constexpr const char* kNotDone = "NotDone";
constexpr const char* kDone = "Done";
constexpr const char* kClaimed = "Claimed";

std::string ofGoal(int value, int goal) { return std::to_string(value) + "/" + std::to_string(goal); }

}  // namespace

// Kind and goal together make the key, so two records with the same kind and the same goal share
// one status.
std::string achievementStatusKey(const std::string& taskType, int goal) {
    return taskType + "_" + std::to_string(goal) + "_Achi";
}

// ---------------------------------------------------------------------------------------------------
// The list

void GameAchievement::OnEnable() {
    if (list && !list->children().empty()) return;  // laid out already: enabled again
    auto document = eng::openRecords(app(), kAchievementsDocument);
    // A document that does not open counts as one without records. OnEnable stops early only when
    // the list has children, so a list still without rows is read again at the next enable.
    assign(document ? readTaskRecords(document->records(), *document) : std::vector<TaskRecord>{});
    layOutRows();
}

void GameAchievement::layOutRows() {
    if (!itemPrefab || !list) return;
    layOutGrid(*list, *itemPrefab, columnCount, size, [&](int i) -> eng::GameObject* {
        const std::string key = achievementStatusKey(task_type[i], task_target[i]);
        eng::GameObject& row = app().instantiate(*itemPrefab, list.get());
        row.name = key;
        // An existing status is kept. A new goal needs NotDone written out, because measure()
        // moves a goal to Done only from that value.
        if (!prefs().hasKey(key)) prefs().setString(key, kNotDone);
        auto* goal = row.getComponent<GameAchievementComponents>();
        if (!goal) return &row;
        const std::string& type = task_type[i];
        const int target = task_target[i];
        // The kind stored in the row is the one check() tests for, which differs from the record's
        // word for kills: "kill_chiefs" becomes "chief".
        if (type == "ach_level") goal->kill_type = "ach_level", goal->totalLevel = target;
        else if (type == "kill_chiefs") goal->kill_type = "chief", goal->totalKill = target;
        else if (type == "kill_ranger") goal->kill_type = "ranger", goal->totalKill = target;
        else if (type == "ach_cash") goal->kill_type = "ach_cash", goal->totalCash = target;
        else if (type == "ach_gold") goal->kill_type = "ach_gold", goal->totalGold = target;
        else return &row;  // not a goal the game measures: the template's texts stay
        // Must follow the kind and the target: setReward() ends in check(), which picks the
        // counter by the kind and measures it against the target.
        goal->setReward(reward_type[i], reward_value[i]);
        goal->setTaskTitle(title[i]);
        return &row;
    });
}

// ---------------------------------------------------------------------------------------------------
// One row

void GameAchievementComponents::OnEnable() {
    setButtonLabel("In Progress");
    // The button stays usable for an unmet goal too, as ActionBtn() answers that press with a
    // pop-up.
    btn->interactable = true;
    GC = app().findObjectOfType<GameController>();
}

void GameAchievementComponents::Start() { UpdateRecords(); }

void GameAchievementComponents::UpdateRecords() {
    // Lets a kill goal that is already reached go through the reached branch of measure() once
    // more.
    isKilled = false;
    check();
}

void GameAchievementComponents::setReward(const std::string& type, int value) {
    showReward(type, value);
    TypeOfReward = type;
    RewardValue = value;
    check();
}

// A row with an empty or different kind matches no branch and keeps the texts it has.
void GameAchievementComponents::check() {
    if (kill_type == "ach_level") measure(GameConstants::getPlayerLevel(), totalLevel, false, " Levels");
    else if (kill_type == "ach_cash") measure(GameConstants::getTotalCash(), totalCash, false, " Cash Ach");
    else if (kill_type == "ach_gold") measure(GameConstants::getTotalGold(), totalGold, false, " Gold Ach");
    else if (kill_type == "chief") measure(GameConstants::getGameChiefs(), totalKill, true, nullptr);
    else if (kill_type == "ranger") measure(GameConstants::getGameRangers(), totalKill, true, nullptr);
}

// Level, cash and gold count what is held now; a goal once met stays claimable ("Done" is never taken
// back), while the bar shows the lower value.
void GameAchievementComponents::measure(int value, int goal, bool once, const char* logSuffix) {
    const std::string current = status();
    // A claimed goal is shown as reached whatever the counter says now, so spending the cash later
    // does not empty its bar.
    if (current == kClaimed) {
        showReached(goal);
        setButtonLabel("Claimed");
        return;
    }
    // A goal of 0 or less shows a full bar instead of dividing by zero; 3 of 12 fills a quarter.
    bar->setFillAmount(goal > 0 ? float(value) / float(goal) : 1.f);
    taskStatus->text = ofGoal(value, goal);
    if (value >= goal && !(once && isKilled)) {
        if (current == kNotDone) prefs().setString(statusKey(), kDone);
        Sound(Completed);
        showReached(goal);
        if (once) isKilled = true;
    }
    // The status is read again because it may have just changed. With a goal of 5000, holding 5200
    // stores Done; after spending down to 300 the text reads "300/5000" but the button still says
    // "Claim!".
    if (status() == kDone) setButtonLabel("Claim!");
    if (logSuffix) eng::logMessage("{}{}", status(), logSuffix);
}

void GameAchievementComponents::ActionBtn() {
    if (!GC) GC = app().findObjectOfType<GameController>();
    GameController* hub = GC.get();
    if (!hub) return;
    const std::string current = status();
    if (current == kDone) {
        const Reward reward{TypeOfReward, RewardValue};
        // The Claimed status goes in with the reward instead of being written here afterwards.
        // When the claim is refused, the row returns before any congratulation, analytics or label
        // change.
        if (!claimReward(hub, reward, {{{statusKey(), kClaimed}}, {}})) return;
        hub->raisePopUp("Achievement Unlocked!", reward.congratulation("Congrats! You have unlocked this Achievement."),
                        "CONTINUE", "ok", "AchievementDone");
        if (auto* facade = IntegrationManager::Instance(app()))
            facade->UpdateAnalytics("Achievements", "Unlocked", "Acheivements Completed", 1);
        Sound(Collected);
        setButtonLabel("Claimed!");
    } else if (current == kClaimed) {
        hub->raisePopUp("Already Unlocked", "You have unlocked this Achievement.", "OK", "ok", "AchievementClaimedDone");
    } else {
        hub->raisePopUp("In progress", "Complete it to claim your reward.", "OK", "ok", "AchievementNotDone");
    }
}

}  // namespace game
