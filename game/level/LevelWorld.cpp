/*
 * Turns parsed level data into scene objects and, separately, into the geometry a navigation mesh
 * is built from. buildLevelWorld creates the root first, then the solid pieces, door frames and
 * dressing, then the empty marker objects and step groups, and last the doors, collecting
 * references in the order of the level data. navigationGeometry reads the same LevelData rather
 * than the created objects, so the placement rules for pieces exist twice and have to change
 * together. frameBoxes is the one place where both sides share a shape. loadLevelNavigation passes
 * that geometry through the on-disk cache and installs the resulting mesh for the run.
 */
#include "game/level/LevelWorld.hpp"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "game/level/CityDressing.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

constexpr float kFramePost = 0.2f;  // width of a door frame's posts and height of its lintel
// Deeper than a leaf is thick, so a closed leaf lies within the depth of its frame.
constexpr float kFrameDepth = 0.3f;
constexpr float kLeafThickness = 0.08f;
constexpr float kLeafGap = 0.02f;  // between a closed leaf and its frame

// navigationGeometry hands the same yaw values straight to addBox, so this turn and addBox's must
// agree in unit and direction, or the mesh would no longer match the visible pieces.
eng::Quat yawRotation(float yaw) { return eng::eulerToQuat({0, yaw, 0}); }

// Adds a box of `size` centred on `center` (both local) to `mesh`.
void appendBox(Mesh& mesh, const Vec3& center, const Vec3& size) {
    Mesh box = eng::makeBox(size);
    // Taken before the new positions go in: the box's own indices count from 0 and have to be
    // shifted past the vertices already there. With 24 positions present, box index 0 becomes 24.
    auto first = uint32_t(mesh.positions.size());
    for (const Vec3& p : box.positions) mesh.positions.push_back(p + center);
    // Moving a box does not change its normals, so they are copied as they are; they must stay
    // parallel to the positions.
    mesh.normals.insert(mesh.normals.end(), box.normals.begin(), box.normals.end());
    for (uint32_t i : box.indices) mesh.indices.push_back(first + i);
}

// The centre decides where the piece's origin lies: half the height down puts the origin on the
// top face, half the height up puts it on the bottom face.
Mesh boxMesh(const Vec3& center, const Vec3& size) {
    Mesh mesh;
    appendBox(mesh, center, size);
    return mesh;
}

// The triangles of `mesh` that face up (keepTop) or all the others.
std::vector<uint32_t> trianglesFacingUp(const Mesh& mesh, bool keepTop) {
    std::vector<uint32_t> out;
    // Stops before an incomplete last triple, so an empty or cut-off index list is never read past
    // its end.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        Vec3 n = glm::normalize(
            glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a));
        // A unit normal with y above 0.99 is within about 8 degrees of straight up. Each whole
        // triangle meets exactly one value of keepTop, so the two calls made for a building split
        // its mesh without gaps or doubles. A triangle without area has no valid normal, fails the
        // comparison and lands among the others.
        if ((n.y > 0.99f) == keepTop)
            out.insert(out.end(), mesh.indices.begin() + long(t), mesh.indices.begin() + long(t) + 3);
    }
    return out;
}

// Position and yaw are local to the parent. Directly below the root, or below a group that is
// never moved, they equal the level's coordinates.
GameObject& marker(eng::Application& app, std::string name, GameObject& parent, const Vec3& position, float yaw = 0) {
    GameObject& obj = app.createObject(std::move(name), &parent);
    obj.transform().setLocalPosition(position);
    obj.transform().setLocalRotation(yawRotation(yaw));
    return obj;
}

// Sets no transform, so points placed below it can keep using the level's coordinates.
GameObject& group(eng::Application& app, std::string name, GameObject& parent) {
    return app.createObject(std::move(name), &parent);
}

// A visible, solid piece of level geometry.
GameObject& solid(eng::Application& app, const std::string& name, GameObject& parent, std::shared_ptr<const Mesh> mesh,
                  const eng::Vec4& color, const std::string& material, std::vector<uint32_t> colliderTriangles) {
    GameObject& obj = app.createObject(name, &parent);
    obj.layer = kWorldLayer;
    obj.addComponent<eng::ShapeRenderer>(mesh, color, material);
    // The collider shares the drawn vertices but takes its own triangle list, which lets a
    // building leave its roof out. The caller places the object afterwards.
    obj.addComponent<eng::MeshCollider>().setMesh(mesh->positions, std::move(colliderTriangles));
    return obj;
}

