#include "engine/nav/NavMeshAgent.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/nav/PathFollower.hpp"

namespace eng {

namespace {
constexpr float kUnmoved = 1e-4f;  // an object closer than this to where the agent left it was not moved
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

NavMeshAgent::NavMeshAgent() : follower_(std::make_unique<PathFollower>()) {}

NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      follower_(std::make_unique<PathFollower>()) {}

NavMeshAgent::~NavMeshAgent() {
    // The engine frees objects without disabling them at the end of a run.
    if (nav_) nav_->leave(*this);
}

void NavMeshAgent::OnEnable() {
    nav_ = &Navigation::of(app());
    nav_->join(*this);
    if (!placeAtObject()) follower_->leaveMesh(transform().position());
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->leave(*this);
    nav_ = nullptr;
    destination_.reset();
    follower_->leaveMesh(transform().position());
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!nav_ || !nav_->query()) return false;
    syncWithObject();
    if (!follower_->onMesh() && !placeAtObject()) return false;
    if (!follower_->plan(*nav_->query(), nav_->walkFilter(), target, nav_->destinationReach)) return false;
    destination_ = target;
    return true;
}

Vec3 NavMeshAgent::destination() const {
    if (!isOnNavMesh()) return Vec3(kInfinity);
    return destination_.value_or(follower_->position());
}

void NavMeshAgent::setIsStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) follower_->halt();
}

void NavMeshAgent::resetPath() {
    destination_.reset();
    follower_->clearPath();
}

bool NavMeshAgent::hasPath() const { return nav_ && follower_->hasPath(); }

float NavMeshAgent::remainingDistance() const {
    if (!isOnNavMesh()) return kInfinity;
    return follower_->hasPath() ? follower_->remainingDistance() : 0.f;
}

Vec3 NavMeshAgent::desiredVelocity() const { return nav_ ? follower_->desiredVelocity() : Vec3(0); }

Vec3 NavMeshAgent::velocity() const { return nav_ ? follower_->velocity() : Vec3(0); }

Vec3 NavMeshAgent::nextPosition() const { return isOnNavMesh() ? follower_->position() : transform().position(); }

void NavMeshAgent::setNextPosition(const Vec3& position) {
    if (!isOnNavMesh() || !nav_->query()) return;
    dtNavMeshQuery& q = *nav_->query();
    if (!follower_->carryTo(q, nav_->walkFilter(), position, 1.f + radius, std::max(height, 1.f))) {
        if (follower_->place(q, nav_->walkFilter(), position, nav_->placementReach)) replan();
        return;
    }
    follower_->measure(q, nav_->walkFilter());
}

bool NavMeshAgent::warp(const Vec3& position) {
    if (!nav_ || !nav_->query()) return false;
    if (!follower_->place(*nav_->query(), nav_->walkFilter(), position, nav_->placementReach)) return false;
    transform().setPosition(follower_->position());
    lastWritten_ = transform().position();
    replan();
    return true;
}

bool NavMeshAgent::isOnNavMesh() const { return nav_ && follower_->onMesh(); }

void NavMeshAgent::meshChanged() {
    if (!placeAtObject()) {
        follower_->leaveMesh(transform().position());
        return;
    }
    replan();
}

// Stands the agent on the mesh at its object; with updatePosition the object moves onto the mesh.
bool NavMeshAgent::placeAtObject() {
    if (!nav_ || !nav_->query()) return false;
    Vec3 reach = nav_->placementReach;
    reach.y = std::max(reach.y, height);
    if (!follower_->place(*nav_->query(), nav_->walkFilter(), transform().position(), reach)) return false;
    if (updatePosition) transform().setPosition(follower_->position());
    lastWritten_ = transform().position();
    return true;
}

// Goes on to the destination from where the agent stands now.
void NavMeshAgent::replan() {
    if (!destination_ || !nav_ || !nav_->query()) return;
    if (!follower_->plan(*nav_->query(), nav_->walkFilter(), *destination_, nav_->destinationReach))
        follower_->clearPath();
}

// Someone else moved the object: the agent walks there over the mesh, or jumps there if the mesh does
// not lead there (a teleport, a fall).
void NavMeshAgent::syncWithObject() {
    if (!isOnNavMesh()) return;
    const Vec3 at = transform().position();
    if (distance(at, lastWritten_) <= kUnmoved) return;
    lastWritten_ = at;
    setNextPosition(at);
}

void NavMeshAgent::step(float dt) {
    if (!follower_->onMesh()) return;
    syncWithObject();
    if (stopped_ || !follower_->hasPath() || follower_->arrived() || dt <= 0) return;

    const FollowParams params{speed, acceleration, stoppingDistance, radius};
    follower_->follow(*nav_->query(), nav_->walkFilter(), params, dt, updatePosition);
    // A path cut short by the search limits ends short of the goal: plan the rest from here.
    if (follower_->arrived() && follower_->truncated()) replan();
    writeObject(dt);
}

void NavMeshAgent::writeObject(float dt) {
    Transform& t = transform();
    if (updatePosition) {
        t.setPosition(follower_->position());
        lastWritten_ = t.position();
    }
    Vec3 motion = follower_->velocity();
    motion.y = 0;
    if (updateRotation && glm::length(motion) > 1e-3f)
        t.setRotation(rotateTowards(t.rotation(), lookRotation(glm::normalize(motion)), angularSpeed * dt));
}

}  // namespace eng
