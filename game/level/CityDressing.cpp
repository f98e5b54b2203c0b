/*
 * Dresses a level with static meshes made in code: building trim and roof gear, pavements, props,
 * and a far landscape of land, water and blocks. buildCityDressing() drives it: Solids and
 * KeepClear are made from the level first and answer, in world space, whether a spot is taken or
 * too near people. The builders then gather simple shapes into MeshPiles, and drawn() turns a
 * finished pile into a scene object. Chance comes from hash01(), fed with names, indices and cell
 * numbers, so the result repeats. Levels without the City dressing get just their props.
 */
#include "game/level/CityDressing.hpp"

#include <spdlog/fmt/fmt.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Mat4;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// The storey height aimed at; FacadeBuilder::build() stretches or squeezes it so that whole
// storeys fill the wall.
constexpr float kFloorHeight = 3.4f;
constexpr float kClearOfPoints = 3.5f;     // no roof gear or lamp this close to where someone stands
constexpr float kClearOfWays = 2.2f;       // nor this close to the way between two such points
constexpr float kFarReach = 420.f;         // how far out the ground, the water and the skyline go
constexpr float kSkylineCell = 30.f;
constexpr float kSkylineMargin = 25.f;     // between the level's pieces and the first far block
constexpr int kSkylineTileCells = 4;       // far blocks drawn together: the view leaves out tiles it can't see
constexpr float kFacadeReach = 0.35f;      // a building's detail is drawn within this share of the draw distance

const Vec4 kStone{0.8f, 0.78f, 0.72f, 1};
const Vec4 kPavement{0.6f, 0.59f, 0.56f, 1};
const Vec4 kKerb{0.5f, 0.5f, 0.49f, 1};
const Vec4 kDarkMetal{0.16f, 0.17f, 0.18f, 1};
const Vec4 kGreyMetal{0.55f, 0.57f, 0.58f, 1};
const Vec4 kGlass{0.13f, 0.17f, 0.22f, 1};
const Vec4 kWood{0.42f, 0.29f, 0.18f, 1};
const Vec4 kTrunk{0.3f, 0.22f, 0.15f, 1};
const Vec4 kLeaves{0.3f, 0.45f, 0.22f, 1};

// A `k` above 1 brightens, as for the lid in waterTank(), so the channels are capped at 1; alpha
// is left as it is.
Vec4 shade(const Vec4& c, float k) { return {std::min(c.x * k, 1.f), std::min(c.y * k, 1.f), std::min(c.z * k, 1.f), c.w}; }
Vec4 mixed(const Vec4& a, const Vec4& b, float t) { return glm::mix(a, b, t); }

// A number in [0, 1) that depends only on its arguments: the same level dresses the same way every
// run, and the game's random draws are left alone.
float hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    // Unsigned arithmetic wraps, which the mixing relies on. The offsets on `b` and `c` keep
    // arguments left at 0 from dropping out of the mix.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24. It never
    // rounds up to 1, and callers may scale it to an index.
    return float(h >> 8) / float(1u << 24);
}

uint32_t hashOf(const std::string& s) {
    // FNV-1a over the bytes. The cast to uint8_t keeps characters above 127 from being
    // sign-extended, which would make the hash depend on whether char is signed.
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

eng::Quat yawRotation(float yaw) { return eng::eulerToQuat({0, yaw, 0}); }

// Pieces gathered into one mesh.
struct MeshPile {
    Mesh mesh;
    void box(const Vec3& centre, const Vec3& size, const Vec4& colour, float yaw = 0) {
        // The piece is turned about its own middle first and moved to `centre` after; the other
        // order would swing it round the pile's origin.
        const Mat4 m = glm::translate(Mat4(1), centre) * glm::mat4_cast(yawRotation(yaw));
        eng::appendMesh(mesh, eng::makeBox(size), m, colour);
    }
    void cylinder(const Vec3& centre, float radius, float height, const Vec4& colour, int segments = 10) {
        eng::appendMesh(mesh, eng::makeCylinder(radius, height, segments), glm::translate(Mat4(1), centre), colour);
    }
    void ball(const Vec3& centre, const Vec3& radii, const Vec4& colour) {
        const Mat4 m = glm::translate(Mat4(1), centre) * glm::scale(Mat4(1), radii);
        eng::appendMesh(mesh, eng::makeSphere(1, 9, 6), m, colour);
    }
    bool empty() const { return mesh.indices.empty(); }
};

// Where the level's people are: the points they stand on and the ways between them.
class KeepClear {
public:
    // The starting point and the firing positions of all steps make one path in step order, so the
    // legs from one step to the next are kept clear too. Doors and animals count as single points.
    // The other people get a path of their own from where they are placed.
    explicit KeepClear(const LevelData& level) {
        std::vector<Vec3> playerWay{level.PlayerStartingPoint.position};
        for (const StepData& step : level.steps) {
            playerWay.push_back(step.firingPosition.position);
            for (const RiflemanData& r : step.riflemen) rifleman(r);
            for (const CarData& c : step.cars) way(c.placement.position, c.path);
            for (const WalkerData& w : step.walkers) way(w.placement.position, w.path);
            for (const HelicopterData& h : step.helicopters) divers(h);
        }
        for (const HelicopterData& h : level.helicopters) divers(h);
        for (const DoorData& d : level.doors) points_.push_back(d.placement.position);
        for (const AnimalData& a : level.animals) points_.push_back(a.placement.position);
        // playerWay holds at least the starting point, so front() and begin() + 1 are valid even
        // for a level with no steps.
        way(playerWay.front(), {playerWay.begin() + 1, playerWay.end()});
    }

    // Distances are taken in three dimensions, so height counts: a person in the street doesn't
    // keep gear off a roof 20 above. The ends of a way are points as well and so get the wider
    // clearance.
    bool near(const Vec3& p) const {
        for (const Vec3& q : points_)
            if (glm::distance(p, q) < kClearOfPoints) return true;
        for (const auto& [a, b] : ways_)
            if (distanceToSegment(p, a, b) < kClearOfWays) return true;
        return false;
    }

private:
    static float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
        const Vec3 ab = b - a;
        // `t` is the place along the segment nearest to `p`, held between its ends. With a =
        // (0,0,0), b = (10,0,0) and p = (12,0,1) it is 120 / 100, clamped to 1, and the distance
        // is taken to `b`: about 2.24. When both ends coincide, 0 is used, which avoids dividing
        // by zero.
        const float t = glm::dot(ab, ab) > 1e-6f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
        return glm::distance(p, a + ab * t);
    }
    // Joins the points in their order: A, B and C give three points and the ways AB and BC. With
    // an empty list only `from` is kept clear.
    void way(const Vec3& from, const std::vector<Vec3>& points) {
        points_.push_back(from);
        Vec3 last = from;
        for (const Vec3& p : points) {
            points_.push_back(p);
            ways_.push_back({last, p});
            last = p;
        }
    }
    // Both paths start from the placement, so they are two separate branches, not one path run
    // through the other.
    void rifleman(const RiflemanData& r) {
        way(r.placement.position, r.AlertPoints);
        way(r.placement.position, r.WalkingPoints);
    }
    // Takes in where the divers are to stand and walk; the helicopter's own position doesn't
    // count.
    void divers(const HelicopterData& h) {
        for (const SkyDiverData& d : h.skyDivers) {
            way(d.AlertPos, d.rifleman.AlertPoints);
        }
    }

    std::vector<Vec3> points_;
    std::vector<std::pair<Vec3, Vec3>> ways_;
};

