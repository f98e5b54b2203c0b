/*
 * Walks an enemy around a list of waypoints and takes it through damage to death. Start picks up
 * the components and, for the Simple type, sends the agent to the first waypoint; Update then
 * waits for the agent to come close, moves currentIndex on and calls setDestination again.
 * moveOnPath is the switch between the two: setDestination raises it once a destination is given,
 * and Update lowers it on arrival. Hits run on a separate path, through damageHit to Dead, which
 * leaves the patrol state as it is.
 */
#include "game/enemies/EnemyAIController.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

namespace {

constexpr float kRemoveAfterDeath = 3;  // the death plays before the body goes

}  // namespace

EnemyAIController::EnemyAIController(const EnemyAIController& other) = default;

void EnemyAIController::Start() {
    if (!path.empty()) {
        currentIndex = 0;
        totalIndexs = int(path.size());
    }
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    anim = gameObject().getComponent<eng::Animator>();
    if (!anim)
        eng::logWarning("The walker \"{}\" has no animator (anim): it moves without animation", gameObject().name);
    levelManager = app().findObjectOfType<StageEvents>();
    if (enemyType == EnemyType::Simple) SimpleEnemy();
}

void EnemyAIController::Update() {
    if (!moveOnPath || !agent || !agent->isActiveAndEnabled()) return;
    // Arrival is counted one unit before the stopping distance: with a stopping distance of 0.5
    // the next waypoint is chosen once less than 1.5 is left.
    if (agent->remainingDistance() < agent->stoppingDistance + 1) {
        eng::logMessage("next");
        moveOnPath = false;
        currentIndex += 1;
        setDestination();
    }
}

void EnemyAIController::SimpleEnemy() {
    setDestination();
    eng::logMessage("enemy move");
}

void EnemyAIController::setDestination() {
    if (currentIndex >= totalIndexs) currentIndex = 0;  // the patrol loops
    // An empty path leaves totalIndexs at 0, so currentIndex is reset to 0 and still fails this
    // size check; the waypoint is then null and the patrol does not start.
    const eng::GameObject* waypoint = currentIndex < int(path.size()) ? path[size_t(currentIndex)].get() : nullptr;
    if (!agent || !waypoint) {
        // A patrol needs an agent and a route; without them the walker stands where it is.
        if (!warnedNoPath_)
            eng::logWarning("The walker \"{}\" cannot patrol: {}", gameObject().name,
                            agent ? "its path has no waypoint " + std::to_string(currentIndex) : "it has no agent");
        warnedNoPath_ = true;
        return;
    }
    if (anim) anim->setBool("Walk", true);
    agent->setIsStopped(false);
    agent->setDestination(waypoint->transform().position());
    eng::logMessage(std::string("navemesh has path :") + (agent->hasPath() ? "True" : "False"));
    moveOnPath = true;
}

void EnemyAIController::damageHit(float dmg) {
    if (anim) anim->setTrigger("HitTrg");
    currentHealth -= dmg;
    if (HealthBar) {
        HealthBar->setFillAmount(currentHealth / Health);
    } else if (!warnedNoBar_) {
        eng::logWarning("The walker \"{}\" has no HealthBar to show its health", gameObject().name);
        warnedNoBar_ = true;
    }
    if (currentHealth <= 0 && !dead) {
        currentHealth = 0;
        if (HealthBar) HealthBar->setFillAmount(0);
        // Set before Dead so that hits landing in the seconds until removal cannot report the kill
        // twice.
        dead = true;
        Dead();
    }
}

void EnemyAIController::Dead() {
    if (anim) anim->setTrigger("Death");
    if (levelManager)
        levelManager->EnemyDie();
    else
        eng::logWarning("The walker \"{}\" found no stage controller (levelManager): its death is not counted",
                        gameObject().name);
    app().destroy(gameObject(), kRemoveAfterDeath);
}

}  // namespace game
