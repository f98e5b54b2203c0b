/*
 * Carries a shot from the trigger to its impacts. Update settles a due reload, reads the input
 * record and hands a wanted shot to pullTrigger, which runs the checks, spends a round and then
 * either casts bullet rays or launches a projectile. Waiting is done with absolute times compared
 * to the application's clock, so nothing is counted down per frame. Each shot starts a new
 * lastShot_, which fireBullets or launch fills; publishTrail reads it and so must come after the
 * bullets.
 */
#include "engine/fpskit/Weapon.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/effects/ShotTrails.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/KitHooks.hpp"
#include "engine/fpskit/KitSound.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/ShotRay.hpp"
#include "engine/fpskit/ViewModel.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace eng::fps {

namespace {

// A direction within `degrees` of the aim's forward axis, spread evenly over the cone's disc.
Vec3 spreadDirection(const Quat& aimRotation, float degrees, Random& random) {
    if (degrees <= 0) return aimRotation * kForward;
    float off = degrees * std::sqrt(random.value());
    // The square root keeps the density even, because a disc's area grows with the square of its
    // radius: a draw of 0.25 gives half of `degrees`, so a quarter of the rays land in the inner
    // half of the cone.
    float around = random.range(0.f, 360.f);
    // Read from the right: forward is tipped by `off`, rolled by `around` about the forward axis,
    // and last turned into the aim's frame.
    return aimRotation * (angleAxis(around, kForward) * (angleAxis(off, kRight) * kForward));
}

bool bodyDown(const Component& c) {
    const PlayerBody* body = findOnPlayer<PlayerBody>(c);
    return body && body->down();
}

}  // namespace

GameObject& Weapon::aimObject() const {
    if (aim) return *aim;
    if (auto* view = findOnPlayer<PlayerCamera>(*this)) return view->gameObject();
    return gameObject();
}

// nextShotAt_ is left alone, so putting a gun away and drawing it again does not shorten the wait
// between its shots.
void Weapon::draw() {
    reloading_ = false;
    readyAt_ = time().time + drawTime;
}

void Weapon::holster() { reloading_ = false; }

float Weapon::reloadProgress() const {
    // Leaving early also keeps a zero reloadTime out of the division. With a reloadTime of 2 and
    // half a second to go, the result is 0.75.
    if (!reloading_ || reloadTime <= 0) return 0;
    return std::clamp(1.f - float(reloadDoneAt_ - time().time) / reloadTime, 0.f, 1.f);
}

bool Weapon::ready() const {
    double now = time().time;
    return !reloading_ && ammoInClip > 0 && now >= nextShotAt_ && now >= readyAt_;
}

bool Weapon::startReload() {
    if (reloading_ || ammoInClip >= clipSize || reserveAmmo <= 0) return false;
    // No rounds move yet; finishReloadIfDue transfers them when the time is up, so a cancelled
    // reload costs no ammunition.
    reloading_ = true;
    reloadDoneAt_ = time().time + reloadTime;
    playKitSound(app(), reloadSound, transform().position());
    return true;
}

void Weapon::finishReloadIfDue() {
    if (!reloading_ || time().time < reloadDoneAt_) return;
    // Limited by the room in the clip and by the reserve: 5 of 30 with 90 in reserve moves 25 and
    // leaves 65, while a reserve of 10 moves 10 and leaves none.
    int moved = std::min(clipSize - ammoInClip, reserveAmmo);
    ammoInClip += moved;
    reserveAmmo -= moved;
    reloading_ = false;
}

float Weapon::currentSpread() const {
    const Sights* sights = findOnPlayer<Sights>(*this);
    const Walker* walker = findOnPlayer<Walker>(*this);
    float s = sights && sights->zoomed() ? zoomedSpread : spread;
    // Added in full even through the sights: with the default values a zoomed, moving shot spreads
    // 0.1 + 2 = 2.1 degrees.
    if (walker && walker->moving()) s += movingSpread;
    return s;
}

