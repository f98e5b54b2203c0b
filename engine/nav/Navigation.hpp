#pragma once
// The navigation system of one run: the level's navigation mesh, queries on it, and the agents that
// walk it.
//
// Agents (NavMeshAgent) join the system when they are enabled and leave it when disabled. Once per
// frame, in the system's lateUpdate (after every LateUpdate of the frame), each agent catches up with
// its object if something else moved it, and each agent with a path that is not stopped takes one
// step of the scaled frame time: a time scale of 0 freezes them all. Agents without a path, stopped
// or arrived cost a position comparison each.
//
// The mesh stays until it is replaced or cleared, also across scene changes: whoever loads a level
// sets its mesh. Replacing the mesh puts every agent back on the new one at its object's position,
// on its way to the destination it had.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/NavMesh.hpp"

class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavMeshAgent;

class Navigation : public System {
public:
    Navigation();
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // The run's navigation system, added on first use.
    static Navigation& of(Application& app);

    void setMesh(std::shared_ptr<const NavMesh> mesh);
    void setMesh(NavMesh mesh);
    void clearMesh();
    const NavMesh* mesh() const { return mesh_.get(); }

    // The mesh point nearest `point` no further than `maxDistance` from it, on polygons whose area
    // flags meet `areaMask`; none without a mesh or when nothing lies that close.
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance, int areaMask = kAllAreas) const;
    // The same, with a point whose coordinates are all +infinity for "none".
    Vec3 nearestPointOrInfinity(const Vec3& point, float maxDistance, int areaMask = kAllAreas) const;

    // How far from its object's position an agent looks for the mesh when it is placed or warped
    // (half extents), and how far from a destination the mesh may lie.
    Vec3 placementReach{2.f, 4.f, 2.f};
    Vec3 destinationReach{4.f, 8.f, 4.f};

    size_t agentCount() const { return agents_.size(); }

    void lateUpdate() override;

private:
    friend class NavMeshAgent;
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& walkFilter() const { return *walkFilter_; }

    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    std::unique_ptr<dtQueryFilter> walkFilter_;
    Vec3 meshMin_{0}, meshMax_{0};  // bounds of the mesh's tiles
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace eng
