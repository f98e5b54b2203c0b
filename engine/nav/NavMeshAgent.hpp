#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination.
//
// Units: world units, seconds, degrees. The object's position is the agent's feet on the mesh.
// The agent joins the run's Navigation system when enabled, standing on the mesh point nearest its
// object; disabled, it leaves (and forgets its path) and does not move. The motion happens in the
// Navigation system's lateUpdate, in scaled game time (see Navigation.hpp).
//
// Planning is immediate: setDestination finds the whole path before it returns, so pathPending()
// is always false. An unreachable destination gives a path to the nearest reachable point.
//
// With updatePosition off the agent plans and steers but never moves its object: something else
// moves the object (the player's walker, from desiredVelocity()), and the agent follows the object.

#include <memory>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {

class Navigation;
class PathFollower;

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    // A copy (instantiate) has the same settings and no path.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed = 3.5f;            // top speed, units per second
    float acceleration = 8.f;      // units per second per second; also how hard it brakes; <= 0: at once
    float angularSpeed = 120.f;    // degrees per second it turns to face its motion
    float stoppingDistance = 0.f;  // comes to rest this far (along the path) from the destination
    float radius = 0.5f;           // body radius: shortcuts along the path are sought 30 radii ahead
    float height = 2.f;            // body height: the object may stand this far above the mesh
    bool updatePosition = true;    // the agent moves its object
    bool updateRotation = true;    // the agent turns its object (about +y) to face its motion

    // Plans a path to the mesh point nearest `target`. False, keeping any old path, when the agent is
    // disabled or off the mesh, or no mesh lies near the target.
    bool setDestination(const Vec3& target);
    // The destination last set; without one the agent's own position; infinities off the mesh.
    Vec3 destination() const;
    // Stopping holds the agent where it is and keeps its path; resuming walks on along it.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);
    void resetPath();
    bool hasPath() const;
    bool pathPending() const { return false; }
    // Along the path's corners from the agent to the end of its path; 0 without a path (it is where
    // it wants to be); +infinity off the mesh.
    float remainingDistance() const;
    // Where the agent heads, at the speed it would like to go (zero when stopped or arrived).
    Vec3 desiredVelocity() const;
    Vec3 velocity() const;
    // The agent's own position on the mesh. With updatePosition off it follows the object each frame;
    // setNextPosition carries it to a point at once.
    Vec3 nextPosition() const;
    void setNextPosition(const Vec3& position);
    // Moves the agent and its object to the mesh point nearest `position`, keeping the destination.
    bool warp(const Vec3& position);
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void meshChanged();
    void step(float dt);
    bool placeAtObject();
    void syncWithObject();
    void writeObject(float dt);
    void replan();

    Navigation* nav_ = nullptr;  // set while enabled
    std::unique_ptr<PathFollower> follower_;
    std::optional<Vec3> destination_;
    bool stopped_ = false;
    Vec3 lastWritten_{0};  // where the agent last put its object
};

}  // namespace eng
