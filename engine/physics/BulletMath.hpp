#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Math.hpp"

namespace eng {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Vec3& position, const Quat& rotation) { return btTransform(toBt(rotation), toBt(position)); }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Two poses are the same when they differ by no more than float noise: a millionth of a unit (relative
// to the distance from the origin) and a millionth in each rotation component. Poses that did not
// change compare equal exactly; anything the game moves on purpose differs by far more.
inline bool samePose(const btTransform& a, const btTransform& b) {
    btScalar reach = 1e-6f * (1 + a.getOrigin().length());
    if ((a.getOrigin() - b.getOrigin()).length2() > reach * reach) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    if (qa.dot(qb) < 0) qb = -qb;
    btQuaternion d = qa - qb;
    return std::abs(d.x()) <= 1e-6f && std::abs(d.y()) <= 1e-6f && std::abs(d.z()) <= 1e-6f && std::abs(d.w()) <= 1e-6f;
}

}  // namespace eng
