/*
 * Drives the player through the kit's input record, the way a pair of hands would. Update collects
 * the sibling components into Parts, lets go of last frame's presses, then runs a ladder of early
 * returns: tutorial popup, walking, helicopter, weapon switching, target choice, grenade, bullets.
 * The first step that claims the frame ends it, so the order of the steps is their priority.
 * Target choice leaves its result in target_, current_ and sighting_, which aiming and throwing
 * read; the timestamps beside them space out switching, zooming and the first shot.
 */
#include "game/player/MissionBot.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/enemies/CarMoveAndDestory.hpp"
#include "game/enemies/EnemyAIController.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/level/MissionEvents.hpp"
#include "game/player/InGameController.hpp"
#include "game/player/InputControl.hpp"

namespace game {

namespace {

// The order is a preference: zonesOf collects tag by tag, and sightTarget takes the first zone
// that is wide enough for the gun's spread.
constexpr const char* kZoneTags[] = {"Head", "Body", "Legs"};
constexpr const char* kPopupButtonName = "IntroPopUpButton";
constexpr float kZoomToggleSeconds = 0.3f;
constexpr float kAimedForThrowDegrees = 1.0f;

// The first non-trigger collider decides alone: if it is a mesh collider the object is refused,
// even when a box follows it. Objects on layers outside the shot mask are refused before their
// colliders are looked at.
bool stopsShots(const eng::GameObject& o, eng::LayerMask shotMask) {
    if (!(shotMask & eng::layerBit(o.layer))) return false;
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<const eng::Collider*>(c.get()); collider && !collider->isTrigger)
            return dynamic_cast<const eng::MeshCollider*>(collider) == nullptr;
    return false;
}

// An inactive object cuts off its whole subtree. Matches are appended parent before child, so
// calls for several tags keep their order in one list.
void collectTagged(eng::GameObject& o, const char* tag, std::vector<eng::Ref<eng::GameObject>>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.compareTag(tag)) out.emplace_back(&o);
    for (eng::GameObject* child : o.children()) collectTagged(*child, tag, out);
}

void collectSolid(eng::GameObject& o, eng::LayerMask shotMask, std::vector<eng::Ref<eng::GameObject>>& out) {
    if (!o.activeInHierarchy()) return;
    if (stopsShots(o, shotMask)) out.emplace_back(&o);
    for (eng::GameObject* child : o.children()) collectSolid(*child, shotMask, out);
}

// A character's hit zones, head first; an actor without any is aimed at wherever shots stop on it.
std::vector<eng::Ref<eng::GameObject>> zonesOf(eng::GameObject& root, eng::LayerMask shotMask) {
    std::vector<eng::Ref<eng::GameObject>> zones;
    for (const char* tag : kZoneTags) collectTagged(root, tag, zones);
    if (zones.empty()) collectSolid(root, shotMask, zones);
    return zones;
}

// The living test holds a Ref and checks it before reading the dead flag, so a BotTarget kept in
// current_ can still be asked after its actor is gone. An actor without zones is dropped, since
// there would be nothing to aim at.
template <class Actor>
void addActors(eng::Application& app, bool vehicle, std::vector<BotTarget>& out) {
    const eng::LayerMask shotMask = eng::fps::KitSettings::of(app).shotMask();
    for (Actor* actor : app.findObjectsOfType<Actor>()) {
        if (actor->dead || !actor->isActiveAndEnabled()) continue;
        BotTarget t;
        t.root = &actor->gameObject();
        t.zones = zonesOf(actor->gameObject(), shotMask);
        t.vehicle = vehicle;
        t.living = [ref = eng::Ref<Actor>(actor)] { return ref && !ref->dead; };
        if (!t.zones.empty()) out.push_back(std::move(t));
    }
}

// The grenade the kit would throw on a rise of grenadeHold: the first carried grenade kind with one.
eng::fps::Weapon* throwableGrenade(const eng::fps::WeaponOrder& order) {
    for (const auto& ref : order.weapons) {
        eng::fps::Weapon* w = ref.get();
        // Requiring a WeaponLauncher here is what lets tryGrenade use the component without a null
        // check.
        if (w && w->kind == eng::fps::WeaponKind::Grenade && w->carried && w->hasAmmo() &&
            w->gameObject().getComponent<eng::fps::WeaponLauncher>())
            return w;
    }
    return nullptr;
}

