#pragma once
// Hand-made shapes for the game's bodies, props and ground. Every shape is centred on the origin (the
// terrain starts at it) with +y up; curved shapes are cut into `segments` around the vertical axis.

#include <vector>

#include "engine/render/Mesh.hpp"

namespace eng {

Mesh makeBox(Vec3 size);
Mesh makeSphere(float radius, int segments = 24, int rings = 12);
Mesh makeCylinder(float radius, float height, int segments = 24);
Mesh makeCone(float radius, float height, int segments = 24);  // base at -height/2, tip at +height/2
// `height` is the whole length, caps included; a capsule shorter than its width is a sphere.
Mesh makeCapsule(float radius, float height, int segments = 24, int rings = 6);

// Adds `piece`, moved by `transform` and painted `color`, to `into`: many small pieces become one mesh
// (one draw). Pieces keep their own colours where they have them; `into` gets colours for all its
// vertices once any piece is added this way.
void appendMesh(Mesh& into, const Mesh& piece, const Mat4& transform, const Vec4& color = Vec4(1));

// Heights on a regular grid: `columns` along +x, `rows` along +z, row after row.
struct HeightField {
    int columns = 0;
    int rows = 0;
    float cellSize = 1;
    std::vector<float> heights;

    float at(int column, int row) const { return heights[size_t(row) * size_t(columns) + size_t(column)]; }
};

// The ground of a height field: it spans (columns - 1) x cellSize along +x and (rows - 1) x cellSize
// along +z from the origin. Empty when the grid is smaller than 2 x 2 or its heights do not fill it.
Mesh makeTerrain(const HeightField& field);

}  // namespace eng
