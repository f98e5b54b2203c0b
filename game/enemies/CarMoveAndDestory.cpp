/*
 * Drives a car from waypoint to waypoint and turns it into a flying wreck when its health runs
 * out. Update watches for arrival and setDestination hands the next waypoint to the agent;
 * moveOnPath says whether to drive, and driving_ that the first destination has been requested.
 * Damage comes in through damageHit, which ends the drive, reports the kill and calls CarDestroy.
 * Start must run first, since it finds the agent and counts the waypoints.
 */
#include "game/enemies/CarMoveAndDestory.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

namespace {

constexpr float kBulletHit = 10;         // what the kit's bullets are worth to a car
constexpr float kWreckMass = 300;
constexpr float kRemoveAfterBlast = 2;   // the wreck flies for a while before it goes

}  // namespace

CarMoveAndDestory::CarMoveAndDestory(const CarMoveAndDestory& other) = default;

void CarMoveAndDestory::Start() {
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    if (!path.empty()) {
        currentPoint = 0;
        totalPoints = int(path.size());
    }
}

void CarMoveAndDestory::Update() {
    if (moveOnPath) {
        if (path.empty() || !agent) {
            if (!warnedNoPath_)
                eng::logWarning("The car \"{}\" is set driving but has {}", gameObject().name,
                                agent ? "no waypoint in its path" : "no agent");
            warnedNoPath_ = true;
            moveOnPath = false;
        } else if (!driving_) {
            // A parked car has no route yet: the drive begins with the waypoint it is on.
            driving_ = true;
            setDestination();
        } else if (agent->isActiveAndEnabled() && agent->remainingDistance() < agent->stoppingDistance + 1) {
            eng::logMessage("next");
            // Cleared first because setDestination sets it again only when it finds a waypoint, so
            // a gap in the path ends the drive. Arrival allows 1 beyond the stopping distance:
            // with a stopping distance of 2, anything under 3 counts.
            moveOnPath = false;
            currentPoint += 1;
            setDestination();
        }
    }
    if (input().getKeyDown("RightControl")) {
        CarDestroy();
        eng::logMessage("destory");
    }
}

void CarMoveAndDestory::MoveCar() { moveOnPath = true; }

void CarMoveAndDestory::setDestination() {
    if (!agent) return;
    // With three waypoints, arriving at index 2 makes currentPoint 3, which ends the route; going
    // back to 0 keeps the index valid for the lookup below.
    if (currentPoint >= totalPoints) {
        // The end of the route: the car stands from now on, nothing resumes it.
        currentPoint = 0;
        agent->setIsStopped(true);
    }
    // An index out of range and an empty reference both come out as null and share the one
    // warning.
    const eng::GameObject* waypoint = currentPoint < int(path.size()) ? path[size_t(currentPoint)].get() : nullptr;
    if (!waypoint) {
        if (!warnedNoPath_)
            eng::logWarning("The car \"{}\" has no waypoint {} in its path", gameObject().name, currentPoint);
        warnedNoPath_ = true;
        return;
    }
    agent->setDestination(waypoint->transform().position());
    moveOnPath = true;
}

void CarMoveAndDestory::damageHit(float dmg) {
    // An exact float comparison, so kBulletHit must stay equal to what bulletDamage returns in the
    // header.
    if (dmg == kBulletHit) {
        // Bullets hardly scratch it: tell the player to use a grenade.
        if (auto* gc = app().findObjectOfType<MissionEvents>())
            gc->ShowMessage("Grenade", "Use Grenade and destroy Enemy car ");
        else
            eng::logWarning("The car \"{}\" found no mission controller to show the grenade hint", gameObject().name);
    }
    currentHealth -= dmg;
    // Zero already counts as destroyed: from 50, the fifth hit of 10 does it. `dead` keeps later
    // hits from reporting the kill again.
    if (currentHealth <= 0 && !dead) {
        currentHealth = 0;
        moveOnPath = false;
        dead = true;
        if (auto* stages = app().findObjectOfType<StageEvents>())
            stages->EnemyDie();
        else
            eng::logWarning("The car \"{}\" found no stage controller: its destruction is not counted",
                            gameObject().name);
        CarDestroy();
    }
}

void CarMoveAndDestory::CarDestroy() {
    auto* body = gameObject().getComponent<eng::Rigidbody>();
    if (!body) body = &gameObject().addComponent<eng::Rigidbody>();
    // The agent is switched off before the forces are applied, so that it does not steer the car
    // against them.
    if (agent) agent->setEnabled(false);
    if (destoryParticle) {
        eng::GameObject& blast = app().instantiate(*destoryParticle, transform().position(),
                                                   destoryParticle->transform().rotation());
        blast.transform().setParent(&gameObject());
    } else {
        eng::logWarning("The car \"{}\" has no destoryParticle to show its explosion", gameObject().name);
    }
    body->setMass(kWreckMass);
    // The direction is not normalised: a destoryForce of 10 gives (10, 10, 10), a length of about
    // 17.3.
    body->addForce(eng::Vec3(1, 1, 1) * destoryForce, eng::ForceMode::VelocityChange);
    body->addTorque(eng::Vec3(0, 1, 1) * destoryForce, eng::ForceMode::VelocityChange);
    app().destroy(gameObject(), kRemoveAfterBlast);
}

}  // namespace game
