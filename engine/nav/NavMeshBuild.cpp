// NavMesh::build: Recast's pipeline, tile by tile. Each tile voxelizes the triangles that reach it
// (plus a border as wide as the agent so the tiles' edges match), drops what an agent cannot stand
// on, keeps clear of walls by the agent radius, marks the insides of solids as blocked, and turns the
// rest into convex polygons with a height detail mesh, which Detour stores as one tile.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourStatus.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/nav/NavMesh.hpp"

namespace eng {

namespace {

// Recast reports its troubles through its context; they go to the engine's log.
class RecastLog : public rcContext {
public:
    // Passing true switches the context's logging on; with it off, Recast would never call doLog.
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress messages are dropped; Recast's warnings and errors both come out as engine
        // warnings.
        if (category == RC_LOG_PROGRESS) return;
        // The length is clamped before the cast, because a negative int turned into size_t would
        // become a huge length.
        logWarning("navigation mesh build: {}", std::string_view(msg, size_t(std::max(len, 0))));
    }
};

// Recast objects come from Recast's own allocator, so they must go back through its free functions
// and not through delete. Holding them in unique_ptrs with these deleters also releases them when
// fail() throws halfway through a tile.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

[[noreturn]] void fail(const std::string& what) { throw NavMeshBuildError("navigation mesh: " + what); }

void validate(const NavMeshBuildSettings& s) {
    // Written as !(x > 0) so that NaN is refused too. makeGrid divides by both values.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) fail("cell size and height must be positive");
    if (!(s.agentHeight > 0) || s.agentRadius < 0 || s.agentMaxClimb < 0) fail("agent size out of range");
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) fail("slope must lie in 0..90 degrees");
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) fail("vertices per polygon must lie in 3..6");
    if (s.tileSize < 0) fail("tile size must not be negative");
}

void validate(const NavMeshGeometry& g) {
    if (g.vertices.size() % 3 != 0 || g.indices.size() % 3 != 0) fail("vertices and indices must come in threes");
    // TileBuilder and Recast index the vertex array with these numbers directly, so a bad index
    // has to stop here. The sign is tested first because the cast would turn a negative index into
    // a large one.
    for (int i : g.indices)
        if (i < 0 || size_t(i) >= g.vertexCount()) fail("a triangle names a vertex that does not exist");
}

// The voxel grid of one build: the shared settings in Recast's units and the level's tile layout.
struct Grid {
    rcConfig base{};  // everything but the bounds of a tile
    float levelMin[3]{}, levelMax[3]{};
    int tilesX = 1, tilesZ = 1;
    float tileWorldSize = 0;
};