// Divers still hanging from their parachutes; once landed they are riflemen like the others.
void addSkyDiversInTheAir(eng::Application& app, std::vector<BotTarget>& out) {
    const eng::LayerMask shotMask = eng::fps::KitSettings::of(app).shotMask();
    for (SkyDiver* diver : app.findObjectsOfType<SkyDiver>()) {
        // isGroundChecking marks a diver still in the air. The living test reads it as well, so
        // this target ends on landing even though the diver has not died.
        if (diver->dead || !diver->isGroundChecking || !diver->isActiveAndEnabled()) continue;
        BotTarget t;
        t.root = &diver->gameObject();
        t.zones = zonesOf(diver->gameObject(), shotMask);
        t.living = [ref = eng::Ref<SkyDiver>(diver)] { return ref && !ref->dead && ref->isGroundChecking; };
        if (!t.zones.empty()) out.push_back(std::move(t));
    }
}

}  // namespace

// Gives 0 when no carried gun has rounds, which makes the comparison in chooseTarget fail and
// prevents a pointless weapon switch.
float longestReach(const eng::fps::WeaponOrder& order) {
    float reach = 0;
    for (const auto& ref : order.weapons)
        if (const eng::fps::Weapon* w = ref.get();
            w && w->carried && w->hasAmmo() && w->kind != eng::fps::WeaponKind::Grenade)
            reach = std::max(reach, w->range);
    return reach;
}

std::vector<BotTarget> missionTargets(eng::Application& app) {
    std::vector<BotTarget> out;
    addActors<SniperEnemies>(app, false, out);
    addSkyDiversInTheAir(app, out);
    addActors<CarMoveAndDestory>(app, true, out);
    addActors<EnemyAIController>(app, false, out);
    return out;
}

// Looked up anew at each call, so no pointer outlives a frame. The hub is the record itself seen
// as an InputControl; it stays null for another kind of record, and the bot then writes the fields
// directly.
MissionBot::Parts MissionBot::parts() const {
    Parts p;
    eng::GameObject& self = gameObject();
    p.record = self.getComponent<eng::fps::FpsInputRecord>();
    p.hub = dynamic_cast<InputControl*>(p.record);
    p.look = self.getComponent<eng::fps::MouseLook>();
    p.view = self.getComponentInChildren<eng::fps::PlayerCamera>(true);
    p.order = self.getComponent<eng::fps::WeaponOrder>();
    p.sights = self.getComponent<eng::fps::Sights>();
    p.walker = self.getComponent<eng::fps::Walker>();
    p.body = self.getComponent<eng::fps::PlayerBody>();
    return p;
}

bool MissionBot::walking(const Parts& p) const {
    return (p.hub && p.hub->changePoint) || (p.walker && p.walker->followingAgent());
}

// Grenade, reload and switch are let go only if the bot pressed them, as the held flags tell; fire
// is cleared regardless. While the body walks, the look values stay as they are. Letting go each
// frame matters because a grenade leaves on a rise of grenadeHold: held down, it could not rise
// again.
void MissionBot::releaseInputs(const Parts& p) {
    if (!p.record) return;
    p.record->firePress = p.record->fireHold = false;
    if (!walking(p)) p.record->lookX = p.record->lookY = 0;
    if (grenadeHeld_) {
        if (p.hub)
            p.hub->GernadeFire(false);
        else
            p.record->grenadeHold = false;
        grenadeHeld_ = false;
    }
    if (reloadHeld_) p.record->reloadPress = reloadHeld_ = false;
    if (switchHeld_) p.record->selectNextPress = switchHeld_ = false;
}

// Keeps a fire, grenade, reload or switch press from staying down once the bot no longer runs.
void MissionBot::OnDisable() { releaseInputs(parts()); }

