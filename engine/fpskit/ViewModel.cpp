/*
 * Holds a model for each weapon and works out every frame which one shows and where it sits.
 * LateUpdate measures how the view turned and moved since the last frame, steps the draw and
 * holster phases, notices shots by comparing each weapon's counter with the last value seen, then
 * poses the gun in view. The pose is a sum of offsets that the earlier steps left in the members,
 * so measuring has to come before posing. Spent cases come from a small fixed pool and fly in the
 * view's space, not the world's.
 */
#include "engine/fpskit/ViewModel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Application.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/render/Model.hpp"
#include "engine/render/ModelPictures.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"

namespace eng::fps {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCaseSeconds = 0.7f;
constexpr float kGravity = 9.8f;

// Eases from 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// lets callers pass times that run past the end of a movement.
float smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Moves `value` towards `target`, covering the share 1 - e^(-rate dt) of the way: the same feel at
// any frame rate.
template <class T>
T approach(const T& value, const T& target, float rate, float dt) {
    return value + (target - value) * (1 - std::exp(-rate * dt));
}

// A shot-to-shot variation that needs no random draw, so runs replay exactly.
float wobble(int shot, float salt) { return std::sin(float(shot) * 12.9898f + salt * 78.233f); }

Quat turnedToForward() { return glm::angleAxis(kPi / 2, Vec3(1, 0, 0)); }  // the shapes' +y to +z

// A star of flat flames around a short cone, pointing along +z from the muzzle.
Model flashModel() {
    Model m;
    const Vec4 flame{1.0f, 0.82f, 0.42f, 0.92f};
    auto petal = std::make_shared<const Mesh>(makeBox({0.012f, 0.075f, 0.11f}));
    for (int i = 0; i < 3; ++i) {
        // Each box sticks out on both sides of the axis, so three of them at 0, 60 and 120 degrees
        // make a star of six points.
        ModelPart p{"Flame", petal, {0, 0, 0.05f}, glm::angleAxis(float(i) * kPi / 3, Vec3(0, 0, 1)), Vec3(1), flame, "glow"};
        m.parts.push_back(p);
    }
    m.parts.push_back({"Core", std::make_shared<const Mesh>(makeCone(0.028f, 0.09f, 10)), {0, 0, 0.045f},
                       turnedToForward(), Vec3(1), {1.0f, 0.95f, 0.75f, 0.95f}, "glow"});
    return m;
}

}  // namespace

HeldGun& ViewModel::hold(Weapon& weapon, const Model& model, const HeldPose& pose) {
    HeldGun gun;
    gun.weapon = &weapon;
    gun.pose = pose;
    gun.muzzle = model.point("Muzzle", gun.muzzle);
    gun.casePort = model.point("CasePort", gun.casePort);
    GameObject& root = instantiateModel(app(), model, gameObject(), weapon.gameObject().name, kViewModelLayer);
    root.transform().setLocalPosition(pose.rest);
    GameObject& flash = instantiateModel(app(), flashModel(), root, "MuzzleFlash", kViewModelLayer);
    flash.transform().setLocalPosition(gun.muzzle);
    flash.setActive(false);
    gun.flash = &flash;
    if (GameObject* magazine = root.findInChildren("Magazine")) {
        gun.magazine = magazine;
        // The part's place is kept because pose() writes rest plus offset each frame. Adding to
        // the current position instead would let the part drift away.
        gun.magazineRest = magazine->transform().localPosition();
    }
    if (GameObject* action = root.findInChildren("Action")) {
        gun.action = action;
        gun.actionRest = action->transform().localPosition();
    }
    root.setActive(false);
    gun.model = &root;
    // Starts from the weapon's present count, so shots fired before it was held cause no kick or
    // flash on the first frame.
    gun.shotsSeen = weapon.shotsFired();
    guns.push_back(gun);
    // The reference points into `guns`, so holding another gun may move the storage and leave it
    // dangling. Finish with it before the next call.
    return guns.back();
}

