#pragma once
// One gun of the player (or a stack of grenades): a component on the gun's object, whose name is the
// gun's name ("MP5", "Sniper", "RPG", ...). The game sets the values of each gun.
//
// Kinds:
//   Hitscan   rifles and pistols: one bullet ray per shot
//   Shotgun   `pellets` bullet rays per shot, each with the full `damage`
//   Scoped    the sniper rifle: one bullet ray; its sights are a scope with `zoomLevels`
//   Launcher  the rocket launcher: the WeaponLauncher on the gun's object fires one rocket toward the
//             point under the crosshair
//   Grenade   a grenade per shot, thrown by the WeaponLauncher on its object `throwLift` degrees above
//             the aim
//
// Bullets leave the view (the player's camera) along its aim, turned by a random spread within
// `spread` degrees (`zoomedSpread` through the sights), plus `movingSpread` while the body walks. They
// reach `range`. Ammunition: a shot takes one round from the clip; an empty clip reloads by itself
// from the reserve (`reloadTime` seconds); with nothing left the trigger only clicks. Shots are
// `fireRate` seconds apart; a weapon just drawn fires after `drawTime`.
//
// The first shot a weapon ever fires calls the run's "first shot" hook (KitHooks). A bullet that
// reaches a receiver shows the player's hit marker. The run's "may fire" hook can hold the trigger, and
// its "take bullet" hook can take a bullet over before its damage is delivered (the bullet camera).

#include <limits>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace eng {
struct RaycastHit;
}

namespace eng::fps {

enum class WeaponKind { Hitscan, Shotgun, Scoped, Launcher, Grenade };

// Where one bullet of the last shot ended.
struct ShotImpact {
    Vec3 point{0};
    Ref<GameObject> object;
    bool damaged = false;  // a receiver took it
    bool deferred = false; // the game carries the bullet on (KitHooks::takeBullet): its damage comes later
};

struct ShotReport {
    double time = -std::numeric_limits<double>::infinity();
    Vec3 origin{0};
    Vec3 aim{0, 0, 1};
    std::vector<ShotImpact> impacts;  // bullets that met something, in the order they were cast
    Ref<GameObject> projectile;       // the rocket or grenade that left
};

class Weapon : public Component {
public:
    WeaponKind kind = WeaponKind::Hitscan;
    float damage = 20;
    float fireRate = 0.1f;       // seconds between two shots
    bool automatic = true;       // fires while the trigger is held, else once per press
    int clipSize = 30;
    int ammoInClip = 30;
    int reserveAmmo = 90;
    int maxReserveAmmo = 90;
    float reloadTime = 2;        // seconds
    float drawTime = 0.3f;       // seconds from being drawn to the first shot
    float spread = 1;            // degrees off the aim, at most
    float zoomedSpread = 0.1f;
    float movingSpread = 2;
    float range = 500;
    int pellets = 8;             // Shotgun only
    float impactForce = 2;       // impulse on a rigid body a bullet hits
    std::vector<float> zoomLevels;  // magnifications through the sights; empty: no sights
    float throwLift = 12;        // Grenade: degrees above the aim
    bool carried = true;         // a weapon that is not carried cannot be drawn

    AudioClipPtr fireSound;
    AudioClipPtr reloadSound;
    AudioClipPtr emptySound;
    Ref<GameObject> aim;           // the view the bullets leave; the player's camera when unset
    Ref<GameObject> impactEffect;  // template copied where a bullet meets something, tinted like its surface
    // Where a bullet meets a man's hit zone, his head, or something drawn in metal; unset, the one before
    // in this list (the head's falls back to the flesh's) or `impactEffect`.
    Ref<GameObject> fleshImpactEffect;
    Ref<GameObject> headImpactEffect;
    Ref<GameObject> sparkImpactEffect;
    float impactEffectSeconds = 2;
    // Template copied at the view along each shot (a tracer, the bullet camera); it removes itself.
    Ref<GameObject> shotEffect;

    int executionOrder() const override { return 51; }

    // The trigger: fires once if the weapon can. Returns whether a shot left.
    bool pullTrigger();
    // Starts a reload if the clip is not full and the reserve holds rounds.
    bool startReload();
    bool reloading() const { return reloading_; }
    // How far the reload has come, 0..1 (0 when not reloading): the held gun's reload motion follows it.
    float reloadProgress() const;
    // A shot could leave now (drawn, not reloading, the fire rate allows, a round in the clip).
    bool ready() const;
    bool canZoom() const { return !zoomLevels.empty(); }
    bool throwsProjectiles() const { return kind == WeaponKind::Launcher || kind == WeaponKind::Grenade; }
    bool hasAmmo() const { return ammoInClip > 0 || reserveAmmo > 0; }

    // The weapon order draws and holsters; holstering cancels a reload.
    void draw();
    void holster();

    bool firstShotFired() const { return firstShotFired_; }
    int shotsFired() const { return shotsFired_; }
    const ShotReport& lastShot() const { return lastShot_; }
    // The impact template for a bullet that met `hit`, and whether it takes the colour of the surface.
    GameObject* impactEffectFor(const GameObject& hit, bool& tinted) const;
    GameObject& aimObject() const;

    void Update() override;

private:
    void finishReloadIfDue();
    void fireBullets(const Vec3& origin, const Quat& aimRotation);
    void showImpact(const RaycastHit& hit);
    void publishTrail();
    GameObject* launch(const Vec3& origin, const Vec3& forward, const Vec3& right);
    float currentSpread() const;

    bool reloading_ = false;
    double reloadDoneAt_ = 0;
    double nextShotAt_ = 0;
    double readyAt_ = 0;
    bool firstShotFired_ = false;
    int shotsFired_ = 0;
    ShotReport lastShot_;
};

}  // namespace eng::fps
