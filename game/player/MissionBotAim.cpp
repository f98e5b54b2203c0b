// What the autopilot sees and how it turns: aim points and sizes of hit zones, lines of sight, the
// choice of target, the animals near the line of fire, the look steering and the grenade's arc.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/physics/Collider.hpp"
#include "game/enemies/Animal.hpp"
#include "game/player/MissionBot.hpp"

namespace game {

namespace {

float wrap180(float degrees) {
    float d = std::fmod(degrees + 180.f, 360.f);
    if (d < 0) d += 360.f;
    return d - 180.f;
}

eng::Vec3 absScale(const eng::GameObject& o) { return glm::abs(o.transform().lossyScale()); }

// The first collider that stops a shot: its middle and how far off it a line of sight may pass.
struct ZoneShape {
    eng::Vec3 middle{0};
    float radius = 0;
};

std::optional<ZoneShape> shapeOf(const eng::GameObject& zone, const eng::Vec3& eye) {
    const eng::Transform& t = zone.transform();
    const eng::Vec3 s = absScale(zone);
    for (const auto& c : zone.components()) {
        if (auto* box = dynamic_cast<const eng::BoxCollider*>(c.get()); box && !box->isTrigger) {
            const eng::Vec3 middle = t.transformPoint(box->center);
            const eng::Vec3 half = box->size * s * 0.5f;
            eng::Vec3 way = middle - eye;
            const float length = glm::length(way);
            way = length > 1e-6f ? way / length : t.forward();
            // The disc across the line of sight through the middle stays within each pair of faces
            // as long as its radius times the tilt of that axis across the line is below the half size.
            float radius = std::numeric_limits<float>::max();
            const eng::Vec3 axes[3] = {t.right(), t.up(), t.forward()};
            for (int i = 0; i < 3; ++i) {
                const float along = glm::dot(axes[i], way);
                const float across = std::sqrt(std::max(0.f, 1 - along * along));
                if (across > 1e-6f) radius = std::min(radius, half[i] / across);
            }
            return ZoneShape{middle, std::min(radius, std::max({half.x, half.y, half.z}))};
        }
        if (auto* ball = dynamic_cast<const eng::SphereCollider*>(c.get()); ball && !ball->isTrigger)
            return ZoneShape{t.transformPoint(ball->center), ball->radius * std::max({s.x, s.y, s.z})};
        if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(c.get()); cap && !cap->isTrigger)
            return ZoneShape{t.transformPoint(cap->center), cap->radius * std::max(s.x, s.z)};
    }
    return std::nullopt;
}

// The look's yaw and pitch (negative pitch looks up) of the way from `eye` to `point`.
eng::Vec2 viewAnglesToward(const eng::Vec3& eye, const eng::Vec3& point) {
    eng::Vec3 d = point - eye;
    float across = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(-d.y, across))};
}

}  // namespace

eng::Vec3 aimPointOf(const eng::GameObject& zone) {
    if (auto shape = shapeOf(zone, zone.transform().position())) return shape->middle;
    return zone.transform().position();
}

float apparentRadiusOf(const eng::GameObject& zone, const eng::Vec3& eye) {
    auto shape = shapeOf(zone, eye);
    return shape ? shape->radius : 0.f;
}

float aimErrorDegrees(const eng::Transform& view, const eng::Vec3& point) {
    eng::Vec3 way = point - view.position();
    float length = glm::length(way);
    if (length < 1e-6f) return 0;
    float cosine = std::clamp(glm::dot(view.forward(), way / length), -1.f, 1.f);
    return glm::degrees(std::acos(cosine));
}

bool zoneInSight(eng::Application& app, const eng::Vec3& eye, const eng::GameObject* shooter,
                 const eng::GameObject& zone, float range) {
    eng::Vec3 way = aimPointOf(zone) - eye;
    float length = glm::length(way);
    if (length < 1e-4f || length > range) return false;
    auto hit = eng::fps::castShot(app, eye, way / length, range, shooter);
    return hit && hit->object && hit->object->transform().isChildOf(zone.transform());
}

std::optional<BotSighting> sightTarget(eng::Application& app, const eng::Vec3& eye, const eng::GameObject* shooter,
                                       const BotTarget& target, float range, float spreadDegrees) {
    if (!target.alive()) return std::nullopt;
    std::optional<BotSighting> widest;
    for (const auto& zoneRef : target.zones) {
        const eng::GameObject* zone = zoneRef.get();
        if (!zone || !zone->activeInHierarchy() || !zoneInSight(app, eye, shooter, *zone, range)) continue;
        BotSighting s;
        s.target = target.root.get();
        s.zone = const_cast<eng::GameObject*>(zone);
        s.point = aimPointOf(*zone);
        s.distance = glm::length(s.point - eye);
        s.angularRadius = glm::degrees(std::atan2(apparentRadiusOf(*zone, eye), s.distance));
        s.vehicle = target.vehicle;
        if (s.angularRadius >= spreadDegrees) return s;
        if (!widest || s.angularRadius > widest->angularRadius) widest = s;
    }
    return widest;
}

