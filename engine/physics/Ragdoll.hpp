#pragma once
// A limp body for a dead character: pelvis, torso, head, two arms and two upper and two lower legs,
// each a box, sphere or capsule with its own Rigidbody, joined by ball joints at the spine, neck,
// shoulders and hips and by hinges at the knees. The parts fall under gravity and settle.
//
// The parts are children of the ragdoll's object, named as in kPartNames; the object's origin is
// between the feet and the body faces +z. Parts that already exist (a ragdoll copied from another)
// are kept; missing ones are made when the component wakes, standing upright at `height`.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

class Ragdoll : public Component {
public:
    static constexpr std::array<std::string_view, 9> kPartNames{
        "Pelvis",       "Torso",         "Head",         "ArmLeft",       "ArmRight",
        "UpperLegLeft", "UpperLegRight", "LowerLegLeft", "LowerLegRight"};

    float height = 1.8f;  // feet to crown, world units
    float mass = 70;      // all parts together, kilograms

    Ragdoll() = default;
    // A copy keeps the settings; it joins its own parts when it wakes.
    Ragdoll(const Ragdoll& other) : Component(other), height(other.height), mass(other.mass) {}

    // The part of that name below this object, if any.
    GameObject* part(std::string_view name) const;

    // Makes the parts `root` lacks, each with its collider and body, standing upright: a template can
    // hang its drawn pieces on them before anything wakes.
    static void buildParts(Application& app, GameObject& root, float height, float mass);
    // Where a part's centre stands, from the feet, in a body `height` tall (the pelvis for an unknown name).
    static Vec3 restPosition(std::string_view name, float height = 1.8f);

    // Sets the body moving as a hit throws it: `partName` at `velocity`, the rest of the body at a third
    // of it. Called before the parts are joined, it waits for them.
    void knock(const Vec3& velocity, std::string_view partName);

    void Awake() override;
    void OnEnable() override { joinPending_ = true; }
    // Joins the parts at the first physics step after the ragdoll is enabled, when every part's body
    // is sure to be in the world whatever order the parts woke in.
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void joinParts();
    void applyKnock();
    bool joinPending_ = false;
    bool knockPending_ = false;
    Vec3 knockVelocity_{0};
    std::string knockPart_;
    std::vector<PhysicsWorld::JointId> joints_;
};

}  // namespace eng
