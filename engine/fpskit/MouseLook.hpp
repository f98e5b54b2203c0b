#pragma once
// The look: the record's lookX turns the body about the vertical axis (yaw), lookY tilts the camera
// (pitch, positive lookY looks up), by `sensitivity` x `degreesPerUnit` degrees per unit of input,
// slowed through the sights in proportion to the zoom. Pitch stays within [minimumPitch, maximumPitch]
// (negative looks up, as the engine's angles go). Turns made from outside (a script aiming the view,
// lookAt) are kept: each frame starts from the current rotations.
//
// Sensitivity is the player's setting "sens" in the preference store. When the look starts: if "sens"
// is absent, 0.5 is written; its value becomes `sensitivity`; a value below 0.5 is raised to 0.5, in
// the store too. The pause menu's slider changes `sensitivity` directly afterwards.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class MouseLook : public Component {
public:
    static constexpr const char* kSensitivityKey = "sens";
    static constexpr float kLowestSensitivity = 0.5f;

    float sensitivity = 0.5f;
    float degreesPerUnit = 6;
    float minimumPitch = -80;
    float maximumPitch = 80;
    bool invertPitch = false;  // the player's "invert look": lookY up looks down
    // The object that pitches; the player's camera when unset.
    Ref<GameObject> camera;

    int executionOrder() const override { return 49; }

    float yaw() const;    // degrees, -180..180
    float pitch() const;  // degrees, -180..180
    void setView(float yawDegrees, float pitchDegrees);
    // Turns the body and tilts the camera so that the camera looks straight at `point`.
    void lookAt(const Vec3& point);

    void Start() override;
    void Update() override;

private:
    Transform* pitchTransform() const;
};

}  // namespace eng::fps
