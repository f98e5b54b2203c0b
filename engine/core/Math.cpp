/*
 * Implements the rotation and interpolation helpers on glm, taking and returning angles in degrees
 * and converting to radians only at the glm calls. eulerToQuat and quatToEuler share one rotation
 * order, Ry * Rx * Rz, and must change together.
 */
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative angle such as -0.00001 rounds to 360 after the addition; it becomes 0 so the
    // result stays below 360.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}
}  // namespace

Quat identityQuat() { return Quat(1, 0, 0, 0); }

Quat eulerToQuat(const Vec3& e) {
    Quat qx = glm::angleAxis(glm::radians(e.x), kRight);
    Quat qy = glm::angleAxis(glm::radians(e.y), kUp);
    Quat qz = glm::angleAxis(glm::radians(e.z), kForward);
    return glm::normalize(qy * qx * qz);
}

Vec3 quatToEuler(const Quat& qin) {
    // Decompose R = Ry * Rx * Rz.
    Quat q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sinX = std::clamp(sinX, -1.f, 1.f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::dot(forwardIn, forwardIn) < 1e-12f) return identityQuat();
    Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: pick any right axis.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle: about 0.707 gives 45 degrees, doubled to 90.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle < 1e-4f) return to;
    // The fraction is the share of the angle allowed: 30 of 90 degrees gives a third of the way,
    // and the cap at 1 prevents overshooting.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return to;
    return from + d / len * maxDistance;
}

float moveTowards(float from, float to, float maxDelta) {
    if (std::abs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace eng
