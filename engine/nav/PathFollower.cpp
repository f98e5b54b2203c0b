/*
 * Moves one agent along a Detour corridor, keeping position_ and the corridor's own position in
 * step. place puts it on the mesh, plan gives it a path, and follow then steers and walks one time
 * step per call until arrive ends the motion. Position changes on the mesh go through settle,
 * which lets the corridor limit the move and then reads the result back. A corridor whose first
 * polygon is 0 means off the mesh, and plan and carryTo refuse to work in that state.
 */
#include "engine/nav/PathFollower.hpp"

#include <DetourCommon.h>
#include <DetourStatus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <new>

namespace eng {

namespace {

// Capacity of the corridor and of the buffer plan searches into; a longer path is cut and marked
// truncated.
constexpr int kMaxPathPolys = 1024;
constexpr float kArrivalSlack = 1e-3f;  // closer than this to the stopping point counts as there
constexpr float kShortcutRadii = 30.f;   // Detour's crowd looks as far ahead for shortcuts

float flatLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

PathFollower::PathFollower() {
    if (!corridor_.init(kMaxPathPolys)) throw std::bad_alloc();
}

bool PathFollower::place(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& pos, const Vec3& reach) {
    float nearest[3];
    dtPolyRef ref = 0;
    query.findNearestPoly(glm::value_ptr(pos), glm::value_ptr(reach), &filter, &ref, nearest);
    if (!ref) return false;
    // Runs only once a polygon is found, so a failed placement keeps the old path and position.
    clearPath();
    position_ = toVec(nearest);
    corridor_.reset(ref, nearest);
    return true;
}

void PathFollower::leaveMesh(const Vec3& pos) {
    clearPath();
    position_ = pos;
    // Polygon 0 is what makes onMesh false from here on.
    corridor_.reset(0, glm::value_ptr(position_));
}

bool PathFollower::plan(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& goal, const Vec3& reach) {
    if (!onMesh()) return false;
    dtPolyRef endRef = 0;
    float end[3];
    query.findNearestPoly(glm::value_ptr(goal), glm::value_ptr(reach), &filter, &endRef, end);
    if (!endRef) return false;

    std::array<dtPolyRef, kMaxPathPolys> path;
    int count = 0;
    const dtStatus status = query.findPath(corridor_.getFirstPoly(), endRef, glm::value_ptr(position_), end, &filter,
                                           path.data(), &count, kMaxPathPolys);
    // No member has changed up to here, so a failed search leaves the old path in use.
    if (dtStatusFailed(status) || count == 0) return false;
    // An unreachable goal: go to the point of the last reachable polygon closest to it.
    if (path[size_t(count - 1)] != endRef) query.closestPointOnPoly(path[size_t(count - 1)], end, end, nullptr);

    corridor_.setCorridor(end, path.data(), count);
    hasPath_ = true;
    arrived_ = false;
    // Only running out of search nodes or of buffer room counts; a partial result by itself does
    // not.
    truncated_ = dtStatusDetail(status, DT_OUT_OF_NODES) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    measure(query, filter);
    return true;
}

void PathFollower::clearPath() {
    hasPath_ = arrived_ = truncated_ = false;
    remaining_ = 0;
    halt();
    // Shrinks the corridor to the polygon underfoot, so the agent stays on the mesh without a
    // goal.
    if (onMesh()) corridor_.reset(corridor_.getFirstPoly(), glm::value_ptr(position_));
}

// Judges the move by how close the walk over the mesh gets to `pos`. If a wall stops it 2 units
// short and maxGap is 0.5, the result is false, and the follower already stands at the wall rather
// than where it began.
bool PathFollower::carryTo(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& pos, float maxGap,
                           float maxClimb) {
    if (!onMesh()) return false;
    const Vec3 before = position_;
    settle(query, filter, pos);
    // Pushed away after arriving, the agent has to walk again, so follow must not stop at the
    // arrived_ check.
    if (flatLength(position_ - before) > 1e-4f) arrived_ = false;
    return flatLength(position_ - pos) <= maxGap && std::abs(position_.y - pos.y) <= maxClimb;
}

void PathFollower::follow(dtNavMeshQuery& query, const dtQueryFilter& filter, const FollowParams& params, float dt,
                          bool move) {
    if (!hasPath_ || arrived_) {
        halt();
        return;
    }
    // Frozen time leaves speed and velocities as they were, so motion resumes without a new start
    // from rest.
    if (dt <= 0) return;

    Corners corners;
    findCorners(query, filter, corners);
    // verts[3] is the x of the second corner, the one that may be reachable directly. The corridor
    // can change here, so the corners are looked up again.
    if (corners.count > 1 && params.radius > 0) {
        // A straighter corridor may have come into view since the path was planned.
        corridor_.optimizePathVisibility(&corners.verts[3], kShortcutRadii * params.radius, &query, &filter);
        findCorners(query, filter, corners);
    }
    remaining_ = lengthAlong(corners);
    const float toStop = remaining_ - params.stoppingDistance;
    if (toStop <= kArrivalSlack) {
        arrive();
        return;
    }

    Vec3 heading(0);
    for (int i = 0; i < corners.count; ++i) {
        Vec3 d = corners.at(i) - position_;
        d.y = 0;
        // Skips corners practically underfoot, which give no direction and would divide by almost
        // zero.
        if (const float len = flatLength(d); len > 1e-4f) {
            heading = d / len;
            break;
        }
    }
    if (heading == Vec3(0)) {  // every corner lies under the agent: it is there
        arrive();
        return;
    }

    float wanted = std::max(params.speed, 0.f);
    if (params.acceleration > 0) {
        // Stopping from speed v takes v * v / (2 * acceleration). With acceleration 8 and 1 unit
        // left the limit is sqrt(16) = 4, so a speed of 6 is brought down towards 4.
        wanted = std::min(wanted, std::sqrt(2 * params.acceleration * toStop));  // brake to rest at the stop
        speed_ = moveTowards(speed_, wanted, params.acceleration * dt);
    } else {
        speed_ = wanted;
    }
    desiredVelocity_ = heading * wanted;
    velocity_ = heading * speed_;
    if (!move) return;

    // Walk the corners of the path, so the agent turns at them instead of cutting across.
    float budget = std::min(speed_ * dt, toStop);
    float walked = 0;
    Vec3 p = position_;
    for (int i = 0; i < corners.count && budget > 0; ++i) {
        const Vec3 corner = corners.at(i);
        const float len = flatLength(corner - p);
        // With a budget of 0.5 and corners 0.3 and then 1 away, the first pass lands on the corner
        // and leaves 0.2, and the second covers a fifth of the next leg.
        if (len <= budget) {
            p = corner;
            budget -= len;
            walked += len;
        } else {
            p += (corner - p) * (budget / len);
            walked += budget;
            budget = 0;
        }
    }
    settle(query, filter, p);
    remaining_ = std::max(0.f, remaining_ - walked);
    if (remaining_ - params.stoppingDistance <= kArrivalSlack) arrive();
}

void PathFollower::measure(dtNavMeshQuery& query, const dtQueryFilter& filter) {
    if (!hasPath_) return;
    Corners corners;
    findCorners(query, filter, corners);
    remaining_ = lengthAlong(corners);
}

// Leaves the path alone; with speed_ at 0 the next follow accelerates from rest.
void PathFollower::halt() {
    speed_ = 0;
    velocity_ = desiredVelocity_ = Vec3(0);
}

void PathFollower::findCorners(dtNavMeshQuery& query, const dtQueryFilter& filter, Corners& c) {
    c.count = corridor_.findCorners(c.verts, c.flags, c.polys, kMaxCorners, &query, &filter);
}

float PathFollower::lengthAlong(const Corners& c) const {
    float length = 0;
    Vec3 p = position_;
    for (int i = 0; i < c.count; ++i) {
        length += flatLength(c.at(i) - p);
        p = c.at(i);
    }
    // Beyond the corners looked at, the rest counts as a straight line to the end.
    if (c.count == 0 || !(c.flags[c.count - 1] & DT_STRAIGHTPATH_END)) length += flatLength(toVec(corridor_.getTarget()) - p);
    return length;
}

// Moves the corridor's position towards `target` over the mesh and takes the mesh's height there.
void PathFollower::settle(dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& target) {
    corridor_.movePosition(glm::value_ptr(target), &query, &filter);
    position_ = toVec(corridor_.getPos());
    float h = 0;
    // When the height cannot be read, the y of the corridor's position stays.
    if (dtStatusSucceed(query.getPolyHeight(corridor_.getFirstPoly(), corridor_.getPos(), &h))) position_.y = h;
}

void PathFollower::arrive() {
    arrived_ = true;
    // hasPath_ stays set, so the path is still known; follow only halts until plan, or a push seen
    // by carryTo, clears arrived_.
    remaining_ = std::max(remaining_, 0.f);
    halt();
}

}  // namespace eng