// The kind decides what piece.position means. For ground and water it is the middle of the top
// face: a slab 2 high at y 0 fills -2 to 0. For buildings, roofs, walls and cover it is the middle
// of the bottom face: a height of 10 at y 0 fills 0 to 10. Ramps ignore position and yaw and use
// their two end points.
void buildPiece(eng::Application& app, const GeometryPiece& piece, GameObject& geometry, bool city) {
    const Vec3& size = piece.size;
    switch (piece.kind) {
        case PieceKind::Ground:
        case PieceKind::Water: {
            // The slab lies below its top surface.
            auto mesh = std::make_shared<const Mesh>(boxMesh({0, -size.y * 0.5f, 0}, size));
            GameObject& obj = solid(app, piece.name, geometry, mesh, piece.color, piece.material, mesh->indices);
            // Water keeps its collider but not the tag, so it does not count as a surface to stand
            // on.
            if (piece.kind == PieceKind::Ground) obj.tag = kGroundTag;
            obj.transform().setLocalPosition(piece.position);
            obj.transform().setLocalRotation(yawRotation(piece.yaw));
            return;
        }
        case PieceKind::Ramp: {
            // The slab hangs below the line from one end to the other, which is its walking surface.
            auto mesh = std::make_shared<const Mesh>(boxMesh({0, -size.y * 0.5f, 0}, size));
            GameObject& obj = solid(app, piece.name, geometry, mesh, piece.color, piece.material, mesh->indices);
            obj.tag = kGroundTag;
            obj.transform().setLocalPosition((piece.from + piece.to) * 0.5f);
            // The rotation lays the slab's Z axis along the run, pitch included, so size.z is its
            // length. It has to match the distance between the two ends for the slab to cover the
            // stretch that addRampSurface gives the navigation mesh.
            obj.transform().setLocalRotation(eng::lookRotation(piece.to - piece.from));
            return;
        }
        case PieceKind::Building: {
            // Its walls are plain geometry, in a city with rows of windows drawn on them; its roof is ground
            // to stand and land on.
            auto mesh = std::make_shared<const Mesh>(boxMesh({0, size.y * 0.5f, 0}, size));
            // A tag belongs to a whole object, so the walls get every triangle except the top ones
            // here, and the top ones go to a child that can carry the ground tag.
            GameObject& obj =
                solid(app, piece.name, geometry, mesh, piece.color, piece.material, trianglesFacingUp(*mesh, false));
            if (city) obj.getComponent<eng::ShapeRenderer>()->facadeBox = size;
            obj.transform().setLocalPosition(piece.position);
            obj.transform().setLocalRotation(yawRotation(piece.yaw));
            // Left without a transform of its own and without a renderer: it reuses the building's
            // vertices in the building's space, and the building's mesh already draws the top.
            GameObject& roof = app.createObject("Roof", &obj);
            roof.layer = kWorldLayer;
            roof.tag = kGroundTag;
            roof.addComponent<eng::MeshCollider>().setMesh(mesh->positions, trianglesFacingUp(*mesh, true));
            return;
        }
        case PieceKind::Roof:
        case PieceKind::Wall:
        case PieceKind::Cover: {
            auto mesh = std::make_shared<const Mesh>(boxMesh({0, size.y * 0.5f, 0}, size));
            GameObject& obj = solid(app, piece.name, geometry, mesh, piece.color, piece.material, mesh->indices);
            // Walls and cover are built the same way but stay untagged.
            if (piece.kind == PieceKind::Roof) obj.tag = kGroundTag;
            obj.transform().setLocalPosition(piece.position);
            obj.transform().setLocalRotation(yawRotation(piece.yaw));
            return;
        }
    }
}