int ViewModel::indexOf(const Weapon* weapon) const {
    // Without this, null would match a gun whose own weapon reference is empty.
    if (!weapon) return -1;
    for (size_t i = 0; i < guns.size(); ++i)
        if (guns[i].weapon.get() == weapon) return int(i);
    return -1;
}

const HeldGun* ViewModel::shown() const {
    if (shown_ < 0 || hiddenByScope_ || lowered_ >= 1) return nullptr;
    const HeldGun& gun = guns[size_t(shown_)];
    return gun.model && gun.model->activeSelf() ? &gun : nullptr;
}

bool ViewModel::drawsFlashOf(const Weapon& weapon) const {
    const HeldGun* gun = shown();
    return gun && gun->weapon.get() == &weapon;
}

int ViewModel::casesFlying() const {
    return int(std::count_if(cases_.begin(), cases_.end(), [](const Case& c) { return c.flying; }));
}

void ViewModel::Start() {
    GameObject& root = app().createObject("Cases", &gameObject());
    root.layer = kViewModelLayer;
    casesRoot_ = &root;
    auto mesh = std::make_shared<const Mesh>(makeCylinder(0.0045f, 0.02f, 8));
    // The pool is made once and switched off; ejectCase only reuses these objects, so firing
    // creates nothing.
    for (size_t i = 0; i < cases_.size(); ++i) {
        GameObject& c = app().createObject("Case", &root);
        c.layer = kViewModelLayer;
        c.addComponent<ShapeRenderer>(mesh, Vec4{0.8f, 0.62f, 0.26f, 1}, "metal");
        c.setActive(false);
        cases_[i].object = &c;
    }
}

// The gun that should be in view: the drawn weapon's, none while the player is down.
int ViewModel::wantedGun() const {
    const WeaponOrder* order = findOnPlayer<WeaponOrder>(*this);
    const PlayerBody* body = findOnPlayer<PlayerBody>(*this);
    if (!order || (body && body->down())) return -1;
    return indexOf(order->current());
}

// A gun has to finish holstering before `shown_` becomes -1, and only then is the wanted gun taken
// up, possibly in the same call. Going back to the old weapon halfway through a holster does not
// reverse it: the gun drops fully and is drawn again.
void ViewModel::followDrawnGun(float dt) {
    const int wanted = wantedGun();
    phaseTime_ += dt;
    if (wanted != shown_ && shown_ >= 0 && phase_ != Phase::Holstering) {
        // Drop from wherever the draw had got to.
        phase_ = Phase::Holstering;
        // A draw cut off at `lowered_` 0.5 enters a 0.15 s holster at 0.075 s, where the holster
        // curve also stands at 0.5, so the gun does not jump.
        phaseTime_ = holsterSeconds * lowered_;
    }
    if (phase_ == Phase::Holstering && phaseTime_ >= holsterSeconds) shown_ = -1;
    if (wanted != shown_ && shown_ < 0) {
        shown_ = wanted;
        phase_ = Phase::Drawing;
        phaseTime_ = 0;
    }
    if (shown_ < 0) {
        lowered_ = 1;
        return;
    }
    const Weapon* weapon = guns[size_t(shown_)].weapon.get();
    const float drawSeconds = std::max(shortestDraw, weapon ? weapon->drawTime : 0.f);
    // Tested before the switch, so a finished draw gives exactly 0 for `lowered_`.
    if (phase_ == Phase::Drawing && phaseTime_ >= drawSeconds) phase_ = Phase::Ready;
    switch (phase_) {
        case Phase::Drawing: lowered_ = 1 - smooth(phaseTime_ / drawSeconds); break;
        case Phase::Ready: lowered_ = 0; break;
        case Phase::Holstering: lowered_ = smooth(phaseTime_ / holsterSeconds); break;
    }
}

