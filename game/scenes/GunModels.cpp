/*
 * Turns a gun's name into a model, a holding pose and a menu picture. A lookup picks the building
 * function, which fills a ModelBuilder with coloured shapes and named points; hands may be added
 * before the result is stored as shared, constant data. Finished models stay in two maps, one with
 * hands and one without, and the pictures draw on the second. The names are the keys that tie all
 * this together, so the name list, the lookup, the poses and the store's sprite lists must spell
 * them alike.
 */
#include "game/scenes/GunModels.hpp"

#include <map>
#include <string>

#include "engine/render/ModelPictures.hpp"
#include "engine/render/Shapes.hpp"

namespace game {

namespace {

using eng::Model;
using eng::Vec3;
using eng::Vec4;

// Colours and materials of the guns.
constexpr Vec4 kBlack{0.12f, 0.12f, 0.13f, 1};       // polymer furniture
constexpr Vec4 kGunmetal{0.21f, 0.22f, 0.24f, 1};     // blued steel
constexpr Vec4 kSteel{0.36f, 0.37f, 0.39f, 1};        // bare steel
constexpr Vec4 kWood{0.46f, 0.27f, 0.12f, 1};
constexpr Vec4 kOlive{0.30f, 0.33f, 0.20f, 1};        // painted
constexpr Vec4 kTan{0.55f, 0.47f, 0.33f, 1};
// The one colour here with an alpha below 1; the lenses use it.
constexpr Vec4 kGlass{0.25f, 0.45f, 0.55f, 0.85f};
constexpr Vec4 kGlove{0.13f, 0.12f, 0.11f, 1};
constexpr Vec4 kSleeve{0.27f, 0.30f, 0.21f, 1};
constexpr const char* kMetal = "metal";
constexpr const char* kPolymer = "rubber";

// Names the showcase, the store and the mission use for the guns.
constexpr std::string_view kGunNames[] = {"M1911", "MP5", "M4", "Shotgun", "Sniper", "MK 11", "RPG", "Grenade"};

// Puts a model together from boxes, tubes, cones and balls. Rotations are Euler angles in degrees as
// the engine turns objects (x tips +z down, y turns +z to +x, z rolls +x up).
class ModelBuilder {
public:
    void box(std::string name, Vec3 centre, Vec3 size, Vec4 colour, const char* material = kMetal, Vec3 turn = {}) {
        add(std::move(name), eng::makeBox(size), centre, eng::eulerToQuat(turn), colour, material);
    }
    // A cylinder along +z (barrels, tubes, scopes), cut into `sides` faces.
    void tube(std::string name, Vec3 centre, float radius, float length, Vec4 colour, const char* material = kMetal,
              int sides = 14, Vec3 turn = {}) {
        // The cylinder's own axis is +y, so alongZ() lays it along +z first and `turn` then acts
        // on the laid tube: {0, 90, 0} points it along +x and {-90, 0, 0} stands it up along +y.
        // With the factors swapped, {0, 90, 0} would merely spin the cylinder about its own axis.
        add(std::move(name), eng::makeCylinder(radius, length, sides), centre, eng::eulerToQuat(turn) * alongZ(),
            colour, material);
    }
    // A cone with its tip towards +z, or towards -z when `backwards`.
    void cone(std::string name, Vec3 centre, float radius, float length, Vec4 colour, bool backwards = false,
              const char* material = kMetal) {
        // Turning by -90 degrees about x instead of 90 sends the tip from +y to -z.
        add(std::move(name), eng::makeCone(radius, length, 14), centre,
            backwards ? eng::eulerToQuat({-90, 0, 0}) : alongZ(), colour, material);
    }
    void ball(std::string name, Vec3 centre, float radius, Vec4 colour, const char* material = kMetal,
              Vec3 scale = Vec3(1)) {
        add(std::move(name), eng::makeSphere(radius, 12, 8), centre, eng::identityQuat(), colour, material, scale);
    }
    // A tube from one point to another (an arm).
    void limb(std::string name, Vec3 from, Vec3 to, float radius, Vec4 colour, const char* material = "cloth") {
        // Length and direction both come from this vector, so the two ends must differ. The
        // cylinder is laid along +z first, and the look rotation then swings +z onto the line
        // between the ends, with the midpoint as centre.
        const Vec3 along = to - from;
        add(std::move(name), eng::makeCylinder(radius, glm::length(along), 10), (from + to) * 0.5f,
            eng::lookRotation(along, eng::kUp) * alongZ(), colour, material);
    }
    // Points are in the same space as the part centres. Giving a name twice keeps the later
    // position.
    void point(const std::string& name, Vec3 at) { model.points[name] = at; }