bool animalNearLineOfFire(eng::Application& app, const eng::Vec3& eye, const BotSighting& sighting,
                          float spreadDegrees, float range) {
    const eng::Vec3 way = sighting.point - eye;
    const float length = glm::length(way);
    if (length < 1e-4f) return false;
    const eng::Vec3 aim = way / length;
    const bool mayMiss = spreadDegrees > sighting.angularRadius;
    const float stray = sighting.angularRadius + spreadDegrees;
    for (const Animal* animal : app.findObjectsOfType<Animal>()) {
        const eng::GameObject& body = animal->gameObject();
        if (animal->dead || !body.activeInHierarchy()) continue;
        const auto* box = body.getComponent<eng::BoxCollider>();
        const eng::Vec3 middle = aimPointOf(body);
        const eng::Vec3 toAnimal = middle - eye;
        const float distance = glm::length(toAnimal);
        if (distance < 1e-4f || distance > range) continue;
        if (distance > sighting.distance && !mayMiss) continue;  // behind a target every shot hits
        const float reach = box ? glm::length(box->size * absScale(body)) * 0.5f : 0.5f;
        const float off = glm::degrees(std::acos(std::clamp(glm::dot(aim, toAnimal / distance), -1.f, 1.f)));
        if (off <= stray + glm::degrees(std::atan2(reach, distance))) return true;
    }
    return false;
}

std::optional<BotSighting> nearestInSight(eng::Application& app, const eng::Vec3& eye, const eng::GameObject* shooter,
                                          const std::vector<BotTarget>& targets, float range, float spreadDegrees) {
    std::optional<BotSighting> nearest;
    for (const BotTarget& target : targets) {
        auto s = sightTarget(app, eye, shooter, target, range, spreadDegrees);
        if (s && (!nearest || s->distance < nearest->distance)) nearest = s;
    }
    return nearest;
}

eng::Vec2 AimSteering::lookInput(const eng::fps::MouseLook& look, const eng::Vec3& eye, const eng::Vec3& point,
                                 float magnification) const {
    eng::Vec2 angles = viewAnglesToward(eye, point);
    return lookInputToward(look, angles.x, angles.y, magnification);
}

eng::Vec2 AimSteering::lookInputToward(const eng::fps::MouseLook& look, float yawDegrees, float pitchDegrees,
                                       float magnification) const {
    // One unit of look input turns the view this far, as the look itself reckons it.
    float step = look.sensitivity * look.degreesPerUnit / std::max(1.f, magnification);
    if (step <= 0) return {0, 0};
    float yawError = wrap180(yawDegrees - look.yaw());
    float pitchError = std::clamp(pitchDegrees, look.minimumPitch, look.maximumPitch) - look.pitch();
    float yawTurn = std::clamp(gain * yawError, -maxDegreesPerFrame, maxDegreesPerFrame);
    float pitchTurn = std::clamp(gain * pitchError, -maxDegreesPerFrame, maxDegreesPerFrame);
    // Positive lookY looks up, which lowers the look's pitch.
    return {yawTurn / step, -pitchTurn / step};
}

namespace {

// How far across a throw at `elevation` degrees has come when it is back down at height `dy` (below
// the apex), under gravity and linear drag; -1 when the arc never reaches that height.
float reachAtHeight(float elevation, float speed, float gravity, float drag, float dy) {
    const float vx = speed * std::cos(glm::radians(elevation));
    const float vy = speed * std::sin(glm::radians(elevation));
    // With drag k: x(t) = vx (1 - e^-kt) / k, y(t) = (vy + g/k)(1 - e^-kt) / k - g t / k.
    auto fall = [&](float t) { return drag > 1e-6f ? (1 - std::exp(-drag * t)) / drag : t; };
    auto height = [&](float t) {
        return drag > 1e-6f ? (vy + gravity / drag) * fall(t) - gravity * t / drag : vy * t - 0.5f * gravity * t * t;
    };
    const float apexTime =
        vy <= 0 ? 0.f : (drag > 1e-6f ? std::log(1 + drag * vy / gravity) / drag : vy / gravity);
    if (height(apexTime) < dy) return -1;
    float lo = apexTime, hi = apexTime + 1;
    while (height(hi) > dy) {
        hi = apexTime + (hi - apexTime) * 2;
        if (hi > 120) return -1;
    }
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (height(mid) > dy ? lo : hi) = mid;
    }
    return vx * fall(0.5f * (lo + hi));
}

}  // namespace

std::optional<float> grenadeViewPitch(const eng::Vec3& from, const eng::Vec3& to, float speed, float gravity,
                                      float drag, float liftDegrees) {
    const eng::Vec3 d = to - from;
    const float across = std::sqrt(d.x * d.x + d.z * d.z);
    if (speed <= 0 || gravity <= 0 || across < 0.5f) return std::nullopt;
    // The farthest throw, and the flatter arc that reaches as far as needed, found by halving.
    constexpr float kLowest = -85, kHighest = 85, kStep = 0.5f;
    float best = kLowest, bestReach = -1;
    for (float e = kLowest; e <= kHighest; e += kStep) {
        const float r = reachAtHeight(e, speed, gravity, drag, d.y);
        if (r > bestReach) bestReach = r, best = e;
    }
    if (bestReach < across) return std::nullopt;
    float lo = kLowest, hi = best;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (reachAtHeight(mid, speed, gravity, drag, d.y) < across ? lo : hi) = mid;
    }
    const float elevation = 0.5f * (lo + hi);
    return -(elevation - liftDegrees);
}

}  // namespace game