void MissionBot::Update() {
    Parts p = parts();
    // These four are required; hub, sights, walker and body may be missing and are tested where
    // they are used.
    if (!p.record || !p.look || !p.view || !p.order) return;
    // Presses last one frame: what was pressed last frame is let go first.
    releaseInputs(p);
    // Comes after the release, so a player who goes down holds no press.
    if (p.body && p.body->down()) return;
    // Must come before the timeScale test: a popup that stops the game would otherwise keep its
    // own button from being pressed.
    pressTutorialButton();
    // A popup or the pause menu holds the game: a player's hands rest.
    if (time().timeScale <= 0) return;
    // Forgetting the target makes the first enemy after arrival count as new, with a fresh
    // reaction delay.
    if (walking(p)) {
        target_ = nullptr;
        sighting_.reset();
        return;
    }

    if (huntHelicopter(p)) return;

    const double now = time().time;
    eng::fps::Weapon* weapon = p.order->current();
    // Until switchDoneAt_ passes, the last switch is given time to finish; without the wait, each
    // frame would press again and run past the wanted gun.
    if (!weapon || now < switchDoneAt_) return;
    // An empty gun, or a grenade drawn by hand: on to the next gun.
    if (!weapon->hasAmmo() || weapon->kind == eng::fps::WeaponKind::Grenade) {
        pressWeaponSwitch(p);
        return;
    }
    if (backFromRockets(p)) return;

    // A full search runs when the interval is over or nothing is held, so with no enemy in sight
    // it runs every frame. In between, only current_ is sighted again. The target_ test also
    // discards a sighting whose root is gone, since sighting_ holds raw pointers.
    if (now >= nextRetargetAt_ || !sighting_ || !target_) {
        chooseTarget(p, *weapon);
    } else {
        const eng::Vec3 eye = p.view->transform().position();
        auto again = sightTarget(app(), eye, &gameObject(), current_, weapon->range, spreadOf(p, *weapon));
        if (again)
            sighting_ = again;
        else
            chooseTarget(p, *weapon);
    }

    if (!sighting_) {
        setZoom(p, false);
        // Something in sight beyond this gun's reach: another gun may get there.
        if (outOfReach_) {
            pressWeaponSwitch(p);
            return;
        }
        // Tops up a part-used clip while nothing is in sight: 12 of 30 rounds with some in reserve
        // reloads, 30 of 30 does not.
        if (weapon->ammoInClip < weapon->clipSize && weapon->reserveAmmo > 0 && !weapon->reloading()) pressReload(p);
        return;
    }
    // A true result means the view is being turned for a throw, so the bullet aim below must not
    // steer it elsewhere in the same frame. On false, bullets may still be held back: a car first
    // seen at 10 s is spared until 14 s with the default wait, as long as a grenade is ready and
    // it has not had one.
    if (sighting_->vehicle && tryGrenade(p, *sighting_)) return;
    // A car is a grenade's job while one is at hand: it may still come within a throw.
    const bool waitForThrow = sighting_->vehicle && now < targetSeenAt_ + grenadeWaitSeconds &&
                              throwableGrenade(*p.order) && !grenaded(sighting_->target);

    setZoom(p, weapon->canZoom() && sighting_->distance > zoomDistance);
    const eng::Vec3 eye = p.view->transform().position();
    eng::Vec2 turn = steering.lookInput(*p.look, eye, sighting_->point, p.view->magnification());
    p.record->lookX = turn.x;
    p.record->lookY = turn.y;

    // The error before this frame's turn: the turn only brings the aim closer.
    const bool onTarget = aimErrorDegrees(p.view->transform(), sighting_->point) <= sighting_->angularRadius;
    // The animal test stands last so that it runs only when the shot would otherwise go. An aim
    // 0.5 degrees off passes for a zone of angular radius 0.8, and fails for one of 0.4.
    if (onTarget && !waitForThrow && now >= fireAfter_ && weapon->ready() &&
        !animalNearLineOfFire(app(), eye, *sighting_, spreadOf(p, *weapon), weapon->range)) {
        p.record->firePress = true;
        ++shots_;
    }
}

// Walking adds to whichever base applies: a spread of 2 with a movingSpread of 1 gives 3. A larger
// result makes sightTarget prefer a wider zone.
float MissionBot::spreadOf(const Parts& p, const eng::fps::Weapon& weapon) const {
    float s = p.sights && p.sights->zoomed() ? weapon.zoomedSpread : weapon.spread;
    if (p.walker && p.walker->moving()) s += weapon.movingSpread;
    return s;
}