// The lag behind the view: the model trails the turn, a little, and catches up when it stops.
void ViewModel::noteLook(float dt) {
    const Vec3 forward = transform().forward();
    Vec3 target(0);
    // On the first frame `lastForward_` is only its default and would read as a sudden turn; a
    // zero dt would divide by zero below.
    if (haveLast_ && dt > 0) {
        const Vec3 local = transform().inverseTransformDirection(lastForward_);
        // Where the old forward now points, in degrees off the new one: the turn of this frame.
        const float yawDegrees = glm::degrees(std::atan2(local.x, std::max(local.z, 1e-4f)));
        // The floor under z holds the angle below 90 degrees even when the old forward has ended
        // up behind the view.
        const float pitchDegrees = glm::degrees(std::atan2(local.y, std::max(local.z, 1e-4f)));
        // A turn of 2 degrees in 0.02 s is 100 degrees a second, which at the default 0.00012
        // gives a lag of 0.012 m, still inside `maxSway`.
        target = Vec3(yawDegrees, pitchDegrees, 0) * (swayPerDegreePerSecond / dt);
        target = glm::clamp(target, Vec3(-maxSway), Vec3(maxSway));
    }
    sway_ = approach(sway_, target, 9.f, dt);
    lastForward_ = forward;
}

void ViewModel::noteWalk(float dt) {
    const Vec3 position = transform().position();
    float speed = 0;
    if (haveLast_ && dt > 0) {
        Vec3 moved = position - lastPosition_;
        // Height is dropped so that steps, falls and changes of stance do not count as walking.
        moved.y = 0;
        speed = glm::length(moved) / dt;
    }
    // The cap at 1.6 bounds the bob when running, and also when the body is moved a long way in
    // one frame.
    const float share = std::clamp(speed / std::max(walkSpeed, 0.1f), 0.f, 1.6f);
    bobAmount_ = approach(bobAmount_, share, 6.f, dt);
    // The phase advances with the raw share while the amplitude uses the eased one, so on stopping
    // the swing freezes and fades out instead of snapping to the middle.
    bobPhase_ += dt * share * 2 * kPi * 1.7f;
    lastPosition_ = position;
}

