/*
 * Builds a limp figure from simple bodies and joins them into one. Awake makes the parts that are
 * missing, OnEnable only marks the joining as due, and the next FixedUpdate joins the parts and
 * then hands out a knock that was waiting. Both tables describe one standing figure of
 * kReferenceHeight and are scaled by height, so part positions and joint anchors have to be
 * changed together. The joint ids gathered while joining are what OnDisable gives back to the
 * PhysicsWorld.
 */
#include "engine/physics/Ragdoll.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

namespace {

// Proportions of a 1.8 m figure; a ragdoll of another height is scaled from them.
constexpr float kReferenceHeight = 1.8f;

enum class Shape { Box, Sphere, Capsule };

struct PartPlan {
    std::string_view name;
    Shape shape;
    Vec3 position;  // of the part's centre, from the feet
    Vec3 size;      // box: size; sphere: x = radius; capsule: x = radius, y = height
    // A relative weight: the shares add up to 0.97, and buildParts divides by that sum, so the
    // parts still weigh `mass` together.
    float massShare;
};

constexpr PartPlan kParts[] = {
    {"Pelvis", Shape::Box, {0, 0.95f, 0}, {0.34f, 0.22f, 0.2f}, 0.15f},
    {"Torso", Shape::Box, {0, 1.28f, 0}, {0.38f, 0.42f, 0.22f}, 0.30f},
    {"Head", Shape::Sphere, {0, 1.62f, 0}, {0.11f, 0, 0}, 0.08f},
    {"ArmLeft", Shape::Capsule, {-0.25f, 1.22f, 0}, {0.05f, 0.5f, 0}, 0.05f},
    {"ArmRight", Shape::Capsule, {0.25f, 1.22f, 0}, {0.05f, 0.5f, 0}, 0.05f},
    {"UpperLegLeft", Shape::Capsule, {-0.1f, 0.63f, 0}, {0.07f, 0.48f, 0}, 0.10f},
    {"UpperLegRight", Shape::Capsule, {0.1f, 0.63f, 0}, {0.07f, 0.48f, 0}, 0.10f},
    {"LowerLegLeft", Shape::Capsule, {-0.1f, 0.235f, 0}, {0.06f, 0.45f, 0}, 0.07f},
    {"LowerLegRight", Shape::Capsule, {0.1f, 0.235f, 0}, {0.06f, 0.45f, 0}, 0.07f},
};

struct JointPlan {
    // Names from kParts; joinParts leaves the joint out when either part or its body is missing.
    std::string_view a, b;
    bool hinge;
    // Measured from the feet in the standing pose, like PartPlan::position.
    Vec3 anchor;
    Vec3 axis;         // cone: twist axis; hinge: the hinge's axis
    // The swing limit of a cone, or the lower limit of a hinge.
    float swingOrMin;  // degrees
    float twistOrMax;
};

constexpr Vec3 kUpAxis{0, 1, 0};
constexpr Vec3 kDownAxis{0, -1, 0};
constexpr Vec3 kRightAxis{1, 0, 0};

// Cone axes point from the anchor towards the second part: up for torso and head, down for arms
// and legs.
constexpr JointPlan kJoints[] = {
    {"Pelvis", "Torso", false, {0, 1.065f, 0}, kUpAxis, 25, 20},
    {"Torso", "Head", false, {0, 1.5f, 0}, kUpAxis, 35, 40},
    {"Torso", "ArmLeft", false, {-0.25f, 1.46f, 0}, kDownAxis, 80, 30},
    {"Torso", "ArmRight", false, {0.25f, 1.46f, 0}, kDownAxis, 80, 30},
    {"Pelvis", "UpperLegLeft", false, {-0.1f, 0.86f, 0}, kDownAxis, 45, 15},
    {"Pelvis", "UpperLegRight", false, {0.1f, 0.86f, 0}, kDownAxis, 45, 15},
    // Knees bend one way only: the shin swings back (the few degrees forward keep the standing pose
    // off the limit, where the solver would shake it).
    {"UpperLegLeft", "LowerLegLeft", true, {-0.1f, 0.43f, 0}, kRightAxis, -130, 5},
    {"UpperLegRight", "LowerLegRight", true, {0.1f, 0.43f, 0}, kRightAxis, -130, 5},
};

const PartPlan& planOf(std::string_view name) {
    for (const PartPlan& p : kParts)
        if (p.name == name) return p;
    // An unknown name falls back to the first entry, so the pelvis has to stay at the top of
    // kParts.
    return kParts[0];
}

float totalShare() {
    float sum = 0;
    for (const PartPlan& p : kParts) sum += p.massShare;
    return sum;
}

}  // namespace

