#pragma once
// How an animal's low-poly body moves with the clips its ClipPlayer plays: a walk clip swings the legs
// in a four-beat gait (a hop clip moves them in pairs and lifts the body), an idle clip turns the head
// about, a grazing clip lowers it to the ground, and the death clip rolls the body onto its side.
// Each clip counts by its weight, so a cross-fade blends one motion into the next. The parts are plain
// scene objects below the animal's model; only their local rotations and the model's offset change.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class AnimalBody : public eng::Component {
public:
    enum class Motion { Walk, Hop, Idle, Graze, Die };
    struct ClipMotion {
        std::string clip;
        Motion motion = Motion::Idle;
    };

    eng::Ref<eng::ClipPlayer> clips;  // found on the object when unset
    eng::Ref<eng::GameObject> model;  // the body's root, rolled at death
    // Hips and shoulders, in the order front left, front right, back left, back right.
    std::vector<eng::Ref<eng::GameObject>> legs;
    eng::Ref<eng::GameObject> neck;  // the head turns and lowers about it
    eng::Ref<eng::GameObject> tail;
    std::vector<ClipMotion> motions;
    float stride = 28;      // degrees each leg swings either way at a full walk
    float bodyLift = 0.05f; // metres the body rises per step (a hop: four times that)
    float lieHeight = 0.2f; // how high the body's middle lies once it has fallen on its side

    // Runs after the clip player has advanced the clips this frame.
    int executionOrder() const override { return 60; }
    void LateUpdate() override;

private:
    Motion motionOf(const std::string& clip) const;

    float fallen_ = 0;  // how far the death has rolled the body (0..1)
};

}  // namespace game
