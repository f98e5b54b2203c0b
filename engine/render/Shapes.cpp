#include "engine/render/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint32_t addVertex(Mesh& m, Vec3 position, Vec3 normal) {
    m.positions.push_back(position);
    m.normals.push_back(glm::normalize(normal));
    return uint32_t(m.positions.size() - 1);
}

void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// One ring of a surface of revolution about the y axis: its height, its distance from the axis and
// its normal as (outward, upward) components.
struct Ring {
    float y;
    float radius;  // 0 for a pole or a tip
    Vec2 normal;
};

// Joins rings given from the top down into a surface of revolution. A ring of radius 0 is a point, so
// next to it each segment is one triangle instead of two.
void addLathe(Mesh& m, const std::vector<Ring>& rings, int segments) {
    uint32_t first = uint32_t(m.positions.size());
    int columns = segments + 1;  // the seam is doubled so each side keeps its own column
    for (const Ring& r : rings)
        for (int j = 0; j < columns; ++j) {
            float phi = 2 * kPi * float(j) / float(segments);
            float c = std::cos(phi), s = std::sin(phi);
            addVertex(m, {r.radius * c, r.y, r.radius * s}, {r.normal.x * c, r.normal.y, r.normal.x * s});
        }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = first + uint32_t(i * columns + j), b = a + 1;
            uint32_t c = a + uint32_t(columns), d = c + 1;
            if (rings[i].radius > 0) addTriangle(m, a, b, c);
            if (rings[i + 1].radius > 0) addTriangle(m, b, d, c);
        }
}

// A flat disc at height y facing up (+y) or down.
void addDisc(Mesh& m, float y, float radius, int segments, bool up) {
    Vec3 normal = up ? kUp : -kUp;
    uint32_t centre = addVertex(m, {0, y, 0}, normal);
    for (int j = 0; j < segments; ++j) {
        float phi = 2 * kPi * float(j) / float(segments);
        addVertex(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, normal);
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t p = centre + 1 + uint32_t(j);
        uint32_t q = centre + 1 + uint32_t((j + 1) % segments);
        if (up)
            addTriangle(m, centre, q, p);
        else
            addTriangle(m, centre, p, q);
    }
}

// Rings of a half sphere of radius r centred at height `centreY`, from polar angle `from` to `to`.
void addSphereRings(std::vector<Ring>& rings, float r, float centreY, float from, float to, int steps, bool skipFirst) {
    for (int i = skipFirst ? 1 : 0; i <= steps; ++i) {
        float theta = from + (to - from) * float(i) / float(steps);
        bool pole = theta <= 0 || theta >= kPi;
        float s = pole ? 0.f : std::sin(theta), c = std::cos(theta);
        rings.push_back({centreY + r * c, r * s, {s, c}});
    }
}

}  // namespace

Mesh makeBox(Vec3 size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    // Each face: its normal and two edge directions u, v with cross(u, v) = normal.
    const Vec3 faces[6][3] = {
        {kRight, kUp, kForward},  {-kRight, kForward, kUp}, {kUp, kForward, kRight},
        {-kUp, kRight, kForward}, {kForward, kRight, kUp},  {-kForward, kUp, kRight},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1] * h, v = f[2] * h;
        Vec3 centre = n * h;
        uint32_t a = addVertex(m, centre - u - v, n);
        uint32_t b = addVertex(m, centre + u - v, n);
        uint32_t c = addVertex(m, centre + u + v, n);
        uint32_t d = addVertex(m, centre - u + v, n);
        addTriangle(m, a, b, c);
        addTriangle(m, a, c, d);
    }
    return m;
}

Mesh makeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Ring> profile;
    addSphereRings(profile, radius, 0, 0, kPi, rings, false);
    Mesh m;
    addLathe(m, profile, segments);
    return m;
}

Mesh makeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Mesh m;
    addLathe(m, {{h, radius, {1, 0}}, {-h, radius, {1, 0}}}, segments);
    addDisc(m, h, radius, segments, true);
    addDisc(m, -h, radius, segments, false);
    return m;
}

Mesh makeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Vec2 slant = glm::normalize(Vec2(height, radius));
    Mesh m;
    addLathe(m, {{h, 0, slant}, {-h, radius, slant}}, segments);
    addDisc(m, -h, radius, segments, false);
    return m;
}

Mesh makeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    float straight = std::max(0.f, height * 0.5f - radius);
    std::vector<Ring> profile;
    addSphereRings(profile, radius, straight, 0, kPi / 2, rings, false);
    // Without a straight part the two half spheres share their equator.
    addSphereRings(profile, radius, -straight, kPi / 2, kPi, rings, straight == 0);
    Mesh m;
    addLathe(m, profile, segments);
    return m;
}

void appendMesh(Mesh& into, const Mesh& piece, const Mat4& transform, const Vec4& color) {
    // What was there before without colours stays as it looked: white under the shape's colour.
    if (into.colors.size() != into.positions.size()) into.colors.resize(into.positions.size(), Vec4(1));
    const auto first = uint32_t(into.positions.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool pieceColoured = piece.hasColors();
    for (size_t i = 0; i < piece.positions.size(); ++i) {
        into.positions.push_back(Vec3(transform * Vec4(piece.positions[i], 1)));
        into.normals.push_back(glm::normalize(normalMatrix * piece.normals[i]));
        into.colors.push_back(pieceColoured ? piece.colors[i] * color : color);
    }
    // A mirroring transform turns the triangles inside out: their order is turned back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t t = 0; t + 2 < piece.indices.size(); t += 3) {
        const uint32_t a = first + piece.indices[t], b = first + piece.indices[t + 1], c = first + piece.indices[t + 2];
        into.indices.insert(into.indices.end(), mirrored ? std::initializer_list<uint32_t>{a, c, b}
                                                         : std::initializer_list<uint32_t>{a, b, c});
    }
}

Mesh makeTerrain(const HeightField& f) {
    Mesh m;
    if (f.columns < 2 || f.rows < 2 || f.heights.size() < size_t(f.columns) * size_t(f.rows)) return m;
    auto height = [&](int x, int z) { return f.at(std::clamp(x, 0, f.columns - 1), std::clamp(z, 0, f.rows - 1)); };
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            // The surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz); slopes by central differences.
            float dx = (height(x + 1, z) - height(x - 1, z)) / (float(std::min(x + 1, f.columns - 1) - std::max(x - 1, 0)) * f.cellSize);
            float dz = (height(x, z + 1) - height(x, z - 1)) / (float(std::min(z + 1, f.rows - 1) - std::max(z - 1, 0)) * f.cellSize);
            addVertex(m, {float(x) * f.cellSize, height(x, z), float(z) * f.cellSize}, {-dx, 1, -dz});
        }
    for (int z = 0; z + 1 < f.rows; ++z)
        for (int x = 0; x + 1 < f.columns; ++x) {
            uint32_t a = uint32_t(z * f.columns + x), b = a + 1;
            uint32_t c = a + uint32_t(f.columns), d = c + 1;
            addTriangle(m, a, c, b);
            addTriangle(m, b, c, d);
        }
    return m;
}

}  // namespace eng
