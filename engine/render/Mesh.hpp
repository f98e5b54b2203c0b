#pragma once
// A triangle mesh as plain data: one normal per vertex and three indices per triangle. Triangles face
// outwards: for a triangle (a, b, c), cross(b - a, c - a) points out of the shape.
//
// `colors` is either empty or one colour per vertex, multiplied with the shape's own colour: many
// differently coloured pieces (a soldier's kit, a street's props) then go to the screen as one mesh.

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    std::vector<Vec4> colors;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool hasColors() const { return !colors.empty() && colors.size() == positions.size(); }
};

}  // namespace eng