// The level's solid pieces as boxes, to keep detail from running into them.
class Solids {
public:
    // Keeps a reference, so the level must outlive this object.
    explicit Solids(const LevelData& level) : level_(level) {}

    // Whether `p` (world) lies inside a piece other than `except`.
    bool inside(const Vec3& p, const GeometryPiece* except = nullptr, float grow = 0) const {
        for (const GeometryPiece& g : level_.geometry) {
            // `except` is matched by address, so it must point at the element in level.geometry
            // itself; a copy of the piece would not be left out. Water never blocks anything.
            if (&g == except || g.kind == PieceKind::Water) continue;
            if (g.kind == PieceKind::Ramp) {
                const Vec3 ab = g.to - g.from;
                const float t = std::clamp(glm::dot(p - g.from, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
                // A ramp is taken as a round bar about the line between its ends: half its width
                // plus 0.4, so a ramp 3 wide blocks everything within 1.9 of that line.
                if (glm::distance(p, g.from + ab * t) < g.size.x * 0.5f + 0.4f + grow) return true;
                continue;
            }
            // Undoing the piece's yaw turns the test into one against an axis-aligned box.
            const Vec3 local = glm::inverse(yawRotation(g.yaw)) * (p - g.position);
            const Vec3 h = g.size * 0.5f + Vec3(grow);
            const bool slab = g.kind == PieceKind::Ground;
            // A ground piece hangs down from its position, which is its top; other pieces stand up
            // from theirs. A ground piece 1 thick fills -1 to 0, a building 10 high fills 0 to 10.
            // The comparisons below are strict, so a point lying right on the ground is not inside
            // it.
            const float bottom = slab ? -g.size.y - grow : -grow;
            const float top = slab ? grow : g.size.y + grow;
            if (std::abs(local.x) < h.x && std::abs(local.z) < h.z && local.y > bottom && local.y < top) return true;
        }
        return false;
    }

private:
    const LevelData& level_;
};

// One wall of a building, in the building's own space.
struct Face {
    Vec3 normal;  // out of the wall
    Vec3 along;   // left to right as one faces the wall
    float half;   // distance of the wall from the middle
    float length;
};

// A wall's length comes from one side of the building and its distance from the middle from the
// other: the two walls facing along z are size.x long and size.z / 2 out.
std::vector<Face> facesOf(const Vec3& size) {
    return {{{0, 0, 1}, {-1, 0, 0}, size.z * 0.5f, size.x},
            {{0, 0, -1}, {1, 0, 0}, size.z * 0.5f, size.x},
            {{1, 0, 0}, {0, 0, 1}, size.x * 0.5f, size.z},
            {{-1, 0, 0}, {0, 0, -1}, size.x * 0.5f, size.z}};
}

// A slab on a wall: `u` along it, `y` up, `w` x `h`, standing out from `from` to `to` metres.
void plate(MeshPile& pile, const Face& f, float u, float y, float w, float h, float from, float to, const Vec4& colour) {
    // `from` and `to` count outwards from the wall's surface, and negative values reach in over
    // the roof. For a wall 10 from the middle, 0 to 0.9 gives a slab 0.9 thick centred 10.45 out.
    const Vec3 centre = f.normal * (f.half + (from + to) * 0.5f) + f.along * u + Vec3(0, y, 0);
    // `along` and `normal` can point down an axis, which would give negative sizes; abs() mends
    // that. It works because the walls lie square to the axes here, with the building's yaw
    // applied elsewhere.
    const Vec3 size = glm::abs(f.along * w + Vec3(0, h, 0) + f.normal * (to - from));
    pile.box(centre, size, colour);
}

// --- roof gear and street furniture (positions in the pile's space) --------------------------------

void vent(MeshPile& p, const Vec3& at, float turn) {
    p.box(at + Vec3(0, 0.3f, 0), {0.7f, 0.6f, 0.7f}, kGreyMetal, turn);
    p.box(at + Vec3(0, 0.68f, 0), {0.9f, 0.08f, 0.9f}, shade(kGreyMetal, 0.8f), turn);
}

void airConditioner(MeshPile& p, const Vec3& at, float turn) {
    p.box(at + Vec3(0, 0.45f, 0), {1.3f, 0.9f, 0.8f}, {0.72f, 0.73f, 0.72f, 1}, turn);
    // The case is 0.8 deep, so its front is at 0.4. Centred at 0.41, the thin panel stands just
    // proud of it instead of sharing its surface.
    const Vec3 front = yawRotation(turn) * Vec3(0, 0, 0.41f);
    p.box(at + front + Vec3(0, 0.45f, 0), {0.7f, 0.7f, 0.04f}, kDarkMetal, turn);
}

void waterTank(MeshPile& p, const Vec3& at) {
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.8f, 0.8f}) p.box(at + Vec3(x, 0.6f, z), {0.12f, 1.2f, 0.12f}, kDarkMetal);
    // The parts stack up: legs to 1.2, the tank from there to 3.4, and the lid on top to 3.7.
    p.cylinder(at + Vec3(0, 2.3f, 0), 1.25f, 2.2f, {0.45f, 0.34f, 0.24f, 1}, 14);
    p.cylinder(at + Vec3(0, 3.55f, 0), 1.3f, 0.3f, shade(kDarkMetal, 1.4f), 14);
}