Grid makeGrid(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    Grid grid;
    rcCalcBounds(g.vertices.data(), int(g.vertexCount()), grid.levelMin, grid.levelMax);
    // The bounds from rcCalcBounds end at the topmost vertex, so they are raised by one agent
    // height before the grid is sized.
    grid.levelMax[1] += s.agentHeight;  // room above the highest floor

    rcConfig& c = grid.base;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius round up, climb rounds down. With the
    // defaults, 2.0 / 0.2 gives 10 cells of height, 0.45 / 0.2 = 2.25 gives 2 cells of climb, and
    // 0.5 / 0.3 = 1.67 gives 2 cells of radius.
    c.walkableHeight = int(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = int(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = int(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = int(s.edgeMaxLength / c.cs);
    c.maxSimplificationError = s.edgeMaxError;
    // The settings give a region's side in cells while Recast compares areas, hence the squares: 8
    // becomes 64 cells and 20 becomes 400.
    c.minRegionArea = s.regionMinSize * s.regionMinSize;
    c.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    c.maxVertsPerPoly = s.vertsPerPoly;
    // Recast wants this distance in world units, so 6 cells of 0.3 become 1.8. Zero turns the
    // height sampling off.
    c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : c.cs * s.detailSampleDistance;
    c.detailSampleMaxError = c.ch * s.detailSampleMaxError;
    // The border must be wider than the agent radius, so that erosion at a tile's edge sees the
    // same walls as the neighbouring tile does. The defaults give 2 + 3 = 5 cells.
    c.borderSize = c.walkableRadius + 3;

    int cellsX = 0, cellsZ = 0;
    rcCalcGridSize(grid.levelMin, grid.levelMax, c.cs, &cellsX, &cellsZ);
    // With tile size 0 the longer side of the level becomes the tile size, so both tile counts
    // below come out as 1. The 1 in the list keeps the divisor above zero.
    c.tileSize = s.tileSize > 0 ? s.tileSize : std::max({cellsX, cellsZ, 1});
    // Rounds up, so a partly filled last tile still counts: 65 cells at 64 per tile give (65 + 63)
    // / 64 = 2 tiles.
    grid.tilesX = std::max(1, (cellsX + c.tileSize - 1) / c.tileSize);
    grid.tilesZ = std::max(1, (cellsZ + c.tileSize - 1) / c.tileSize);
    grid.tileWorldSize = float(c.tileSize) * c.cs;
    // Every tile has the same square grid, border included on both sides: 64 + 2 * 5 = 74 cells
    // with the defaults.
    c.width = c.height = c.tileSize + c.borderSize * 2;
    return grid;
}

// Detour's 32-bit polygon references share 22 bits between the tile and the polygon within it.
dtNavMeshParams meshParams(const Grid& grid) {
    const long tiles = long(grid.tilesX) * long(grid.tilesZ);
    // The number of bits needed to number the tiles from 0 to tiles - 1. Five tiles give
    // bit_width(4) = 3 bits, so 8 slots; four tiles give bit_width(3) = 2 bits, so exactly 4
    // slots.
    const int tileBits = tiles <= 1 ? 0 : int(std::bit_width(static_cast<unsigned long>(tiles - 1)));
    // Fourteen tile bits leave 8 for polygons, which is 256 per tile. The other 10 bits of the
    // reference are Detour's salt, and its init refuses fewer than that.
    if (tileBits > 14) fail(std::to_string(tiles) + " tiles are too many; raise the tile size or the cell size");
    dtNavMeshParams p{};
    rcVcopy(p.orig, grid.levelMin);
    p.tileWidth = p.tileHeight = grid.tileWorldSize;
    p.maxTiles = 1 << tileBits;
    p.maxPolys = 1 << (22 - tileBits);
    return p;
}

class TileBuilder {
public:
    // Only references to the geometry, settings and grid are kept, so all three must outlive the
    // builder.
    TileBuilder(const NavMeshGeometry& g, const NavMeshBuildSettings& s, const Grid& grid)
        : geometry_(g), settings_(s), grid_(grid) {
        // Each triangle's extent on the ground plane, to pick out the triangles of a tile quickly.
        const size_t n = g.triangleCount();
        extents_.resize(n);
        for (size_t t = 0; t < n; ++t) {
            Extent& e = extents_[t];
            for (size_t v = 0; v < 3; ++v) {
                const float* p = &g.vertices[size_t(g.indices[t * 3 + v]) * 3];
                e.minX = std::min(e.minX, p[0]);
                e.maxX = std::max(e.maxX, p[0]);
                e.minZ = std::min(e.minZ, p[2]);
                e.maxZ = std::max(e.maxZ, p[2]);
            }
        }
    }

    // Detour's data for tile (tx, tz), or null when nothing in it is walkable.
    unsigned char* build(int tx, int tz, int& dataSize) {
        // The tile passes from voxels to compact spans, regions, contours, polygons and detail,
        // each stage reading the one before, so the order is fixed. A non-null result belongs to
        // the caller, who must dtFree it or hand it to Detour; dataSize is meaningful only then.
        rcConfig cfg = grid_.base;
        const float pad = float(cfg.borderSize) * cfg.cs;
        // The bounds are widened by the border on all four sides to match the grid's width. With
        // the defaults, tile 0 runs from 1.5 below levelMin to 20.7 above it, which is 22.2 units
        // or 74 cells of 0.3.
        cfg.bmin[0] = grid_.levelMin[0] + float(tx) * grid_.tileWorldSize - pad;
        cfg.bmin[1] = grid_.levelMin[1] - cfg.ch * 0.5f;  // see detourTile
        cfg.bmin[2] = grid_.levelMin[2] + float(tz) * grid_.tileWorldSize - pad;
        cfg.bmax[0] = grid_.levelMin[0] + float(tx + 1) * grid_.tileWorldSize + pad;
        cfg.bmax[1] = grid_.levelMax[1];
        cfg.bmax[2] = grid_.levelMin[2] + float(tz + 1) * grid_.tileWorldSize + pad;

        std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&log_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            fail("out of memory for the voxel grid");
        if (!rasterize(cfg, *solid)) return nullptr;

        // This filter makes low obstacles such as kerbs walkable again when the span beneath them
        // is walkable and within the climb. It has to run first, so that the ledge and headroom
        // filters also judge the spans it brought back.
        rcFilterLowHangingWalkableObstacles(&log_, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&log_, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&log_, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&log_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            fail("could not compact the voxel grid");
        // The compact field holds all that the later stages need, so the voxel grid is freed
        // before they allocate their own data.
        solid.reset();
        if (!rcErodeWalkableArea(&log_, cfg.walkableRadius, *chf)) fail("could not keep the mesh clear of walls");
        // Blocking after the erosion removes just the floor inside each outline; done before it,
        // every solid would also be widened by the agent radius. It must still come before the
        // partition, which makes regions from whatever is walkable by then.
        markSolids(*chf);
        partition(cfg, *chf);

        std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&log_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            fail("could not trace the walkable outlines");
        if (contours->nconts == 0) return nullptr;

        std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
        if (!polys || !rcBuildPolyMesh(&log_, *contours, cfg.maxVertsPerPoly, *polys)) fail("could not make polygons");
        if (polys->npolys == 0) return nullptr;
        // Polygons store their vertex indices in 16 bits, and 0xffff is reserved to mean no
        // vertex.
        if (polys->nverts >= 0xffff) fail("too many vertices in one tile; lower the tile size");
        std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
        if (!detail ||
            !rcBuildPolyMeshDetail(&log_, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
            fail("could not make the height detail");

        // Recast leaves the flags for the caller to fill in, and Detour's default query filter
        // passes over a polygon whose flags are 0. The flag is derived from the area, so it must
        // be set before the area is cleared; afterwards all polygons share area 0 and therefore
        // one travel cost.
        for (int i = 0; i < polys->npolys; ++i) {
            polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableArea : 0;
            polys->areas[i] = 0;
        }
        return detourTile(cfg, tx, tz, *polys, *detail, dataSize);
    }

private:
    struct Extent {
        // The extent starts inside out, so the first vertex replaces all four limits.
        float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
        float minZ = std::numeric_limits<float>::max(), maxZ = std::numeric_limits<float>::lowest();
    };

    // Voxelizes the triangles that reach the tile; false when none does.
    bool rasterize(const rcConfig& cfg, rcHeightfield& solid) {
        tris_.clear();
        for (size_t t = 0; t < extents_.size(); ++t) {
            const Extent& e = extents_[t];
            // Compares bounding rectangles only, so a triangle may be picked that misses the tile;
            // Recast clips it away later. Triangles that just touch the padded bounds are kept.
            if (e.maxX < cfg.bmin[0] || e.minX > cfg.bmax[0] || e.maxZ < cfg.bmin[2] || e.minZ > cfg.bmax[2]) continue;
            const int* tri = &geometry_.indices[t * 3];
            tris_.insert(tris_.end(), tri, tri + 3);
        }
        if (tris_.empty()) return false;
        const int count = int(tris_.size() / 3);
        const int vertexCount = int(geometry_.vertexCount());
        // Every triangle starts as not walkable, and Recast then marks those that face up within
        // the slope limit. The rest are voxelized all the same, which is how walls and undersides
        // block.
        areas_.assign(size_t(count), RC_NULL_AREA);
        rcMarkWalkableTriangles(&log_, cfg.walkableSlopeAngle, geometry_.vertices.data(), vertexCount, tris_.data(),
                                count, areas_.data());
        if (!rcRasterizeTriangles(&log_, geometry_.vertices.data(), vertexCount, tris_.data(), areas_.data(), count,
                                  solid, cfg.walkableClimb))
            fail("could not voxelize the level");
        return true;
    }

    // Floors inside a solid are not walkable; its roof (at its top) stays a floor.
    void markSolids(rcCompactHeightfield& chf) {
        for (const SolidVolume& v : geometry_.solids) {
            float outline[12];
            for (size_t i = 0; i < 4; ++i) {
                outline[i * 3] = v.footprint[i].x;
                // Recast tests only x and z of the outline; the height range is passed separately
                // below.
                outline[i * 3 + 1] = v.bottom;
                outline[i * 3 + 2] = v.footprint[i].y;
            }
            // Both limits drop by the climb plus one cell. That catches a floor lying at or
            // slightly under the solid's bottom and spares the roof. A box from 0 to 10 with the
            // default settings blocks heights from -0.65 to 9.35, so its roof at 10 stays
            // walkable.
            const float below = v.bottom - settings_.agentMaxClimb - chf.ch;
            const float underRoof = v.top - settings_.agentMaxClimb - chf.ch;
            if (underRoof > below) rcMarkConvexPolyArea(&log_, outline, 4, below, underRoof, RC_NULL_AREA, chf);
        }
    }

    void partition(const rcConfig& cfg, rcCompactHeightfield& chf) {
        // Stays false if the setting holds none of the listed values, so such a build fails
        // instead of going on without regions.
        bool ok = false;
        switch (settings_.partition) {
            case NavMeshPartition::Watershed:
                // Watershed alone needs the distance field, and needs it before the regions are
                // built.
                ok = rcBuildDistanceField(&log_, chf) &&
                     rcBuildRegions(&log_, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
                break;
            case NavMeshPartition::Monotone:
                ok = rcBuildRegionsMonotone(&log_, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
                break;
            case NavMeshPartition::Layers:
                // The layer method takes no merge area, so regionMergeSize has no effect here.
                ok = rcBuildLayerRegions(&log_, chf, cfg.borderSize, cfg.minRegionArea);
                break;
        }
        if (!ok) fail("could not split the walkable area into regions");
    }

    unsigned char* detourTile(const rcConfig& cfg, int tx, int tz, const rcPolyMesh& polys, rcPolyMeshDetail& detail,
                              int& dataSize) {
        // The parameters only point into polys and detail, which must stay alive until
        // dtCreateNavMeshData has copied them into the tile's own block.
        dtNavMeshCreateParams p{};
        p.verts = polys.verts;
        p.vertCount = polys.nverts;
        p.polys = polys.polys;
        p.polyAreas = polys.areas;
        p.polyFlags = polys.flags;
        p.polyCount = polys.npolys;
        p.nvp = polys.nvp;
        p.detailMeshes = detail.meshes;
        p.detailVerts = detail.verts;
        p.detailVertsCount = detail.nverts;
        p.detailTris = detail.tris;
        p.detailTriCount = detail.ntris;
        // Detour takes the agent's size in world units, so these are the settings themselves and
        // not the rounded cell counts in cfg.
        p.walkableHeight = settings_.agentHeight;
        p.walkableRadius = settings_.agentRadius;
        p.walkableClimb = settings_.agentMaxClimb;
        p.tileX = tx;
        // Detour's second tile coordinate runs along the world's z axis.
        p.tileY = tz;
        p.tileLayer = 0;
        // Voxels round every floor up to the top of its cell. The grid starts half a cell low, so a
        // floor lies half a cell under its voxel top wherever it is; lowering the polygons (cell units
        // from bmin) and the detail vertices (world units) by that half cell puts the mesh on the floor.
        const float sink = cfg.ch * 0.5f;
        // Recast has already taken the border off these bounds, so they are the tile's own extent,
        // unlike the padded ones in cfg.
        rcVcopy(p.bmin, polys.bmin);
        rcVcopy(p.bmax, polys.bmax);
        // For example, with levelMin at 0 and cells 0.2 high, the grid starts at -0.1. A floor at
        // 3.0 lies 15.5 cells up and rounds to 16, which is 3.1 in the world; taking off 0.1
        // brings it back to 3.0.
        p.bmin[1] -= sink;
        p.bmax[1] -= sink;
        for (int i = 0; i < detail.nverts; ++i) detail.verts[i * 3 + 1] -= sink;
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        if (!dtCreateNavMeshData(&p, &data, &dataSize)) fail("Detour refused a tile");
        return data;
    }

    const NavMeshGeometry& geometry_;
    const NavMeshBuildSettings& settings_;
    const Grid& grid_;
    // The log and the two scratch arrays below are shared by successive build calls, so one
    // builder must not work on two tiles at the same time.
    RecastLog log_;
    std::vector<Extent> extents_;
    std::vector<int> tris_;
    std::vector<unsigned char> areas_;
};

}  // namespace

NavMesh NavMesh::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    // Both checks come before any arithmetic, since makeGrid divides by the cell sizes and reads
    // the vertices unchecked.
    validate(settings);
    validate(geometry);
    Handle mesh(dtAllocNavMesh());
    if (!mesh) fail("out of memory");
    // Without triangles there are no bounds to compute, so the result is a valid mesh with room
    // for one tile and none added. The tile size is 1 because Detour divides by it.
    if (geometry.empty()) {
        dtNavMeshParams empty{};
        empty.tileWidth = empty.tileHeight = 1;
        empty.maxTiles = 1;
        empty.maxPolys = 1;
        if (dtStatusFailed(mesh->init(&empty))) fail("Detour could not make an empty mesh");
        return NavMesh(std::move(mesh));
    }

    const Grid grid = makeGrid(geometry, settings);
    const dtNavMeshParams params = meshParams(grid);
    if (dtStatusFailed(mesh->init(&params))) fail("Detour could not lay out the tiles");

    TileBuilder tiles(geometry, settings, grid);
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            int size = 0;
            unsigned char* data = tiles.build(tx, tz, size);
            // A tile with nothing walkable is simply left out of the mesh.
            if (!data) continue;
            // DT_TILE_FREE_DATA hands the block to the mesh, which frees it along with the tile.
            // If addTile fails, the block is still ours and has to be freed before throwing.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                fail("Detour could not add a tile");
            }
        }
    return NavMesh(std::move(mesh));
}

}  // namespace eng
