#pragma once
// The simple walking enemy (tag "Enemy"): patrols the waypoints of its path in a loop with a navigation
// agent, takes the kit's weapon hits through damageHit and, when its health is gone, plays its death,
// reports the kill to the stage controller and is removed 3 s later. It pays no score. The body keeps
// walking its route until it is removed.
//
// Animator parameters (groundEnemyController): "Walk" (bool), "HitTrg" and "Death" (triggers).

#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/level/LevelData.hpp"

namespace game {

class StageEvents;

class EnemyAIController : public eng::Component, public eng::fps::HitReceiver {
public:
    EnemyAIController() = default;
    EnemyAIController(const EnemyAIController& other);  // the copy a spawner or the level builder makes

    EnemyType enemyType = EnemyType::None;
    std::vector<eng::Ref<eng::GameObject>> path;  // patrol route, walked in order and looped
    int currentIndex = 0;                         // waypoint being walked to
    int totalIndexs = 0;                          // number of waypoints of `path`
    eng::Ref<eng::NavMeshAgent> agent;            // taken from the same object at start
    eng::Ref<eng::Animator> anim;                 // taken from the same object at start
    eng::Ref<StageEvents> levelManager;  // found in the scene at start; receives the kill
    bool moveOnPath = false;                      // walking to a waypoint
    float Health = 50;                            // full health
    float currentHealth = 50;
    eng::Ref<eng::ui::Image> HealthBar;           // fill = currentHealth / Health
    bool dead = false;

    void Start() override;
    void Update() override;

    void SimpleEnemy();
    void setDestination();
    void damageHit(float dmg) override;
    void Dead();

private:
    bool warnedNoPath_ = false;
    bool warnedNoBar_ = false;
};

}  // namespace game
