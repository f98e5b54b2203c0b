#pragma once
// The gun in the player's hands, drawn in view: a component on the camera's child "ViewModel", whose
// children are one model per weapon (on the view-model layer, so the window draws them over the scene
// with their own field of view). Each frame, after the look, the weapons and the sights have run, it
// shows the drawn weapon's model and moves it:
//
//   - draw and holster: a newly drawn gun rises into view over its weapon's `drawTime`; the one put
//     away first drops out of view over `holsterSeconds`;
//   - idle sway (a slow breath), a lag behind the view as it turns, and a bob while the body walks;
//   - recoil: each shot kicks the gun back and tips its muzzle up, easing back;
//   - reload: the gun dips and rolls for the weapon's reload, its magazine part (if any) drops out and
//     comes back;
//   - the gun's action (a pistol's slide, a shotgun's pump) cycles after each shot;
//   - a muzzle flash at the model's muzzle for a moment after each shot, and a spent case thrown out of
//     the case port (guns that eject cases);
//   - a grenade thrown without being drawn shows its own model swinging forward while the gun dips.
//
// The model is hidden through a scope (the scope's picture fills the view) and while the player is down.
// Through plain sights the gun moves to the aimed pose, nearer the middle of the view.

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace eng {
struct Model;
}

namespace eng::fps {

class Weapon;

// Where a gun sits in view and how it moves, in the camera's space (metres, degrees).
struct HeldPose {
    Vec3 rest{0.15f, -0.16f, 0.44f};    // the model's origin (the hand on the grip), at ease
    Vec3 aimed{0.0f, -0.1f, 0.38f};  // through plain sights
    float recoilBack = 0.035f;         // how far a shot kicks it back
    float recoilLift = 4;              // how far a shot tips the muzzle up
    bool ejectsCases = true;
    // The model's "Action" part (a slide, a pump) runs back by `actionTravel` and home again over
    // `actionSeconds`, `actionDelay` after each shot.
    float actionTravel = 0;
    float actionDelay = 0;
    float actionSeconds = 0.1f;
};

struct HeldGun {
    Ref<Weapon> weapon;
    Ref<GameObject> model;  // the model's root, under the ViewModel object
    HeldPose pose;
    Vec3 muzzle{0, 0, 0.5f};  // in the model's space
    Vec3 casePort{0.02f, 0.05f, 0.1f};
    Ref<GameObject> flash;     // under the model, at the muzzle: shown a moment after each shot
    Ref<GameObject> magazine;  // the model's "Magazine" part, if it has one
    Vec3 magazineRest{0};
    Ref<GameObject> action;    // the model's "Action" part, if it has one
    Vec3 actionRest{0};
    int shotsSeen = 0;
    double lastShotAt = -1e9;  // game time of the last shot seen
};

class ViewModel : public Component {
public:
    std::vector<HeldGun> guns;
    float fieldOfView = 55;          // degrees, vertical: the held gun's own view, whatever the zoom
    float holsterSeconds = 0.15f;
    float shortestDraw = 0.25f;      // a draw never snaps in faster than this
    float flashSeconds = 0.05f;
    float swayPerDegreePerSecond = 0.00012f;  // the lag as the view turns, metres per degree a second
    float maxSway = 0.018f;
    float bobAmplitude = 0.011f;     // metres at walking speed
    float walkSpeed = 4;             // metres a second at which the bob is full
    float aimSeconds = 0.15f;        // to move into or out of the aimed pose
    float throwSeconds = 0.55f;      // the thrown grenade's swing

    int executionOrder() const override { return 53; }

    // Puts `model` in view for `weapon`: made on the view-model layer under this object, hidden until
    // the weapon is drawn, with a muzzle flash at the model's "Muzzle" point and cases leaving at its
    // "CasePort" point.
    HeldGun& hold(Weapon& weapon, const Model& model, const HeldPose& pose = {});

    // The gun whose model is in view now, or null (nothing drawn, a scope, the player down).
    const HeldGun* shown() const;
    // 0 when the shown gun is fully up, 1 when it is out of view (drawing and holstering pass between).
    float lowered() const { return lowered_; }
    // The muzzle flash of the weapon's last shot is drawn on its model.
    bool drawsFlashOf(const Weapon& weapon) const;
    // Cases in the air now.
    int casesFlying() const;

    void Start() override;
    void LateUpdate() override;

private:
    enum class Phase { Drawing, Ready, Holstering };
    struct Case {
        Ref<GameObject> object;
        Vec3 velocity{0};
        Vec3 spin{0};
        float age = 0;
        bool flying = false;
    };

    int indexOf(const Weapon* weapon) const;
    int wantedGun() const;
    void followDrawnGun(float dt);
    void pose(HeldGun& gun, float dt, double now);
    void poseThrow(float dt);
    void ejectCase(const HeldGun& gun);
    void moveCases(float dt);
    void noteLook(float dt);
    void noteWalk(float dt);

    int shown_ = -1;
    Phase phase_ = Phase::Drawing;
    float phaseTime_ = 0;
    float lowered_ = 1;
    bool hiddenByScope_ = false;
    float aim_ = 0;
    float kick_ = 0;
    Vec3 sway_{0};
    float bobPhase_ = 0;
    float bobAmount_ = 0;
    bool haveLast_ = false;
    Vec3 lastForward_{0, 0, 1};
    Vec3 lastPosition_{0};
    int throwing_ = -1;
    float throwTime_ = 0;
    std::array<Case, 8> cases_;
    size_t nextCase_ = 0;
    Ref<GameObject> casesRoot_;
};

// Adds the "ViewModel" object with its component under the player's camera.
ViewModel& addViewModel(Application& app, GameObject& camera);

}  // namespace eng::fps
