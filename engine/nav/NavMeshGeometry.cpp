#include "engine/nav/NavMeshGeometry.hpp"

namespace eng {

int NavMeshGeometry::addVertex(const Vec3& p) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
    return int(vertexCount()) - 1;
}

void NavMeshGeometry::addTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

void NavMeshGeometry::addGroundQuad(const Vec3& center, float width, float depth) {
    const float hx = width * 0.5f, hz = depth * 0.5f;
    const int a = addVertex(center + Vec3(-hx, 0, -hz));
    const int b = addVertex(center + Vec3(-hx, 0, hz));
    const int c = addVertex(center + Vec3(hx, 0, hz));
    const int d = addVertex(center + Vec3(hx, 0, -hz));
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void NavMeshGeometry::addBox(const Vec3& center, const Vec3& size, float yawDegrees) {
    const Quat turn = angleAxis(yawDegrees, kUp);
    const Vec3 h = size * 0.5f;
    // Corner i takes x from bit 0, y from bit 1, z from bit 2 (set = the positive side).
    auto local = [&](int i) { return Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z); };
    int corner[8];
    for (int i = 0; i < 8; ++i) corner[i] = addVertex(center + turn * local(i));
    auto face = [&](int a, int b, int c, int d) {  // a quad wound so that it faces out
        addTriangle(corner[a], corner[b], corner[c]);
        addTriangle(corner[a], corner[c], corner[d]);
    };
    face(2, 6, 7, 3);  // top (+y)
    face(0, 1, 5, 4);  // bottom (-y)
    face(1, 3, 7, 5);  // +x
    face(0, 4, 6, 2);  // -x
    face(4, 5, 7, 6);  // +z
    face(0, 2, 3, 1);  // -z

    SolidVolume solid;
    const int groundCorners[4] = {0, 1, 5, 4};  // once round the bottom face
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 p = center + turn * local(groundCorners[i]);
        solid.footprint[i] = Vec2(p.x, p.z);
    }
    solid.bottom = center.y - h.y;
    solid.top = center.y + h.y;
    solids.push_back(solid);
}

}  // namespace eng
