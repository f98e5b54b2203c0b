#pragma once
// How a level's geometry becomes a navigation mesh. Lengths are in world units unless a field says
// cells; the defaults suit a human-sized agent on a city level.

namespace eng {

// How Recast splits the walkable area into regions before it makes polygons. Watershed gives the
// best polygons; monotone is the fastest; layers sits between and copes best with thin tiles.
enum class NavMeshPartition { Watershed, Monotone, Layers };

struct NavMeshBuildSettings {
    float cellSize = 0.3f;        // horizontal voxel size
    float cellHeight = 0.2f;      // vertical voxel size
    float agentHeight = 2.0f;     // clearance an agent needs above the floor
    float agentRadius = 0.5f;     // the mesh keeps this far from walls (the widest agent of the level)
    float agentMaxClimb = 0.45f;  // highest step an agent walks up
    float agentMaxSlope = 45.f;   // steepest walkable floor, degrees
    int regionMinSize = 8;        // cells (per side): smaller islands are dropped
    int regionMergeSize = 20;     // cells (per side): smaller regions merge into their neighbours
    float edgeMaxLength = 12.f;   // longest polygon edge along a wall; 0 = unlimited
    float edgeMaxError = 1.3f;    // how far a simplified wall outline may stray from the voxels, cells
    int vertsPerPoly = 6;         // 3..6
    float detailSampleDistance = 6.f;  // cells between height samples of the detail mesh; < 0.9 = none
    float detailSampleMaxError = 1.f;  // cell heights the detail mesh may stray from the voxels
    int tileSize = 64;            // cells per tile side; 0 = the whole level in one tile
    NavMeshPartition partition = NavMeshPartition::Watershed;
};

}  // namespace eng