void Weapon::Update() {
    // Comes before the checks below, so a due reload completes even while the body is down.
    finishReloadIfDue();
    const FpsInputRecord* record = findOnPlayer<FpsInputRecord>(*this);
    if (!record || bodyDown(*this)) return;
    if (record->reloadPress) startReload();
    bool trigger = automatic ? (record->fireHold || record->firePress) : record->firePress;
    if (trigger) pullTrigger();
}

bool Weapon::pullTrigger() {
    // WeaponOrder::throwGrenade calls this directly, so a due reload is settled here before
    // reloading_ is tested.
    finishReloadIfDue();
    double now = time().time;
    if (bodyDown(*this) || reloading_ || now < nextShotAt_ || now < readyAt_) return false;
    // Asked before the ammunition is looked at, so a refusal costs no round and starts neither a
    // reload nor a click. An unset hook allows the shot.
    if (auto& mayFire = KitHooks::of(app()).mayFire; mayFire && !mayFire(*this)) return false;
    // launch uses the launcher without checking it and relies on this test.
    if (throwsProjectiles() && !gameObject().getComponent<WeaponLauncher>()) return false;
    if (ammoInClip <= 0) {
        if (!startReload()) {
            playKitSound(app(), emptySound, transform().position());
            nextShotAt_ = now + fireRate;  // one click per shot's time, not one per frame
        }
        return false;
    }

    --ammoInClip;
    ++shotsFired_;
    // Counted from now, not from the previous nextShotAt_, so a long frame is not made up for with
    // extra shots.
    nextShotAt_ = now + fireRate;
    // Drawing and holstering do not clear the flag. The hook runs before lastShot_ is rewritten,
    // so lastShot() still returns the default report inside it.
    if (!firstShotFired_) {
        firstShotFired_ = true;
        if (auto& hook = KitHooks::of(app()).firstShot) hook(*this);
    }

    const Transform& view = aimObject().transform();
    lastShot_ = ShotReport{};
    lastShot_.time = now;
    lastShot_.origin = view.position();
    lastShot_.aim = view.forward();
    if (throwsProjectiles()) {
        lastShot_.projectile = launch(view.position(), view.forward(), view.right());
    } else {
        fireBullets(view.position(), view.rotation());
        publishTrail();
    }

    playKitSound(app(), fireSound, transform().position());
    // The reload begins with the last round, not at the next pull. With an empty reserve nothing
    // starts, and the next pull clicks.
    if (ammoInClip == 0) startReload();
    return true;
}

void Weapon::fireBullets(const Vec3& origin, const Quat& aimRotation) {
    Application& a = app();
    GameObject& shooter = transform().root().gameObject();
    // Taken once, so the pellets of a shot share one cone while each draws its own direction.
    float cone = currentSpread();
    int rays = kind == WeaponKind::Shotgun ? std::max(1, pellets) : 1;
    bool anyDamaged = false;
    for (int i = 0; i < rays; ++i) {
        Vec3 dir = spreadDirection(aimRotation, cone, a.random());
        if (GameObject* tracer = shotEffect.get()) a.instantiate(*tracer, origin, lookRotation(dir));
        auto hit = castShot(a, origin, dir, range, &shooter);
        // A miss adds no impact, so the report can hold fewer entries than rays were cast.
        if (!hit) continue;
        const ShotDamage bullet{damage, dir, origin, &shooter, true, impactForce};
        if (auto& take = KitHooks::of(a).takeBullet; take && take(*this, *hit, bullet)) {
            lastShot_.impacts.push_back(ShotImpact{hit->point, hit->object, false, true});
            continue;  // its impact and damage come with the bullet that carries it
        }
        // The call stands apart from the `||` below, which would otherwise skip the delivery once
        // one pellet had done damage.
        bool damaged = deliverShot(*hit, bullet);
        anyDamaged = anyDamaged || damaged;
        lastShot_.impacts.push_back(ShotImpact{hit->point, hit->object, damaged});
        showImpact(*hit);
    }
    if (anyDamaged)
        if (HitMarker* marker = findOnPlayer<HitMarker>(*this)) marker->show();
}

