#pragma once
// A triangle mesh as plain data: one normal per vertex and three indices per triangle. Triangles face
// outwards: for a triangle (a, b, c), cross(b - a, c - a) points out of the shape.

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace eng
