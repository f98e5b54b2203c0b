/*
 * Turns look input into two separate rotations: yaw on this component's own transform, pitch on
 * the camera's. No angle is stored here; Update reads both back from the transforms, adds the
 * frame's step and writes them through setView, which clamps the pitch. lookAt ends in setView
 * too, so the same limits hold for it.
 */
#include "engine/fpskit/MouseLook.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerParts.hpp"

namespace eng::fps {

namespace {

// An angle of 350 must read as -10, or the pitch clamp would turn a slight look up into a full
// look down. fmod keeps the sign of its input, hence the correction: -190 becomes -10, then 350,
// and returns 170.
float wrap180(float degrees) {
    float d = std::fmod(degrees + 180.f, 360.f);
    if (d < 0) d += 360.f;
    return d - 180.f;
}

}  // namespace

Transform* MouseLook::pitchTransform() const {
    if (camera) return &camera->transform();
    if (auto* view = findOnPlayer<PlayerCamera>(*this)) return &view->transform();
    return nullptr;
}

float MouseLook::yaw() const { return wrap180(transform().localEulerAngles().y); }

float MouseLook::pitch() const {
    const Transform* t = pitchTransform();
    return t ? wrap180(t->localEulerAngles().x) : 0.f;
}

void MouseLook::setView(float yawDegrees, float pitchDegrees) {
    transform().setLocalRotation(angleAxis(yawDegrees, kUp));
    if (Transform* t = pitchTransform())
        t->setLocalRotation(angleAxis(std::clamp(pitchDegrees, minimumPitch, maximumPitch), kRight));
}

void MouseLook::lookAt(const Vec3& point) {
    Transform* t = pitchTransform();
    Vec3 eye = t ? t->position() : transform().position();
    Vec3 d = point - eye;
    float across = std::sqrt(d.x * d.x + d.z * d.z);
    // A point at the eye itself gives no direction, so the view stays as it is.
    if (across < 1e-6f && std::abs(d.y) < 1e-6f) return;
    float yawDegrees = glm::degrees(std::atan2(d.x, d.z));
    // The height is negated because negative pitch looks up: a point 1 above and 1 across gives
    // -45.
    float pitchDegrees = glm::degrees(std::atan2(-d.y, across));
    setView(yawDegrees, pitchDegrees);
}

void MouseLook::Start() {
    PrefStore& store = prefs();
    if (!store.hasKey(kSensitivityKey)) store.setFloat(kSensitivityKey, kLowestSensitivity);
    sensitivity = store.getFloat(kSensitivityKey);
    // NaN or infinity (a hand edit, an older save) would freeze the aim: the lowest setting instead.
    if (!std::isfinite(sensitivity)) {
        logWarning("The stored sensitivity \"sens\" is {}: set to {}", sensitivity, kLowestSensitivity);
        // One below the minimum makes the next check true, so the replacement also reaches the
        // store.
        sensitivity = kLowestSensitivity - 1;
    }
    if (sensitivity < kLowestSensitivity) {
        store.setFloat(kSensitivityKey, kLowestSensitivity);
        sensitivity = kLowestSensitivity;
    }
}

void MouseLook::Update() {
    const FpsInputRecord* record = findOnPlayer<FpsInputRecord>(*this);
    const PlayerBody* body = findOnPlayer<PlayerBody>(*this);
    if (!record || (body && body->down())) return;
    if (record->lookX == 0 && record->lookY == 0) return;

    float slow = 1;
    // Narrowing the view from 60 to 20 degrees gives magnification 3 and a third of the step. The
    // max keeps a view wider than the base from speeding up the aim.
    if (const PlayerCamera* view = findOnPlayer<PlayerCamera>(*this)) slow = 1 / std::max(1.f, view->magnification());
    float step = sensitivity * degreesPerUnit * slow;
    const float lookY = invertPitch ? -record->lookY : record->lookY;
    setView(yaw() + record->lookX * step, pitch() - lookY * step);
}

}  // namespace eng::fps