void antenna(MeshPile& p, const Vec3& at) {
    p.box(at + Vec3(0, 0.1f, 0), {0.6f, 0.2f, 0.6f}, kDarkMetal);
    p.cylinder(at + Vec3(0, 2.5f, 0), 0.05f, 5, kDarkMetal, 6);
    for (float y : {3.5f, 4.3f}) p.box(at + Vec3(0, y, 0), {1.6f, 0.05f, 0.05f}, kDarkMetal);
    p.box(at + Vec3(0, 5.05f, 0), {0.12f, 0.12f, 0.12f}, {0.85f, 0.15f, 0.1f, 1});
}

void lampPost(MeshPile& p, const Vec3& at, float turn) {
    // The arm and the lamp hang out along +z turned by `turn`; pavementRound() works out its yaw
    // with this in mind.
    const Vec3 out = yawRotation(turn) * Vec3(0, 0, 1);
    p.cylinder(at + Vec3(0, 0.2f, 0), 0.14f, 0.4f, kDarkMetal, 8);
    p.cylinder(at + Vec3(0, 2.6f, 0), 0.07f, 5.2f, kDarkMetal, 8);
    p.box(at + out * 0.45f + Vec3(0, 5.15f, 0), {0.08f, 0.08f, 0.9f}, kDarkMetal, turn);
    p.box(at + out * 0.85f + Vec3(0, 5.05f, 0), {0.3f, 0.14f, 0.45f}, {0.95f, 0.92f, 0.78f, 1}, turn);
}

void bench(MeshPile& p, const Vec3& at, float turn) {
    // Offsets have to be turned by `q` as well as the boxes themselves, or the parts would come
    // apart at any yaw but 0.
    const eng::Quat q = yawRotation(turn);
    p.box(at + q * Vec3(0, 0.45f, 0), {1.8f, 0.06f, 0.45f}, kWood, turn);
    p.box(at + q * Vec3(0, 0.75f, -0.22f), {1.8f, 0.4f, 0.05f}, kWood, turn);
    for (float x : {-0.75f, 0.75f}) p.box(at + q * Vec3(x, 0.3f, -0.05f), {0.07f, 0.6f, 0.5f}, kDarkMetal, turn);
}

void parkedCar(MeshPile& p, const Vec3& at, float turn, const Vec4& paint) {
    const eng::Quat q = yawRotation(turn);
    p.box(at + q * Vec3(0, 0.6f, 0), {1.8f, 0.65f, 4.2f}, paint, turn);
    p.box(at + q * Vec3(0, 1.15f, -0.2f), {1.6f, 0.5f, 2.2f}, kGlass, turn);
    p.box(at + q * Vec3(0, 1.42f, -0.2f), {1.62f, 0.06f, 2.0f}, paint, turn);
    for (float z : {2.11f, -2.11f}) p.box(at + q * Vec3(0, 0.55f, z), {1.7f, 0.18f, 0.06f}, kDarkMetal, turn);  // bumpers
    for (float x : {-0.6f, 0.6f}) p.box(at + q * Vec3(x, 0.72f, 2.1f), {0.3f, 0.12f, 0.04f}, {0.95f, 0.95f, 0.85f, 1}, turn);
    // The cylinder stands along y; the 90 degrees about z lay it on its side with its axis across
    // the car, and `q` then turns it with the body. The wheels' radius equals the height of their
    // centres, so they rest on the ground.
    const Mat4 wheelTurn = glm::mat4_cast(q * eng::eulerToQuat({0, 0, 90}));
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.3f, 1.3f})
            eng::appendMesh(p.mesh, eng::makeCylinder(0.34f, 0.24f, 10),
                            glm::translate(Mat4(1), at + q * Vec3(x, 0.34f, z)) * wheelTurn, {0.07f, 0.07f, 0.07f, 1});
}

void tree(MeshPile& trunks, MeshPile& crowns, const Vec3& at, uint32_t seed) {
    // Height runs from 3.5 to just under 5.5. The trunk takes 0.6 of it and the main crown is
    // centred at 0.75, reaching down past the trunk's top for every height and radius drawn here,
    // so no gap shows between them.
    const float h = 3.5f + 2.f * hash01(seed, 1);
    trunks.cylinder(at + Vec3(0, h * 0.3f, 0), 0.16f, h * 0.6f, kTrunk, 7);
    // The crown is white in the mesh: the shape's colour (a season's leaves) colours it.
    const float r = 1.4f + 0.6f * hash01(seed, 2);
    crowns.ball(at + Vec3(0, h * 0.75f, 0), {r, r * 1.1f, r}, Vec4(1));
    crowns.ball(at + Vec3(r * 0.45f, h * 0.62f, r * 0.2f), Vec3(r * 0.7f), Vec4(0.88f, 0.9f, 0.86f, 1));
    crowns.ball(at + Vec3(-r * 0.35f, h * 0.68f, -r * 0.3f), Vec3(r * 0.75f), Vec4(0.94f, 0.96f, 0.92f, 1));
}

