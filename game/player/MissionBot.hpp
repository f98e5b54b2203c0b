#pragma once
// The autopilot that plays a mission as a player would. It sits on the player's root next to the input
// hub and acts only through what a player has: the input record (look, fire, reload, zoom, grenade),
// the weapon-switch button and the tutorial popup's button. Each frame, after the hub has filled the
// record and before the kit reads it:
//   - while the body walks to a firing position, or the game stands still, it leaves everything alone;
//   - it picks the nearest living enemy a ray from the view reaches, turns the view toward its head
//     (or body, when the gun's spread is wider than the head looks from here) through lookX / lookY,
//     zooms a gun with sights at long range, and presses fire when the aim lies within the zone;
//   - it throws one grenade at each car in throwing range (a car out of range is given a few seconds
//     to come closer before bullets take over), reloads a part clip between targets, and
//     presses the weapon-switch button when the drawn gun has no rounds left or does not reach the
//     enemy in sight, and after the rockets until the gun it held before is back;
//   - it presses the tutorial popup's button when the popup shows;
//   - a helicopter that can be brought down (a special one, or one counted as an enemy of the step
//     under way) in sight and in the rocket launcher's reach comes first: it draws the
//     launcher (pressing the weapon-switch button) and fires rockets at where the helicopter will be
//     when they arrive; sky divers are shot in the air as any enemy, and as riflemen once landed;
//   - animals are left alone: it holds its fire while one stands where a bullet of its might stray.
// Its random draws (how long it takes to react) come from the run's random source, so --seed repeats
// a run exactly. `bot on` in a script adds it, `bot off` removes it.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/MissionEvents.hpp"

namespace eng::fps {
class FpsInputRecord;
class MouseLook;
class PlayerCamera;
class Sights;
class Walker;
class Weapon;
class WeaponOrder;
class PlayerBody;
}  // namespace eng::fps

namespace game {

class InputControl;

// Something the bot may shoot at: its root, and the objects with colliders it aims at, best first
// (a rifleman's "Head", "Body", "Legs"; a car's body).
struct BotTarget {
    eng::Ref<eng::GameObject> root;
    std::vector<eng::Ref<eng::GameObject>> zones;
    bool vehicle = false;  // a car: worth a grenade
    std::function<bool()> living;  // whether it still fights; unset: while its root exists

    bool alive() const { return root && (!living || living()); }
};

// One zone of a target as the view sees it.
struct BotSighting {
    eng::GameObject* target = nullptr;  // the target's root
    eng::GameObject* zone = nullptr;
    eng::Vec3 point{0};         // where to aim: the middle of the zone's collider
    float distance = 0;         // from the eye
    float angularRadius = 0;    // degrees: how far off the middle a shot may go and still hit
    bool vehicle = false;
};

// The middle of the object's first solid collider (box, sphere or capsule) in the world, or its
// position when it has none.
eng::Vec3 aimPointOf(const eng::GameObject& zone);
// How far off its middle a line from `eye` may pass and still go through the zone's collider, at
// least: the radius of the largest disc about aimPointOf, square to the line of sight, that lies
// inside the collider (0 without one). A box seen face on counts its face, seen edge on its edge.
float apparentRadiusOf(const eng::GameObject& zone, const eng::Vec3& eye);

// Degrees between the view's forward axis and the way to `point`.
float aimErrorDegrees(const eng::Transform& view, const eng::Vec3& point);

// Whether a shot from `eye` toward the zone's middle, within `range`, reaches the zone (or something
// below it) before anything else: the world stops it, the shooter's own tree is passed through, as the
// kit's bullets do.
bool zoneInSight(eng::Application& app, const eng::Vec3& eye, const eng::GameObject* shooter,
                 const eng::GameObject& zone, float range);

// The zone of `target` to aim at from `eye`: among the zones in sight, the first whose angular radius
// is at least `spreadDegrees` (a shot then lands on it), else the widest one. None when no zone is in
// sight within `range`.
std::optional<BotSighting> sightTarget(eng::Application& app, const eng::Vec3& eye, const eng::GameObject* shooter,
                                       const BotTarget& target, float range, float spreadDegrees);

// The nearest of `targets` with a zone in sight.
std::optional<BotSighting> nearestInSight(eng::Application& app, const eng::Vec3& eye, const eng::GameObject* shooter,
                                          const std::vector<BotTarget>& targets, float range, float spreadDegrees);

// The farthest any gun the player could draw reaches (grenades aside).
float longestReach(const eng::fps::WeaponOrder& order);

// The mission's living enemies: riflemen not dead (aimed at their hit zones), sky divers in the air,
// cars, walkers. Never the animals.
std::vector<BotTarget> missionTargets(eng::Application& app);

// Whether a shot at `sighting` from `eye` might hit a living animal: one stands, within `range`, where
// a bullet may stray (the aim may be off by the zone's angular radius and the gun adds `spreadDegrees`),
// in front of the target or, when a shot may miss it, beyond it. The bot holds its fire then.
bool animalNearLineOfFire(eng::Application& app, const eng::Vec3& eye, const BotSighting& sighting,
                          float spreadDegrees, float range);

// The look input that turns a view toward a point. A proportional controller: each frame it takes out
// `gain` of the yaw and pitch error, at most `maxDegreesPerFrame`, in the look's own units (its
// sensitivity and degrees per unit, slowed by the magnification through the sights as the look is),
// so the view closes in on the point without overshooting it.
struct AimSteering {
    float gain = 0.4f;
    float maxDegreesPerFrame = 8;