// Looks at direct children only and takes the first match, so a part moved deeper into the tree is
// no longer found, joined or knocked.
GameObject* Ragdoll::part(std::string_view name) const {
    for (GameObject* child : gameObject().children())
        if (child->name == name) return child;
    return nullptr;
}

void Ragdoll::Awake() { buildParts(app(), gameObject(), height, mass); }

Vec3 Ragdoll::restPosition(std::string_view name, float height) { return planOf(name).position * (height / kReferenceHeight); }

void Ragdoll::buildParts(Application& app, GameObject& root, float height, float mass) {
    float scale = height / kReferenceHeight;
    float share = totalShare();
    // Asks the live children rather than a flag, so a copied ragdoll keeps its parts and only the
    // gaps are filled.
    auto has = [&](std::string_view name) {
        for (GameObject* child : root.children())
            if (child->name == name) return true;
        return false;
    };
    for (const PartPlan& plan : kParts) {
        if (has(plan.name)) continue;
        GameObject& p = app.createObject(std::string(plan.name), &root);
        p.layer = root.layer;
        // Local to the root, whose origin lies between the feet: at height 0.9 the scale is 0.5
        // and the head's centre sits at 0.81.
        p.transform().setLocalPosition(plan.position * scale);
        switch (plan.shape) {
            case Shape::Box: p.addComponent<BoxCollider>().size = plan.size * scale; break;
            case Shape::Sphere: p.addComponent<SphereCollider>().radius = plan.size.x * scale; break;
            case Shape::Capsule: {
                auto& capsule = p.addComponent<CapsuleCollider>();
                capsule.radius = plan.size.x * scale;
                capsule.height = plan.size.y * scale;
                break;
            }
        }
        auto& body = p.addComponent<Rigidbody>();
        // With the default 70 kg the torso gets 70 * 0.30 / 0.97, about 21.6 kg.
        body.setMass(mass * plan.massShare / share);
        body.setDrag(0.05f);
        body.setAngularDrag(0.5f);
    }
}

void Ragdoll::FixedUpdate() {
    if (!joinPending_) return;
    // Cleared first, so the joining runs once for each time the ragdoll is enabled.
    joinPending_ = false;
    joinParts();
    if (knockPending_) applyKnock();
}

void Ragdoll::knock(const Vec3& velocity, std::string_view partName) {
    knockVelocity_ = velocity;
    // Stored as a string of its own, because the caller's view may be gone by the time a waiting
    // knock is applied.
    knockPart_ = std::string(partName);
    knockPending_ = true;
    // Without joints the knock stays pending and is applied by the FixedUpdate that joins the
    // parts.
    if (!joinPending_ && !joints_.empty()) applyKnock();
}

void Ragdoll::applyKnock() {
    knockPending_ = false;
    for (const PartPlan& plan : kParts)
        if (GameObject* p = part(plan.name))
            if (auto* body = p->getComponent<Rigidbody>())
                body->setVelocity(plan.name == knockPart_ ? knockVelocity_ : knockVelocity_ / 3.f);
}

void Ragdoll::joinParts() {
    PhysicsWorld& world = PhysicsWorld::of(app());
    float scale = height / kReferenceHeight;
    for (const JointPlan& plan : kJoints) {
        GameObject* a = part(plan.a);
        GameObject* b = part(plan.b);
        Rigidbody* ra = a ? a->getComponent<Rigidbody>() : nullptr;
        Rigidbody* rb = b ? b->getComponent<Rigidbody>() : nullptr;
        if (!ra || !rb) continue;
        // The anchor rides on the first part, so parts that have already fallen are joined as they
        // lie rather than pulled back into the standing pose.
        const Transform& t = a->transform();
        // The offset is taken from the first part's centre: for the left knee 0.43 - 0.63 puts the
        // anchor 0.2 below the thigh's centre at full scale, turned with the thigh.
        Vec3 anchor = t.position() + t.rotation() * ((plan.anchor - planOf(plan.a).position) * scale);
        Vec3 axis = t.rotation() * plan.axis;
        PhysicsWorld::JointId id = plan.hinge
                                       ? world.addHingeJoint(*ra, *rb, anchor, axis, plan.swingOrMin, plan.twistOrMax)
                                       : world.addConeJoint(*ra, *rb, anchor, axis, plan.swingOrMin, plan.twistOrMax);
        // Zero counts as no joint; the world's ids start at 1.
        if (id) joints_.push_back(id);
    }
}

void Ragdoll::OnDisable() {
    joinPending_ = false;
    // The world may not exist here, so it is looked up without being created, unlike
    // PhysicsWorld::of.
    if (auto* world = app().system<PhysicsWorld>())
        for (PhysicsWorld::JointId id : joints_) world->removeJoint(id);
    // Forgetting the ids keeps a later enable and disable from removing them a second time, and
    // makes knock wait again until the parts are rejoined.
    joints_.clear();
}

}  // namespace eng