// Builds position and angles from nothing each frame and writes them once near the end, so no
// offset carries over. Sway, breath and bob are scaled by `ease`; recoil, lowering and the reload
// dip are not.
void ViewModel::pose(HeldGun& gun, float dt, double now) {
    GameObject& model = *gun.model;
    const Weapon* weapon = gun.weapon.get();
    const float t = float(now);

    Vec3 at = glm::mix(gun.pose.rest, gun.pose.aimed, smooth(aim_));
    Vec3 angles(0);  // pitch (positive: muzzle down), yaw, roll
    const float ease = 1 - 0.7f * smooth(aim_);  // through the sights the gun holds steadier

    at += Vec3(std::sin(t * 0.9f) * 0.0018f, std::sin(t * 1.7f) * 0.0022f, 0) * ease;
    at += Vec3(sway_.x, sway_.y, 0) * ease;
    angles += Vec3(-sway_.y, sway_.x, 0) * 60.f * ease;
    // The absolute cosine dips twice for each swing from side to side, once per footstep.
    at += Vec3(std::sin(bobPhase_) * bobAmplitude, -std::abs(std::cos(bobPhase_)) * bobAmplitude * 0.8f, 0) *
          bobAmount_ * ease;

    at += Vec3(0, 0.006f, -gun.pose.recoilBack) * kick_;
    angles.x -= gun.pose.recoilLift * kick_;

    at += Vec3(0.02f, -0.22f, -0.04f) * lowered_;
    angles += Vec3(38, -10, 12) * lowered_;

    if (weapon && weapon->reloading()) {
        const float p = weapon->reloadProgress();
        // Zero at both ends of the reload and 1 at its middle, so the gun leaves its pose and
        // returns to it without a jump.
        const float dip = std::sin(kPi * smooth(p));
        at += Vec3(-0.02f, -0.06f, -0.02f) * dip;
        angles += Vec3(14, 0, 32) * dip;
        if (gun.magazine) {
            // Out in the first half, a fresh one in over the third quarter.
            const float out = p < 0.5f ? smooth(p / 0.3f) : 1 - smooth((p - 0.5f) / 0.3f);
            // The part is fully out at progress 0.3, stays there until 0.5 and is home by 0.8.
            gun.magazine->transform().setLocalPosition(gun.magazineRest + Vec3(0, -0.16f, 0) * out);
        }
    } else if (gun.magazine) {
        // Puts the part back when a reload ends before its progress had brought it home.
        gun.magazine->transform().setLocalPosition(gun.magazineRest);
    }
    if (gun.action) {
        const float since = float(now - gun.lastShotAt) - gun.pose.actionDelay;
        // With a delay of 0.3 and `actionSeconds` of 0.4, half a second after the shot the cycle
        // is 0.5 and the part is at full travel. Before the delay the cycle is negative, which
        // leaves the part at rest.
        const float cycle = gun.pose.actionSeconds > 0 ? since / gun.pose.actionSeconds : 1;
        const float back = cycle >= 0 && cycle < 1 ? std::sin(kPi * cycle) : 0;
        gun.action->transform().setLocalPosition(gun.actionRest - Vec3(0, 0, gun.pose.actionTravel * back));
    }
    if (throwing_ >= 0) {
        const float dip = std::sin(kPi * std::clamp(throwTime_ / throwSeconds, 0.f, 1.f));
        at += Vec3(0, -0.12f, 0) * dip;
        angles.x += 25 * dip;
    }
    (void)dt;
    model.transform().setLocalPosition(at);
    model.transform().setLocalEulerAngles(angles);

    if (gun.flash) {
        const bool lit = weapon && !weapon->throwsProjectiles() && now - gun.lastShotAt <= flashSeconds;
        gun.flash->setActive(lit);
        if (lit) {
            // `shotsSeen` stays the same until the next shot, so one flash keeps its size and roll
            // while lit and the next one differs.
            const float size = 0.85f + 0.3f * wobble(gun.shotsSeen, 1);
            gun.flash->transform().setLocalScale(Vec3(size, size, size * (1.1f + 0.3f * wobble(gun.shotsSeen, 2))));
            gun.flash->transform().setLocalEulerAngles({0, 0, 60 * wobble(gun.shotsSeen, 3)});
        }
    }
}

// A grenade thrown straight from the belt: its model swings up and forward and leaves the hand.
void ViewModel::poseThrow(float dt) {
    if (throwing_ < 0) return;
    HeldGun& gun = guns[size_t(throwing_)];
    throwTime_ += dt;
    const float p = throwTime_ / throwSeconds;
    const bool inHand = p < 0.6f && gun.model;
    // The grenade is visible for the first 60 percent of the throw and then counts as gone, while
    // the dip of the gun in view runs on to the end. If the thrown weapon is itself the one shown,
    // its model is left to pose().
    if (gun.model && throwing_ != shown_) gun.model->setActive(inHand && !hiddenByScope_);
    if (inHand && throwing_ != shown_) {
        const float swing = smooth(p / 0.6f);
        gun.model->transform().setLocalPosition(gun.pose.rest + Vec3(-0.04f, 0.02f + 0.1f * swing, -0.08f + 0.3f * swing));
        gun.model->transform().setLocalEulerAngles({-40 * swing, 0, 0});
    }
    if (p >= 1) {
        if (gun.model && throwing_ != shown_) gun.model->setActive(false);
        throwing_ = -1;
    }
}

void ViewModel::ejectCase(const HeldGun& gun) {
    Case& c = cases_[nextCase_];
    // Slots are used in turn, so a ninth case within the flight time of the first takes over the
    // oldest one.
    nextCase_ = (nextCase_ + 1) % cases_.size();
    if (!c.object || !gun.model) return;
    const Transform& model = gun.model->transform();
    // Cases hang beside the gun and not under it, so the port is carried out of the model's space
    // by hand. The gun still has last frame's pose here, as shots are handled before posing.
    const Vec3 port = model.localPosition() + model.localRotation() * gun.casePort;
    c.object->transform().setLocalPosition(port);
    c.object->transform().setLocalRotation(glm::angleAxis(kPi / 2, Vec3(0, 0, 1)));
    c.velocity = Vec3(1.3f + 0.3f * wobble(gun.shotsSeen, 4), 1.1f + 0.25f * wobble(gun.shotsSeen, 5), -0.25f);
    c.spin = Vec3(720, 300 * wobble(gun.shotsSeen, 6), 0);
    c.age = 0;
    c.flying = true;
    c.object->setActive(!hiddenByScope_);
}

