// Joints of PhysicsWorld: Bullet constraints between two bodies.
#include <glm/gtc/constants.hpp>

#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

namespace {

float radians(float degrees) { return degrees * glm::pi<float>() / 180.f; }

// The joint's frame in the world: at the anchor, with its `localAxis` turned onto `axis`.
btTransform jointFrame(const Vec3& anchor, const btVector3& localAxis, const Vec3& axis) {
    btVector3 to = toBt(glm::normalize(axis));
    return btTransform(shortestArcQuat(localAxis, to), toBt(anchor));
}

}  // namespace

PhysicsWorld::JointId PhysicsWorld::addConeJoint(Rigidbody& a, Rigidbody& b, const Vec3& anchor, const Vec3& twistAxis,
                                                 float swingDegrees, float twistDegrees) {
    if (!a.body_ || !b.body_ || &a == &b) return 0;
    // Bullet twists a cone joint about its frame's x axis.
    btTransform frame = jointFrame(anchor, btVector3(1, 0, 0), twistAxis);
    auto joint = std::make_unique<btConeTwistConstraint>(*a.body_, *b.body_, a.body_->getWorldTransform().inverse() * frame,
                                                         b.body_->getWorldTransform().inverse() * frame);
    joint->setLimit(radians(swingDegrees), radians(swingDegrees), radians(twistDegrees));
    return addJoint(a, b, std::move(joint));
}

PhysicsWorld::JointId PhysicsWorld::addHingeJoint(Rigidbody& a, Rigidbody& b, const Vec3& anchor, const Vec3& axis,
                                                  float minDegrees, float maxDegrees) {
    if (!a.body_ || !b.body_ || &a == &b) return 0;
    // Bullet hinges about its frame's z axis.
    btTransform frame = jointFrame(anchor, btVector3(0, 0, 1), axis);
    auto joint = std::make_unique<btHingeConstraint>(*a.body_, *b.body_, a.body_->getWorldTransform().inverse() * frame,
                                                     b.body_->getWorldTransform().inverse() * frame);
    joint->setLimit(radians(minDegrees), radians(maxDegrees));
    return addJoint(a, b, std::move(joint));
}

PhysicsWorld::JointId PhysicsWorld::addJoint(Rigidbody& a, Rigidbody& b, std::unique_ptr<btTypedConstraint> constraint) {
    // Joined bodies do not collide with each other.
    bt_->world.addConstraint(constraint.get(), true);
    JointId id = nextJoint_++;
    joints_.push_back({id, &a, &b, std::move(constraint)});
    return id;
}

void PhysicsWorld::removeJoint(JointId id) {
    std::erase_if(joints_, [&](Joint& j) {
        if (j.id != id) return false;
        bt_->world.removeConstraint(j.constraint.get());
        return true;
    });
}

}  // namespace eng