namespace {

// The shape that draws what a collider belongs to: its own, or its parent's (a building's roof collider).
const ShapeRenderer* drawnShapeOf(const GameObject& obj) {
    if (auto* shape = obj.getComponent<ShapeRenderer>()) return shape;
    const GameObject* parent = obj.parent();
    return parent ? parent->getComponent<ShapeRenderer>() : nullptr;
}

bool isHard(std::string_view material) { return material == "metal" || material == "glass"; }

}  // namespace

GameObject* Weapon::impactEffectFor(const GameObject& hit, bool& tinted) const {
    tinted = false;
    // Hit zones return before `tinted` can become true, so flesh and head effects keep their own
    // colours.
    if (hit.layer == KitSettings::of(app()).hitZoneLayer) {
        GameObject* flesh = fleshImpactEffect ? fleshImpactEffect.get() : impactEffect.get();
        return hit.tag == "Head" && headImpactEffect ? headImpactEffect.get() : flesh;
    }
    // Needs both a hard material and a spark template; without the template, metal and glass get
    // the general, tinted effect.
    if (const ShapeRenderer* shape = drawnShapeOf(hit); shape && isHard(shape->material) && sparkImpactEffect)
        return sparkImpactEffect.get();
    tinted = true;
    return impactEffect.get();
}

void Weapon::showImpact(const RaycastHit& hit) {
    if (!hit.object) return;
    bool tinted = false;
    GameObject* effect = impactEffectFor(*hit.object, tinted);
    if (!effect) return;
    Application& a = app();
    GameObject& copy = a.instantiate(*effect, hit.point, lookRotation(hit.normal));
    a.destroy(copy, impactEffectSeconds);
    const ShapeRenderer* shape = tinted ? drawnShapeOf(*hit.object) : nullptr;
    if (!shape) return;
    // Dust of the surface's own colour: brick dust off a brick wall, grit off the road.
    for (ParticleEffect* dust : copy.getComponentsInChildren<ParticleEffect>()) {
        const Vec4 was = dust->settings.startColor;
        // Moves 60 percent of the way to a slightly brightened surface colour and keeps the alpha:
        // a channel of 0.5 on a surface of 0.8 becomes 0.5 * 0.4 + 0.92 * 0.6 = 0.752.
        dust->settings.startColor = Vec4(glm::mix(Vec3(was), Vec3(shape->color) * 1.15f, 0.6f), was.w);
        dust->stop(false, true);
        dust->play(false);
    }
}

// The shot as the screen shows it (a flash at the muzzle, a tracer to each impact): the kit's guns say
// what they fired, the window decides how it looks.
void Weapon::publishTrail() {
    ShotTrail trail;
    trail.time = lastShot_.time;
    trail.origin = lastShot_.origin;
    trail.aim = lastShot_.aim;
    trail.range = range;
    if (const ViewModel* held = findOnPlayer<ViewModel>(*this)) trail.flashInView = held->drawsFlashOf(*this);
    // When no bullet met anything, `ends` stays empty and the trail carries just its origin, aim
    // and range.
    for (const ShotImpact& impact : lastShot_.impacts) trail.ends.push_back(impact.point);
    ShotTrails::of(app()).add(std::move(trail));
}

GameObject* Weapon::launch(const Vec3& origin, const Vec3& forward, const Vec3& right) {
    auto* launcher = gameObject().getComponent<WeaponLauncher>();
    if (kind == WeaponKind::Grenade) return launcher->fireToward(angleAxis(-throwLift, right) * forward);

    // The rocket flies from the muzzle to the point under the crosshair.
    auto hit = castShot(app(), origin, forward, range, &transform().root().gameObject());
    Vec3 target = hit ? hit->point : origin + forward * range;
    Vec3 way = target - launcher->muzzlePosition();
    // With the target within 0.5 of the muzzle, the line between them is a poor guide and may even
    // point backwards, so the aim is used.
    return launcher->fireToward(glm::length(way) > 0.5f ? way : forward);
}

}  // namespace eng::fps