void ViewModel::moveCases(float dt) {
    for (Case& c : cases_) {
        if (!c.flying || !c.object) continue;
        c.age += dt;
        if (c.age >= kCaseSeconds) {
            c.flying = false;
            c.object->setActive(false);
            continue;
        }
        // Down is the view's own -y, so flying cases turn with the camera.
        c.velocity.y -= kGravity * dt;
        Transform& t = c.object->transform();
        t.setLocalPosition(t.localPosition() + c.velocity * dt);
        // Multiplying on the right spins the case about its own axes, whichever way it already
        // lies.
        t.setLocalRotation(t.localRotation() * eulerToQuat(c.spin * dt));
        // A case hidden here stays hidden for the rest of its flight, but it keeps ageing so its
        // slot is freed on time.
        if (hiddenByScope_) c.object->setActive(false);
    }
}

// The order matters: both measurements need last frame's values before they are replaced, `shown_`
// must be settled before shots are matched to it, and shots come before posing so the kick and
// flash appear on the frame they are noticed.
void ViewModel::LateUpdate() {
    const float dt = time().deltaTime;
    const double now = time().time;
    const Sights* sights = findOnPlayer<Sights>(*this);
    hiddenByScope_ = sights && sights->scoped();
    aim_ = std::clamp(aim_ + (sights && sights->zoomed() && !hiddenByScope_ ? 1 : -1) * dt / std::max(aimSeconds, 0.01f),
                      0.f, 1.f);

    noteLook(dt);
    noteWalk(dt);
    haveLast_ = true;
    followDrawnGun(dt);

    // Shots since the last frame: recoil, flash and a case for the drawn gun; a swing for a grenade
    // thrown without being drawn.
    for (size_t i = 0; i < guns.size(); ++i) {
        HeldGun& gun = guns[i];
        if (!gun.weapon) continue;
        const int shots = gun.weapon->shotsFired();
        // Only a change in the count matters, so several shots within one frame give one kick and
        // one case.
        if (shots == gun.shotsSeen) continue;
        gun.shotsSeen = shots;
        gun.lastShotAt = now;
        if (int(i) == shown_) {
            // Quick shots add up, but the cap stops automatic fire from pushing the gun ever
            // further back.
            kick_ = std::min(kick_ + 1.f, 1.5f);
            if (gun.pose.ejectsCases && !gun.weapon->throwsProjectiles()) ejectCase(gun);
        } else if (gun.weapon->kind == WeaponKind::Grenade) {
            throwing_ = int(i);
            throwTime_ = 0;
        }
    }
    // At this rate half of the kick is gone in about 0.05 s.
    kick_ = approach(kick_, 0.f, 14.f, dt);

    for (size_t i = 0; i < guns.size(); ++i) {
        HeldGun& gun = guns[i];
        if (!gun.model) continue;
        const bool inView = int(i) == shown_ && lowered_ < 1 && !hiddenByScope_;
        // A grenade being thrown is left out, or it would be switched off here and on again by
        // poseThrow each frame.
        if (int(i) != throwing_ || int(i) == shown_) gun.model->setActive(inView);
        if (inView) pose(gun, dt, now);
    }
    poseThrow(dt);
    moveCases(dt);
}

ViewModel& addViewModel(Application& app, GameObject& camera) {
    GameObject& holder = app.createObject("ViewModel", &camera);
    holder.layer = kViewModelLayer;
    return holder.addComponent<ViewModel>();
}

}  // namespace eng::fps