Vec4 carPaint(uint32_t seed) {
    const Vec4 paints[] = {{0.6f, 0.08f, 0.07f, 1}, {0.12f, 0.2f, 0.45f, 1}, {0.82f, 0.82f, 0.8f, 1},
                           {0.1f, 0.1f, 0.11f, 1},  {0.45f, 0.47f, 0.5f, 1}, {0.2f, 0.36f, 0.25f, 1}};
    // The hash is below 1, so the product picks one of the six paints: 0.7 gives 4.2 and so index
    // 4.
    return paints[size_t(hash01(seed, 7) * 6) % 6];
}

// --- a building's façades -------------------------------------------------------------------------

class FacadeBuilder {
public:
    // The building and both helpers are held by reference and must outlive the builder. The seed
    // comes from the name alone, so renaming a building changes its shade and its roof gear.
    FacadeBuilder(const GeometryPiece& b, const Solids& solids, const KeepClear& clear)
        : b_(b), solids_(solids), clear_(clear), seed_(hashOf(b.name)) {}

    // Gives the mesh in the building's own space; the caller places it with the piece's position
    // and yaw. The storeys and the trim colour must be set before the walls are done, since
    // doors(), ledges() and parapet() read them. The mesh is moved out at the end, so call it once
    // per builder.
    Mesh build() {
        const float h = b_.size.y;
        // A wall 10 high gives 10 / 3.4 = 2.94, rounded to 3 storeys of 3.33 each; a very low one
        // still counts as one storey.
        floors_ = std::max(1, int(std::round(h / kFloorHeight)));
        floorHeight_ = h / float(floors_);
        const float wallShade = 0.8f + 0.1f * hash01(seed_, 3);
        trim_ = mixed(shade(b_.color, wallShade), kStone, 0.55f);
        for (const Face& f : facesOf(b_.size)) {
            // Walls shorter than this get no door or ledges, though parapet() goes through the
            // walls again and still edges the roof above them.
            if (f.length < 2.5f) continue;
            doors(f);
            ledges(f);
        }
        parapet();
        roofGear();
        return std::move(pile_.mesh);
    }

private:
    // The pile is in the building's space but Solids and KeepClear work in the world's, so
    // positions pass through here for tests and never for drawing.
    Vec3 world(const Vec3& local) const { return b_.position + yawRotation(b_.yaw) * local; }

    // Whether a spot just out from a wall is open air (no neighbour built against it).
    bool open(const Face& f, float u, float y) const {
        // The building itself is left out of the test, so the 0.4 step out only has to find other
        // pieces.
        return !solids_.inside(world(f.normal * (f.half + 0.4f) + f.along * u + Vec3(0, y, 0)), &b_);
    }

    // The windows themselves are the renderer's (ShapeRenderer::facadeBox); a door on the ground floor of
    // a long side, in the middle column, stands out of the wall.
    void doors(const Face& f) {
        if (f.length < 10 || floors_ < 2) return;
        // A wall 12 long gets 3 columns of 4 and its door at u = 0. One 15 long gets 4 columns of
        // 3.75, and as 4 / 2 picks the third, the door is at 1.875, half a column off the middle.
        const int columns = std::max(1, int((f.length - 1.f) / 3.2f));
        const float spacing = f.length / float(columns);
        const float u = -f.length * 0.5f + spacing * (float(columns / 2) + 0.5f);
        if (open(f, u, floorHeight_ * 0.5f)) doorway(f, u);
    }

    void doorway(const Face& f, float u) {
        // The layers stand out by different amounts so that they don't share a surface: the dark
        // strip down the middle, at 0.07, shows in front of the door at 0.04.
        plate(pile_, f, u, 1.25f, 1.6f, 2.5f, 0, 0.04f, kWood);
        plate(pile_, f, u, 1.25f, 0.05f, 2.4f, 0, 0.07f, shade(kWood, 0.7f));
        plate(pile_, f, u, 2.75f, 2.4f, 0.14f, 0, 0.9f, kDarkMetal);  // a canopy over it
        plate(pile_, f, u, 3.1f, 2.2f, 0.45f, 0, 0.06f, {0.85f, 0.83f, 0.75f, 1});  // the name board
    }

    void ledges(const Face& f) {
        // The extra length carries a ledge 0.15 past each corner, a little more than the 0.12 it
        // stands out, so the ledges of two walls meet round the corner.
        const float l = f.length + 0.3f;
        // Ledges lie between storeys, so the count starts at 1 and a building of one storey has
        // none.
        for (int floor = 1; floor < floors_; ++floor)
            plate(pile_, f, 0, float(floor) * floorHeight_, l, 0.16f, 0, 0.12f, trim_);
        // Centred half its height below the roof, so its top is level with the roof and the
        // parapet starts right on it.
        plate(pile_, f, 0, b_.size.y - 0.18f, f.length + 0.4f, 0.36f, 0, 0.2f, trim_);  // cornice
        plate(pile_, f, 0, 0.35f, f.length + 0.1f, 0.7f, 0, 0.05f, shade(b_.color, 0.6f));  // plinth
    }

    // Round the roof's edge, in pieces; left out where another piece joins the roof or someone stands.
    void parapet() {
        const float top = b_.size.y;
        if (top < 3) return;
        for (const Face& f : facesOf(b_.size)) {
            // Short pieces let a gap open just where it is needed. A wall 10 long gets 2 pieces of
            // 5, one of 12 gets 3 of 4.
            const int pieces = std::max(1, int(f.length / 4));
            const float step = f.length / float(pieces);
            for (int i = 0; i < pieces; ++i) {
                const float u = -f.length * 0.5f + step * (float(i) + 0.5f);
                // One probe over the roof and one beyond the wall, both just above roof level: the
                // outer finds a neighbour or ramp that meets the roof from outside, the inner
                // something on the roof itself. Only the inner one is tested against people.
                const Vec3 inner = f.normal * (f.half - 0.6f) + f.along * u + Vec3(0, top + 0.3f, 0);
                const Vec3 outer = f.normal * (f.half + 0.5f) + f.along * u + Vec3(0, top + 0.3f, 0);
                if (solids_.inside(world(outer), &b_) || solids_.inside(world(inner), &b_) || clear_.near(world(inner)))
                    continue;
                // The negative range sets the parapet inside the wall's line, on the roof. Each
                // piece is 0.02 longer than its step, so neighbours overlap and no seam shows; the
                // coping above is wider by 0.04 on both sides.
                plate(pile_, f, u, top + 0.22f, step + 0.02f, 0.44f, -0.3f, 0, shade(trim_, 0.9f));
                plate(pile_, f, u, top + 0.46f, step + 0.02f, 0.05f, -0.34f, 0.04f, trim_);
            }
        }
    }

