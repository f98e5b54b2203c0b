#pragma once
// The cinematic bullet: a visible bullet with its own camera that flies from the player's scope to the
// hit zone the shot met, in slow motion, the camera swinging about the target as the bullet closes in,
// and an explosion where it lands. The shot's damage travels with it and is delivered at the impact,
// so the target falls when the bullet arrives.
//
// The shot's whole distance is measured once, when the bullet starts, by a ray along its flight. Each
// frame a ray along the flight measures what is left (the bullet heads for its target even if that
// moved), and the time scale follows the distance left:
//   - at the start                     0.05
//   - between 95 % and 25 % left       rising by 1.5 a second of real time (0.025 a 60th), up to 1
//   - under 25 % left                  falling by 3 a second of real time, down to 0.075; the camera
//                                      draws back 3.5 m once, looks at the target and swings away
//                                      (Hit_Effect 0 left, 1 right, 2 up)
//   - at the impact                    0.5, held for one second of game time, then 1.
// The bullet covers the measured distance in one second of game time, so the whole cinematic lasts
// about five seconds of real time.
//
// The time scale is never left other than 1 when the cinematic ends, however it ends: the pause menu
// (or a tutorial pop-up) stopping the game during it lands the shot at once and leaves the time scale to
// the pause, which restores 1 on resume; a mission that ends before the impact, a bullet whose target
// is gone and that passes where it was, a cinematic past eight seconds of real time, or the bullet
// destroyed with its scene restore 1 at once.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/fpskit/ShotRay.hpp"

namespace game {

class Bullet_Preset_Controller : public eng::Component {
public:
    static constexpr float kStartScale = 0.05f;
    static constexpr float kRisePerSecond = 1.5f;   // real seconds
    static constexpr float kFallPerSecond = 3.f;    // real seconds
    static constexpr float kNearScale = 0.075f;     // the slowest near the target
    static constexpr float kImpactScale = 0.5f;
    static constexpr float kFlightSeconds = 1;      // game time to cover the measured distance
    static constexpr float kImpactHoldSeconds = 1;  // game time between the impact and the end
    static constexpr float kWallSeconds = 5;        // a bullet with no hit zone ahead lasts this long
    static constexpr float kLongestRealSeconds = 8;
    static constexpr float kRushDelay = 0.1f;
    static constexpr float kPullBack = 3.5f;        // metres the camera draws back near the target

    eng::Ref<eng::GameObject> Cam;          // the bullet's camera, a child of the bullet until the impact
    eng::Ref<eng::GameObject> ChildBullet;  // the visible bullet
    eng::Ref<eng::GameObject> Explosion;    // inactive until the impact
    std::vector<eng::Ref<eng::GameObject>> Extras;  // the trail: hidden at the impact
    bool StartCam = false;      // a hit zone is ahead: slow motion and camera work are on
    bool StopMovement = true;   // flying; cleared at the impact
    bool Rush = false;          // set 0.1 s after the start, cleared near the target
    float Distance = 0;         // the shot's whole distance, measured at the start
    int Hit_Effect = 0;         // the camera's swing near the target
    float hitDistance = 0;      // what the last ray measured
    bool Cam_Move_Check = false;

    // What the bullet carries: the hit zone the shot met, where on it (in its own space), and the shot.
    eng::Ref<eng::GameObject> target;
    eng::Vec3 targetLocalPoint{0};
    eng::Vec3 hitNormal{0, 0, -1};
    eng::fps::ShotDamage shot;
    eng::Ref<eng::GameObject> shooter;  // its rays skip the shooter; the damage comes from him

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool impacted() const { return !StopMovement; }
    bool finished() const { return finished_; }
    bool delivered() const { return delivered_; }
    // The camera's blur (its MotionBlur), on in the middle of the flight.
    bool motionBlur() const;

private:
    eng::Vec3 targetPoint() const;
    // The distance to what lies ahead along the flight (the target, or what stands in front of it).
    float distanceAhead();
    void setTimeScale(float scale);
    void cameraWork();
    void setMotionBlur(bool on);
    void impact();
    void deliver();
    // Ends the cinematic at once: the shot lands when `land`, and the time scale is set back to 1 unless
    // the game stands still (the pause owns it then).
    void end(bool land);
    void removeCamera();
    eng::Routine rushAfterStart();
    eng::Routine holdAfterImpact();

    eng::Vec3 flight_{0, 0, 1};
    eng::Vec3 lastTargetPoint_{0};
    double startedAt_ = 0;   // unscaled
    float travelled_ = 0;
    bool changedScale_ = false;
    bool delivered_ = false;
    bool finished_ = false;
};

}  // namespace game
