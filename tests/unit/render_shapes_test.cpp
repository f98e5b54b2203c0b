/*
 * Checks generated meshes by measuring their geometry instead of comparing stored vertex lists.
 * One helper walks the triangles for indices, normals and winding, and another adds up their area,
 * which is compared with the formula for the ideal shape. Closed shapes must also be centred on
 * the origin, because the facing test and the bounds both measure from there. Terrain and merged
 * meshes get their own tests, since they are open or lie away from the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Shapes.hpp"

using eng::Mesh;
using eng::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The cross product of two edges is as long as the parallelogram they span, so half of it is the
// triangle: edges (1,0,0) and (0,1,0) give length 1 and area 0.5.
float surfaceArea(const Mesh& m) {
    float area = 0;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        Vec3 a = m.positions[m.indices[3 * t]], b = m.positions[m.indices[3 * t + 1]], c = m.positions[m.indices[3 * t + 2]];
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

// Indices in range, unit normals, no flat triangles, every triangle facing the way its corners'
// normals say, and (for closed shapes around the origin) facing away from the centre.
void expectWellFormed(const Mesh& m, bool closedAroundOrigin) {
    // The order matters: counts and index ranges are checked before the loop below uses them to
    // read positions and normals. A failed ASSERT leaves only this helper, so the calling test
    // carries on.
    ASSERT_GT(m.vertexCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        uint32_t ia = m.indices[3 * t], ib = m.indices[3 * t + 1], ic = m.indices[3 * t + 2];
        Vec3 a = m.positions[ia], b = m.positions[ib], c = m.positions[ic];
        Vec3 face = glm::cross(b - a, c - a);
        // The length is twice the triangle's area. A triangle without area has no direction, so
        // this comes before the facing checks.
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t << " is flat";
        // A positive dot product means the winding and the corner's normal agree to within 90
        // degrees. Swapping two indices of a triangle would turn the sign.
        for (uint32_t v : {ia, ib, ic}) ASSERT_GT(glm::dot(face, m.normals[v]), 0.f) << "triangle " << t << " faces inwards";
        if (closedAroundOrigin) {
            // The triangle's middle, seen as a vector from the origin, stands for "outwards". That
            // holds only when the origin lies inside the shape, hence the flag.
            ASSERT_GT(glm::dot(face, (a + b + c) / 3.f), 0.f) << "triangle " << t << " faces the centre";
        }
    }
}

// The area is that of the ideal smooth shape; the half extent is the distance from the origin to
// the bounds along each axis.
struct ShapeCase {
    const char* label;
    Mesh mesh;
    float expectedArea;
    Vec3 halfExtent;
};

TEST(Shapes, EveryShapeIsWellFormedWithTheRightSizeAndArea) {
    const float r = 0.5f, h = 2.f;
    // The capsule's height includes its round ends: with h = 2 and r = 0.5 the straight part is 1
    // long, giving pi + pi = 2 pi. In the last case the straight part is gone and the area is that
    // of a sphere, yet no flat triangles may remain.
    const ShapeCase cases[] = {
        {"box", eng::makeBox({1, 2, 3}), 2 * (1 * 2 + 2 * 3 + 1 * 3), {0.5f, 1, 1.5f}},
        {"sphere", eng::makeSphere(r, 32, 16), 4 * kPi * r * r, {r, r, r}},
        {"cylinder", eng::makeCylinder(r, h, 32), 2 * kPi * r * h + 2 * kPi * r * r, {r, h / 2, r}},
        {"cone", eng::makeCone(r, h, 32), kPi * r * std::sqrt(r * r + h * h) + kPi * r * r, {r, h / 2, r}},
        {"capsule", eng::makeCapsule(r, h, 32, 8), 2 * kPi * r * (h - 2 * r) + 4 * kPi * r * r, {r, h / 2, r}},
        {"capsule as short as it is wide", eng::makeCapsule(r, 2 * r, 32, 8), 4 * kPi * r * r, {r, r, r}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expectWellFormed(c.mesh, true);
        // Flat facets lie inside the curve they follow, so the area falls slightly short; 32 sides
        // lose about 0.2% of a circle's circumference, well within the 2% allowed.
        EXPECT_NEAR(surfaceArea(c.mesh), c.expectedArea, 0.02f * c.expectedArea);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : c.mesh.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Checking both ends against the same half extent also proves that the shape is centred.
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(hi - c.halfExtent), Vec3(1e-4f))));
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(lo + c.halfExtent), Vec3(1e-4f))));
    }
}

TEST(Shapes, ABoxHasFourCornersAFaceAndTwoTrianglesEach) {
    Mesh box = eng::makeBox({2, 2, 2});
    // Six faces with four corners each: corners are not shared between faces, as each face needs
    // its own normal. The 36 indices are 6 faces x 2 triangles x 3.
    EXPECT_EQ(box.vertexCount(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
}

TEST(Shapes, TerrainFollowsItsHeightsAndFacesUp) {
    eng::HeightField slope{4, 3, 2.f, {}};
    // Heights are stored row by row with x running fastest, so each row is 0, 1, 2, 3: half the
    // distance along x, with cells 2 wide.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x) slope.heights.push_back(0.5f * float(x) * slope.cellSize);  // rises along +x
    Mesh m = eng::makeTerrain(slope);
    expectWellFormed(m, false);
    EXPECT_EQ(m.vertexCount(), 12u);
    // A grid of 4 by 3 points has 3 x 2 cells of two triangles each.
    EXPECT_EQ(m.triangleCount(), 2u * 3u * 2u);
    // Six cells of 2 x 2 ground, each stretched by sqrt(1 + 0.5 * 0.5) because of the slope.
    EXPECT_NEAR(surfaceArea(m), 6 * 4 * std::sqrt(1.25f), 1e-3f);
    Vec3 expectedNormal = glm::normalize(Vec3(-0.5f, 1, 0));
    for (const Vec3& n : m.normals) EXPECT_TRUE(eng::approxEqual(n, expectedNormal));
    // The last point is column 3, row 2: x = 3 * 2, height 3, z = 2 * 2.
    EXPECT_TRUE(eng::approxEqual(m.positions.back(), Vec3(6, 3, 4)));

    // A single column has no cells, so the mesh is empty although the five heights match the 1 x 5
    // grid.
    EXPECT_EQ(eng::makeTerrain({1, 5, 1.f, std::vector<float>(5, 0.f)}).vertexCount(), 0u);
    EXPECT_EQ(eng::makeTerrain({3, 3, 1.f, std::vector<float>(4, 0.f)}).vertexCount(), 0u) << "too few heights";
}

// Pieces merged into one mesh keep their place, their colour and their outward faces, a mirrored
// piece included; what was in the mesh before stays white.
TEST(Shapes, AppendedPiecesKeepTheirPlaceColourAndFacing) {
    Mesh merged = eng::makeBox({1, 1, 1});
    const eng::Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    eng::appendMesh(merged, eng::makeBox({1, 1, 1}), glm::translate(eng::Mat4(1), Vec3(5, 0, 0)), red);
    // A negative scale on one axis mirrors the piece and would turn its triangles inside out
    // unless their winding is reversed; the loop below catches that.
    eng::appendMesh(merged, eng::makeSphere(1, 8, 4), glm::scale(eng::Mat4(1), Vec3(-1, 2, 1)), blue);
    ASSERT_TRUE(merged.hasColors());
    EXPECT_EQ(merged.colors.front(), eng::Vec4(1));
    // Vertices 0 to 23 belong to the first box, so 24 is the first corner of the red one.
    EXPECT_EQ(merged.colors[24], red);
    EXPECT_EQ(merged.colors.back(), blue);
    EXPECT_TRUE(eng::approxEqual(merged.positions[24], Vec3(5.5f, -0.5f, -0.5f)));
    // Every piece faces out of its own centre: the boxes of theirs, the stretched, mirrored sphere of the origin.
    for (size_t t = 0; t < merged.triangleCount(); ++t) {
        const Vec3 a = merged.positions[merged.indices[3 * t]], b = merged.positions[merged.indices[3 * t + 1]],
                   c = merged.positions[merged.indices[3 * t + 2]];
        // Each box has 36 indices, so triangles 0 to 11 are the first box, 12 to 23 the moved one,
        // and the rest the sphere.
        const Vec3 centre = 3 * t < 36 ? Vec3(0) : 3 * t < 72 ? Vec3(5, 0, 0) : Vec3(0);
        const Vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-7f) continue;
        ASSERT_GT(glm::dot(face, (a + b + c) / 3.f - centre), 0.f) << "triangle " << t << " faces inwards";
        ASSERT_GT(glm::dot(face, merged.normals[merged.indices[3 * t]]), 0.f) << "triangle " << t;
    }
}

}  // namespace
