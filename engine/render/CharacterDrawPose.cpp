#include "engine/render/CharacterDrawPose.hpp"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Shares of the character's height.
constexpr float kHip = 0.5f;
constexpr float kChest = 0.72f;
constexpr float kCrouchLegs = 0.45f;    // how much of their length the legs lose fully crouched
constexpr float kCrouchLean = 18.f;     // degrees forward, fully crouched
constexpr float kStrideDegrees = 14.f;  // swing of the legs at full walking speed
constexpr float kLegStride = 24.f;      // swing of each of two separate legs (they cross, so farther)
constexpr float kBob = 0.025f;          // torso bob at full walking speed
constexpr float kReloadDip = 35.f;      // degrees the gun tips down at the middle of a reload
constexpr float kHitRecoil = 14.f;      // degrees the upper body is thrown back at a hit's peak

// A rotation of `degrees` about `axis` through `pivot`.
Mat4 rotateAbout(const Vec3& pivot, float degrees, const Vec3& axis) {
    if (degrees == 0) return Mat4(1);
    return glm::translate(Mat4(1), pivot) * glm::mat4_cast(angleAxis(degrees, axis)) * glm::translate(Mat4(1), -pivot);
}

}  // namespace

BodyRegion namedBodyRegion(std::string_view name, std::string_view tag) {
    for (std::string_view n : {name, tag}) {
        if (n == "Head") return BodyRegion::Head;
        if (n == "Body") return BodyRegion::Torso;
        if (n == "Legs") return BodyRegion::Legs;
        if (n == "Leg L") return BodyRegion::LeftLeg;
        if (n == "Leg R") return BodyRegion::RightLeg;
    }
    return BodyRegion::Other;
}

BodyRegion bodyRegionOf(std::string_view name, std::string_view tag, float rootLocalHeight, float characterHeight) {
    if (BodyRegion named = namedBodyRegion(name, tag); named != BodyRegion::Other) return named;
    return rootLocalHeight > characterHeight * kHip ? BodyRegion::Held : BodyRegion::Other;
}

Mat4 poseMatrix(const CharacterPose& pose, BodyRegion region, float height) {
    const float crouch = clamp01(pose.crouch);
    const float speed = clamp01(pose.moveSpeed);
    const float swing = std::sin(kTau * pose.walkPhase) * speed;
    const float hip = height * kHip;
    const float legsScale = 1 - kCrouchLegs * crouch;
    // How far the hips come down: the legs fold below them.
    const float drop = hip * (1 - legsScale);

    Mat4 m(1);
    if (region == BodyRegion::Legs || region == BodyRegion::LeftLeg || region == BodyRegion::RightLeg) {
        // The legs fold from the feet up, and swing about the hips while walking; two separate legs
        // swing against each other.
        const float stride = region == BodyRegion::Legs       ? kStrideDegrees * swing
                             : region == BodyRegion::LeftLeg ? kLegStride * swing
                                                              : -kLegStride * swing;
        m = glm::scale(Mat4(1), Vec3(1, legsScale, 1));
        m = rotateAbout({0, hip * legsScale, 0}, stride, kRight) * m;
        if (pose.airborne) m = rotateAbout({0, hip, 0}, 10.f, kRight) * m;
    } else if (region != BodyRegion::Other) {
        const Vec3 hipPoint{0, hip, 0};
        const Vec3 chest{0, height * kChest, 0};
        // Head and hands aim up and down from the chest; the gun dips during a reload.
        if (region == BodyRegion::Head) m = rotateAbout(chest, pose.aimPitch * 0.5f, kRight);
        if (region == BodyRegion::Held) {
            float dip = pose.reloading ? kReloadDip * std::sin(kPi * clamp01(pose.reloadProgress)) : 0.f;
            m = rotateAbout(chest, pose.aimPitch + dip, kRight);
        }
        // The whole upper body turns with the aim, leans into a crouch, recoils from a hit.
        m = rotateAbout(hipPoint, pose.aimYaw, kUp) * m;
        m = rotateAbout(hipPoint, kCrouchLean * crouch, kRight) * m;
        if (pose.hitReacting) m = rotateAbout(hipPoint, -kHitRecoil * std::sin(kPi * clamp01(pose.hitProgress)), kRight) * m;
        const float bob = kBob * height * speed * std::abs(swing);
        m = glm::translate(Mat4(1), Vec3(0, bob - drop, 0)) * m;
    }
    // A dying body tips backwards about its feet (a positive pitch would tip it forwards).
    if (pose.dying && pose.deathFallAngle != 0) m = rotateAbout(Vec3(0), -pose.deathFallAngle, kRight) * m;
    return m;
}

}  // namespace eng
