/*
 * Turns the level's animal data into four-legged figures made of boxes. buildAnimal looks up the
 * species' proportions in buildOf, lays out the parts from them under one root, then puts the
 * clips, the motion component, the navigation agent and the behaviour on that root. The clip names
 * from clipsOf tie these together: the same strings go to the clip player, the body's motions and
 * the behaviour, so they must agree. Neck, legs and tail hang from pivots, which are handed to
 * AnimalBody, and buildLevelAnimals repeats the build for each entry of the level.
 */
#include "game/scenes/AnimalModels.hpp"

#include <memory>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "game/enemies/Animal.hpp"
#include "game/enemies/AnimalBody.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

// One species' build, in metres: +z is the way it faces, the feet stand at y 0.
struct Build {
    Vec3 torso;           // width, height, length
    float legLength;      // hip to hoof
    float legThickness;
    // y counts from the torso's centre and z from the body's middle; x is not read.
    Vec3 neckAt;          // the neck's pivot on the torso's front
    Vec3 head;            // width, height, length
    Vec3 headOffset;      // from the neck's pivot
    Vec4 coat, dark, light;
    float stride;
    float agentRadius;
    // None and Horn still get the same box ears as RoundEars.
    enum Extra { None, Antlers, Horn, BigEars, RoundEars } extra;
};

// The values fill Build by position, so a new field must go in at the same place in each species'
// list.
Build buildOf(Animals species) {
    switch (species) {
        case Animals::Deer:
            return {{0.38f, 0.42f, 1.15f}, 0.8f, 0.07f, {0, 0.2f, 0.5f}, {0.16f, 0.18f, 0.34f}, {0, 0.42f, 0.14f},
                    {0.55f, 0.36f, 0.2f, 1}, {0.25f, 0.17f, 0.1f, 1}, {0.88f, 0.8f, 0.68f, 1}, 26, 0.35f, Build::Antlers};
        case Animals::Bear:
            return {{0.8f, 0.78f, 1.55f}, 0.55f, 0.22f, {0, 0.12f, 0.72f}, {0.42f, 0.38f, 0.46f}, {0, 0.1f, 0.24f},
                    {0.3f, 0.19f, 0.11f, 1}, {0.16f, 0.1f, 0.06f, 1}, {0.45f, 0.32f, 0.2f, 1}, 20, 0.6f, Build::RoundEars};
        case Animals::Rhino:
            return {{1.05f, 1.0f, 2.5f}, 0.6f, 0.3f, {0, 0.0f, 1.2f}, {0.5f, 0.5f, 0.85f}, {0, -0.05f, 0.38f},
                    {0.5f, 0.5f, 0.49f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.82f, 0.8f, 0.72f, 1}, 16, 0.8f, Build::Horn};
        case Animals::Rabit:
            return {{0.18f, 0.18f, 0.34f}, 0.1f, 0.05f, {0, 0.06f, 0.15f}, {0.12f, 0.12f, 0.15f}, {0, 0.06f, 0.06f},
                    {0.62f, 0.55f, 0.46f, 1}, {0.4f, 0.34f, 0.28f, 1}, {0.95f, 0.93f, 0.9f, 1}, 35, 0.2f, Build::BigEars};
    }
    // Reached by a value without a case above; Deer has one, so the call goes just one level deep.
    return buildOf(Animals::Deer);
}

std::shared_ptr<const eng::Mesh> box(Vec3 size) { return std::make_shared<const eng::Mesh>(eng::makeBox(size)); }

GameObject& part(eng::Application& app, const std::string& name, GameObject& parent, Vec3 at) {
    GameObject& obj = app.createObject(name, &parent);
    obj.transform().setLocalPosition(at);
    return obj;
}

eng::ShapeRenderer& boxPart(eng::Application& app, const std::string& name, GameObject& parent, Vec3 at, Vec3 size,
                            Vec4 color, const char* material = "skin") {
    return part(app, name, parent, at).addComponent<eng::ShapeRenderer>(box(size), color, material);
}

}  // namespace

// Each species needs at least one idle clip, because buildAnimal starts the player on the first.
// Of the names, only Hop and Idle select a motion of their own there; other walks become Walk and
// other idles Graze.
AnimalClips clipsOf(Animals species) {
    switch (species) {
        case Animals::Deer:
            return {{"Walk"}, {"Idle", "Graze"}};
        case Animals::Bear:
            return {{"Walk"}, {"Idle", "Sniff"}};
        case Animals::Rhino:
            return {{"Walk"}, {"Idle", "Graze"}};
        case Animals::Rabit:
            return {{"Hop"}, {"Idle", "Nibble"}};
    }
    return {};
}

