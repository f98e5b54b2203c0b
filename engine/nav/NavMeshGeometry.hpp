#pragma once
// The level geometry a navigation mesh is built from: a triangle soup, plus the solid insides of
// closed shapes (buildings), so that the floor enclosed by a building's walls never becomes a walkable
// island of its own.
//
// Triangles face the side from which (b - a) x (c - a) points: a floor faces up, a wall faces out.
// Only floors facing up and no steeper than the build's slope limit are walkable; every triangle
// blocks.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

// A vertical prism that is solid inside: no floor within it is walkable, except its top surface.
struct SolidVolume {
    std::array<Vec2, 4> footprint;  // convex outline on the ground plane, (x, z)
    float bottom = 0;
    float top = 0;
};

struct NavMeshGeometry {
    std::vector<float> vertices;  // x, y, z of each vertex
    std::vector<int> indices;     // three vertex indices per triangle
    std::vector<SolidVolume> solids;

    int addVertex(const Vec3& p);
    void addTriangle(int a, int b, int c);
    // A flat floor facing up, centred on `center`, `width` along x and `depth` along z.
    void addGroundQuad(const Vec3& center, float width, float depth);
    // A closed box (a building, a wall, a crate): its walls block, its roof is a floor, its inside is
    // solid. `size` is the full extent along the box's own axes; `yawDegrees` turns it about +y.
    void addBox(const Vec3& center, const Vec3& size, float yawDegrees = 0);

    size_t vertexCount() const { return vertices.size() / 3; }
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

}  // namespace eng
