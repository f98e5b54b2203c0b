/*
 * Models the soldiers out of boxes, balls and bars, coloured by a Uniform, and hangs the resulting
 * meshes on a character. Pieces are written in the root's space and a Part gathers them into one
 * mesh around the origin of the object that will carry it. A Uniform becomes a SoldierMeshes set,
 * which the wardrobe builds on first request and then shares. The set is put on by dressCharacter,
 * or swapped in later by wearUniform, which finds the parts by name. The ragdoll has its own
 * meshes, cut at its joints but made by the same helpers.
 */
#include "game/scenes/SoldierLook.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/Ragdoll.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"

namespace game {

namespace {

using eng::Mat4;
using eng::Mesh;
using eng::Vec3;
using eng::Vec4;

// Where each drawn part's own origin lies in the root's space (feet at the origin, +z forward): the
// middle of its hit zone, or the chest for what the hands hold.
const Vec3 kHeadOrigin{0, 1.65f, 0};
// These origins are used twice, to shift the mesh and to place its object. Changing one alone
// would move the drawn body away from its hit zone.
const Vec3 kTorsoOrigin{0, 1.175f, 0};
const Vec3 kLegOrigin{0, 0.425f, 0};  // each leg's, at its own x
constexpr float kLegX = 0.1f;
// The held mesh hangs on the root and not on a hit zone, so this value is also the object's local
// position.
const Vec3 kHeldOrigin{0.18f, 1.38f, 0.44f};

constexpr Vec4 kGunMetal{0.13f, 0.13f, 0.14f, 1};
constexpr Vec4 kGunWood{0.36f, 0.24f, 0.14f, 1};
constexpr Vec4 kTubeGreen{0.28f, 0.32f, 0.24f, 1};

// Scales the colour and keeps alpha. A k above 1 lightens, as 0.13 times 1.4 gives 0.182, and
// nothing clamps the result, so bright colours need a k of at most 1.
Vec4 shade(const Vec4& c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

// Pieces authored in the root's space, gathered into one mesh around a part's origin.
class Part {
public:
    // Subtracts the origin from what is added later: the nose at height 1.63 ends up at -0.02 in
    // the head's space.
    explicit Part(const Vec3& origin) : toOrigin_(glm::translate(Mat4(1), -origin)) {}

    void box(const Vec3& centre, const Vec3& size, const Vec4& colour, const eng::Quat& turn = eng::identityQuat()) {
        add(eng::makeBox(size), centre, turn, Vec3(1), colour);
    }
    void ball(const Vec3& centre, float radius, const Vec4& colour, const Vec3& stretch = Vec3(1)) {
        // The stretch multiplies the radius per axis. The head's 0.12 with (0.95, 1.05, 1) becomes
        // 0.114 wide, 0.126 high and 0.12 deep, each measured from the centre.
        add(eng::makeSphere(radius, 10, 6), centre, eng::identityQuat(), stretch, colour);
    }
    // A round bar (a barrel, a tube, a cap's crown) along `axis`: "y" stands, "z" points forward.
    void bar(const Vec3& centre, float radius, float length, const Vec4& colour, bool forward) {
        // The cylinder stands along y by itself; a quarter turn about x lays it along z.
        const eng::Quat turn = forward ? eng::eulerToQuat({90, 0, 0}) : eng::identityQuat();
        add(eng::makeCylinder(radius, length, 8), centre, turn, Vec3(1), colour);
    }
    // A limb: a box of `width` from one joint to the next.
    void limb(const Vec3& from, const Vec3& to, float width, const Vec4& colour) {
        const Vec3 along = to - from;
        const float length = glm::length(along);
        // Joints that coincide have no direction, and dividing by the length would give invalid
        // numbers, so such a limb is left out.
        if (length < 1e-4f) return;
        // The length goes into the box's z, the axis that lookRotation turns towards the next
        // joint.
        box((from + to) * 0.5f, {width, width, length}, colour, eng::lookRotation(along / length));
    }

    // Moves the mesh out, so it is the last call on a Part; afterwards nothing is left to add to.
    std::shared_ptr<const Mesh> done() { return std::make_shared<const Mesh>(std::move(mesh_)); }

private:
    void add(const Mesh& piece, const Vec3& centre, const eng::Quat& turn, const Vec3& stretch, const Vec4& colour) {
        // Read from right to left: stretch, turn, place, then shift to the part's origin.
        // Stretching comes first so that it follows the piece's own axes; after the turn it would
        // skew the piece.
        const Mat4 m = toOrigin_ * glm::translate(Mat4(1), centre) * glm::mat4_cast(turn) * glm::scale(Mat4(1), stretch);
        // The colour is stored in the mesh itself, which lets one mesh hold skin, cloth and metal
        // and still be drawn by one renderer.
        eng::appendMesh(mesh_, piece, m, colour);
    }

    Mat4 toOrigin_;
    Mesh mesh_;
};

std::shared_ptr<const Mesh> headMesh(const Uniform& u) {
    Part p(kHeadOrigin);
    p.ball(kHeadOrigin, 0.12f, u.skin, {0.95f, 1.05f, 1});
    p.box({0, 1.63f, 0.115f}, {0.035f, 0.05f, 0.04f}, shade(u.skin, 0.9f));  // nose
    for (float x : {-0.045f, 0.045f}) p.box({x, 1.675f, 0.11f}, {0.035f, 0.018f, 0.02f}, {0.08f, 0.07f, 0.06f, 1});
    p.box({0, 1.585f, 0.1f}, {0.06f, 0.012f, 0.02f}, shade(u.skin, 0.6f));  // mouth
    // Runs from 1.48 to 1.58, into the head above (whose lowest point is 1.524) and the collar
    // below (up to 1.495), so no gap shows.
    p.bar({0, 1.53f, 0}, 0.065f, 0.1f, u.skin, false);                       // neck
    return p.done();
}

std::shared_ptr<const Mesh> headgearMesh(const Uniform& u) {
    // Built around the head's origin too, so that headgear and head can both sit at zero offset on
    // the head zone.
    Part p(kHeadOrigin);
    // A value without a case here yields an empty mesh, that is, a bare head.
    switch (u.hat) {
        case Headgear::Helmet:
            // Flattened to a half height of 0.109, the shell tops out at 1.809, just above the
            // head's 1.776.
            p.ball({0, 1.7f, -0.005f}, 0.152f, u.headgear, {1, 0.72f, 1.06f});
            p.box({0, 1.655f, 0}, {0.31f, 0.03f, 0.33f}, shade(u.headgear, 0.8f));  // the rim
            // Read for the helmet only; with other headgear the flag has no effect.
            if (u.goggles) {
                // Goggles pushed up on the helmet's front.
                p.box({0, 1.735f, 0.135f}, {0.2f, 0.045f, 0.04f}, u.trim);
                for (float x : {-0.05f, 0.05f}) p.box({x, 1.735f, 0.156f}, {0.06f, 0.032f, 0.01f}, {0.35f, 0.55f, 0.6f, 1});
            }
            break;
        case Headgear::Beret:
            p.ball({0.025f, 1.765f, -0.01f}, 0.14f, u.headgear, {1.08f, 0.34f, 1.05f});
            p.box({-0.09f, 1.76f, 0.08f}, {0.035f, 0.04f, 0.02f}, u.trim);  // the badge
            break;
        case Headgear::PeakedCap:
            // The band reaches 1.78 and the crown starts at 1.775, a slight overlap that closes
            // the seam.
            p.bar({0, 1.745f, 0}, 0.132f, 0.07f, u.trim, false);  // the band
            p.bar({0, 1.795f, 0.01f}, 0.155f, 0.04f, u.headgear, false);
            p.box({0, 1.715f, 0.14f}, {0.21f, 0.018f, 0.1f}, {0.06f, 0.06f, 0.06f, 1}, eng::eulerToQuat({-12, 0, 0}));
            break;
        case Headgear::Boonie:
            p.bar({0, 1.76f, 0}, 0.13f, 0.1f, u.headgear, false);
            p.bar({0, 1.715f, 0}, 0.22f, 0.014f, shade(u.headgear, 0.9f), false);  // the brim
            break;
        case Headgear::Cap:
            p.ball({0, 1.73f, 0}, 0.13f, u.headgear, {1, 0.5f, 1});
            p.box({0, 1.725f, 0.14f}, {0.18f, 0.016f, 0.12f}, shade(u.headgear, 0.8f));
            break;
    }
    return p.done();
}

void addHips(Part& p, const Uniform& u) {
    // Kept apart from the upper body because the ragdoll has a pelvis and a torso that move
    // separately, while the living figure joins both in one mesh.
    p.box({0, 0.9f, 0}, {0.38f, 0.1f, 0.22f}, u.trousers);
    p.box({0, 0.965f, 0}, {0.4f, 0.05f, 0.235f}, {0.1f, 0.09f, 0.08f, 1});  // belt
}

void addUpperBody(Part& p, const Uniform& u) {
    // Goes down to 0.98, below the belt's upper edge at 0.99, so hips and jacket meet.
    p.box({0, 1.2f, 0}, {0.4f, 0.44f, 0.23f}, u.jacket);
    p.box({0, 1.41f, 0}, {0.5f, 0.1f, 0.24f}, u.jacket);  // shoulders
    p.box({0, 1.47f, 0.01f}, {0.16f, 0.05f, 0.18f}, shade(u.jacket, 0.85f));  // collar
    if (u.wearsVest) {
        // Wider and deeper than the jacket (0.43 against 0.4, 0.27 against 0.23), so it encloses
        // the cloth instead of sharing its surface.
        p.box({0, 1.2f, 0}, {0.43f, 0.33f, 0.27f}, u.kit);
        for (float x : {-0.12f, 0.f, 0.12f}) p.box({x, 1.1f, 0.145f}, {0.09f, 0.1f, 0.05f}, shade(u.kit, 0.8f));
        p.box({0.11f, 1.3f, 0.14f}, {0.08f, 0.06f, 0.03f}, shade(u.kit, 0.7f));  // radio
    } else {
        // An officer's jacket: a row of buttons, breast pockets, a ribbon.
        for (float y : {1.05f, 1.15f, 1.25f, 1.35f}) p.box({0, y, 0.118f}, {0.025f, 0.025f, 0.01f}, {0.8f, 0.65f, 0.2f, 1});
        // The pocket's front lies at 0.123 and the jacket's at 0.115; pieces on the same plane
        // would flicker.
        for (float x : {-0.11f, 0.11f}) p.box({x, 1.3f, 0.118f}, {0.1f, 0.08f, 0.01f}, shade(u.jacket, 0.85f));
        p.box({-0.1f, 1.36f, 0.122f}, {0.08f, 0.025f, 0.01f}, {0.75f, 0.15f, 0.15f, 1});
    }
    for (float x : {-0.22f, 0.22f}) p.box({x, 1.465f, 0}, {0.1f, 0.025f, 0.14f}, u.trim);  // shoulder boards, straps
    if (u.pack) {
        // Takes the kit's colour even when no vest is worn.
        p.box({0, 1.2f, -0.19f}, {0.32f, 0.36f, 0.14f}, shade(u.kit, 0.75f));
        p.bar({0, 1.41f, -0.19f}, 0.06f, 0.3f, shade(u.jacket, 0.7f), false);
    }
    // A slung rifle belongs to the torso and moves with the back. It fills the space behind the
    // jacket where a pack would be, so the two do not go together well.
    if (u.carried == Carried::Slung) {
        // The rifle across the back, muzzle up over the left shoulder.
        p.box({0, 1.22f, -0.16f}, {0.06f, 0.8f, 0.08f}, kGunMetal, eng::eulerToQuat({0, 0, 35}));
    }
}

// A trouser leg from `bottom` to `top` (heights), at the leg's own x = 0.
void addTrouserLeg(Part& p, const Uniform& u, float bottom, float top) {
    // The heights give centre and size: 0.13 to 0.87 makes a box 0.74 high around 0.5.
    p.box({0, (bottom + top) * 0.5f, 0}, {0.155f, top - bottom, 0.175f}, u.trousers);
    // Drawn only on a piece that reaches the thigh. Of the ragdoll's two pieces, the upper (0.4 to
    // 0.87) passes and the lower (0.13 to 0.43) does not.
    if (top > 0.7f) p.box({0.075f, 0.62f, 0.01f}, {0.03f, 0.13f, 0.11f}, shade(u.trousers, 0.85f));  // a thigh pocket
    // The knee pad goes to the piece that contains height 0.46. In the ragdoll that is again the
    // upper one, so a cut leg does not show the pad twice.
    if (u.wearsVest && bottom < 0.46f && top > 0.46f) p.box({0, 0.46f, 0.09f}, {0.12f, 0.1f, 0.03f}, shade(u.kit, 0.7f));
}

void addBoot(Part& p, const Uniform& u) {
    // Reaches up to 0.15, over the trouser leg's lower end at 0.13.
    p.box({0, 0.075f, 0.035f}, {0.145f, 0.15f, 0.28f}, u.boots);
    p.box({0, 0.012f, 0.035f}, {0.15f, 0.025f, 0.29f}, {0.05f, 0.05f, 0.05f, 1});  // the sole
}

// What the hands hold, pointing forward at the chest (or on the shoulder, a tube).
void addGun(Part& p, Carried carried) {
    const float x = kHeldOrigin.x;
    switch (carried) {
        case Carried::Rifle:
        case Carried::LongRifle: {
            // Both rifles share body, magazine and grip; this flag changes the wood, the barrel
            // and the sight.
            const bool sniper = carried == Carried::LongRifle;
            p.box({x, 1.36f, 0.4f}, {0.06f, 0.09f, 0.36f}, kGunMetal);                       // receiver
            p.box({x, 1.335f, 0.12f}, {0.05f, 0.11f, 0.24f}, sniper ? kGunWood : kGunMetal);   // stock
            p.box({x, 1.25f, 0.44f}, {0.04f, 0.15f, 0.065f}, kGunMetal, eng::eulerToQuat({12, 0, 0}));  // magazine
            p.box({x, 1.28f, 0.3f}, {0.035f, 0.09f, 0.04f}, kGunMetal);                      // grip
            p.box({x, 1.365f, 0.64f}, {0.066f, 0.075f, 0.2f}, sniper ? kGunWood : shade(kGunMetal, 1.4f));
            // The barrel runs from 0.71 to 0.93, or from 0.73 to 1.11 on the long rifle. Both
            // start inside the fore-end, which stops at 0.74, so the length can change without
            // opening a gap.
            p.bar({x, 1.38f, sniper ? 0.92f : 0.82f}, 0.014f, sniper ? 0.38f : 0.22f, kGunMetal, true);  // barrel
            if (sniper)
                p.bar({x, 1.45f, 0.42f}, 0.03f, 0.3f, kGunMetal, true);  // the scope
            else
                p.box({x, 1.43f, 0.38f}, {0.03f, 0.04f, 0.1f}, kGunMetal);  // the sight
            break;
        }
        case Carried::Tube: {
            // The tube's other pieces are offsets from this point, so moving it moves the launcher
            // as a whole, though the hands in heldMesh have to be moved by hand. It spans z from
            // -0.23 to 0.87, and the ring covers the front end.
            const Vec3 tube{x, 1.5f, 0.32f};
            p.bar(tube, 0.075f, 1.1f, kTubeGreen, true);
            p.bar(tube + Vec3(0, 0, 0.56f), 0.09f, 0.08f, shade(kTubeGreen, 0.6f), true);  // the muzzle's ring
            p.box(tube + Vec3(-0.06f, 0.07f, 0.1f), {0.03f, 0.06f, 0.12f}, kGunMetal);     // the sight
            p.box(tube + Vec3(0, -0.11f, 0), {0.035f, 0.1f, 0.04f}, kGunMetal);            // the grip
            break;
        }
        // Nothing in the hands: addUpperBody has already drawn the rifle on the back, and drawing
        // it here would show two.
        case Carried::Slung: break;
    }
}

void addArm(Part& p, const Uniform& u, const Vec3& shoulder, const Vec3& elbow, const Vec3& hand) {
    // Both limbs use the same elbow point, which keeps the arm joined whatever pose is given.
    p.limb(shoulder, elbow, 0.11f, u.jacket);
    p.limb(elbow, hand, 0.095f, u.jacket);
    p.ball(hand, 0.05f, u.skin);
}

const Vec3 kRightShoulder{0.23f, 1.41f, 0}, kLeftShoulder{-0.23f, 1.41f, 0};

std::shared_ptr<const Mesh> torsoMesh(const Uniform& u) {
    Part p(kTorsoOrigin);
    addHips(p, u);
    addUpperBody(p, u);
    return p.done();
}

std::shared_ptr<const Mesh> legMesh(const Uniform& u) {
    Part p(kLegOrigin);
    // Starts inside the hips, whose box goes down to 0.85. The leg is modelled at x = 0, so one
    // mesh serves both sides.
    addTrouserLeg(p, u, 0.13f, 0.87f);
    addBoot(p, u);
    return p.done();
}

// The arms from the shoulders to the hands and what the hands hold.
std::shared_ptr<const Mesh> heldMesh(const Uniform& u) {
    // Arms and weapon form one mesh, so the hands cannot drift from the gun when the object moves.
    Part p(kHeldOrigin);
    addGun(p, u.carried);
    const float x = kHeldOrigin.x;
    switch (u.carried) {
        case Carried::Rifle:
        case Carried::LongRifle:
            // The hands are set to the pieces of addGun: the right one at the grip (z = 0.3), the
            // left one under the fore-end (z = 0.64). Change the two functions together.
            addArm(p, u, kRightShoulder, {0.27f, 1.2f, 0.1f}, {x, 1.3f, 0.3f});
            addArm(p, u, kLeftShoulder, {-0.12f, 1.24f, 0.32f}, {x - 0.03f, 1.33f, 0.62f});
            break;
        case Carried::Tube:
            // Here the right hand meets the tube's grip at z = 0.32 and the left one supports it
            // further forward.
            addArm(p, u, kRightShoulder, {0.3f, 1.25f, 0.1f}, {x, 1.36f, 0.32f});
            addArm(p, u, kLeftShoulder, {-0.1f, 1.28f, 0.35f}, {x - 0.03f, 1.42f, 0.66f});
            break;
        case Carried::Slung:
            // Empty hands hang beside the hips.
            addArm(p, u, kRightShoulder, {0.26f, 1.12f, 0}, {0.25f, 0.86f, 0.05f});
            addArm(p, u, kLeftShoulder, {-0.26f, 1.12f, 0}, {-0.25f, 0.86f, 0.05f});
            break;
    }
    return p.done();
}

// The ragdoll's pieces, each around the centre of its physics part.
RagdollMeshes ragdollMeshes(const Uniform& u) {
    using eng::Ragdoll;
    RagdollMeshes r;
    {
        // The pieces keep their heights in the root's space and are shifted by the part's rest
        // position, so a ragdoll at rest looks like the standing figure.
        Part p(Ragdoll::restPosition("Pelvis"));
        addHips(p, u);
        r.pelvis = p.done();
    }
    {
        Part p(Ragdoll::restPosition("Torso"));
        addUpperBody(p, u);
        r.torso = p.done();
    }
    for (bool left : {true, false}) {
        const float side = left ? -1.f : 1.f;
        Part p(Ragdoll::restPosition(left ? "ArmLeft" : "ArmRight"));
        // The ragdoll's arms hang down whatever the uniform carries, since the gun is a separate
        // piece there.
        addArm(p, u, {0.25f * side, 1.46f, 0}, {0.26f * side, 1.2f, 0}, {0.25f * side, 0.97f, 0.02f});
        (left ? r.armLeft : r.armRight) = p.done();
    }
    {
        // Only the height is taken and x stays 0, so one mesh fits both legs; this needs the left
        // and right parts to rest at the same height.
        Part p(Vec3(0, Ragdoll::restPosition("UpperLegLeft").y, 0));
        addTrouserLeg(p, u, 0.4f, 0.87f);
        r.upperLeg = p.done();
    }
    {
        Part p(Vec3(0, Ragdoll::restPosition("LowerLegLeft").y, 0));
        // Its top at 0.43 passes the upper piece's lower end at 0.4, and that overlap of 0.03
        // covers the knee.
        addTrouserLeg(p, u, 0.13f, 0.43f);
        addBoot(p, u);
        r.lowerLeg = p.done();
    }
    {
        Part p(kHeldOrigin);
        // For Carried::Slung this mesh stays empty, as the rifle is part of the torso.
        addGun(p, u.carried);
        r.gun = p.done();
    }
    return r;
}

eng::GameObject& lookPart(eng::Application& app, const char* name, eng::GameObject& parent, const Vec3& localPosition,
                          std::shared_ptr<const Mesh> mesh, const char* material) {
    eng::GameObject& obj = app.createObject(name, &parent);
    obj.transform().setLocalPosition(localPosition);
    // Drawn in white because the colours are already in the mesh; another tint would change the
    // whole part.
    obj.addComponent<eng::ShapeRenderer>(std::move(mesh), Vec4(1), material);
    return obj;
}

}  // namespace

Uniform uniformOf(Enemies kind) {
    // The cases below override only what differs, and a kind without a case keeps these defaults
    // entirely.
    Uniform u;  // the soldier's
    switch (kind) {
        case Enemies::Ranger:
            u.jacket = {0.2f, 0.29f, 0.2f, 1};
            u.trousers = {0.17f, 0.24f, 0.17f, 1};
            u.kit = {0.32f, 0.36f, 0.26f, 1};
            u.headgear = {0.62f, 0.52f, 0.34f, 1};
            u.trim = {0.85f, 0.7f, 0.25f, 1};
            u.hat = Headgear::Beret;
            u.pack = false;
            break;
        case Enemies::Commandor:
            u.jacket = {0.13f, 0.13f, 0.15f, 1};
            u.trousers = {0.11f, 0.11f, 0.13f, 1};
            u.kit = {0.36f, 0.37f, 0.38f, 1};
            u.headgear = {0.1f, 0.1f, 0.11f, 1};
            u.trim = {0.2f, 0.2f, 0.2f, 1};
            u.goggles = true;
            u.pack = false;
            break;
        case Enemies::Chief:
            u.jacket = {0.6f, 0.52f, 0.36f, 1};
            u.trousers = {0.45f, 0.39f, 0.27f, 1};
            u.headgear = {0.3f, 0.33f, 0.22f, 1};
            u.trim = {0.72f, 0.12f, 0.1f, 1};
            u.boots = {0.07f, 0.06f, 0.05f, 1};
            u.hat = Headgear::PeakedCap;
            // Selects the buttoned jacket in addUpperBody. With neither vest nor pack nothing
            // reads kit, so this case does not set it.
            u.wearsVest = false;
            u.pack = false;
            break;
        case Enemies::Roof:
            u.jacket = {0.45f, 0.47f, 0.5f, 1};
            u.trousers = {0.36f, 0.38f, 0.4f, 1};
            u.kit = {0.3f, 0.31f, 0.33f, 1};
            u.headgear = {0.4f, 0.42f, 0.44f, 1};
            u.hat = Headgear::Boonie;
            u.pack = false;
            u.carried = Carried::LongRifle;
            break;
        case Enemies::rocketLauncher:
            u.jacket = {0.45f, 0.33f, 0.22f, 1};
            u.trousers = {0.33f, 0.26f, 0.19f, 1};
            u.headgear = {0.36f, 0.3f, 0.2f, 1};
            u.carried = Carried::Tube;
            break;
        default: break;
    }
    return u;
}

Uniform walkerUniform() {
    Uniform u;
    u.jacket = {0.2f, 0.23f, 0.34f, 1};
    u.trousers = {0.17f, 0.17f, 0.2f, 1};
    u.headgear = {0.16f, 0.18f, 0.28f, 1};
    u.hat = Headgear::Cap;
    u.wearsVest = false;
    u.pack = false;
    // Puts the rifle on the back and lets the arms hang; the pack is off, which leaves the room
    // for it.
    u.carried = Carried::Slung;
    return u;
}

SoldierMeshes makeSoldierMeshes(const Uniform& u) {
    // The values go in by position. The first five have the same type, so a changed field order
    // would still build and put the wrong mesh on a part.
    return {headMesh(u), headgearMesh(u), torsoMesh(u), legMesh(u), heldMesh(u), ragdollMeshes(u)};
}

const SoldierMeshes& SoldierWardrobe::meshesOf(Enemies kind) {
    // Built on the first request for a kind and found again later, so soldiers of one kind share
    // their meshes. The returned reference points into the wardrobe and must not outlive it.
    auto it = byKind_.find(kind);
    if (it == byKind_.end()) it = byKind_.emplace(kind, makeSoldierMeshes(uniformOf(kind))).first;
    return it->second;
}

const SoldierMeshes& SoldierWardrobe::walkerMeshes() {
    // A null head marks the set as not built yet; headMesh never returns null, so the build
    // happens once.
    if (!walker_.head) walker_ = makeSoldierMeshes(walkerUniform());
    return walker_;
}

void dressCharacter(eng::Application& app, const eng::fps::HitZoneCharacter& c, const SoldierMeshes& m) {
    // The meshes are centred on their zones, hence the zero offsets. The names here must equal
    // those in wearUniform, which looks the parts up by them.
    lookPart(app, "Look Head", *c.head, Vec3(0), m.head, "skin");
    lookPart(app, "Look Headgear", *c.head, Vec3(0), m.headgear, "cloth");
    lookPart(app, "Look Torso", *c.body, Vec3(0), m.torso, "cloth");
    // Both legs point to the same mesh; only the offset of 0.1 to either side tells them apart.
    lookPart(app, "Leg L", *c.legs, {-kLegX, 0, 0}, m.leg, "cloth");
    lookPart(app, "Leg R", *c.legs, {kLegX, 0, 0}, m.leg, "cloth");
    // The offset undoes the shift made in heldMesh, so the gun returns to where it was modelled in
    // the root's space.
    lookPart(app, "Look Held", *c.root, kHeldOrigin, m.held, "kit");
}

void wearUniform(eng::GameObject& root, const SoldierMeshes& m) {
    // Points at the set's own shared pointers, so none is copied until a part takes its mesh.
    // Positions stay untouched, which works because a part's origin is the same for every uniform.
    const std::pair<const char*, const std::shared_ptr<const Mesh>*> parts[] = {
        {"Look Head", &m.head}, {"Look Headgear", &m.headgear}, {"Look Torso", &m.torso},
        {"Leg L", &m.leg},      {"Leg R", &m.leg},              {"Look Held", &m.held},
    };
    // A part that is missing, or has no shape renderer, is passed over, so a figure with only some
    // of the parts can be dressed too. The ragdoll meshes are not applied here.
    for (const auto& [name, mesh] : parts)
        if (eng::GameObject* part = root.findInChildren(name))
            if (auto* shape = part->getComponent<eng::ShapeRenderer>()) shape->mesh = *mesh;
}

}  // namespace game
