#include "game/menus/GameAchievement.hpp"

#include "engine/audio/AudioSource.hpp"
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

std::string achievementStatusKey(const std::string& taskType, int goal) {
    return taskType + "_" + std::to_string(goal) + "_Achi";
}

// ---------------------------------------------------------------------------------------------------
// The list

void GameAchievement::OnEnable() {
    if (list && !list->children().empty()) return;  // laid out already: enabled again
    readDocument();
    layOutRows();
}

void GameAchievement::readDocument() {
    size = 0;
    title.clear();
    task_type.clear();
    reward_type.clear();
    task_target.clear();
    reward_value.clear();
    auto document = eng::openRecords(app(), kAchievementsDocument);
    if (!document) return;
    for (const TaskRecord& record : readTaskRecords(document->records(), *document)) {
        title.push_back(record.title);
        task_type.push_back(record.task_type);
        reward_type.push_back(record.reward_type);
        task_target.push_back(record.task_target);
        reward_value.push_back(record.reward_value);
    }
    size = int(title.size());
}

void GameAchievement::layOutRows() {
    if (!itemPrefab || !list) return;
    layOutGrid(*list, *itemPrefab, columnCount, size, [&](int i) -> eng::GameObject* {
        const std::string key = achievementStatusKey(task_type[i], task_target[i]);
        eng::GameObject& row = app().instantiate(*itemPrefab, list.get());
        row.name = key;
        if (!prefs().hasKey(key)) prefs().setString(key, kNotDone);
        auto* goal = row.getComponent<GameAchievementComponents>();
        if (!goal) return &row;
        const std::string& type = task_type[i];
        const int target = task_target[i];
        if (type == "ach_level") goal->kill_type = "ach_level", goal->totalLevel = target;
        else if (type == "kill_chiefs") goal->kill_type = "chief", goal->totalKill = target;
        else if (type == "kill_ranger") goal->kill_type = "ranger", goal->totalKill = target;
        else if (type == "ach_cash") goal->kill_type = "ach_cash", goal->totalCash = target;
        else if (type == "ach_gold") goal->kill_type = "ach_gold", goal->totalGold = target;
        else return &row;  // not a goal the game measures: the template's texts stay
        goal->setReward(reward_type[i], reward_value[i]);
        goal->setTaskTitle(title[i]);
        return &row;
    });
}

// ---------------------------------------------------------------------------------------------------
// One row

void GameAchievementComponents::OnEnable() {
    setButtonLabel("In Progress");
    btn->interactable = true;
    GC = app().findObjectOfType<GameController>();
}

void GameAchievementComponents::Start() { UpdateRecords(); }

bool GameAchievementComponents::OnMessage(std::string_view message) {
    if (message != "UpdateRecords") return false;
    UpdateRecords();
    return true;
}

void GameAchievementComponents::UpdateRecords() {
    isKilled = false;
    check();
}

void GameAchievementComponents::setReward(const std::string& type, int value) {
    const Reward reward{type, value};
    if (reward.pays()) {
        rewardText->text = reward.label();
        RewardIcon->sprite = type == "cash" ? iconCash : icooGold;
    }
    TypeOfReward = type;
    RewardValue = value;
    check();
}

void GameAchievementComponents::setTaskTitle(const std::string& title) { TaskTitle->text = title; }

void GameAchievementComponents::check() {
    if (kill_type == "ach_level") balanceCheck(GameConstants::getPlayerLevel(), totalLevel, " Levels");
    else if (kill_type == "ach_cash") balanceCheck(GameConstants::getTotalCash(), totalCash, " Cash Ach");
    else if (kill_type == "ach_gold") balanceCheck(GameConstants::getTotalGold(), totalGold, " Gold Ach");
    else if (kill_type == "chief") killCheck(GameConstants::getGameChiefs());
    else if (kill_type == "ranger") killCheck(GameConstants::getGameRangers());
}

void GameAchievementComponents::showReached(int goal) {
    taskStatus->text = ofGoal(goal, goal);
    bar->setFillAmount(1);
}

// Level, cash and gold: the value held now against the goal. A goal once met stays claimable.
void GameAchievementComponents::balanceCheck(int value, int goal, const char* logSuffix) {
    const std::string status = prefs().getString(statusKey());
    if (status == kClaimed) {
        showReached(goal);
        setButtonLabel("Claimed");
        return;
    }
    bar->setFillAmount(goal > 0 ? float(value) / float(goal) : 1.f);
    taskStatus->text = ofGoal(value, goal);
    if (value >= goal) {
        if (status == kNotDone) prefs().setString(statusKey(), kDone);
        Sound(Completed);
        showReached(goal);
        setButtonLabel("Claim!");
    } else if (status == kDone) {
        setButtonLabel("Claim!");
    }
    eng::logMessage("{}{}", prefs().getString(statusKey()), logSuffix);
}

void GameAchievementComponents::killCheck(int kills) {
    const std::string status = prefs().getString(statusKey());
    if (status == kClaimed) {
        showReached(totalKill);
        setButtonLabel("Claimed");
        return;
    }
    bar->setFillAmount(totalKill > 0 ? float(kills) / float(totalKill) : 1.f);
    taskStatus->text = ofGoal(kills, totalKill);
    if (kills >= totalKill && !isKilled) {
        if (status == kNotDone) prefs().setString(statusKey(), kDone);
        Sound(Completed);
        showReached(totalKill);
        setButtonLabel("Claim!");
        isKilled = true;
    }
}

void GameAchievementComponents::setButtonLabel(const std::string& label) {
    if (auto* text = btn->gameObject().getComponentInChildren<eng::ui::Text>()) text->text = label;
}

void GameAchievementComponents::ActionBtn() {
    if (!GC) GC = app().findObjectOfType<GameController>();
    GameController* hub = GC.get();
    if (!hub) return;
    const std::string status = prefs().getString(statusKey());
    if (status == kDone) {
        const Reward reward{TypeOfReward, RewardValue};
        if (!claimReward(hub, prefs(), reward, {{{statusKey(), kClaimed}}, {}})) return;
        hub->raisePopUp("Achievement Unlocked!", reward.congratulation("Congrats! You have unlocked this Achievement."),
                        "CONTINUE", "ok", "AchievementDone");
        if (auto* facade = IntegrationManager::Instance(app()))
            facade->UpdateAnalytics("Achievements", "Unlocked", "Acheivements Completed", 1);
        Sound(Collected);
        setButtonLabel("Claimed!");
    } else if (status == kClaimed) {
        hub->raisePopUp("Already Unlocked", "You have unlocked this Achievement.", "OK", "ok", "AchievementClaimedDone");
    } else {
        hub->raisePopUp("In progress", "Complete it to claim your reward.", "OK", "ok", "AchievementNotDone");
    }
}

void GameAchievementComponents::Sound(const eng::AudioClipPtr& aud) {
    if (prefs().getString("Sounds") != "True" || !aud) return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(aud);
}

}  // namespace game