void MissionBot::chooseTarget(const Parts& p, eng::fps::Weapon& weapon) {
    const double now = time().time;
    nextRetargetAt_ = now + retargetSeconds;
    const eng::Vec3 eye = p.view->transform().position();
    // An unset targets function yields an empty list, and so no sighting.
    std::vector<BotTarget> all = targets ? targets(app()) : std::vector<BotTarget>{};
    sighting_ = nearestInSight(app(), eye, &gameObject(), all, weapon.range, spreadOf(p, weapon));
    outOfReach_ = false;
    if (!sighting_) {
        target_ = nullptr;
        // The second search runs only if another gun reaches farther, say 300 against 100. It sets
        // outOfReach_ without storing the sighting, so the drawn gun is not aimed at something it
        // cannot hit.
        const float reach = longestReach(*p.order);
        outOfReach_ = reach > weapon.range &&
                      nearestInSight(app(), eye, &gameObject(), all, reach, spreadOf(p, weapon)).has_value();
        return;
    }
    // Keeps the chosen target's zones for the cheaper sightings between searches. Moving out of
    // the list is fine because it is not used again.
    for (BotTarget& t : all)
        if (t.root.get() == sighting_->target) current_ = std::move(t);
    // The same target found again keeps its times, otherwise each search would restart the
    // reaction delay. carSeen_ is cleared so that a velocity is not worked out from the positions
    // of two different cars.
    if (target_.get() != sighting_->target) {
        // A new face: a moment to react before the first shot.
        target_ = sighting_->target;
        targetSeenAt_ = now;
        fireAfter_ = now + random().range(reactionMin, reactionMax);
        carSeen_.reset();
    }
}

// True means this frame belongs to the throw, even while the view is still turning; false leaves
// the car to bullets.
bool MissionBot::tryGrenade(const Parts& p, const BotSighting& sighting) {
    eng::GameObject* car = sighting.target;
    if (!car || grenaded(car)) return false;
    eng::fps::Weapon* grenade = throwableGrenade(*p.order);
    if (!grenade) return false;
    auto* launcher = grenade->gameObject().getComponent<eng::fps::WeaponLauncher>();
    if (!launcher->projectile) return false;

    // Where the car will be when the fuse has burnt down, from how it moved since the last frame.
    const double now = time().time;
    const eng::Vec3 carAt = car->transform().position();
    // The time comparison also keeps the division below from having a zero or negative interval.
    if (!carSeen_ || now <= carSeen_->time) {
        carSeen_ = CarSeen{carAt, now};
        return true;  // one frame to see which way it goes
    }
    // A car that moved 0.2 m in 0.02 s goes 10 m/s; with a fuse of 2 s the landing point lies 20 m
    // ahead of it.
    eng::Vec3 velocity = (carAt - carSeen_->position) / float(now - carSeen_->time);
    carSeen_ = CarSeen{carAt, now};
    float fuse = 2;
    const auto* explosive = launcher->projectile->getComponent<eng::fps::Explosive>();
    if (explosive && explosive->fuseTime > 0) fuse = explosive->fuseTime;
    const eng::Vec3 landing = carAt + velocity * fuse;
    // The world's gravity points down, so its y is negated: -9.81 becomes the positive 9.81 that
    // grenadeViewPitch expects.
    const float gravity = -eng::PhysicsWorld::of(app()).gravity().y;
    const auto* body = launcher->projectile->getComponent<eng::Rigidbody>();
    auto pitch = grenadeViewPitch(launcher->muzzlePosition(), landing, launcher->speed, gravity,
                                  body ? body->drag() : 0.f, grenade->throwLift);
    if (!pitch) return false;  // out of throwing range: bullets will do

    const eng::Vec3 eye = p.view->transform().position();
    // With x first and z second, yaw 0 looks along +z and 90 along +x.
    const float yaw = glm::degrees(std::atan2(landing.x - eye.x, landing.z - eye.z));
    eng::Vec2 turn = steering.lookInputToward(*p.look, yaw, *pitch, p.view->magnification());
    p.record->lookX = turn.x;
    p.record->lookY = turn.y;
    // The remainder takes the short way round: a wanted yaw of 359 against a look of 1 differs by
    // 358, which becomes -2, an error of 2 degrees.
    const float yawError = std::abs(std::remainder(yaw - p.look->yaw(), 360.f));
    const float pitchError = std::abs(*pitch - p.look->pitch());
    if (yawError <= kAimedForThrowDegrees && pitchError <= kAimedForThrowDegrees) {
        if (p.hub)
            p.hub->GernadeFire(true);
        else
            p.record->grenadeHold = true;
        grenadeHeld_ = true;
        // Recorded on the press, whether or not the grenade hits, so the car does not get a second
        // one.
        grenadedCars_.emplace_back(car);
        ++grenades_;
        eng::logMessage("MissionBot: grenade at {}", car->name);
    }
    return true;
}