// A door frame's two posts and its lintel, in the door's own frame (sill middle at the origin).
struct FrameBox {
    Vec3 center;
    Vec3 size;
};
constexpr size_t kFramePosts = 2;  // the first boxes; the lintel above them clears every agent
// The posts have to come first, because navigationGeometry takes the first kFramePosts boxes and
// leaves out the rest.
std::array<FrameBox, 3> frameBoxes(const DoorData& door) {
    // Half a post beyond the door's edge, so the frame takes nothing from the opening. For a door
    // 1 wide, postX is 0.6: the post fills 0.5 to 0.7, and the lintel, 1.4 wide, ends flush with
    // both posts.
    float postX = door.width * 0.5f + kFramePost * 0.5f;
    return {{
        {{-postX, door.height * 0.5f, 0}, {kFramePost, door.height, kFrameDepth}},
        {{postX, door.height * 0.5f, 0}, {kFramePost, door.height, kFrameDepth}},
        {{0, door.height + kFramePost * 0.5f, 0}, {door.width + 2 * kFramePost, kFramePost, kFrameDepth}},
    }};
}

// Merges the three boxes into one object below the geometry group rather than below the door's own
// object, so the frame stays in place while the door is inactive.
void buildDoorFrame(eng::Application& app, const DoorData& door, GameObject& geometry) {
    Mesh frame;
    for (const FrameBox& box : frameBoxes(door)) appendBox(frame, box.center, box.size);
    auto mesh = std::make_shared<const Mesh>(std::move(frame));
    GameObject& obj =
        solid(app, door.name + " Frame", geometry, mesh, {0.25f, 0.27f, 0.30f, 1}, "metal", mesh->indices);
    obj.transform().setLocalPosition(door.placement.position);
    obj.transform().setLocalRotation(yawRotation(door.placement.yaw));
}

// Creates the moving part of a door. The system object stands at the middle of the sill with the
// door's yaw, so everything below it is laid out in the same frame of reference as frameBoxes.
DoorObjects buildDoor(eng::Application& app, const DoorData& door, GameObject& root) {
    DoorObjects out;
    GameObject& system = marker(app, door.name, root, door.placement.position, door.placement.yaw);
    system.layer = kWorldLayer;
    system.setActive(false);  // the stage set-up activates the doors its level uses
    auto& zone = system.addComponent<eng::BoxCollider>();
    zone.isTrigger = true;
    // Raised by half the height so that the zone starts at the sill; triggerDepth is split evenly
    // between the two sides of the door.
    zone.center = {0, door.height * 0.5f, 0};
    zone.size = {door.width, door.height, door.triggerDepth};
    out.system = &system;

    // The leaves share the width equally. For a door 2 wide with two leaves, each gets 1: the left
    // hinge is at -1 and its panel's centre 0.5 further in, so the panel covers -0.99 to -0.01
    // once the gap is taken off.
    float leafWidth = door.width / float(door.leaves.size());
    for (const DoorLeafData& leaf : door.leaves) {
        // The hinge sits at the frame; the panel reaches from it into the doorway.
        bool left = leaf.hinge == DoorLeafData::Hinge::Left;
        // Only the hinge side sets the place, not the leaf's index, so a door has room for one
        // leaf per side.
        float hingeX = (left ? -0.5f : 0.5f) * door.width;
        GameObject& hinge = marker(app, leaf.Name, system, {hingeX, 0, 0});
        hinge.layer = kWorldLayer;
        Vec3 panelSize{leafWidth - kLeafGap, door.height - kLeafGap, kLeafThickness};
        // The offset from the hinge is what makes the panel swing about its edge when the hinge
        // turns; at zero offset it would spin about its middle.
        GameObject& panel = marker(app, "Panel", hinge, {(left ? 0.5f : -0.5f) * leafWidth, door.height * 0.5f, 0});
        panel.layer = kWorldLayer;
        auto mesh = std::make_shared<const Mesh>(eng::makeBox(panelSize));
        panel.addComponent<eng::ShapeRenderer>(mesh, eng::Vec4{0.42f, 0.30f, 0.20f, 1}, "wood");
        panel.addComponent<eng::BoxCollider>().size = panelSize;
        // Keeps the hinge, not the panel, since the hinge is the object that gets turned.
        out.leaves.emplace_back(&hinge);
    }
    return out;
}