    void roofGear() {
        const Vec3 s = b_.size;
        if (s.y < 3 || s.x < 6 || s.z < 6) return;
        bool tank = false, mast = false;
        const float cell = 5.5f;
        // Leaves 2 free along each edge and cuts the rest into whole cells. A side of 20 gives 16
        // / 5.5, so 2 cells; a side under 9.5 gives none and the roof stays bare.
        const int nx = int((s.x - 4) / cell), nz = int((s.z - 4) / cell);
        for (int ix = 0; ix < nx; ++ix)
            for (int iz = 0; iz < nz; ++iz) {
                // One draw settles both whether a cell is filled, about two in five, and what goes
                // there. The 101 keeps the third argument off 0, which the wall's shade uses, so
                // the two draws stay apart.
                const float r = hash01(seed_, uint32_t(ix), uint32_t(iz) + 101);
                if (r > 0.4f) continue;
                const Vec3 local{-s.x * 0.5f + 2 + cell * (float(ix) + 0.5f), s.y,
                                 -s.z * 0.5f + 2 + cell * (float(iz) + 0.5f)};
                const Vec3 at = world(local);
                // The second height catches points given at body level rather than at the feet.
                // Other pieces must stay a further 1 away, since the gear is wider than the single
                // point tested.
                if (clear_.near(at) || clear_.near(at + Vec3(0, 1.5f, 0)) || solids_.inside(at + Vec3(0, 0.5f, 0), &b_, 1.f))
                    continue;
                // `r` is at most 0.4 here, so this spreads the turn over 0 to 360 degrees without
                // another draw.
                const float turn = r * 900.f;
                // There is one tank and one mast at most, and later cells with a matching draw
                // fall through: on a 20 x 15 roof the first 0.05 gives the tank and the next an
                // air conditioner, while a second 0.36 gives a vent.
                if (!tank && s.x * s.z > 250 && r < 0.08f) {
                    waterTank(pile_, local);
                    tank = true;
                } else if (!mast && r > 0.34f) {
                    antenna(pile_, local);
                    mast = true;
                } else if (r < 0.22f) {
                    airConditioner(pile_, local, turn);
                } else {
                    vent(pile_, local, turn);
                }
            }
    }

    const GeometryPiece& b_;
    const Solids& solids_;
    const KeepClear& clear_;
    uint32_t seed_;
    MeshPile pile_;
    int floors_ = 1;
    float floorHeight_ = kFloorHeight;
    Vec4 trim_{1};
};

// --- the street ----------------------------------------------------------------------------------

// The ground piece a building stands on (its base at that piece's top), if any.
const GeometryPiece* groundUnder(const LevelData& level, const GeometryPiece& b) {
    // A ground piece's position is its top and a building's is its base, so the two heights can be
    // compared directly, with 0.3 of slack. Only the building's middle has to lie over the piece,
    // and the first match wins.
    for (const GeometryPiece& g : level.geometry) {
        if (g.kind != PieceKind::Ground || std::abs(g.position.y - b.position.y) > 0.3f) continue;
        const Vec3 local = glm::inverse(yawRotation(g.yaw)) * (b.position - g.position);
        if (std::abs(local.x) < g.size.x * 0.5f && std::abs(local.z) < g.size.z * 0.5f) return &g;
    }
    return nullptr;
}

void pavementRound(MeshPile& street, const LevelData& level, const GeometryPiece& b, const Solids& solids,
                   const KeepClear& clear) {
    constexpr float kWidth = 2.6f, kHeight = 0.1f;
    const eng::Quat q = yawRotation(b.yaw);
    int lamp = 0;
    for (const Face& f : facesOf(b.size)) {
        const int pieces = std::max(1, int(f.length / 5));
        // The run goes on past both ends by the pavement's width to fill the corners. A wall 10
        // long makes 15.2 in 2 pieces of 7.6.
        const float step = (f.length + 2 * kWidth) / float(pieces);
        for (int i = 0; i < pieces; ++i) {
            const float u = -(f.length + 2 * kWidth) * 0.5f + step * (float(i) + 0.5f);
            const Vec3 mid = f.normal * (f.half + kWidth * 0.5f) + f.along * u;
            const Vec3 at = b.position + q * mid;
            // Tested 0.5 up, clear of the ground's surface, so that only something standing there
            // leaves the piece out, along with its kerb and its turn for a lamp.
            if (solids.inside(at + Vec3(0, 0.5f, 0), &b)) continue;
            const Vec3 size = glm::abs(f.along * (step + 0.01f) + Vec3(0, kHeight, 0) + f.normal * kWidth);
            street.box(at + Vec3(0, kHeight * 0.5f, 0), size, kPavement, b.yaw);
            const Vec3 kerbAt = b.position + q * (f.normal * (f.half + kWidth + 0.1f) + f.along * u);
            // The kerb is 0.14 high against the pavement's 0.1, so it shows as a raised rim.
            const Vec3 kerbSize = glm::abs(f.along * (step + 0.01f) + Vec3(0, 0.14f, 0) + f.normal * 0.2f);
            street.box(kerbAt + Vec3(0, 0.07f, 0), kerbSize, kKerb, b.yaw);
            // A lamp every other piece along the kerb, clear of people and of other pieces.
            if (++lamp % 3 == 0) {
                const Vec3 post = b.position + q * (f.normal * (f.half + kWidth - 0.35f) + f.along * u);
                // The probe is 2 up the post and grown by 0.5, which keeps the post from standing
                // tight against a neighbouring wall.
                if (!clear.near(post) && !solids.inside(post + Vec3(0, 2, 0), &b, 0.5f))
                    lampPost(street, post, b.yaw + glm::degrees(std::atan2(f.normal.x, f.normal.z)) + 180);
            }
        }
    }
    (void)level;
}

