#pragma once
// Vector and rotation helpers on glm, with the game's axis conventions: +y up, +z forward, +x right,
// angles in degrees. Euler angles apply z, then x, then y (roll, pitch, yaw), so a positive yaw turns
// +z towards +x and a positive pitch tilts the view down.

#include <algorithm>
#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Two vectors are the same position when they are closer than 1e-5 (squared distance below 1e-10).
inline bool approxEqual(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
inline bool approxEqual(float a, float b) {
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

Quat identityQuat();
Quat eulerToQuat(const Vec3& eulerDegrees);
// Angles in 0..360, the form a transform reports.
Vec3 quatToEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Vec3 lerp(const Vec3& a, const Vec3& b, float t);   // t clamped to 0..1
float lerp(float a, float b, float t);              // t clamped to 0..1
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance);
float moveTowards(float from, float to, float maxDelta);
float clamp01(float v);
float distance(const Vec3& a, const Vec3& b);

}  // namespace eng
