#pragma once
// The motion of one agent on the mesh (internal to engine/nav): where it stands, the corridor of
// polygons to its goal (Detour's path corridor) and how fast it goes along the straightened path.
//
// Steering: the agent heads for the next corner of the straightened path and moves along the path's
// corners, never across them, so it keeps to the corridor; the corridor keeps it on the mesh. Its
// speed rises and falls by at most `acceleration` per second and brakes so that it comes to rest at
// `stoppingDistance` from the end of the path. Distances and velocities lie on the ground plane
// (x, z); the height follows the mesh.

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/core/Math.hpp"

namespace eng {

struct FollowParams {
    float speed = 0;
    float acceleration = 0;  // <= 0: speed changes at once
    float stoppingDistance = 0;
    float radius = 0;        // how far ahead the corridor looks for shortcuts (30 radii)
};

class PathFollower {
public:
    PathFollower();
    PathFollower(const PathFollower&) = delete;
    PathFollower& operator=(const PathFollower&) = delete;

    // Stands the follower, without a path, on the mesh point nearest `pos` within `reach` (half
    // extents). False, changing nothing, when no mesh lies within reach.
    bool place(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& pos, const Vec3& reach);
    // Off the mesh at `pos`, without a path.
    void leaveMesh(const Vec3& pos);
    bool onMesh() const { return corridor_.getFirstPoly() != 0; }

    // A corridor from where it stands to the mesh point nearest `goal` within `reach`, or to the
    // reachable point closest to it. False (and the old path kept) when there is none.
    bool plan(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& goal, const Vec3& reach);
    void clearPath();

    // Someone else moved the agent to `pos`: walks its position there along the mesh. False when the
    // mesh does not lead there within `maxGap` horizontally and `maxClimb` vertically (a teleport).
    bool carryTo(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& pos, float maxGap, float maxClimb);

    // One step of `dt` seconds along the path: steers, and moves when `move` is set.
    void follow(dtNavMeshQuery& query, const dtQueryFilter& filter, const FollowParams& params, float dt, bool move);
    // Remeasures the rest of the path from where the agent stands.
    void measure(dtNavMeshQuery& query, const dtQueryFilter& filter);
    void halt();

    Vec3 position() const { return position_; }
    Vec3 velocity() const { return velocity_; }
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    bool hasPath() const { return hasPath_; }
    // Came to rest at the end of its path.
    bool arrived() const { return arrived_; }
    // The path was cut short by the search limits, not by the mesh: planning again goes further.
    bool truncated() const { return truncated_; }
    float remainingDistance() const { return remaining_; }

private:
    static constexpr int kMaxCorners = 32;
    struct Corners {
        float verts[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
        int count = 0;
        Vec3 at(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
    };
    void findCorners(dtNavMeshQuery& query, const dtQueryFilter& filter, Corners& c);
    float lengthAlong(const Corners& c) const;
    void settle(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& target);
    void arrive();

    dtPathCorridor corridor_;
    Vec3 position_{0};
    Vec3 velocity_{0};
    Vec3 desiredVelocity_{0};
    float speed_ = 0;
    float remaining_ = 0;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool truncated_ = false;
};

}  // namespace eng