// The edges of the ground slabs: a stone edge where the ground ends (a quay, a kerb).
void groundEdges(MeshPile& street, const GeometryPiece& g) {
    // The strips are 0.4 wide and centred 0.2 in from the slab's sides, so their outer faces are
    // flush with it. They rest on the slab's position, which is its top.
    const eng::Quat q = yawRotation(g.yaw);
    const Vec3 s = g.size;
    const struct {
        Vec3 offset, size;
    } edges[] = {{{0, 0, s.z * 0.5f - 0.2f}, {s.x, 0.16f, 0.4f}},
                 {{0, 0, -s.z * 0.5f + 0.2f}, {s.x, 0.16f, 0.4f}},
                 {{s.x * 0.5f - 0.2f, 0, 0}, {0.4f, 0.16f, s.z}},
                 {{-s.x * 0.5f + 0.2f, 0, 0}, {0.4f, 0.16f, s.z}}};
    for (const auto& e : edges) street.box(g.position + q * e.offset + Vec3(0, 0.08f, 0), e.size, kKerb, g.yaw);
}

// Props stand exactly where the level puts them, with no test against people or other pieces. The
// index seeds a tree's size and the paint of a car that has no colour set, so reordering the props
// changes how they look.
void placeProp(MeshPile& street, MeshPile& crowns, const PropData& prop, uint32_t index) {
    const Vec3 at = prop.placement.position;
    const float yaw = prop.placement.yaw;
    switch (prop.kind) {
        case PropKind::LampPost: lampPost(street, at, yaw); break;
        case PropKind::Bench: bench(street, at, yaw); break;
        case PropKind::Tree: tree(street, crowns, at, index * 7919u + 17); break;
        case PropKind::ParkedCar: parkedCar(street, at, yaw, prop.color.value_or(carPaint(index))); break;
        case PropKind::WaterTank: waterTank(street, at); break;
        case PropKind::Antenna: antenna(street, at); break;
        case PropKind::Vent: vent(street, at, yaw); break;
    }
}

// --- beyond the play area ------------------------------------------------------------------------

struct Bounds {
    // Starts inside out, so the first point added sets both ends and valid() stays false until
    // then.
    Vec2 min{1e9f}, max{-1e9f};
    void add(const Vec3& p) {
        min = glm::min(min, Vec2(p.x, p.z));
        max = glm::max(max, Vec2(p.x, p.z));
    }
    bool valid() const { return min.x <= max.x; }
};

Bounds boundsOf(const LevelData& level) {
    Bounds out;
    for (const GeometryPiece& g : level.geometry) {
        // A ramp is described by its two ends, so those are taken instead of position and size;
        // its width is not counted.
        if (g.kind == PieceKind::Ramp) {
            out.add(g.from);
            out.add(g.to);
            continue;
        }
        const eng::Quat q = yawRotation(g.yaw);
        // All four corners are needed because a turned piece reaches further than its size says: a
        // 10 x 10 piece at 45 degrees spans about 14.1.
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) out.add(g.position + q * Vec3(g.size.x * x, 0, g.size.z * z));
    }
    return out;
}

// A river carried on past the level: a water piece lying along x or z, as the band it runs in.
struct Band {
    bool alongX;
    float from, to;  // across the band
    float surface;
    Vec4 color;
    std::string material;
};

std::vector<Band> riversOf(const LevelData& level) {
    std::vector<Band> out;
    for (const GeometryPiece& g : level.geometry) {
        if (g.kind != PieceKind::Water) continue;
        // Half turns don't matter to a band, so 270 comes down to 90. Water within a degree of
        // either axis can be carried on; water lying at a slant is left out.
        const float turn = std::fmod(std::abs(g.yaw), 180.f);
        const bool square = turn < 1 || turn > 179;
        const bool quarter = std::abs(turn - 90) < 1;
        if (!square && !quarter) continue;
        // Half the width, so the test below compares length with the full width: 60 x 20 is a
        // river, while water shorter than it is wide is not.
        const float across = (square ? g.size.z : g.size.x) * 0.5f;
        const float lengthwise = square ? g.size.x : g.size.z;
        if (lengthwise < across * 2) continue;  // a pond, not a river
        const bool alongX = square;
        const float centre = alongX ? g.position.z : g.position.x;
        out.push_back({alongX, centre - across, centre + across, g.position.y, g.color, g.material});
    }
    return out;
}

bool inBand(const std::vector<Band>& rivers, const Vec2& p, float margin) {
    for (const Band& b : rivers) {
        // A Vec2 on the ground holds z in its y, so the position across a band along x is p.y.
        const float v = b.alongX ? p.y : p.x;
        if (v > b.from - margin && v < b.to + margin) return true;
    }
    return false;
}

// An axis-aligned rectangle on the ground (x, z).
struct Rect {
    Vec2 min, max;
    // Negative extents count as empty too, and subtract() relies on that: where the hole reaches
    // past a side of `r`, the piece for that side comes out inverted and is dropped.
    bool empty() const { return max.x - min.x < 0.5f || max.y - min.y < 0.5f; }
};