    // (lookX, lookY) for this frame, for a view at `eye` turned by `look`, seen at `magnification`.
    eng::Vec2 lookInput(const eng::fps::MouseLook& look, const eng::Vec3& eye, const eng::Vec3& point,
                        float magnification) const;
    // The same toward a direction given as yaw and pitch (the look's degrees; negative pitch looks up).
    eng::Vec2 lookInputToward(const eng::fps::MouseLook& look, float yawDegrees, float pitchDegrees,
                              float magnification) const;
};

// The view's pitch (the look's degrees) that throws a grenade leaving `from` at `speed` to come down
// on `to`, under `gravity` (m/s², positive) and the linear `drag` of its body, on the flatter of the
// two arcs, for a throw that leaves `liftDegrees` above the view. None when `to` is out of reach.
std::optional<float> grenadeViewPitch(const eng::Vec3& from, const eng::Vec3& to, float speed, float gravity,
                                      float drag, float liftDegrees);

class MissionBot : public eng::Component {
public:
    // After the input hub's Update (0), before the kit's readers (48..52).
    int executionOrder() const override { return 10; }

    AimSteering steering;
    // Where the bot looks for enemies; the mission's own by default.
    std::function<std::vector<BotTarget>(eng::Application&)> targets = missionTargets;
    float zoomDistance = 30;         // metres: beyond this a gun with sights is used through them
    float retargetSeconds = 0.25f;   // how often the nearest target is looked for again
    float reactionMin = 0.15f;       // seconds from seeing a new target to the first shot
    float reactionMax = 0.35f;
    float popupDelay = 0.6f;         // seconds of real time before the tutorial popup's button is pressed
    float switchWaitSeconds = 1.2f;  // after a press of the weapon-switch button
    float grenadeWaitSeconds = 4;    // how long a car out of throwing range is left for a grenade

    // What the bot is doing, for tests and scripts.
    eng::GameObject* currentTarget() const { return target_.get(); }
    eng::GameObject* aimedZone() const { return sighting_ && target_ ? sighting_->zone : nullptr; }
    int shotsFired() const { return shots_; }
    int grenadesThrown() const { return grenades_; }
    int popupsClosed() const { return popups_; }
    int weaponSwitches() const { return switches_; }
    int rocketsAtHelicopters() const { return heliRockets_; }

    void Update() override;
    void OnDisable() override;

private:
    struct Parts {
        eng::fps::FpsInputRecord* record = nullptr;
        InputControl* hub = nullptr;
        eng::fps::MouseLook* look = nullptr;
        eng::fps::PlayerCamera* view = nullptr;
        eng::fps::WeaponOrder* order = nullptr;
        eng::fps::Sights* sights = nullptr;
        eng::fps::Walker* walker = nullptr;
        eng::fps::PlayerBody* body = nullptr;
    };
    Parts parts() const;
    bool walking(const Parts& p) const;
    void releaseInputs(const Parts& p);
    void pressTutorialButton();
    void chooseTarget(const Parts& p, eng::fps::Weapon& weapon);
    bool tryGrenade(const Parts& p, const BotSighting& sighting);
    bool grenaded(const eng::GameObject* car) const;
    void setZoom(const Parts& p, bool wanted);
    void pressReload(const Parts& p);
    void pressWeaponSwitch(const Parts& p);
    float spreadOf(const Parts& p, const eng::fps::Weapon& weapon) const;
    // The helicopters' turn (MissionBotHelicopter.cpp): true when it took this frame.
    bool huntHelicopter(const Parts& p);
    // Once the rockets' turn at a step's helicopter is over, the gun drawn before it comes back (switch
    // by switch, as the button goes): true while it is on the way. Against a special helicopter the
    // launcher stays drawn: its fall wins the level.
    bool backFromRockets(const Parts& p);

    struct CarSeen {
        eng::Vec3 position{0};
        double time = 0;
    };

    eng::Ref<MissionEvents> mission_;  // the mission, whose tutorial popup may show
    eng::Ref<eng::GameObject> target_;
    BotTarget current_;
    std::optional<BotSighting> sighting_;
    std::optional<CarSeen> carSeen_;
    double nextRetargetAt_ = 0;
    double targetSeenAt_ = 0;
    double fireAfter_ = 0;
    double nextZoomAt_ = 0;
    double switchDoneAt_ = 0;
    double popupSeenAt_ = -1;  // real time the popup was first seen open
    std::vector<eng::Ref<eng::GameObject>> grenadedCars_;
    bool grenadeHeld_ = false;
    bool reloadHeld_ = false;
    bool switchHeld_ = false;
    bool outOfReach_ = false;  // nothing in this gun's reach, but something in another's
    bool popupButtonMissingLogged_ = false;
    int shots_ = 0;
    int grenades_ = 0;
    int popups_ = 0;
    int switches_ = 0;
    int heliRockets_ = 0;
    int slotBeforeRockets_ = -1;  // the gun drawn when the launcher was asked for a step's helicopter
    bool returningFromRockets_ = false;

    // How the hunted helicopter moves: its velocity over the last frame, and since when it holds it.
    struct HeliSeen {
        eng::Ref<eng::GameObject> heli;
        eng::Vec3 position{0};
        eng::Vec3 velocity{0};
        double time = 0;
        double courseSince = 0;
    };
    HeliSeen heliSeen_;
};

}  // namespace game
