/*
 * Turns an object from mouse input in yaw, pitch or both, as `axes` selects. Start stores the
 * object's resting local rotation; each Update then adds smoothed input to the running angles,
 * limits them and rebuilds the rotation from the stored one, so rounding errors don't build up and
 * outside changes to the local rotation are overwritten.
 */
#include "game/player/SmoothMouseLookPre.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace game {

namespace {
constexpr eng::Vec3 kLeft{-1, 0, 0};  // a positive pitch about it looks up
}

// With the default yaw limits 365 becomes 5, the same facing, so yaw runs on without a stop; a
// pitch of 70 is simply held at 60.
float SmoothMouseLookPre::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

void SmoothMouseLookPre::Start() {
    // Physics must not turn what the look turns.
    if (auto* body = gameObject().getComponent<eng::Rigidbody>())
        body->setConstraints(body->constraints() | eng::Rigidbody::FreezeRotation);
    originalRotation = transform().localRotation();
}

void SmoothMouseLookPre::Update() {
    const eng::Input& in = input();
    switch (axes) {
        case RotationAxes::MouseXAndY: {
            // Last frame's input must be saved before it is overwritten. A lone input of 3 then
            // adds 1.5 in this frame and 1.5 in the next.
            xInputOld = xInput;
            yInputOld = yInput;
            xInput = in.getAxis("Mouse X") * sensitivityX;
            yInput = in.getAxis("Mouse Y") * sensitivityY;
            averageXInput = (xInput + xInputOld) * 0.5f;
            averageYInput = (yInput + yInputOld) * 0.5f;
            rotationX += averageXInput;
            rotationY += averageYInput;
            rotationX = ClampAngle(rotationX, minimumX, maximumX);
            rotationY = ClampAngle(rotationY, minimumY, maximumY);
            // Pitch is applied first and yaw second, about the resting up axis, so looking up or
            // down never rolls the view.
            transform().setLocalRotation(originalRotation * eng::angleAxis(rotationX, eng::kUp) *
                                         eng::angleAxis(rotationY, kLeft));
            break;
        }
        case RotationAxes::MouseX: {
            xInputOld = xInput;
            xInput = in.getAxis("Mouse X") * sensitivityX;
            averageXInput = (xInput + xInputOld) * 0.5f;
            rotationX += averageXInput;
            rotationX = ClampAngle(rotationX, minimumX, maximumX);
            transform().setLocalRotation(originalRotation * eng::angleAxis(rotationX, eng::kUp));
            break;
        }
        case RotationAxes::MouseY: {
            yInputOld = yInput;
            yInput = in.getAxis("Mouse Y") * sensitivityY;
            averageYInput = (yInput + yInputOld) * 0.5f;
            rotationY += averageYInput;
            // Pitch alone adds the raw input a second time, so it turns faster than the combined mode.
            rotationY += in.getAxis("Mouse Y") * sensitivityY;
            rotationY = ClampAngle(rotationY, minimumY, maximumY);
            transform().setLocalRotation(originalRotation * eng::angleAxis(rotationY, kLeft));
            break;
        }
    }
}

}  // namespace game