// What is left of `r` with `hole` taken out: up to four rectangles.
std::vector<Rect> subtract(const Rect& r, const Rect& hole) {
    if (hole.min.x >= r.max.x || hole.max.x <= r.min.x || hole.min.y >= r.max.y || hole.max.y <= r.min.y) return {r};
    std::vector<Rect> out;
    // The strips before and after the hole in z take the full width, and the two beside it only
    // the hole's own stretch, so the pieces don't overlap. A hole of 100 x 60 in the middle of 840
    // x 840 leaves two of 840 x 390 and two of 370 x 60.
    const float z0 = std::max(r.min.y, hole.min.y), z1 = std::min(r.max.y, hole.max.y);
    for (const Rect& piece : {Rect{r.min, {r.max.x, hole.min.y}}, Rect{{r.min.x, hole.max.y}, r.max},
                              Rect{{r.min.x, z0}, {hole.min.x, z1}}, Rect{{hole.max.x, z0}, {r.max.x, z1}}})
        if (!piece.empty()) out.push_back(piece);
    return out;
}

std::vector<Rect> subtractAll(std::vector<Rect> rects, const Rect& hole) {
    std::vector<Rect> out;
    for (const Rect& r : rects)
        for (const Rect& piece : subtract(r, hole)) out.push_back(piece);
    return out;
}

Rect bandRect(const Band& b, float reach) {
    return b.alongX ? Rect{{-reach, b.from}, {reach, b.to}} : Rect{{b.from, -reach}, {b.to, reach}};
}

// The land and the rivers from the level's edge to the horizon; the play area itself is the level's own.
void farGround(MeshPile& ground, MeshPile& water, const Rect& play, const std::vector<Band>& rivers, float height) {
    const float r = kFarReach;
    // The play area and the rivers are cut out of one great square, so the far land never lies
    // over the level's own ground or the water.
    std::vector<Rect> land = subtractAll({Rect{{-r, -r}, {r, r}}}, play);
    for (const Band& b : rivers) land = subtractAll(land, bandRect(b, r));
    for (const Rect& l : land) {
        const Vec2 c = (l.min + l.max) * 0.5f, s = l.max - l.min;
        // The slab is 1 thick with its top at `height`. White leaves the colour to the one given
        // to drawn().
        ground.box({c.x, height - 0.5f, c.y}, {s.x, 1, s.y}, Vec4(1));
    }
    for (const Band& b : rivers) {
        for (const Rect& w : subtractAll({bandRect(b, r)}, play)) {
            const Vec2 c = (w.min + w.max) * 0.5f, s = w.max - w.min;
            water.box({c.x, b.surface - 0.05f, c.y}, {s.x, 0.1f, s.y}, Vec4(1));
        }
        // The banks: a stone wall from below the water up to the far land on both sides.
        const float depth = height - b.surface + 1;
        for (float side : {b.from, b.to})
            for (const Rect& w : subtractAll({b.alongX ? Rect{{-r, side - 0.2f}, {r, side + 0.2f}}
                                                        : Rect{{side - 0.2f, -r}, {side + 0.2f, r}}},
                                             play)) {
                const Vec2 c = (w.min + w.max) * 0.5f, s = w.max - w.min;
                ground.box({c.x, b.surface - 1 + depth * 0.5f, c.y}, {s.x, depth, s.y}, Vec4(0.8f, 0.78f, 0.74f, 1));
            }
    }
}

// The far blocks in tiles of kSkylineTileCells x kSkylineTileCells cells, keyed by the tile's place.
using SkylineTiles = std::map<std::pair<int, int>, MeshPile>;

void skyline(SkylineTiles& tiles, const Bounds& play, const std::vector<Band>& rivers, float height) {
    const Vec2 lo = play.min - Vec2(kSkylineMargin), hi = play.max + Vec2(kSkylineMargin);
    const int n = int(kFarReach / kSkylineCell);
    // Near blocks go into the mesh first: drawn first, they hide the ones behind before those are shaded.
    std::vector<std::pair<int, int>> cells;
    for (int i = -n; i < n; ++i)
        for (int j = -n; j < n; ++j) cells.emplace_back(i, j);
    const Vec2 middle = (play.min + play.max) * 0.5f;
    // Measured from the middle of the play area, not from the world's origin, as that is nearer to
    // where the view is from.
    auto fromMiddle = [&](const std::pair<int, int>& c) {
        return glm::length(Vec2((float(c.first) + 0.5f) * kSkylineCell, (float(c.second) + 0.5f) * kSkylineCell) - middle);
    };
    // The order holds within a tile's pile; the tiles themselves are ordered by their key in the
    // map. Being stable, the sort gives cells at equal distance the same order each run.
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) { return fromMiddle(a) < fromMiddle(b); });
    const Vec4 tints[] = {{0.62f, 0.58f, 0.52f, 1}, {0.55f, 0.36f, 0.3f, 1}, {0.7f, 0.68f, 0.64f, 1},
                          {0.45f, 0.47f, 0.5f, 1},  {0.74f, 0.62f, 0.46f, 1}, {0.5f, 0.52f, 0.48f, 1}};
    for (const auto& [i, j] : cells) {
        const Vec2 cell{(float(i) + 0.5f) * kSkylineCell, (float(j) + 0.5f) * kSkylineCell};
        // Adding 500 keeps the cell numbers from going negative, and the last argument gives each
        // property a draw of its own. Sides stay under 26, so even with the roof's overhang
        // neighbours in cells of 30 can't touch.
        const float w = 12 + 14 * hash01(uint32_t(i + 500), uint32_t(j + 500), 1);
        const float d = 12 + 14 * hash01(uint32_t(i + 500), uint32_t(j + 500), 2);
        const Vec2 half{w * 0.5f + 2, d * 0.5f + 2};
        // The block, with 2 to spare on each side, is skipped only if it overlaps the widened play
        // area in both directions; overlap in one alone means it stands off to the side.
        if (cell.x + half.x > lo.x && cell.x - half.x < hi.x && cell.y + half.y > lo.y && cell.y - half.y < hi.y) continue;
        // Rounds off the city's edge. A centre at most 405 out plus half of the widest block and
        // its roof stays within the land's 420.
        if (glm::length(cell) > kFarReach - 15) continue;
        if (inBand(rivers, cell, std::max(half.x, half.y) + 6)) continue;
        if (hash01(uint32_t(i + 500), uint32_t(j + 500), 3) < 0.12f) continue;  // a square, a yard
        // Taller towards the horizon, so rows behind rows show over each other.
        const float distance = glm::length(cell);
        // The range grows with distance: 9 to 29 at 100 from the origin, 9 to 53 at 400. About one
        // block in twelve becomes a tower with 35 more.
        const float h = 9 + (12 + distance * 0.08f) * hash01(uint32_t(i + 500), uint32_t(j + 500), 4) +
                        (hash01(uint32_t(i + 500), uint32_t(j + 500), 5) < 0.08f ? 35.f : 0.f);
        const Vec4 tint = tints[size_t(hash01(uint32_t(i + 500), uint32_t(j + 500), 6) * 6) % 6];
        // Division that rounds down. Plain `/` rounds towards zero and would put cells -3 to 3 all
        // in tile 0; this way -4 to -1 make tile -1 and -5 falls in tile -2.
        const auto tileOf = [](int c) { return c >= 0 ? c / kSkylineTileCells : -1 - (-1 - c) / kSkylineTileCells; };
        MeshPile& city = tiles[{tileOf(i), tileOf(j)}];
        city.box({cell.x, height + h * 0.5f, cell.y}, {w, h, d}, tint);
        city.box({cell.x, height + h + 0.3f, cell.y}, {w + 0.4f, 0.6f, d + 0.4f}, shade(tint, 0.8f));
    }
}

