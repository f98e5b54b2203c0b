/*
 * Runs a mission as a chain of enemy groups, or steps, and decides when it is won. Awake takes the
 * level number and places the weapons rig; Start counts the enemies, shows step 0 and sets delayed
 * calls for the first walk and alert. From then on reported deaths drive everything: they lower
 * the shared counters, an emptied step schedules the next one, and the last death completes the
 * level. Destroyed special helicopters are a second way to win, with their own counter. Methods
 * that need level data get it through runningLevel and do nothing when it returns null.
 */
#include "game/mission/Brio_GamePlayController.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/player/InputControl.hpp"

namespace game {

namespace {

constexpr float kWeaponLoadDelay = 3;   // the loadout settles before the first walk
constexpr float kFirstAlertDelay = 5;   // the first group is alerted after the player has arrived
constexpr float kNextStepDelay = 1.5f;  // a breath between two groups
constexpr float kStepAlertDelay = 3;    // a new group is alerted once the player has walked over

int enemiesOf(const eng::Ref<eng::GameObject>& step) {
    return step ? int(step->transform().childCount()) : 0;
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

Brio_GamePlayController::Brio_GamePlayController(const Brio_GamePlayController& other) = default;

// Insertion into the set succeeds only for a new key, so this is true once per key and keeps a
// lasting fault from filling the log.
bool Brio_GamePlayController::firstReport(const std::string& key) { return reported_.insert(key).second; }

// Gives the steps of the current level, or null after logging the reason once. A non-null result
// promises a controller and at least one entry in Enemies, which is why callers use both
// unchecked. The pointer leads into TotalLevel and must not be kept across a change of that
// vector.
Brio_GamePlayController::LevelSteps* Brio_GamePlayController::runningLevel() {
    if (!ref_GamePlayController) {
        if (firstReport("controller"))
            eng::logError("Brio_GamePlayController on {}: no GamePlayController (ref_GamePlayController); the level "
                          "does not run", name());
        return nullptr;
    }
    // The scene fills only the running level; any other entry is an empty placeholder.
    const bool inRange = currentLevel >= 0 && currentLevel < int(TotalLevel.size());
    if (!inRange || TotalLevel[size_t(currentLevel)].Level.Enemies.empty()) {
        if (firstReport("level")) {
            if (inRange)
                eng::logError("Brio_GamePlayController on {}: level {} of TotalLevel has no steps (Enemies); the level "
                              "does not run", name(), currentLevel);
            else
                eng::logError("Brio_GamePlayController on {}: TotalLevel has no level {} ({} entries); the level does "
                              "not run", name(), currentLevel, TotalLevel.size());
        }
        return nullptr;
    }
    return &TotalLevel[size_t(currentLevel)].Level;
}

// The children of the step's object plus the divers listed for it: 4 children and 2 divers make 6.
// The diver list may be shorter than Enemies, and a missing entry counts as 0; the index itself
// must be within Enemies.
int Brio_GamePlayController::enemiesOfStep(const LevelSteps& level, size_t index) const {
    int divers = index < level.SkyDiversOfStep.size() ? level.SkyDiversOfStep[index] : 0;
    return enemiesOf(level.Enemies[index]) + divers;
}

// ---------------------------------------------------------------------------------------------------
// Creation and set-up

void Brio_GamePlayController::Awake() {
    // References set in the scene win; the search only fills the gaps. The level number must be
    // copied before runningLevel is called, as that picks the entry by it.
    if (!ref_InputControl) ref_InputControl = app().findObjectOfType<InputControl>();
    if (!ref_GamePlayController) ref_GamePlayController = app().findObjectOfType<GamePlayController>();
    if (ref_GamePlayController) currentLevel = ref_GamePlayController->level;

    LevelSteps* level = runningLevel();
    if (!level) return;
    if (!Player_AllWeapons || !level->PlayerStartingPoint) {
        if (firstReport("rig"))
            eng::logWarning("Brio_GamePlayController on {}: Player_AllWeapons or PlayerStartingPoint of level {} is "
                            "not set; the weapons rig stays where it is", name(), currentLevel);
        return;
    }
    const eng::Transform& start = level->PlayerStartingPoint->transform();
    Player_AllWeapons->transform().setPosition(start.position());
    Player_AllWeapons->transform().setEulerAngles(start.eulerAngles());
}

void Brio_GamePlayController::Start() { SetInitialReference(); }

// Looks the level up itself instead of through runningLevel, so asking needs no controller and
// logs nothing; a level out of range is simply not a tutorial.
bool Brio_GamePlayController::tutorialLevel() const {
    const LevelSteps* level = currentLevel >= 0 && currentLevel < int(TotalLevel.size())
                                  ? &TotalLevel[size_t(currentLevel)].Level
                                  : nullptr;
    return level && level->tutorial;
}

void Brio_GamePlayController::SetInitialReference() {
    LevelSteps* level = runningLevel();
    if (!level) return;

    totalEnemy = 0;
    totalEnemyDie = 0;
    CurrentStep = 0;
    totalLevelStep = 0;

    // Everything is hidden first and only the running level with its first step is shown again
    // below, so whatever the scene left switched on does not matter.
    for (auto& entry : TotalLevel) setActive(entry.Level.CurrentLevel, false);
    for (auto& step : level->Enemies) {
        setActive(step, false);
        ++totalLevelStep;
    }
    // Divers count from the start, before they have appeared. Steps of 3 children, and of 4
    // children with 2 divers, give a total of 9.
    for (size_t i = 0; i < level->Enemies.size(); ++i) totalEnemy += enemiesOfStep(*level, i);
    for (auto& door : level->AutomaticDoorsUsed) setActive(door, true);
    eng::logMessage("total Enemies {} total Steps {}", totalEnemy, totalLevelStep);

    TotalEnemyForCurrentStep = enemiesOfStep(*level, 0);
    setActive(level->CurrentLevel, true);
    setActive(level->Enemies[0], true);

    if (Player && level->PlayerStartingPoint) {
        const eng::Transform& start = level->PlayerStartingPoint->transform();
        Player->transform().setPosition(start.position());
        Player->transform().setRotation(start.rotation());
        // Switched on only once the player stands at the start point, so that the agent begins
        // from there.
        if (auto* agent = Player->getComponent<eng::NavMeshAgent>()) agent->setEnabled(true);
    } else if (firstReport("player")) {
        eng::logWarning("Brio_GamePlayController on {}: Player or PlayerStartingPoint of level {} is not set; the "
                        "player stays where it is", name(), currentLevel);
    }

    enemyLeft = totalEnemy;
    // Safe to call unchecked because runningLevel has already required the controller.
    ref_GamePlayController->UpdatePressText(enemyLeft);

    invoke(&Brio_GamePlayController::WaitForWeaponToLoad, kWeaponLoadDelay);
    // The tutorial level alerts its first group itself.
    if (!level->tutorial) invoke(&Brio_GamePlayController::AlertEnemeies, kFirstAlertDelay);

    if (ref_InputControl)
        ref_InputControl->SetWeaponWithLevel(currentLevel);
    else if (firstReport("input"))
        eng::logWarning("Brio_GamePlayController on {}: no InputControl (ref_InputControl)", name());
}

// ---------------------------------------------------------------------------------------------------
// Kills, steps and helicopters

void Brio_GamePlayController::EnemyDie() {
    if (!runningLevel()) return;
    eng::logMessage("EnemyDie");
    ++totalEnemyDie;
    --enemyLeft;
    ref_GamePlayController->UpdatePressText(enemyLeft);
    // Tested before the step counter, so the last kill ends the level and schedules no further
    // step.
    if (totalEnemyDie >= totalEnemy) {
        completeLevel();
        return;
    }
    // Any counted death clears the running step, whichever step the enemy belonged to.
    --TotalEnemyForCurrentStep;
    // In a step of 3 the third death brings the counter to 0 and the next group follows 1.5
    // seconds later.
    if (TotalEnemyForCurrentStep <= 0) invoke(&Brio_GamePlayController::StartNextStep, kNextStepDelay);
}

void Brio_GamePlayController::StartNextStep() {
    LevelSteps* level = runningLevel();
    if (!level) return;
    ++CurrentStep;
    // After the last step there is nothing to show; the level then ends through the kill total,
    // not from here.
    if (CurrentStep >= totalLevelStep || CurrentStep >= int(level->Enemies.size())) return;
    const auto& step = level->Enemies[CurrentStep];
    TotalEnemyForCurrentStep = enemiesOfStep(*level, size_t(CurrentStep));
    setActive(step, true);
    // The walk starts at once and the alert 3 seconds later, which is 4.5 seconds after the kill
    // that cleared the step before.
    sendPlayerTo(CurrentStep);
    invoke(&Brio_GamePlayController::AlertEnemeies, kStepAlertDelay);
}

void Brio_GamePlayController::HeliDestroy() {
    LevelSteps* level = runningLevel();
    if (!level) return;
    eng::logMessage("HeliDestroy");  // as a kill logs "EnemyDie"
    ++heliDestroy;
    // With 3 special helicopters the first loss brings in the other two, the second changes
    // nothing more, and the third completes the level, however many enemies are left.
    if (heliDestroy >= int(level->specialHeli.size())) {
        completeLevel();
        return;
    }
    // Once the first one falls, every remaining special helicopter comes in.
    for (auto& heli : level->specialHeli)
        if (heli && !heli->activeSelf()) heli->setActive(true);
}

// Takes a lost diver out of the count, by the step whose object is `group`. If that step has
// already been reached, the loss is an ordinary death. If it is still to come, the diver is
// removed from the totals instead, because counting a death would wrongly shorten the step now
// running.
void Brio_GamePlayController::SkyDiverLost(eng::GameObject* group) {
    LevelSteps* level = runningLevel();
    if (!level) return;
    int step = -1;
    for (size_t i = 0; i < level->Enemies.size(); ++i)
        if (group && level->Enemies[i].get() == group) step = int(i);
    if (step < 0) return;  // a diver of no step never counted
    if (step <= CurrentStep) {
        EnemyDie();
        return;
    }
    // Lowered so that StartNextStep later expects one enemy fewer; otherwise that step would wait
    // for a diver who never comes.
    if (size_t(step) < level->SkyDiversOfStep.size() && level->SkyDiversOfStep[size_t(step)] > 0)
        --level->SkyDiversOfStep[size_t(step)];
    --totalEnemy;
    --enemyLeft;
    ref_GamePlayController->UpdatePressText(enemyLeft);
    // A smaller total may already be met: with 8 killed out of 9, losing the ninth finishes the
    // level here, as no further kill would.
    if (totalEnemyDie >= totalEnemy) completeLevel();
}

void Brio_GamePlayController::completeLevel() {
    // Set to 0 outright, since a win by helicopters can come while enemies are still counted as
    // left.
    ref_GamePlayController->UpdatePressText(0);
    ref_GamePlayController->LevelCompleted();
}

// Alerts whatever enemies the search finds, not just the children of the current step. The list is
// complete before the first alert, and each entry is tested again when its turn comes.
void Brio_GamePlayController::AlertEnemeies() {
    // Held weakly: an alert may set off deaths among the others.
    std::vector<eng::Ref<SniperEnemies>> enemies;
    for (auto* enemy : app().findObjectsOfType<SniperEnemies>()) enemies.emplace_back(enemy);
    for (auto& enemy : enemies)
        if (enemy) enemy->getAlert();
}

// ---------------------------------------------------------------------------------------------------
// The walk to the firing position

void Brio_GamePlayController::WaitForWeaponToLoad() {
    if (!runningLevel()) return;
    // Uses the step current when the delay ends: if the first group fell quickly and step 1 has
    // begun, the player is sent to position 1, not back to 0.
    sendPlayerTo(CurrentStep);
}

// PlayerPosition runs parallel to Enemies, one firing point per step. A missing point leaves the
// player in place while the step goes on, and the step number in the key gets each missing point
// its own log entry.
void Brio_GamePlayController::sendPlayerTo(int step) {
    LevelSteps* level = runningLevel();
    if (!level) return;
    if (step < 0 || step >= int(level->PlayerPosition.size()) || !level->PlayerPosition[step]) {
        if (firstReport("position " + std::to_string(step)))
            eng::logError("Brio_GamePlayController on {}: level {} has no PlayerPosition {}", name(), currentLevel,
                          step);
        return;
    }
    eng::GameObject* point = level->PlayerPosition[step].get();
    if (ref_InputControl)
        ref_InputControl->SetPlayerDest(point);
    else if (firstReport("input"))
        eng::logWarning("Brio_GamePlayController on {}: no InputControl (ref_InputControl)", name());
    eng::logMessage("playerPosition : {}", point->name);
}

// ---------------------------------------------------------------------------------------------------
// PlayerPositionSwitcher

void PlayerPositionSwitcher::Awake() {
    // An empty list has to be caught before the random pick, which would have no valid index to
    // give. The point is chosen once, at Awake, and this class does not move the object again.
    if (randomPoints.empty()) {
        eng::logWarning("PlayerPositionSwitcher on {}: randomPoints is empty", name());
        return;
    }
    const auto& point = randomPoints[size_t(random().range(0, int(randomPoints.size())))];
    if (!point) {
        eng::logWarning("PlayerPositionSwitcher on {}: an entry of randomPoints is not set", name());
        return;
    }
    transform().setPosition(point->transform().position());
    transform().setLocalEulerAngles(point->transform().localEulerAngles());
}

}  // namespace game