// The number in the name is the index in the data, and the result keeps that order; an empty list
// gives an empty result.
std::vector<ObjectRef> pointMarkers(eng::Application& app, std::string_view prefix, GameObject& parent,
                                    const std::vector<Vec3>& points) {
    std::vector<ObjectRef> out;
    for (size_t i = 0; i < points.size(); ++i)
        out.emplace_back(&marker(app, fmt::format("{} {}", prefix, i), parent, points[i]));
    return out;
}

// The holder is created even when the rifleman has no points, so its reference is always set.
RiflemanMarkers riflemanMarkers(eng::Application& app, const RiflemanData& rifleman, GameObject& markers) {
    RiflemanMarkers out;
    GameObject& holder = group(app, rifleman.name + " Points", markers);
    out.holder = &holder;
    out.AlertPoints = pointMarkers(app, "AlertPoint", holder, rifleman.AlertPoints);
    out.WalkingPoints = pointMarkers(app, "WalkingPoint", holder, rifleman.WalkingPoints);
    return out;
}

PathObjects pathMarkers(eng::Application& app, const std::string& owner, GameObject& markers,
                        const std::vector<Vec3>& path) {
    PathObjects out;
    GameObject& holder = group(app, owner + " Path", markers);
    out.path = &holder;
    out.waypoints = pointMarkers(app, "Waypoint", holder, path);
    return out;
}

HelicopterMarkers helicopterMarkers(eng::Application& app, const HelicopterData& heli, GameObject& markers) {
    HelicopterMarkers out;
    out.path = pathMarkers(app, heli.name, markers, heli.path);
    // Without a target in the data the reference stays unset.
    if (heli.cityTarget) out.cityTarget = &marker(app, heli.name + " cityTarget", markers, *heli.cityTarget);
    for (const SkyDiverData& diver : heli.skyDivers)
        out.divers.push_back(riflemanMarkers(app, diver.rifleman, markers));
    return out;
}

// The enemies' markers go below the shared markers object and the firing position below the root,
// so none of them sits in the step group that is switched off here.
StepObjects buildStep(eng::Application& app, const StepData& step, int index, GameObject& root, GameObject& markers) {
    StepObjects out;
    out.firingPosition = &marker(app, step.positionName, root, step.firingPosition.position, step.firingPosition.yaw);
    GameObject& stepGroup = group(app, fmt::format("Step {}", index), root);
    stepGroup.setActive(false);  // the stage controller activates one step at a time
    out.group = &stepGroup;
    // Each list gets one entry per data entry in the same order, so an index into the step's data
    // also fits its markers.
    for (const RiflemanData& rifleman : step.riflemen) out.riflemen.push_back(riflemanMarkers(app, rifleman, markers));
    for (const CarData& car : step.cars) out.cars.push_back(pathMarkers(app, car.name, markers, car.path));
    for (const WalkerData& walker : step.walkers)
        out.walkers.push_back(pathMarkers(app, walker.name, markers, walker.path));
    for (const HelicopterData& heli : step.helicopters)
        out.helicopters.push_back(helicopterMarkers(app, heli, markers));
    return out;
}

// The walking surface of a ramp as two triangles facing up.
void addRampSurface(eng::NavMeshGeometry& geometry, const GeometryPiece& ramp) {
    Vec3 run = ramp.to - ramp.from;
    // A level vector at right angles to the run, half the ramp's width long. The run needs some
    // horizontal extent: for a vertical one the cross product is zero and cannot be normalized.
    Vec3 across = glm::normalize(glm::cross(eng::kUp, run)) * (ramp.size.x * 0.5f);
    int a = geometry.addVertex(ramp.from - across);
    int b = geometry.addVertex(ramp.from + across);
    int c = geometry.addVertex(ramp.to + across);
    int d = geometry.addVertex(ramp.to - across);
    // Tests which winding faces up. From (0,0,0) to (0,1,4) with width 2, across is (1,0,0) and
    // this normal is (0,-8,2); y is negative, so the second pair, a-c-b and a-d-c, is added and
    // faces up.
    Vec3 normal = glm::cross((ramp.from + across) - (ramp.from - across), (ramp.to + across) - (ramp.from - across));
    if (normal.y >= 0) {
        geometry.addTriangle(a, b, c);
        geometry.addTriangle(a, c, d);
    } else {
        geometry.addTriangle(a, c, b);
        geometry.addTriangle(a, d, c);
    }
}

}  // namespace