// How a dressing mesh is drawn: detail on the buildings and in the street, or scenery round the world.
enum class Drawn { Detail, ShadowedDetail, Scenery };

// Takes the mesh over and shares it as const, so it can't be changed afterwards. The new object
// gets no placement here: the street and the scenery are already in the level's coordinates, and
// only facades are moved by the caller.
GameObject& drawn(eng::Application& app, std::string name, GameObject& parent, Mesh mesh, const Vec4& colour,
                  std::string material, Drawn as, float reach = 1) {
    GameObject& obj = app.createObject(std::move(name), &parent);
    auto& shape = obj.addComponent<eng::ShapeRenderer>(std::make_shared<const Mesh>(std::move(mesh)), colour, std::move(material));
    shape.castShadows = as == Drawn::ShadowedDetail;
    shape.scenery = as == Drawn::Scenery;
    shape.reach = reach;
    return obj;
}

}  // namespace

GameObject& buildCityDressing(eng::Application& app, const LevelData& level, GameObject& root) {
    GameObject& dressing = app.createObject("Dressing", &root);
    const Solids solids(level);
    const KeepClear clear(level);

    MeshPile street, crowns;
    const bool dressed = level.dressing == Dressing::City;
    for (const GeometryPiece& piece : level.geometry) {
        // Leaving the loop at once keeps undressed levels free of edges, facades and pavements,
        // while the props below are still placed.
        if (!dressed) break;
        if (piece.kind == PieceKind::Ground) groundEdges(street, piece);
        if (piece.kind != PieceKind::Building) continue;
        Mesh facade = FacadeBuilder(piece, solids, clear).build();
        if (!facade.indices.empty()) {
            GameObject& obj =
                drawn(app, piece.name + " Facade", dressing, std::move(facade), Vec4(1), "facade", Drawn::Detail, kFacadeReach);
            obj.transform().setLocalPosition(piece.position);
            obj.transform().setLocalRotation(yawRotation(piece.yaw));
        }
        // A building with no ground at its foot, such as one set on top of another piece, gets no
        // pavement.
        if (groundUnder(level, piece)) pavementRound(street, level, piece, solids, clear);
    }
    for (size_t i = 0; i < level.props.size(); ++i) placeProp(street, crowns, level.props[i], uint32_t(i));
    if (!street.empty()) drawn(app, "Street", dressing, std::move(street.mesh), Vec4(1), "concrete", Drawn::ShadowedDetail);
    if (!crowns.empty()) drawn(app, "Trees", dressing, std::move(crowns.mesh), kLeaves, "foliage", Drawn::ShadowedDetail);

    const Bounds play = boundsOf(level);
    // The scenery needs real bounds: without geometry they are still inside out and can't serve as
    // the hole in the land.
    if (!dressed || !play.valid()) return dressing;
    // The far land lies at the height of the level's widest ground.
    float height = 0, widest = 0;
    // The comparison is strict, so of equally large pieces the first sets the height; with no
    // ground at all it stays 0.
    for (const GeometryPiece& g : level.geometry)
        if (g.kind == PieceKind::Ground && g.size.x * g.size.z > widest) {
            widest = g.size.x * g.size.z;
            height = g.position.y;
        }
    const std::vector<Band> rivers = riversOf(level);
    MeshPile ground, water;
    SkylineTiles city;
    farGround(ground, water, Rect{play.min, play.max}, rivers, height - 0.06f);
    // Must be given the same height as farGround(), or the blocks would float above the far land
    // or sink into it.
    skyline(city, play, rivers, height - 0.06f);
    drawn(app, "Far Ground", dressing, std::move(ground.mesh), {0.42f, 0.42f, 0.4f, 1}, "", Drawn::Scenery);
    if (!water.empty()) {
        // farGround() adds water only for rivers, so a pile that isn't empty means front() exists.
        // The far water is one mesh, so the first river's colour and material serve for all of
        // them.
        const Band& b = rivers.front();
        drawn(app, "Far Water", dressing, std::move(water.mesh), b.color, b.material, Drawn::Scenery);
    }
    if (city.empty()) return dressing;
    GameObject& blocks = app.createObject("Skyline", &dressing);
    for (auto& [tile, pile] : city)
        drawn(app, fmt::format("Skyline {} {}", tile.first, tile.second), blocks, std::move(pile.mesh), Vec4(1), "skyline",
              Drawn::Scenery);
    return dressing;
}

}  // namespace game
