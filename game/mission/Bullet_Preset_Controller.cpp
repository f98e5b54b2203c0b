/*
 * Flies a bullet to the zone its shot met while driving the game's time scale and a camera by the
 * distance left. Start either opens the slow motion or, with no zone ahead, delivers the shot at
 * once. Update then moves the bullet until impact, after which a routine holds the scene and
 * cleans up; end cuts this short from Update. delivered_ keeps the damage to one delivery, and
 * finished_ tells Update and OnDestroy that an ending has already been handled.
 */
#include "game/mission/Bullet_Preset_Controller.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/MotionBlur.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/mission/GameUp.hpp"

namespace game {

namespace {

bool isHitZone(const eng::GameObject& object) {
    return object.tag == "Body" || object.tag == "Head" || object.tag == "Legs";
}

// Whether `object` belongs to the character of the zone `zone`: the zone itself or another of its parts.
bool sameCharacter(const eng::GameObject& object, const eng::GameObject& zone) {
    // The parent must exist: two root objects both have a null parent and would otherwise count as
    // one character.
    return &object == &zone || (zone.parent() && object.parent() == zone.parent());
}

}  // namespace

// Worked out anew from the zone's own space, so the point follows a moving target; once the target
// is gone, the last point seen stands in.
eng::Vec3 Bullet_Preset_Controller::targetPoint() const {
    if (target) return target->transform().transformPoint(targetLocalPoint);
    return lastTargetPoint_;
}

void Bullet_Preset_Controller::Start() {
    startedAt_ = time().unscaledTime;
    startRoutine(rushAfterStart());
    Hit_Effect = app().random().range(0, 3);
    lastTargetPoint_ = targetPoint();
    const eng::Vec3 way = lastTargetPoint_ - transform().position();
    // Normalizing a near-zero vector would give no usable direction, so the previous one is kept.
    if (glm::length(way) > 1e-4f) flight_ = glm::normalize(way);
    transform().setRotation(eng::lookRotation(flight_));

    auto& physics = eng::PhysicsWorld::of(app());
    auto hit = physics.raycast(transform().position(), flight_, eng::PhysicsWorld::kUnlimited, eng::fps::KitSettings::of(app()).shotMask(),
                               eng::QueryTriggers::Ignore, shooter.get());
    if (hit) {
        eng::logMessage("Bullet camera: ahead is {}", hit->object ? hit->object->name : std::string("?"));
        Distance = hit->distance;
    } else {
        Distance = glm::length(way);
    }
    hitDistance = Distance;
    // When the ray meets nothing, having a target is enough; when it meets something, that object
    // itself must be a hit zone.
    const bool zoneAhead = hit ? hit->object && isHitZone(*hit->object) : bool(target);
    if (zoneAhead && Distance > 0) {
        StartCam = true;
        setTimeScale(kStartScale);
        return;
    }
    // Nothing to follow: no camera, and the shot lands as the weapon fired it.
    if (Cam) Cam->setActive(false);
    // The time scale has not been touched on this path, and finished_ keeps Update and OnDestroy
    // idle while the bullet waits to be removed.
    deliver();
    finished_ = true;
    app().destroy(gameObject(), kWallSeconds);
}

eng::Routine Bullet_Preset_Controller::rushAfterStart() {
    co_await eng::wait(kRushDelay);
    Rush = true;
}

float Bullet_Preset_Controller::distanceAhead() {
    const eng::Vec3 from = transform().position();
    const float toTarget = glm::length(lastTargetPoint_ - from);
    // The ray reaches 1 m past the target point, so a collider surface slightly behind that point
    // is still found.
    auto hit = eng::PhysicsWorld::of(app()).raycast(from, flight_, toTarget + 1, eng::fps::KitSettings::of(app()).shotMask(),
                                                    eng::QueryTriggers::Ignore, shooter.get());
    // Whatever stands in front, the bullet flies on to the zone the shot met.
    if (hit && hit->object && target && sameCharacter(*hit->object, *target)) return hit->distance;
    return toTarget;
}

// The cinematic's own scale changes go through here, because changedScale_ is what lets end and
// OnDestroy know there is something to restore.
void Bullet_Preset_Controller::setTimeScale(float scale) {
    app().setTimeScale(scale);
    changedScale_ = true;
}

void Bullet_Preset_Controller::Update() {
    if (finished_) return;
    const bool overRunning = time().unscaledTime - startedAt_ > kLongestRealSeconds;
    if (time().timeScale <= 0) return end(true);  // paused: the shot lands, the pause owns the time scale
    // Asked only before the impact: StopMovement is already cleared when the damage is delivered,
    // so a mission ended by this very shot does not cut the hold short.
    if (!impacted() && app().runState<MissionRunState>().isOver) return end(false);
    if (overRunning) return end(true);
    if (!StopMovement) return;

    if (target) lastTargetPoint_ = targetPoint();
    const eng::Vec3 way = lastTargetPoint_ - transform().position();
    if (glm::length(way) > 1e-4f) flight_ = glm::normalize(way);
    transform().setRotation(eng::lookRotation(flight_));
    hitDistance = distanceAhead();
    if (!target && travelled_ > Distance + 1) return end(false);  // its target is gone: nothing to meet

    if (StartCam) cameraWork();

    // Game time, so the slow motion slows the bullet too: a 200 m shot at scale 0.05 moves about
    // 0.17 m in a 60th of a second.
    const float step = time().deltaTime * Distance / kFlightSeconds;
    // The last step is cut to what is left, so the bullet stops at the surface instead of passing
    // through it.
    if (step >= hitDistance) {
        transform().setPosition(transform().position() + flight_ * hitDistance);
        impact();
        return;
    }
    transform().setPosition(transform().position() + flight_ * step);
    travelled_ += step;
    if (ChildBullet) ChildBullet->transform().rotate({0, 0, -25});
}

// Picks the phase by the share of the distance left. On a 200 m shot the scale stays at its start
// value down to 190 m, rises until 50 m, then falls. The ramps use real time; measured in game
// time they would be slowed by the very scale they change.
void Bullet_Preset_Controller::cameraWork() {
    const float d = hitDistance;
    const float scale = time().timeScale;
    const float realStep = time().unscaledDeltaTime;
    if (d > 0.25f * Distance && d < 0.95f * Distance) {
        if (scale < 1) setTimeScale(std::min(1.f, scale + kRisePerSecond * realStep));
        setMotionBlur(true);
        return;
    }
    if (d >= 0.25f * Distance) return;
    Rush = false;
    if (StopMovement && scale > kNearScale) setTimeScale(std::max(kNearScale, scale - kFallPerSecond * realStep));
    setMotionBlur(false);
    if (!Cam) return;
    eng::Transform& cam = Cam->transform();
    cam.lookAt(lastTargetPoint_);
    const float dt = time().deltaTime;
    // Moves along the camera's own axes. As the camera is turned to the target each frame first, a
    // steady sideways move becomes a swing around it; being in game time, 5.5 m a second is only
    // about 0.4 at scale 0.075.
    auto moveInOwnAxes = [&cam](eng::Vec3 local) { cam.setPosition(cam.position() + cam.rotation() * local); };
    if (!Cam_Move_Check) {
        // Pulled back once, far enough to see the target fall and the explosion.
        moveInOwnAxes(eng::Vec3(0, 0, -kPullBack));
        Cam_Move_Check = true;
    }
    if (!StopMovement) return;
    switch (Hit_Effect) {
        case 2:
            moveInOwnAxes(eng::Vec3(0, 2, 0) * dt);
            break;
        case 1:
            moveInOwnAxes(eng::Vec3(5.5f, 0, 0) * dt);
            break;
        default:
            moveInOwnAxes(eng::Vec3(-5.5f, 0, 0) * dt);
            break;
    }
}

void Bullet_Preset_Controller::setMotionBlur(bool on) {
    if (!Cam) return;
    if (auto* blur = Cam->getComponent<eng::MotionBlur>()) blur->setEnabled(on);
}

bool Bullet_Preset_Controller::motionBlur() const {
    const auto* blur = Cam ? Cam->getComponent<eng::MotionBlur>() : nullptr;
    return blur && blur->enabled();
}

// Explosion and camera are detached from the bullet so that they can outlast it. The explosion
// stays 4 s of game time, the bullet only through the 1 s hold.
void Bullet_Preset_Controller::impact() {
    StopMovement = false;
    setMotionBlur(false);
    for (eng::Collider* collider : gameObject().getComponents<eng::Collider>()) collider->setEnabled(false);
    if (Explosion) {
        Explosion->transform().setParent(static_cast<eng::Transform*>(nullptr), true);
        Explosion->transform().setPosition(transform().position());
        Explosion->setActive(true);
        app().destroy(*Explosion, kImpactHoldSeconds + 3);
    }
    if (ChildBullet)
        for (auto* shape : ChildBullet->getComponentsInChildren<eng::ShapeRenderer>(true)) shape->setEnabled(false);
    if (Cam) Cam->transform().setParent(static_cast<eng::Transform*>(nullptr), true);
    startRoutine(holdAfterImpact());
    eng::logMessage("Bullet camera: the bullet hit {}", target ? target->tag : std::string("nothing"));
    for (auto& extra : Extras)
        if (extra) extra->setActive(false);
    deliver();
    if (StartCam) setTimeScale(kImpactScale);
}

// The hold runs in game time, so at scale 0.5 it takes about two real seconds. The camera no
// longer hangs under the bullet and has to be destroyed by itself.
eng::Routine Bullet_Preset_Controller::holdAfterImpact() {
    co_await eng::wait(kImpactHoldSeconds);
    finished_ = true;
    setTimeScale(1);
    removeCamera();
    app().destroy(gameObject());
}

// The flag is set before anything else, so a later call, such as a pause during the hold, does no
// second damage. The hit is rebuilt at the zone's present position, but with the distance measured
// at the start.
void Bullet_Preset_Controller::deliver() {
    if (delivered_) return;
    delivered_ = true;
    if (!target) return;  // the target is gone: nothing to hurt
    eng::RaycastHit hit;
    hit.point = targetPoint();
    hit.normal = hitNormal;
    hit.distance = Distance;
    hit.object = target.get();
    hit.collider = target->getComponent<eng::Collider>();
    eng::fps::ShotDamage damage = shot;
    damage.attacker = shooter.get();
    eng::fps::deliverShot(hit, damage);
}

void Bullet_Preset_Controller::end(bool land) {
    finished_ = true;
    if (land) deliver();
    // At scale 0 the game is paused, and writing 1 here would set it running behind the menu.
    if (changedScale_ && time().timeScale > 0) app().setTimeScale(1);
    eng::logMessage("Bullet camera: ended before its time");
    removeCamera();
    app().destroy(gameObject());
}

void Bullet_Preset_Controller::removeCamera() {
    if (Cam) app().destroy(*Cam);
}

void Bullet_Preset_Controller::OnDestroy() {
    // Destroyed with its scene or from outside: the game must not stay in slow motion.
    if (!finished_ && changedScale_ && time().timeScale > 0) app().setTimeScale(1);
    if (!finished_) removeCamera();
}

}  // namespace game
