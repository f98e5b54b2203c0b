#pragma once
// The enemy car: once set driving (MoveCar) it drives the waypoints of its path and stops for good at
// the end of it. Every bullet of the kit counts 10 and shows the grenade hint; a grenade's blast passes
// its damage. When its health is gone it reports the kill to the stage controller and is blown apart:
// thrown by a rigid body, an explosion attached, removed 2 s later. It pays no score.
//
// Development aid: the Right Control key blows up every car of the scene ("destory").

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/nav/NavMeshAgent.hpp"

namespace game {

class CarMoveAndDestory : public eng::Component, public eng::fps::HitReceiver {
public:
    CarMoveAndDestory() = default;
    CarMoveAndDestory(const CarMoveAndDestory& other);

    std::vector<eng::Ref<eng::GameObject>> path;  // route
    int currentPoint = 0;                         // waypoint being driven to
    int totalPoints = 0;                          // number of waypoints of `path`
    eng::Ref<eng::NavMeshAgent> agent;            // taken from the same object at start
    bool moveOnPath = false;                      // driving
    float destoryForce = 0;                       // strength of the blast that throws the wreck
    eng::Ref<eng::GameObject> destoryParticle;    // template: the explosion
    float currentHealth = 50;
    bool dead = false;

    void Start() override;
    void Update() override;

    void MoveCar();
    void setDestination();
    void damageHit(float dmg) override;
    float bulletDamage(float) const override { return 10; }  // every bullet counts 10
    void CarDestroy();

private:
    bool warnedNoPath_ = false;
    bool driving_ = false;  // the drive has begun: its first destination is set
};

}  // namespace game