bool MissionBot::grenaded(const eng::GameObject* car) const {
    for (const auto& done : grenadedCars_)
        if (done.get() == car) return true;
    return false;
}

// Zooming takes no wanted state, so the equality test is what keeps a repeated request from
// undoing the zoom. A request inside the 0.3 s gap is dropped, not queued; Update asks again on
// later frames.
void MissionBot::setZoom(const Parts& p, bool wanted) {
    if (p.record->zoomHold == wanted || time().time < nextZoomAt_) return;
    nextZoomAt_ = time().time + kZoomToggleSeconds;
    if (p.hub)
        p.hub->Zooming();
    else
        p.record->zoomHold = wanted;
}

void MissionBot::pressReload(const Parts& p) {
    p.record->reloadPress = true;
    reloadHeld_ = true;
}

// Prefers the controller on the player, then one found elsewhere in the scene. Only the fallback
// through the record needs switchHeld_, because that press has to be let go next frame.
void MissionBot::pressWeaponSwitch(const Parts& p) {
    if (auto* button = gameObject().getComponent<InGameController>() ? gameObject().getComponent<InGameController>()
                                                                     : app().findObjectOfType<InGameController>()) {
        button->ChangeWeapon();
    } else {
        p.record->selectNextPress = true;
        switchHeld_ = true;
    }
    switchDoneAt_ = time().time + switchWaitSeconds;
    ++switches_;
}

// A slot of -1 means no return is pending. The return is given up once the earlier gun is drawn,
// or when it is missing, no longer carried or empty. Each call presses at most once; switchDoneAt_
// keeps Update from coming back here before the switch has had its time.
bool MissionBot::backFromRockets(const Parts& p) {
    if (slotBeforeRockets_ < 0) return false;
    const eng::fps::Weapon* before = p.order->weaponAt(slotBeforeRockets_);
    const eng::fps::Weapon* drawn = p.order->current();
    if (!before || !before->carried || !before->hasAmmo() || drawn == before) {
        slotBeforeRockets_ = -1;
        returningFromRockets_ = false;
        return false;
    }
    // The way back starts at the launcher; on the way to it nothing is turned back.
    if (!returningFromRockets_) {
        if (!drawn || drawn->kind != eng::fps::WeaponKind::Launcher) return false;
        returningFromRockets_ = true;
    }
    pressWeaponSwitch(p);
    return true;
}

void MissionBot::pressTutorialButton() {
    if (!mission_) mission_ = app().findObjectOfType<MissionEvents>();
    eng::GameObject* popup = mission_ ? mission_->tutorialPopUp() : nullptr;
    if (!popup || !popup->activeInHierarchy()) {
        popupSeenAt_ = -1;
        return;
    }
    // Real time, because scaled time may stand still under the popup. Seen first at 12.0 s, the
    // button is pressed from 12.6 s on with the default delay.
    const double now = time().unscaledTime;
    if (popupSeenAt_ < 0) popupSeenAt_ = now;
    if (now - popupSeenAt_ < popupDelay) return;
    eng::GameObject* button = popup->findInChildren(kPopupButtonName, false);
    if (!button) {
        if (!popupButtonMissingLogged_)
            eng::logWarning("MissionBot: the tutorial popup {} has no active {}", popup->name, kPopupButtonName);
        popupButtonMissingLogged_ = true;
        return;
    }
    // Pressed as a finger would; the pause menu over it keeps it from being pressed.
    if (eng::ui::clickObject(app(), *button).ok()) {
        ++popups_;
        eng::logMessage("MissionBot: pressed {}", kPopupButtonName);
        popupSeenAt_ = -1;
    }
}

}  // namespace game
