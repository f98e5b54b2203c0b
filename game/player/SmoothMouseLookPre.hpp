#pragma once
// A stand-alone look rotator: turns its object by the engine's "Mouse X" / "Mouse Y" axes, averaging
// each frame's input with the previous frame's to smooth it, within yaw and pitch limits.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class SmoothMouseLookPre : public eng::Component {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float xInput = 0, yInput = 0, xInputOld = 0, yInputOld = 0;
    float averageXInput = 0, averageYInput = 0;
    float rotationX = 0, rotationY = 0;  // degrees
    eng::Quat originalRotation{1, 0, 0, 0};

    void Start() override;
    void Update() override;

    // Brings an angle past a full turn back by one turn, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