    Model model;

private:
    static eng::Quat alongZ() { return eng::eulerToQuat({90, 0, 0}); }  // a shape's +y to +z

    // The shape methods all end here. Placing is kept in position, rotation and scale and is not
    // baked into the vertices.
    void add(std::string name, eng::Mesh mesh, Vec3 at, eng::Quat turn, Vec4 colour, const char* material,
             Vec3 scale = Vec3(1)) {
        eng::ModelPart part;
        part.name = std::move(name);
        // The mesh is shared and constant, so copying a part or a model copies a pointer and not
        // the vertices.
        part.mesh = std::make_shared<const eng::Mesh>(std::move(mesh));
        part.position = at;
        part.rotation = turn;
        part.scale = scale;
        part.color = colour;
        // A null material becomes an empty string, so no null pointer is handed on.
        part.material = material ? material : "";
        model.parts.push_back(std::move(part));
    }
};

// Slide, bushing and muzzle point share the height y = 0.036. The slide spans z from -0.045 to
// 0.155, the bushing reaches 0.161 and the muzzle point sits at 0.165, just clear of the metal.
void pistol(ModelBuilder& b) {
    // The part's name matters: this gun and the shotgun are the two with a part called "Action",
    // and the two for which heldPoseOf sets an action travel.
    b.box("Action", {0, 0.036f, 0.055f}, {0.028f, 0.03f, 0.2f}, kSteel);  // the slide, which cycles
    b.box("Frame", {0, 0.013f, 0.045f}, {0.026f, 0.018f, 0.16f}, kGunmetal);
    b.tube("Bushing", {0, 0.036f, 0.157f}, 0.009f, 0.008f, kGunmetal);
    // A positive x turn leans the top forward and the foot back. At 14 degrees the foot of this
    // 0.1 tall grip moves back by about 0.05 * sin 14 = 0.012.
    b.box("Grip", {0, -0.04f, -0.015f}, {0.03f, 0.1f, 0.048f}, kWood, "wood", {14, 0, 0});
    b.box("TriggerGuard", {0, -0.008f, 0.035f}, {0.012f, 0.006f, 0.045f}, kGunmetal);
    b.box("Hammer", {0, 0.045f, -0.05f}, {0.01f, 0.018f, 0.012f}, kGunmetal, kMetal, {-20, 0, 0});
    b.box("FrontSight", {0, 0.056f, 0.145f}, {0.005f, 0.01f, 0.008f}, kGunmetal);
    b.box("RearSight", {0, 0.056f, -0.03f}, {0.022f, 0.01f, 0.008f}, kGunmetal);
    b.point("Muzzle", {0, 0.036f, 0.165f});
    // The slide is 0.028 wide, so its right side is at x = 0.014 and the port lies 0.002 outside
    // it.
    b.point("CasePort", {0.016f, 0.045f, 0.04f});
}

void mp5(ModelBuilder& b) {
    b.tube("Receiver", {0, 0.045f, 0.07f}, 0.022f, 0.3f, kGunmetal, kMetal, 12);
    b.tube("CockingTube", {0, 0.072f, 0.16f}, 0.009f, 0.14f, kGunmetal, kMetal, 10);
    b.box("Handguard", {0, 0.03f, 0.19f}, {0.05f, 0.048f, 0.13f}, kBlack, kPolymer);
    b.tube("Barrel", {0, 0.045f, 0.275f}, 0.009f, 0.06f, kGunmetal);
    b.box("FrontSight", {0, 0.08f, 0.215f}, {0.03f, 0.028f, 0.016f}, kGunmetal);
    b.box("RearSight", {0, 0.078f, -0.05f}, {0.03f, 0.022f, 0.03f}, kGunmetal);
    b.box("MagazineWell", {0, 0.008f, 0.1f}, {0.03f, 0.04f, 0.045f}, kGunmetal);
    // A negative turn swings the foot forward, the opposite of the grip: 0.065 * sin 16 is about
    // 0.018.
    b.box("Magazine", {0, -0.07f, 0.112f}, {0.022f, 0.13f, 0.034f}, kGunmetal, kMetal, {-16, 0, 0});
    b.box("Grip", {0, -0.04f, -0.018f}, {0.028f, 0.09f, 0.04f}, kBlack, kPolymer, {15, 0, 0});
    b.box("TriggerGuard", {0, -0.012f, 0.025f}, {0.026f, 0.008f, 0.05f}, kBlack, kPolymer);
    // The rods run from z = -0.26 to -0.06. They end inside the butt, whose front is at -0.255,
    // and inside the receiver, whose rear is at -0.08, so no gap shows at either end.
    b.tube("StockRodLeft", {-0.013f, 0.045f, -0.16f}, 0.005f, 0.2f, kSteel, kMetal, 6);
    b.tube("StockRodRight", {0.013f, 0.045f, -0.16f}, 0.005f, 0.2f, kSteel, kMetal, 6);
    b.box("Butt", {0, 0.025f, -0.265f}, {0.036f, 0.09f, 0.02f}, kBlack, kPolymer);
    b.point("Muzzle", {0, 0.045f, 0.31f});
    b.point("CasePort", {0.02f, 0.055f, 0.06f});
}

void m4(ModelBuilder& b) {
    b.box("Upper", {0, 0.05f, 0.04f}, {0.032f, 0.045f, 0.2f}, kGunmetal);
    b.box("Lower", {0, 0.016f, 0.03f}, {0.028f, 0.035f, 0.16f}, kGunmetal);
    b.box("Rail", {0, 0.078f, 0.1f}, {0.022f, 0.01f, 0.38f}, kBlack);
    b.tube("Handguard", {0, 0.05f, 0.255f}, 0.026f, 0.2f, kBlack, kPolymer, 8);
    b.tube("Barrel", {0, 0.05f, 0.42f}, 0.008f, 0.16f, kGunmetal);
    // The hider starts at z = 0.49 and the barrel ends at 0.5, so they overlap. The hider's front
    // is at 0.53, with the muzzle point 0.005 beyond. Nothing is derived here: a longer barrel
    // means moving the hider and the point by hand.
    b.tube("FlashHider", {0, 0.05f, 0.51f}, 0.011f, 0.04f, kBlack, kMetal, 8);
    b.box("FrontSight", {0, 0.09f, 0.345f}, {0.012f, 0.03f, 0.014f}, kBlack);
    b.tube("Optic", {0, 0.105f, 0.04f}, 0.019f, 0.065f, kBlack, kMetal, 12);
    b.box("OpticMount", {0, 0.088f, 0.04f}, {0.02f, 0.014f, 0.04f}, kBlack);
    // The optic's front is at 0.04 + 0.0325 = 0.0725, exactly where this 0.003 thick disc begins.
    // Placed further back it would sink into the tube.
    b.tube("OpticLens", {0, 0.105f, 0.074f}, 0.015f, 0.003f, kGlass, "glass", 12);
    b.box("ChargingHandle", {0, 0.076f, -0.055f}, {0.03f, 0.008f, 0.016f}, kGunmetal);
    b.box("MagazineWell", {0, -0.01f, 0.08f}, {0.03f, 0.035f, 0.06f}, kGunmetal);
    b.box("Magazine", {0, -0.07f, 0.085f}, {0.022f, 0.12f, 0.055f}, kGunmetal, kMetal, {-10, 0, 0});
    b.box("Grip", {0, -0.04f, -0.03f}, {0.028f, 0.085f, 0.038f}, kBlack, kPolymer, {18, 0, 0});
    b.box("TriggerGuard", {0, -0.008f, 0.012f}, {0.024f, 0.006f, 0.05f}, kGunmetal);
    b.tube("BufferTube", {0, 0.045f, -0.14f}, 0.014f, 0.18f, kBlack, kMetal, 10);
    b.box("Stock", {0, 0.026f, -0.22f}, {0.04f, 0.075f, 0.13f}, kTan, kPolymer);
    b.point("Muzzle", {0, 0.05f, 0.535f});
    b.point("CasePort", {0.02f, 0.052f, 0.05f});
}

void shotgun(ModelBuilder& b) {
    b.box("Receiver", {0, 0.04f, 0.03f}, {0.036f, 0.06f, 0.17f}, kGunmetal);
    b.tube("Barrel", {0, 0.058f, 0.36f}, 0.011f, 0.5f, kSteel, kMetal, 12);
    // The barrel's top is at 0.058 + 0.011 = 0.069, so a bead of radius 0.004 centred at 0.071 is
    // partly sunk in it and does not float.
    b.ball("Bead", {0, 0.071f, 0.6f}, 0.004f, {0.9f, 0.85f, 0.6f, 1});
    b.tube("MagazineTube", {0, 0.03f, 0.31f}, 0.011f, 0.4f, kGunmetal, kMetal, 12);
    b.tube("Action", {0, 0.032f, 0.24f}, 0.022f, 0.15f, kWood, "wood", 10);  // the pump
    b.box("TriggerGuard", {0, 0.0f, 0.02f}, {0.014f, 0.008f, 0.05f}, kGunmetal);
    b.box("Wrist", {0, -0.012f, -0.055f}, {0.03f, 0.055f, 0.085f}, kWood, "wood", {22, 0, 0});
    // At -5 degrees the front rises and the rear drops by about 0.13 * sin 5 = 0.011. The butt pad
    // has the same turn and a lower centre to follow that slope, so the two should be changed
    // together.
    b.box("Stock", {0, 0.0f, -0.2f}, {0.04f, 0.075f, 0.26f}, kWood, "wood", {-5, 0, 0});
    b.box("ButtPad", {0, -0.008f, -0.335f}, {0.042f, 0.085f, 0.015f}, kBlack, kPolymer, {-5, 0, 0});
    b.point("Muzzle", {0, 0.058f, 0.615f});
    b.point("CasePort", {0.022f, 0.045f, 0.05f});
}

// The two sniper rifles share the scope; the bolt-action one is olive with a wooden feel of old, the
// MK 11 black with a rail, a box magazine and a suppressor.
void scope(ModelBuilder& b, float y, float length) {
    // `y` is the height of the scope's axis. The body is centred at z = 0.06 and grows both ways
    // with `length`, and the bell, lens and eyepiece are placed from its ends. With a length of
    // 0.26 the body ends at 0.19, the bell spans 0.19 to 0.25 and the lens is centred at 0.251.
    b.tube("Scope", {0, y, 0.06f}, 0.017f, length, kBlack, kMetal, 14);
    b.tube("ScopeBell", {0, y, 0.06f + length / 2 + 0.03f}, 0.026f, 0.06f, kBlack, kMetal, 14);
    b.tube("ScopeLens", {0, y, 0.06f + length / 2 + 0.061f}, 0.022f, 0.003f, kGlass, "glass", 14);
    b.tube("Eyepiece", {0, y, 0.06f - length / 2 - 0.02f}, 0.021f, 0.045f, kBlack, kMetal, 14);
    // Turned to stand up along +y, while the side turret below points along +x.
    b.tube("Turret", {0, y + 0.022f, 0.06f}, 0.009f, 0.02f, kBlack, kMetal, 10, {-90, 0, 0});
    b.tube("SideTurret", {0.022f, y, 0.06f}, 0.008f, 0.018f, kBlack, kMetal, 10, {0, 90, 0});
    // The rings do not follow `length`. Their outer edges lie 0.078 from the middle of the body,
    // so a length under 0.156 would leave them reaching past its ends.
    b.box("RingFront", {0, y - 0.022f, 0.13f}, {0.02f, 0.02f, 0.016f}, kGunmetal);
    b.box("RingRear", {0, y - 0.022f, -0.01f}, {0.02f, 0.02f, 0.016f}, kGunmetal);
}

void boltSniper(ModelBuilder& b) {
    b.box("Stock", {0, 0.02f, 0.1f}, {0.046f, 0.055f, 0.5f}, kOlive, kPolymer);
    b.box("Butt", {0, 0.0f, -0.27f}, {0.046f, 0.11f, 0.16f}, kOlive, kPolymer);
    b.box("Cheek", {0, 0.06f, -0.24f}, {0.04f, 0.03f, 0.14f}, kOlive, kPolymer);
    b.box("Grip", {0, -0.035f, -0.06f}, {0.032f, 0.08f, 0.045f}, kOlive, kPolymer, {22, 0, 0});
    b.tube("Receiver", {0, 0.06f, 0.06f}, 0.017f, 0.2f, kGunmetal, kMetal, 12);
    b.tube("Barrel", {0, 0.06f, 0.45f}, 0.011f, 0.58f, kGunmetal, kMetal, 12);
    b.box("MuzzleBrake", {0, 0.06f, 0.755f}, {0.03f, 0.026f, 0.05f}, kGunmetal);
    // Turned to lie along x, the bolt spans x from 0.01 to 0.06. It starts inside the receiver,
    // whose radius is 0.017, and ends inside the knob.
    b.tube("Bolt", {0.035f, 0.062f, -0.01f}, 0.004f, 0.05f, kSteel, kMetal, 6, {0, 90, 0});
    b.ball("BoltKnob", {0.062f, 0.058f, -0.01f}, 0.009f, kSteel);
    // Without a turn the legs lie folded along the barrel, from z = 0.25 to 0.41. The stock ends
    // at 0.35, so the last 0.06 stands out in front of it.
    b.tube("BipodLeft", {-0.014f, 0.02f, 0.33f}, 0.004f, 0.16f, kBlack, kMetal, 6);
    b.tube("BipodRight", {0.014f, 0.02f, 0.33f}, 0.004f, 0.16f, kBlack, kMetal, 6);
    scope(b, 0.115f, 0.26f);
    b.point("Muzzle", {0, 0.06f, 0.78f});
    b.point("CasePort", {0.022f, 0.065f, 0.05f});
}

// The upper, lower, grip, trigger guard and case port use the same numbers as m4, so a change to
// that shared shape has to be made in both functions.
void marksman(ModelBuilder& b) {
    b.box("Upper", {0, 0.05f, 0.04f}, {0.032f, 0.045f, 0.2f}, kGunmetal);
    b.box("Lower", {0, 0.016f, 0.03f}, {0.028f, 0.035f, 0.16f}, kGunmetal);
    b.tube("Handguard", {0, 0.05f, 0.3f}, 0.028f, 0.32f, kBlack, kPolymer, 8);
    b.tube("Barrel", {0, 0.05f, 0.5f}, 0.009f, 0.1f, kGunmetal);
    b.tube("Suppressor", {0, 0.05f, 0.62f}, 0.018f, 0.16f, kBlack, kMetal, 12);
    b.box("Magazine", {0, -0.045f, 0.07f}, {0.022f, 0.08f, 0.05f}, kGunmetal);
    b.box("Grip", {0, -0.04f, -0.03f}, {0.028f, 0.085f, 0.038f}, kBlack, kPolymer, {18, 0, 0});
    b.box("TriggerGuard", {0, -0.008f, 0.012f}, {0.024f, 0.006f, 0.05f}, kGunmetal);
    b.box("Stock", {0, 0.022f, -0.2f}, {0.04f, 0.085f, 0.2f}, kBlack, kPolymer);
    scope(b, 0.112f, 0.22f);
    // This is the front of the suppressor, 0.62 + 0.08 = 0.7, and not the end of the barrel at
    // 0.55.
    b.point("Muzzle", {0, 0.05f, 0.7f});
    b.point("CasePort", {0.02f, 0.052f, 0.05f});
}

void rpg(ModelBuilder& b) {
    b.tube("Tube", {0, 0.07f, 0.03f}, 0.022f, 0.95f, kGunmetal, kMetal, 12);
    b.tube("HeatShield", {0, 0.07f, -0.02f}, 0.03f, 0.26f, kWood, "wood", 12);
    b.tube("Warhead", {0, 0.07f, 0.6f}, 0.042f, 0.1f, kOlive, kMetal, 14);
    b.cone("WarheadNose", {0, 0.07f, 0.74f}, 0.042f, 0.18f, kOlive);
    // Joins the launcher to the warhead: it spans z from 0.495 to 0.555, while the tube ends at
    // 0.505 and the warhead starts at 0.55.
    b.tube("WarheadStem", {0, 0.07f, 0.525f}, 0.013f, 0.06f, kOlive, kMetal, 8);
    b.cone("Exhaust", {0, 0.07f, -0.52f}, 0.042f, 0.14f, kGunmetal, true);
    b.box("Grip", {0, -0.005f, 0.0f}, {0.026f, 0.09f, 0.04f}, kBlack, kPolymer, {12, 0, 0});
    b.box("RearGrip", {0, 0.0f, -0.13f}, {0.026f, 0.08f, 0.035f}, kBlack, kPolymer, {8, 0, 0});
    b.box("Optic", {-0.038f, 0.115f, 0.06f}, {0.026f, 0.045f, 0.1f}, kBlack);
    b.box("FrontSight", {0, 0.1f, 0.25f}, {0.008f, 0.03f, 0.01f}, kGunmetal);
    // The warhead reaches beyond this point, which marks the mouth of the tube. There is no
    // "CasePort" here, in keeping with ejectsCases being false for this gun in heldPoseOf.
    b.point("Muzzle", {0, 0.07f, 0.5f});
}

void grenade(ModelBuilder& b) {
    // The stretch makes the body 0.032 * 1.18 = 0.038 high from its centre, so its top is near y =
    // 0.068 and covers the foot of the fuse at 0.062.
    b.ball("Body", {0, 0.03f, 0.05f}, 0.032f, kOlive, kMetal, {1, 1.18f, 1});
    b.tube("Fuse", {0, 0.072f, 0.05f}, 0.011f, 0.02f, kSteel, kMetal, 10, {-90, 0, 0});
    b.box("Lever", {0, 0.052f, 0.022f}, {0.012f, 0.06f, 0.005f}, kSteel, kMetal, {18, 0, 0});
    b.tube("Ring", {0.018f, 0.078f, 0.05f}, 0.013f, 0.003f, kSteel, kMetal, 12, {0, 90, 0});
    b.point("Muzzle", {0, 0.03f, 0.08f});
}

// The gloved hands and sleeves that hold each gun: the right hand on the grip and its arm back to the
// lower right; the left hand under the fore-end (or under the right hand on the pistol) and its arm
// across to the lower left. `fore` is where the left hand holds, in the gun's space.
void hands(ModelBuilder& b, Vec3 fore, bool twoHanded) {
    // The right hand needs no data per gun, because the model's origin is the grip. A gun built
    // around another origin would slip out of the hand.
    b.box("RightHand", {0.004f, -0.03f, -0.004f}, {0.05f, 0.07f, 0.075f}, kGlove, "cloth", {15, 0, 0});
    b.box("RightThumb", {-0.02f, 0.0f, 0.02f}, {0.016f, 0.016f, 0.05f}, kGlove, "cloth");
    b.limb("RightArm", {0.02f, -0.05f, -0.04f}, {0.09f, -0.22f, -0.36f}, 0.036f, kSleeve);
    b.tube("RightCuff", {0.014f, -0.042f, -0.03f}, 0.03f, 0.03f, kGlove, "cloth", 10, {30, 8, 0});
    // A one-handed hold stops here, before `fore` is read.
    if (!twoHanded) return;
    // Hand and arm are both offsets from `fore`, so moving it carries the whole arm along at the
    // same length, about 0.37, which is also the length of the right arm.
    b.box("LeftHand", fore + Vec3(0, -0.03f, 0), {0.055f, 0.05f, 0.08f}, kGlove, "cloth", {0, -10, 0});
    b.limb("LeftArm", fore + Vec3(-0.02f, -0.05f, -0.03f), fore + Vec3(-0.26f, -0.26f, -0.22f), 0.036f, kSleeve);
}

struct GunShape {
    // Null for an unknown name, so it must be tested before the call.
    void (*build)(ModelBuilder&);
    Vec3 fore;  // where the left hand holds
    bool twoHanded;
};

// Matches the name exactly, including case and spaces. A new gun needs a branch here, an entry in
// kGunNames to get a picture, and a branch in heldPoseOf if the default pose does not suit it.
GunShape shapeOf(std::string_view name) {
    if (name == "M1911") return {pistol, {-0.012f, -0.035f, 0.0f}, true};
    if (name == "MP5") return {mp5, {0, 0.0f, 0.19f}, true};
    if (name == "M4") return {m4, {0, 0.02f, 0.24f}, true};
    if (name == "Shotgun") return {shotgun, {0, 0.0f, 0.24f}, true};
    if (name == "Sniper") return {boltSniper, {0, -0.01f, 0.27f}, true};
    if (name == "MK 11") return {marksman, {0, 0.016f, 0.28f}, true};
    if (name == "RPG") return {rpg, {0, 0.02f, 0.2f}, true};
    if (name == "Grenade") return {grenade, {}, false};
    return {nullptr, {}, false};
}

// The run's models, made once and shared by every user (the GPU keeps one copy of each mesh).
struct GunModelCache {
    // The transparent comparison std::less<> lets find() take a string_view without first building
    // a std::string.
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> guns, held;
};

std::shared_ptr<const Model> build(std::string_view name, bool withHands) {
    const GunShape shape = shapeOf(name);
    ModelBuilder b;
    if (shape.build) shape.build(b);
    // Hands are skipped for an unknown name too, so the result is an empty model and not a pair of
    // hands holding nothing.
    if (shape.build && withHands) hands(b, shape.fore, shape.twoHanded);
    return std::make_shared<const Model>(std::move(b.model));
}

// Looks in the map that fits `withHands` and builds on a miss. An unknown name is stored as well,
// as an empty model, and the returned pointer is not null in either case.
std::shared_ptr<const Model> cached(eng::Application& app, std::string_view name, bool withHands) {
    auto& cache = app.runState<GunModelCache>();
    auto& models = withHands ? cache.held : cache.guns;
    auto it = models.find(name);
    if (it != models.end()) return it->second;
    // The right side of an assignment is evaluated first, so if build() throws, no null entry is
    // left in the map to be returned later.
    return models[std::string(name)] = build(name, withHands);
}

}  // namespace

std::shared_ptr<const eng::Model> gunModel(eng::Application& app, std::string_view name) { return cached(app, name, false); }

std::shared_ptr<const eng::Model> heldGunModel(eng::Application& app, std::string_view name) {
    return cached(app, name, true);
}

// Starts from the engine's default pose, and the branches overwrite just the fields they name. The
// MP5, the M4 and unknown names keep the defaults throughout.
eng::fps::HeldPose heldPoseOf(std::string_view name) {
    eng::fps::HeldPose pose;
    if (name == "M1911") {
        pose.rest = {0.12f, -0.13f, 0.4f};
        pose.aimed = {0, -0.075f, 0.36f};
        pose.recoilBack = 0.03f;
        pose.recoilLift = 9;
        pose.actionTravel = 0.025f;
        pose.actionSeconds = 0.08f;
    } else if (name == "Shotgun") {
        // Rest and aimed positions stay at their defaults; this branch changes the kick and the
        // movement of the pump.
        pose.recoilBack = 0.06f;
        pose.recoilLift = 9;
        pose.actionTravel = 0.07f;
        pose.actionDelay = 0.25f;
        pose.actionSeconds = 0.4f;
    } else if (name == "Sniper" || name == "MK 11") {
        pose.rest = {0.14f, -0.16f, 0.42f};
        pose.recoilBack = 0.05f;
        pose.recoilLift = 6;
    } else if (name == "RPG") {
        pose.rest = {0.14f, -0.12f, 0.32f};
        // Unlike the pistol, whose aimed x is 0, the launcher stays 0.06 to the side when aimed.
        pose.aimed = {0.06f, -0.1f, 0.3f};
        pose.recoilBack = 0.07f;
        pose.recoilLift = 3;
        // Goes with the missing "CasePort" in rpg(); the grenade below has none either.
        pose.ejectsCases = false;
    } else if (name == "Grenade") {
        pose.rest = {0.14f, -0.14f, 0.36f};
        pose.ejectsCases = false;
    }
    return pose;
}

void registerGunPictures(eng::Application& app) {
    auto& pictures = eng::ModelPictures::of(app);
    // Uses the models without hands. Running this again finds the same cached models and replaces
    // the pictures under the same keys.
    for (std::string_view name : kGunNames) {
        eng::ModelPicture picture;
        picture.model = gunModel(app, name);
        // The other guns keep the default view angles of ModelPicture.
        if (name == "Grenade") picture.viewAngles = {20, -60, 0};
        pictures.bySprite[std::string(name)] = picture;
    }
}

}  // namespace game
