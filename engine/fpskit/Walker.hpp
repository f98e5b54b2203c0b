#pragma once
// Moves the player's body over the ground. Sits on the body's root, whose movement capsule (on the
// character layer) it moves by its transform, so triggers see the player.
//
// Each frame, unless the player is down:
//   - With a navigation agent on the object that does not move it (updatePosition off) and that is on
//     its way (a path, not stopped), the body follows the agent's desired velocity: the walk to a
//     firing position.
//   - Otherwise the record's moveX / moveY (cut to length 1) move it sideways / forward relative to its
//     yaw, at `walkSpeed`, or `sprintSpeed` while `sprintActive`; crouching and lying prone slow it.
//   - `sprintActive` is set by walking forward with sprintHold, or from outside (the input hub sets it
//     for the walk); it clears itself whenever the body stands still.
//   - Walls stop it (it slides along them); it keeps its feet on the ground, climbs steps up to
//     `stepHeight` and falls under `gravity` where the ground drops away.
//   - Stance: crouchHold crouches while set, each rise of proneHold toggles lying prone. The camera's
//     height and the capsule follow the stance.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng::fps {

class FpsInputRecord;

enum class Stance { Standing, Crouching, Prone };

class Walker : public Component {
public:
    float walkSpeed = 4;
    float sprintSpeed = 7;
    float crouchSpeedFactor = 0.5f;
    float proneSpeedFactor = 0.25f;
    float standingEyeHeight = 1.6f;
    float crouchingEyeHeight = 1.0f;
    float proneEyeHeight = 0.35f;
    float stanceSpeed = 3;    // units per second the eye moves between stances
    float height = 1.8f;      // standing, feet to crown
    float radius = 0.35f;
    float stepHeight = 0.45f;
    float gravity = 20;       // units per second squared while falling
    bool sprintActive = false;

    int executionOrder() const override { return 48; }

    Vec3 velocity() const { return velocity_; }  // this frame's horizontal motion, units per second
    bool moving() const { return glm::dot(velocity_, velocity_) > 1e-4f; }
    bool grounded() const { return grounded_; }
    bool followingAgent() const { return followingAgent_; }
    Stance stance() const { return stance_; }

    void Update() override;

private:
    Vec3 wantedVelocity(const FpsInputRecord* record);
    Vec3 blockByWalls(const Vec3& from, Vec3 delta) const;
    void keepOnGround(Vec3& position, float dt);
    void updateStance(const FpsInputRecord& record, float dt);

    Vec3 velocity_{0};
    float fallSpeed_ = 0;
    bool grounded_ = true;
    bool followingAgent_ = false;
    Stance stance_ = Stance::Standing;
    bool proneWasHeld_ = false;
};

}  // namespace eng::fps
