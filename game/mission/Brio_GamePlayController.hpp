#pragma once
// The level-stage controller of the mission scene. The scene holds every level of its series; this
// component shows only the running one and plays it as a sequence of steps: a step is a group of
// enemies with a firing position for the player. When a step's enemies are all dead the next group
// comes in, the player walks to its firing position and the group is alerted. Every counted death
// comes through EnemyDie; the level is won when the kills reach the level's total, or when its special
// helicopters are down.
//
// PlayerPositionSwitcher, in the same file: moves its object to one of a few preset points at random.

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

class InputControl;
class GamePlayController;

class Brio_GamePlayController : public StageEvents {
public:
    struct LevelSteps {
        eng::Ref<eng::GameObject> CurrentLevel;         // root of the level's scenery
        eng::Ref<eng::GameObject> PlayerStartingPoint;  // where the player and the weapons rig start
        std::vector<eng::Ref<eng::GameObject>> Enemies;             // one object per step, one child per enemy
        std::vector<eng::Ref<eng::GameObject>> PlayerPosition;      // firing position of each step
        std::vector<eng::Ref<eng::GameObject>> specialHeli;         // their destruction wins the level
        std::vector<eng::Ref<eng::GameObject>> AutomaticDoorsUsed;  // switched on at set-up
        // Sky divers joining each step (same indices as Enemies). Each counts as one enemy of its step,
        // although it waits below its helicopter, not below the step object, until it is dropped.
        std::vector<int> SkyDiversOfStep;
        // The tutorial level (its file says so): its first step is not alerted at set-up, and each
        // arrival at a firing position shows the tutorial's pop-up for that step.
        bool tutorial = false;
    };
    struct Levels {
        std::string LevelName;
        LevelSteps Level;
    };

    Brio_GamePlayController() = default;
    // Out of line: the copy needs the whole InputControl and GamePlayController.
    Brio_GamePlayController(const Brio_GamePlayController& other);

    // After the mission controller (-100), whose `level` is read in Awake.
    int executionOrder() const override { return -90; }

    std::vector<Levels> TotalLevel;  // every level index; only the running one is filled
    eng::Ref<eng::GameObject> Player;             // the body the navigation agent walks
    eng::Ref<eng::GameObject> Player_AllWeapons;  // the weapons rig
    eng::Ref<InputControl> ref_InputControl;                // found in Awake when not set
    eng::Ref<GamePlayController> ref_GamePlayController;    // found in Awake when not set

    int currentLevel = 0;
    int CurrentStep = 0;
    int totalLevelStep = 0;
    int TotalEnemyForCurrentStep = 0;
    int totalEnemy = 0;
    int totalEnemyDie = 0;
    int enemyLeft = 0;
    int heliDestroy = 0;

    void Awake() override;
    void Start() override;  // SetInitialReference

    void EnemyDie() override;
    void HeliDestroy() override;
    void SkyDiverLost(eng::GameObject* group) override;
    bool tutorialLevel() const override;
    int currentStep() const override { return CurrentStep; }
    void AlertEnemeies();
    void StartNextStep();
    void WaitForWeaponToLoad();
    void SetInitialReference();

private:
    // The running level's entry, or null (with one error in the log) when the scene has none for it.
    LevelSteps* runningLevel();
    // The enemies of step `index`: its object's children and the sky divers joining it.
    int enemiesOfStep(const LevelSteps& level, size_t index) const;
    void sendPlayerTo(int step);
    void completeLevel();

    // Whether `key` is reported for the first time (each configuration fault goes to the log once).
    bool firstReport(const std::string& key);

    std::set<std::string> reported_;
};

class PlayerPositionSwitcher : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> randomPoints;

    void Awake() override;
};

}  // namespace game