GameObject& buildAnimal(eng::Application& app, const AnimalData& data, GameObject* parent) {
    const Build b = buildOf(data.TypeOfAnimal);
    GameObject& root = app.createObject(data.name, parent);
    root.transform().setPosition(data.placement.position);
    root.transform().setRotation(eng::angleAxis(data.placement.yaw, eng::kUp));
    root.layer = eng::fps::KitSettings::of(app).hitZoneLayer;

    // Height of the torso's centre with the feet at 0: for a deer 0.8 + 0.21 = 1.01.
    const float torsoY = b.legLength + b.torso.y * 0.5f;
    // Centred on the torso, the box reaches below the belly and above the back: for a deer it is
    // 1.22 high round 1.01, so from 0.40 to 1.62. Along z it runs from the torso's rear end, half
    // a length back, to 0.7 lengths ahead, which takes in part of the head.
    auto& hit = root.addComponent<eng::BoxCollider>();
    hit.center = {0, torsoY, 0.1f * b.torso.z};
    hit.size = {b.torso.x, b.legLength + b.torso.y, b.torso.z * 1.2f};

    GameObject& model = part(app, "Model", root, {0, 0, 0});
    eng::ShapeRenderer& coat = boxPart(app, "Torso", model, {0, torsoY, 0}, b.torso, b.coat);
    // A lighter belly under the coat.
    boxPart(app, "Belly", model, {0, torsoY - b.torso.y * 0.42f, 0}, {b.torso.x * 0.8f, b.torso.y * 0.2f, b.torso.z * 0.8f},
            b.light);

    GameObject& neck = part(app, "Neck", model, {0, torsoY + b.neckAt.y, b.neckAt.z});
    // A deer's head has its underside at 1.54 while the back ends at 1.22, so a piece has to
    // bridge the gap. The other species' heads overlap the torso and need none.
    if (data.TypeOfAnimal == Animals::Deer) {
        auto& n = boxPart(app, "Neck Piece", neck, {0, 0.2f, 0.05f}, {0.14f, 0.45f, 0.16f}, b.coat);
        n.gameObject().transform().setLocalEulerAngles({-25, 0, 0});
    }
    GameObject& head = part(app, "Head", neck, b.headOffset);
    head.addComponent<eng::ShapeRenderer>(box(b.head), b.coat, "skin");
    boxPart(app, "Muzzle", head, {0, -b.head.y * 0.15f, b.head.z * 0.5f}, b.head * Vec3(0.7f, 0.6f, 0.35f), b.dark);
    // side is -1 for the left and 1 for the right, and mirrors offsets and rolls. The eye's centre
    // lies on the head's side face, so half of it stands out.
    for (float side : {-1.f, 1.f}) {
        const Vec3 eye{side * b.head.x * 0.5f, b.head.y * 0.2f, b.head.z * 0.2f};
        boxPart(app, side < 0 ? "Eye L" : "Eye R", head, eye, Vec3(0.02f) + b.head * 0.08f, {0.05f, 0.05f, 0.05f, 1});
        switch (b.extra) {
            case Build::Antlers: {
                GameObject& antler = part(app, side < 0 ? "Antler L" : "Antler R", head, {side * 0.06f, b.head.y * 0.5f, -0.04f});
                antler.transform().setLocalEulerAngles({-20, 0, side * -25});
                antler.addComponent<eng::ShapeRenderer>(box({0.035f, 0.4f, 0.035f}), b.light, "wood");
                boxPart(app, "Tine", antler, {side * 0.06f, 0.12f, 0.04f}, {0.12f, 0.03f, 0.03f}, b.light, "wood");
                boxPart(app, "Tine Top", antler, {0, 0.2f, 0.06f}, {0.03f, 0.03f, 0.14f}, b.light, "wood");
                break;
            }
            case Build::BigEars: {
                GameObject& ear = part(app, side < 0 ? "Ear L" : "Ear R", head, {side * 0.03f, b.head.y * 0.5f, -0.02f});
                ear.transform().setLocalEulerAngles({-15, 0, side * -10});
                ear.addComponent<eng::ShapeRenderer>(box({0.035f, 0.16f, 0.018f}), b.coat, "skin");
                break;
            }
            case Build::RoundEars:
            case Build::Horn:
            case Build::None:
                boxPart(app, side < 0 ? "Ear L" : "Ear R", head, {side * b.head.x * 0.38f, b.head.y * 0.55f, -b.head.z * 0.3f},
                        Vec3(b.head.x * 0.22f, b.head.y * 0.25f, 0.05f), b.dark);
                break;
        }
    }
    // Outside the loop over the sides, because the horns sit on the middle line and must be built
    // once.
    if (b.extra == Build::Horn) {
        GameObject& horn = part(app, "Horn", head, {0, b.head.y * 0.3f, b.head.z * 0.55f});
        horn.transform().setLocalEulerAngles({-30, 0, 0});
        horn.addComponent<eng::ShapeRenderer>(std::make_shared<const eng::Mesh>(eng::makeCone(0.09f, 0.42f, 8)), b.light,
                                              "");
        boxPart(app, "Horn Small", head, {0, b.head.y * 0.45f, b.head.z * 0.2f}, {0.07f, 0.14f, 0.07f}, b.light, "");
    }

    // Hips and shoulders; each leg hangs from its pivot.
    const Vec3 legSize{b.legThickness, b.legLength, b.legThickness};
    // Pulls the legs in so that their outer faces stay just inside the torso: for a deer 0.19 -
    // 0.042 = 0.148, and half a leg more ends at 0.183.
    const float legX = b.torso.x * 0.5f - b.legThickness * 0.6f;
    const float legZ = b.torso.z * 0.5f - b.legThickness * 0.8f;
    std::vector<eng::Ref<GameObject>> legs;
    struct LegAt {
        const char* name;
        float x, z;
    };
    for (const LegAt& at : {LegAt{"Leg FL", -legX, legZ}, LegAt{"Leg FR", legX, legZ}, LegAt{"Leg BL", -legX, -legZ},
                            LegAt{"Leg BR", legX, -legZ}}) {
        GameObject& hip = part(app, at.name, model, {at.x, b.legLength, at.z});
        boxPart(app, "Shin", hip, {0, -b.legLength * 0.5f, 0}, legSize, b.coat);
        // The added 0.02 keeps short legs from getting a paper-thin hoof: a Rabit's is 0.1 * 0.1 +
        // 0.02 = 0.03 high.
        boxPart(app, "Hoof", hip, {0, -b.legLength + b.legThickness * 0.3f, 0.01f}, legSize * Vec3(1.15f, 0.1f, 1.3f) +
                Vec3(0, 0.02f, 0), b.dark);
        // AnimalBody receives the legs as a plain list in the order FL, FR, BL, BR.
        legs.emplace_back(&hip);
    }
    GameObject& tail = part(app, "Tail", model, {0, torsoY + b.torso.y * 0.25f, -b.torso.z * 0.5f});
    boxPart(app, "Tail Piece", tail, {0, -0.02f, -0.04f}, Vec3(b.torso.x * 0.18f, b.torso.x * 0.18f, 0.12f) + Vec3(0.02f),
            data.TypeOfAnimal == Animals::Rabit ? b.light : b.dark);

    // Clips: a step cycle a little longer for the heavier species.
    const AnimalClips clips = clipsOf(data.TypeOfAnimal);
    auto& player = root.addComponent<eng::ClipPlayer>();
    // A deer's cycle lasts 0.8 + 1.15 * 0.15 = 0.97, a rhino's 1.175.
    const float step = data.TypeOfAnimal == Animals::Rabit ? 0.45f : 0.8f + b.torso.z * 0.15f;
    for (const std::string& walk : clips.walk) player.addClip(walk, step, true);
    for (const std::string& idle : clips.idle) player.addClip(idle, idle == "Idle" ? 3.f : 4.f, true);
    player.addClip("Die", 1.2f, false);
    player.clip = clips.idle.front();

    auto& body = root.addComponent<AnimalBody>();
    body.model = &model;
    body.legs = legs;
    body.neck = &neck;
    body.tail = &tail;
    body.stride = b.stride;
    body.bodyLift = b.legLength * 0.06f;
    // With the body rolled on its side, the torso's centre lies half its width above the ground:
    // 0.19 for a deer.
    body.lieHeight = b.torso.x * 0.5f;
    for (const std::string& walk : clips.walk)
        body.motions.push_back({walk, walk == "Hop" ? AnimalBody::Motion::Hop : AnimalBody::Motion::Walk});
    // Sniff and Nibble have no motion of their own and share Graze. The names must be those added
    // to the player above.
    for (const std::string& idle : clips.idle)
        body.motions.push_back({idle, idle == "Idle" ? AnimalBody::Motion::Idle : AnimalBody::Motion::Graze});
    body.motions.push_back({"Die", AnimalBody::Motion::Die});

    auto& agent = root.addComponent<eng::NavMeshAgent>();
    agent.radius = b.agentRadius;
    agent.height = b.legLength + b.torso.y;
    agent.angularSpeed = 180;

    auto& animal = root.addComponent<Animal>();
    animal.TypeOfAnimal = data.TypeOfAnimal;
    animal.walkRadius = data.walkRadius;
    animal.walkAnim = clips.walk;
    animal.idleAnim = clips.idle;
    // The torso's renderer alone; the other coat-coloured parts are not handed over.
    animal.Skin = &coat;
    // Only deer get a choice of skins. The first repeats the coat colour in buildOf, so change
    // both together.
    if (data.TypeOfAnimal == Animals::Deer)
        animal.Mats = {{{0.55f, 0.36f, 0.2f, 1}, "skin"}, {{0.66f, 0.47f, 0.28f, 1}, "skin"}, {{0.42f, 0.33f, 0.25f, 1}, "skin"}};
    return root;
}

void buildLevelAnimals(eng::Application& app, const LevelData& level, GameObject& root) {
    for (const AnimalData& animal : level.animals) buildAnimal(app, animal, &root);
}

}  // namespace game