LevelObjects buildLevelWorld(eng::Application& app, const LevelData& level, GameObject* parent) {
    LevelObjects out;
    GameObject& root = app.createObject(level.LevelName.empty() ? std::string("Level") : level.LevelName, parent);
    // The level's coordinates are the world's: the navigation mesh is built in them.
    root.transform().setPosition(Vec3(0));
    // World setters rather than local ones, so the root stays at the origin even below a moved or
    // turned parent. Scale is not reset, which is why the parent has to be unscaled.
    root.transform().setRotation(eng::identityQuat());
    out.root = &root;
    GameObject& geometry = group(app, "Geometry", root);
    out.geometry = &geometry;
    const bool city = level.dressing == Dressing::City;
    for (const GeometryPiece& piece : level.geometry) buildPiece(app, piece, geometry, city);
    // Frames are part of the static geometry; the doors themselves follow at the end, directly
    // below the root.
    for (const DoorData& door : level.doors) buildDoorFrame(app, door, geometry);
    buildCityDressing(app, level, root);

    out.playerStart =
        &marker(app, "PlayerStartingPoint", root, level.PlayerStartingPoint.position, level.PlayerStartingPoint.yaw);
    // Has to exist before the steps and helicopters are built, as both hang their markers below
    // it.
    GameObject& markers = group(app, "Markers", root);
    out.markers = &markers;
    for (size_t i = 0; i < level.steps.size(); ++i)
        out.steps.push_back(buildStep(app, level.steps[i], int(i), root, markers));
    for (const HelicopterData& heli : level.helicopters)
        out.helicopters.push_back(helicopterMarkers(app, heli, markers));
    for (const DoorData& door : level.doors) out.doors.push_back(buildDoor(app, door, root));
    return out;
}

// Works from the data alone, so it can run without the level having been built into a scene.
eng::NavMeshGeometry navigationGeometry(const LevelData& level) {
    eng::NavMeshGeometry geometry;
    for (const GeometryPiece& piece : level.geometry) {
        switch (piece.kind) {
            case PieceKind::Water:
                break;  // nobody walks on the river
            case PieceKind::Ground:
                // addBox is given the box's centre, while a ground piece's position is on its top
                // face, hence half the height down; the pieces standing on their base go half the
                // height up instead.
                geometry.addBox(piece.position - Vec3(0, piece.size.y * 0.5f, 0), piece.size, piece.yaw);
                break;
            case PieceKind::Ramp:
                addRampSurface(geometry, piece);
                break;
            case PieceKind::Building:
            case PieceKind::Roof:
            case PieceKind::Wall:
            case PieceKind::Cover:
                geometry.addBox(piece.position + Vec3(0, piece.size.y * 0.5f, 0), piece.size, piece.yaw);
                break;
        }
    }
    // The posts narrow the passage; the lintel stays out, as agents pass under it.
    for (const DoorData& door : level.doors) {
        // The box centres are relative to the door, so they are turned by its yaw before its
        // position is added; the box itself is given the same yaw to line up with the visible
        // post.
        eng::Quat turn = yawRotation(door.placement.yaw);
        std::array<FrameBox, 3> boxes = frameBoxes(door);
        for (size_t i = 0; i < kFramePosts; ++i)
            geometry.addBox(door.placement.position + turn * boxes[i].center, boxes[i].size, door.placement.yaw);
    }
    return geometry;
}

std::optional<eng::NavMeshSource> loadLevelNavigation(eng::Application& app, const LevelData& level,
                                                      const std::filesystem::path& cacheDirectory) {
    try {
        // When building fails, the exception skips setMesh, so whatever mesh was current before
        // stays in place. Only build errors are turned into an empty result; any other exception
        // passes on to the caller.
        eng::NavMeshLoad load = eng::NavMeshCache(cacheDirectory).loadOrBuild(navigationGeometry(level), {});
        eng::Navigation::of(app).setMesh(std::move(load.mesh));
        // Still valid here, since only the mesh member was moved out of load.
        return load.source;
    } catch (const eng::NavMeshBuildError& error) {
        eng::logError("{}: the level's navigation mesh can't be built: {}", level.source, error.what());
        return std::nullopt;
    }
}

}  // namespace game
