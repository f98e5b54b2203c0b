/*
 * Holds one navigation mesh with the Detour query built on it, answers nearest-point questions and
 * steps the agents that walk it. setMesh prepares the query first, then puts mesh and query in
 * place and tells the joined agents; samplePosition and lateUpdate do nothing while query_ is
 * null. The query points into the mesh, so mesh_ has to live at least as long as query_. Agents
 * are plain pointers that are not owned, and the destructor clears the back pointer of those still
 * joined.
 */
#include "engine/nav/Navigation.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <stdexcept>

#include "engine/nav/NavMeshAgent.hpp"

namespace eng {

namespace {

constexpr int kSearchNodes = 8192;  // A* nodes per path search: enough to cross a large level

// Detour keeps polygon flags in 16 bits, so higher bits of the mask are dropped. A polygon passes
// when it shares at least one bit with the mask; a mask of 0 passes none.
dtQueryFilter areaFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The polygon point nearest a given point, in plain straight-line distance, over the polygons
// Detour hands it.
class NearestPointQuery : public dtPolyQuery {
public:
    NearestPointQuery(const dtNavMeshQuery& query, const Vec3& point) : query_(query), point_(point) {}

    // Detour may hand over the polygons in several batches, so the best point so far lives in
    // members. On equal distances the first one found stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], glm::value_ptr(point_), closest, nullptr))) continue;
            const Vec3 candidate(closest[0], closest[1], closest[2]);
            const float d = glm::dot(candidate - point_, candidate - point_);
            if (d < bestSquared_) {
                bestSquared_ = d;
                best_ = candidate;
            }
        }
    }
    std::optional<Vec3> best() const { return best_; }

private:
    const dtNavMeshQuery& query_;
    Vec3 point_;
    float bestSquared_ = std::numeric_limits<float>::infinity();
    std::optional<Vec3> best_;
};

}  // namespace

void Navigation::FreeQuery::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

Navigation::Navigation() : walkFilter_(std::make_unique<dtQueryFilter>(areaFilter(kWalkableArea))) {}

Navigation::~Navigation() {
    for (NavMeshAgent* a : agents_) a->nav_ = nullptr;
}

Navigation& Navigation::of(Application& app) {
    return app.systemOrAdd<Navigation>();
}

void Navigation::setMesh(NavMesh mesh) { setMesh(std::make_shared<const NavMesh>(std::move(mesh))); }

void Navigation::setMesh(std::shared_ptr<const NavMesh> mesh) {
    if (!mesh) {
        clearMesh();
        return;
    }
    // Made before any member changes, so a throw leaves the old mesh, query and bounds in use.
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh->detour(), kSearchNodes)))
        throw std::runtime_error("navigation: could not make a query for the mesh");
    // Starts inverted so that the first tile sets both bounds. A mesh without tiles stays
    // inverted, and samplePosition then finds nothing.
    meshMin_ = Vec3(std::numeric_limits<float>::infinity());
    meshMax_ = -meshMin_;
    const dtNavMesh& detour = mesh->detour();
    for (int i = 0; i < detour.getMaxTiles(); ++i)
        if (const dtMeshTile* t = detour.getTile(i); t && t->header) {
            meshMin_ = glm::min(meshMin_, Vec3(t->header->bmin[0], t->header->bmin[1], t->header->bmin[2]));
            meshMax_ = glm::max(meshMax_, Vec3(t->header->bmax[0], t->header->bmax[1], t->header->bmax[2]));
        }
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    for (NavMeshAgent* a : agents_) a->meshChanged();
}

void Navigation::clearMesh() {
    // Agents step off first: their corridors name polygons of the mesh about to go.
    query_.reset();
    for (NavMeshAgent* a : agents_) a->meshChanged();
    mesh_.reset();
}

std::optional<Vec3> Navigation::samplePosition(const Vec3& point, float maxDistance, int areaMask) const {
    // The negated comparison refuses a NaN distance too; an infinite one passes and searches the
    // whole mesh.
    if (!query_ || !finite(point) || !(maxDistance >= 0)) return std::nullopt;
    // Search the part of the reach's box that holds mesh: a long reach costs no more than the level.
    const Vec3 reach(std::max(maxDistance, 1e-3f));
    const Vec3 lo = glm::max(point - reach, meshMin_), hi = glm::min(point + reach, meshMax_);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return std::nullopt;
    // With point x at 0, a reach of 1000 and mesh from -10 to 30, the box is centred on 10 with
    // half extent 20 plus padding. Its centre is not the point, so NearestPointQuery measures from
    // the point itself.
    const Vec3 center = (lo + hi) * 0.5f, extents = (hi - lo) * 0.5f + Vec3(1e-3f);
    const dtQueryFilter filter = areaFilter(areaMask);
    NearestPointQuery nearest(*query_, point);
    query_->queryPolygons(glm::value_ptr(center), glm::value_ptr(extents), &filter, &nearest);
    const auto found = nearest.best();
    // The box has corners outside the sphere: for a distance of 4, a hit offset by 3 in both x and
    // z is 4.24 away and is dropped.
    if (!found || distance(*found, point) > maxDistance) return std::nullopt;
    return found;
}

Vec3 Navigation::nearestPointOrInfinity(const Vec3& point, float maxDistance, int areaMask) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return samplePosition(point, maxDistance, areaMask).value_or(Vec3(inf, inf, inf));
}

void Navigation::join(NavMeshAgent& agent) {
    // An agent listed twice would take two steps per frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::leave(NavMeshAgent& agent) { std::erase(agents_, &agent); }

void Navigation::lateUpdate() {
    if (agents_.empty() || !query_) return;
    const float dt = agents_.front()->app().time().deltaTime;
    for (NavMeshAgent* a : agents_) a->step(dt);
}

}  // namespace eng
