/*
 * Runs a rifleman: set-up, a per-frame choice of pose and aim, the alert, movement between points,
 * and hits and death. Start delays setup, which begins the scene behaviour; Update then fires
 * while the animator's IsShoot is up and steps the current behaviour. An alert replaces running
 * routines with the one matching MyName, and a first hit spreads that alert to the riflemen found
 * in the scene. The animator is shared state as well as output: IsShoot drives emitBullet, and
 * IsDead makes the pose steps return early. Absent parts are reported once by reportMissing.
 */
#include "game/enemies/SniperEnemies.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/AnimatorDefs.hpp"
#include "game/enemies/RagdollThrow.hpp"
#include "game/level/MissionEvents.hpp"
#include "game/services/SoundChoices.hpp"
#include "game/state/GameConstants.hpp"

namespace game {

namespace {

// The riflemen's alert flag: one for the whole run, never cleared.
struct RiflemenAlert {
    bool all = false;
};

constexpr float kArrivalDistance = 0.5f;  // within this of his point a rifleman counts as arrived
constexpr float kTurnRate = 10;           // body, canvas and roof-muzzle turn rate

// The angle between two positions seen from the world origin, in degrees (0 when one is the origin).
float angleFromOrigin(const eng::Vec3& a, const eng::Vec3& b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1 for parallel vectors, where acos has no value. For
    // (1, 0, 0) and (0, 0, 2) this is 0 / 2 = 0, which gives 90 degrees.
    const float c = std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f);
    return glm::degrees(std::acos(c));
}

// Turns `object` toward `target` by the fraction rate x frame time; a zero direction leaves it.
void turnToward(eng::Transform& object, const eng::Vec3& direction, float fraction) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    object.setRotation(eng::slerp(object.rotation(), eng::lookRotation(direction), fraction));
}

// Component-wise interpolation of two rotations along the shorter way, normalised.
eng::Quat lerpRotation(const eng::Quat& a, eng::Quat b, float t) {
    t = eng::clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter arc. The blend of two unit quaternions is shorter than 1, hence the
    // normalising at the end.
    if (glm::dot(a, b) < 0) b = -b;
    const eng::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

}  // namespace

// Returns a reference into state held by the application, so a write through it by one rifleman is
// seen by the others.
bool& SniperEnemies::AlertAll(eng::Application& app) { return app.runState<RiflemenAlert>().all; }

// ---------------------------------------------------------------------------------------------------
// Creation and set-up

void SniperEnemies::Awake() {
    if (auto* canvas = gameObject().getComponentInChildren<eng::ui::Canvas>()) CanvasObject = &canvas->gameObject();
    if (auto* body = app().findWithTag("Player")) player = body;
    audioController = gameObject().getComponent<eng::AudioSource>();
    // The source already on the object plays the fire clips; this added one plays the alert, hit
    // and death clips through playRandom.
    auto& second = gameObject().addComponent<eng::AudioSource>();
    second.playOnAwake = false;
    audioSouce = &second;
    if (!ref_weaponLauncher) ref_weaponLauncher = gameObject().getComponentInChildren<eng::fps::WeaponLauncher>();
    Anim = gameObject().getComponent<eng::Animator>();
    setFloat("InputMagnitude", 0);
    navAgent = gameObject().getComponent<eng::NavMeshAgent>();
}

// The rifleman gives the scene a second to settle before he takes up his behaviour.
void SniperEnemies::Start() { invoke(&SniperEnemies::setup, 1.0f); }

void SniperEnemies::setup() {
    if (HealthBar)
        HealthBar->setFillAmount(Health / 100);
    else
        reportMissing("HealthBar", "the health bar");
    // Arms the alert: getAlert acts only while this is set and clears it on its first full run.
    canAlertOther = true;
    if (mainTargetPointer) mainTargetPointer->gameObject().setActive(false);
    // getAlert picks its routine by comparing this text, so the kind has to be turned into its
    // label here; for Select the label already set stays.
    if (TypeOfEnemies != Enemies::Select) MyName = std::string(kindLabel(TypeOfEnemies));

    switch (CurrentBehave) {
        case Behave::STANDING: standing(); break;
        case Behave::AIMING_RANDOM:
        case Behave::StandingRoof: aiming(); break;
        case Behave::WALKING: startRoutine(_roaming(), "_roaming"); break;
        case Behave::AIMING_WALKING:
        case Behave::AIMING_WALKING_PLAYER:
            aiming();
            walking();
            break;
        case Behave::AIMING_RUNING:
        case Behave::AIMING_RUNING_PLAYER:
            aiming();
            runing();
            break;
        case Behave::RUNING: runing(); break;
        case Behave::Select:
        case Behave::AIMING_PLAYER:
        case Behave::Crouching: break;
    }
}

// ---------------------------------------------------------------------------------------------------
// The per-frame machine

void SniperEnemies::Update() {
    bool& alertAll = AlertAll(app());
    // GetAlert marks a rifleman who listens to the shared flag. It is cleared before the call so
    // that the flag, which stays up, triggers him once.
    if (GetAlert && alertAll) {
        eng::logMessage("GetAlert");
        GetAlert = false;
        getAlert();
    }
    if (isDeadPose()) {
        if (CanvasObject) CanvasObject->setActive(false);
        return;
    }
    // Fires on the IsShoot value left by an earlier step, so a behaviour that raises it below gets
    // its first bullet on the next frame at the earliest.
    emitBullet();
    if (input().getKeyUp("A")) getAlert();
    turnCanvasToPlayer();

    switch (CurrentBehave) {
        case Behave::STANDING:
        case Behave::Crouching: StandingAimingToPlayer(); break;
        case Behave::AIMING_RANDOM: aiming(); break;
        case Behave::AIMING_PLAYER:
            // stoped lowers IsShoot and aimingToPlayer raises it again, so this order matters.
            // While the reload clip plays, aimingToPlayer returns before raising it, and the rifle
            // stays silent.
            if (remainingDistance() <= kArrivalDistance) {
                stopAgent();
                stoped();
                aimingToPlayer();
            } else {
                setBool("IsShoot", false);
            }
            break;
        case Behave::WALKING:
            if (remainingDistance() <= kArrivalDistance) {
                stopAgent();
                stoped();
            }
            break;
        case Behave::StandingRoof: Standing_Roof_Aiming(); break;
        default: break;
    }

    if (input().getKeyDown("H")) damageHit(10);
}

// While "IsShoot" is up a bullet leaves the muzzle every fireRate seconds, each with the next fire clip.
void SniperEnemies::emitBullet() {
    if (!Anim || !Anim->getBool("IsShoot")) return;
    const double now = time().time;
    // The next shot is due on the first frame after bulletTime: a shot at 12 s with a fireRate of
    // 0.5 allows the next after 12.5 s. The early returns below leave bulletTime alone, so a
    // missing template is checked for again each frame, though reported once.
    if (!(now > bulletTime)) return;
    if (!bullet) {
        reportMissing("bullet", "shooting");
        return;
    }
    if (!bulletSpawnPoint) {
        reportMissing("bulletSpawnPoint", "shooting");
        return;
    }
    const eng::Transform& muzzle = bulletSpawnPoint->transform();
    app().instantiate(*bullet, muzzle.position(), muzzle.rotation());
    // The clip index cycles: three clips play 0, 1, 2, 0. An empty list skips the sound but not
    // the bullet.
    if (index < int(FireSound.size())) {
        if (audioController && FireSound[size_t(index)])
            audioController->playOneShot(heardAtTheListener(FireSound[size_t(index)]));
        else if (!audioController)
            reportMissing("audioController", "the fire clips");
        ++index;
        if (index > int(FireSound.size()) - 1) index = 0;
    }
    bulletTime = float(now) + fireRate;
}

// Far off, the crack of a shot is lost and the report comes muffled (game/services/SoundChoices).
eng::AudioClipPtr SniperEnemies::heardAtTheListener(const eng::AudioClipPtr& shot) {
    const float metres = glm::distance(eng::Audio::of(app()).listenerPose().position, transform().position());
    return shotHeardAt(SoundBank::of(app()), shot, metres);
}

void SniperEnemies::turnCanvasToPlayer() {
    if (!CanvasObject || !player) return;
    eng::Transform& canvas = CanvasObject->transform();
    turnToward(canvas, player->transform().position() - canvas.position(), eng::clamp01(kTurnRate * time().deltaTime));
}

// ---------------------------------------------------------------------------------------------------
// Alert

void SniperEnemies::getAlert() {
    eng::logMessage("Get Alert All");
    AlertAll(app()) = true;
    if (!canAlertOther) return;

    invoke(&SniperEnemies::AlerfSoundWithDelay, random().range(0.5f, 1.0f));
    canAlertOther = false;
    // The scene routine must end before the alert routine is started; placed after it, this call
    // would stop the new one as well.
    stopAllRoutines();

    if (MyName == "Chiefs")
        startRoutine(_reload_and_shoot(), "_reload_and_shoot");
    else if (MyName == "Soldiers")
        startRoutine(_roaming_standing_shooting(), "_roaming_standing_shooting");
    else if (MyName == "Rangers" || MyName == "RoofTarget")
        startRoutine(_standing_shooting(), "_standing_shooting");
    else if (MyName == "rocketLauncher")
        startRoutine(RocketLauncherBehaviour(), "RocketLauncherBehaviour");
    // Any other label (the commandos among them) keeps its scene behaviour.
}

void SniperEnemies::AlerfSoundWithDelay() { playRandom(AlertSounds, "AlertSounds"); }

// ---------------------------------------------------------------------------------------------------
// Pose and motion steps

void SniperEnemies::standing() {
    if (deathGuard()) return;
    stoped();
    if (StandingAnim.empty()) {
        reportMissing("StandingAnim", "the standing pose");
        return;
    }
    // The upper bound of the integer range is exclusive: three poses give 0, 1 or 2. A fixed index
    // may lie outside the list, hence the check that follows.
    int entry = randomStanding ? random().range(0, int(StandingAnim.size())) : indexOfStandingAnim;
    if (entry < 0 || entry >= int(StandingAnim.size())) {
        reportMissing("StandingAnim entry indexOfStandingAnim", "the standing pose");
        return;
    }
    setFloat("StandingPose", StandingAnim[size_t(entry)]);
}

void SniperEnemies::stoped() {
    if (deathGuard()) return;
    stopAgent();
    relaxAim();
    setFloat("Vertical", 0);
    setFloat("Horizontal", 0);
    setFloat("InputMagnitude", 0.5f);
    setBool("IsShoot", false);
    setBool("IsStopRU", true);
    setBool("IsStopLU", true);
}

void SniperEnemies::defaultAnim() {
    // Puts the animator back to rest. Dead calls it before raising IsDead, since afterwards this
    // guard would turn it away.
    if (deathGuard()) return;
    stopAgent();
    relaxAim();
    setFloat("Vertical", 0);
    setFloat("Horizontal", 0);
    setFloat("InputMagnitude", 0);
    setBool("IsShoot", false);
    setFloat("StandingPose", 0);
    setBool("IsReload", false);
}

// The sway of an idle rifleman scanning the ground.
void SniperEnemies::aiming() {
    if (deathGuard()) return;
    const float t = float(time().time);
    // Horizontal sway swings from -aimingX to aimingX; vertical is shifted and halved to run from
    // 0 to aimingY. With both at 20, a sine of 0 gives 0 and 10, a sine of 1 gives 20 and 20. One
    // swing takes about 6.3 s.
    valueAimX = std::sin(t) * aimingX;
    valueAimY = aimingY * (std::sin(t) + 1) * 0.5f;
    setFloat("VerAimAngle", valueAimY);
    setFloat("HorAimAngle", valueAimX);
}

void SniperEnemies::walking() {
    if (deathGuard()) return;
    setFloat("Vertical", _walkSpeedAnim);
    setFloat("Horizontal", 0);
    setFloat("InputMagnitude", 1);
    setFloat("StandingPose", 0);
    setBool("IsStopRU", false);
    setBool("IsStopLU", false);
    if (!navAgent) {
        reportMissing("navAgent", "walking");
        return;
    }
    navAgent->setIsStopped(false);
    SetNavMeshAgentWalkingPoint();
    navAgent->speed = walkSpeed;
}

void SniperEnemies::runing() {
    if (deathGuard()) return;
    setFloat("Vertical", _runSpeedAnim);
    setFloat("Horizontal", 0);
    setFloat("InputMagnitude", 1);
    setBool("IsStopRU", false);
    setBool("IsStopLU", false);
    if (!navAgent) {
        reportMissing("navAgent", "running");
        return;
    }
    navAgent->setIsStopped(false);
    SetAgentAlertPoint();
    navAgent->speed = runSpeed;
}

// Without an agent the rifleman cannot move: he is always where he wants to be.
float SniperEnemies::remainingDistance() {
    if (navAgent) return navAgent->remainingDistance();
    reportMissing("navAgent", "moving");
    // Zero is within kArrivalDistance, so Update treats a rifleman without an agent as arrived and
    // he can shoot from where he stands.
    return 0;
}

void SniperEnemies::stopAgent() {
    if (navAgent) navAgent->setIsStopped(true);
}

// The sway dies away within the first second of the run and stays at rest after it.
void SniperEnemies::relaxAim() {
    // The factor is the run time capped at 1: at 0.25 s a sway of 20 is set to 15, and from 1 s on
    // it is set straight to 0.
    const float t = eng::clamp01(float(time().time));
    setFloat("VerAimAngle", eng::lerp(valueAimY, 0.f, t));
    setFloat("HorAimAngle", eng::lerp(valueAimX, 0.f, t));
}

// ---------------------------------------------------------------------------------------------------
// Aim steps

void SniperEnemies::aimingToPlayer() {
    if (deathGuard()) return;
    setAimAngles();
    pointSpawnAtHead();
    turnBodyToPlayer();
    // No shooting while the reload clip plays.
    if (Anim) {
        const eng::AnimatorStateInfo reloadState = Anim->currentState(kRiflemanReloadLayer);
        if (reloadState.isName("Rifle_Reload_2") && reloadState.normalizedTime > 0) return;
    }
    setBool("IsShoot", true);
}

void SniperEnemies::StandingAimingToPlayer() {
    // Aims as aimingToPlayer does but does not raise IsShoot, so by itself it starts no fire.
    if (deathGuard()) return;
    setAimAngles();
    turnBodyToPlayer();
    pointSpawnAtHead();
}

// Roof snipers aim at the body with a fresh scatter every frame and lag behind a moving player.
// A body stands on its position (its feet); roof snipers aim at the body, so they take the centre of
// its movement capsule when it has one.
static eng::Vec3 bodyCentreOf(const eng::GameObject& body) {
    // The capsule centre is given in the body's own space, so it has to be transformed; on an
    // unscaled upright body a centre 0.9 up puts the aim point 0.9 above the feet.
    if (const auto* capsule = body.getComponent<eng::CapsuleCollider>())
        return body.transform().transformPoint(capsule->center);
    return body.transform().position();
}

void SniperEnemies::Standing_Roof_Aiming() {
    if (deathGuard()) return;
    setAimAngles();
    if (player && bulletSpawnPoint) {
        const float a = random().range(0.f, 1.f);
        const float b = random().range(0.f, 0.1f);
        const float c = random().range(0.f, 0.1f);
        const eng::Vec3 aimPoint = bodyCentreOf(*player) + eng::Vec3(a, b, c);
        eng::Transform& muzzle = bulletSpawnPoint->transform();
        const eng::Vec3 direction = aimPoint - muzzle.position();
        // Only part of the remaining turn is made per frame: at 50 frames a second the fraction is
        // 10 x 0.02 = 0.2, which is the lag. A muzzle already at the aim point has no direction to
        // turn to and is left alone.
        if (glm::dot(direction, direction) > 1e-12f)
            muzzle.setRotation(
                lerpRotation(muzzle.rotation(), eng::lookRotation(direction), kTurnRate * time().deltaTime));
    } else if (!bulletSpawnPoint) {
        reportMissing("bulletSpawnPoint", "the roof aim");
    }
    turnBodyToPlayer();
}

void SniperEnemies::setAimAngles() {
    if (!player) {
        reportMissing("player", "aiming at the player");
        return;
    }
    const float angle = angleFromOrigin(transform().position(), player->transform().position());
    setFloat("VerAimAngle", angle);
    setFloat("HorAimAngle", angle);
}

// The body turns about the vertical axis only.
void SniperEnemies::turnBodyToPlayer() {
    if (!player) return;
    eng::Vec3 direction = player->transform().position() - transform().position();
    // Height is dropped so the body stays upright. With the player straight above or below,
    // nothing is left of the direction and turnToward leaves the body as it is.
    direction.y = 0;
    turnToward(transform(), direction, eng::clamp01(kTurnRate * time().deltaTime));
}

void SniperEnemies::pointSpawnAtHead() {
    if (!bulletSpawnPoint) {
        reportMissing("bulletSpawnPoint", "aiming at the player's head");
        return;
    }
    if (!playerHead) {
        reportMissing("playerHead", "aiming at the player's head");
        return;
    }
    eng::Transform& muzzle = bulletSpawnPoint->transform();
    const eng::Vec3 head = playerHead->transform().position();
    if (!eng::approxEqual(head, muzzle.position())) muzzle.lookAt(head);
}

// ---------------------------------------------------------------------------------------------------
// Navigation points

void SniperEnemies::SetNavMeshAgentWalkingPoint() {
    if (WalkingPoints.empty() || !navAgent) return;
    if (walkingIndex < 0 || walkingIndex >= int(WalkingPoints.size())) walkingIndex = 0;
    const eng::Ref<eng::GameObject>& point = WalkingPoints[size_t(walkingIndex)];
    if (!point) {
        reportMissing("WalkingPoints entry", "walking");
        return;
    }
    const eng::Vec3 target = point->transform().position();
    // With a single point the second call finds the agent already sent there and returns, leaving
    // the index alone. With three separate points successive calls go to 0, 1, 2, 0.
    if (eng::approxEqual(navAgent->destination(), target)) return;
    navAgent->setDestination(target);
    ++walkingIndex;
    if (walkingIndex >= int(WalkingPoints.size())) walkingIndex = 0;
}

void SniperEnemies::SetAgentAlertPoint() {
    // canCrouch doubles as the end mark of a one-way route: once set, no further point is given.
    if (AlertPoints.empty() || canCrouch || !navAgent) return;
    if (runningIndex < 0 || runningIndex >= int(AlertPoints.size())) runningIndex = 0;
    const eng::Ref<eng::GameObject>& point = AlertPoints[size_t(runningIndex)];
    if (!point) {
        reportMissing("AlertPoints entry", "running");
        return;
    }
    const eng::Vec3 target = point->transform().position();
    if (eng::approxEqual(navAgent->destination(), target)) return;
    navAgent->setDestination(target);
    // With PingPong the route wraps from the last point to the first: 0, 1, 2, 0. Without it three
    // points take three calls, and the third sets canCrouch as he is sent to the last point, not
    // when he gets there.
    if (PingPong) {
        ++runningIndex;
        if (runningIndex >= int(AlertPoints.size())) runningIndex = 0;
    } else if (runningIndex + 1 < int(AlertPoints.size())) {
        ++runningIndex;
    } else {
        canCrouch = true;
    }
}

// ---------------------------------------------------------------------------------------------------
// Hit and death

void SniperEnemies::damageHit(float dmg) {
    GetAlert = false;
    playRandom(HitSound, "HitSound");
    Health -= dmg;
    if (HealthBar) HealthBar->setFillAmount(Health / 100);

    // getAlert clears this on the first hit, so later hits do not go through the scene again.
    if (canAlertOther) {
        // Everyone hears the first hit, this rifleman included.
        std::vector<eng::Ref<SniperEnemies>> everyone;
        for (SniperEnemies* enemy : app().findObjectsOfType<SniperEnemies>()) everyone.emplace_back(enemy);
        for (auto& enemy : everyone)
            if (enemy) enemy->getAlert();
    }

    // The flinch is for a survivor or a body already dead; only the hit that first empties Health
    // goes on to Dead, so the kill is paid and counted once.
    if (Health > 0 || dead) {
        setTrigger("HitTrg");
        return;
    }
    Health = 0;
    if (HealthBar) HealthBar->setFillAmount(0);
    Dead();
}

void SniperEnemies::Dead() {
    dead = true;
    defaultAnim();
    playRandom(DeadSound, "DeadSound");
    stopAllRoutines();

    if (auto* mission = app().findObjectOfType<MissionEvents>())
        mission->addScoreBonus(score, cashReward);
    else
        reportMissing("GamePlayController", "paying the kill");

    if (!ref_LevelManager) ref_LevelManager = app().findObjectOfType<StageEvents>();
    if (ref_LevelManager)
        ref_LevelManager->EnemyDie();
    else
        reportMissing("ref_LevelManager", "counting the kill");

    // IsDead is for a body that stays: with a ragdoll the rifleman is destroyed below, so no death
    // pose is needed.
    if (!RagdollPrefab) setBool("IsDead", true);

    switch (TypeOfEnemies) {
        case Enemies::Chief:
            GameConstants::setDailyChiefs(1);
            GameConstants::setGameChiefs();
            break;
        case Enemies::Soldier:
            GameConstants::setDailySoldiers(1);
            GameConstants::setGameSoldiers();
            break;
        case Enemies::Ranger:
            GameConstants::setDailyRangers(1);
            GameConstants::setGameRangers();
            break;
        default: break;
    }

    if (RagdollPrefab) {
        eng::GameObject& doll = app().instantiate(*RagdollPrefab, transform().position(), transform().rotation());
        throwRagdoll(doll, lastHitDirection_, lastHitOnHead_);
        app().destroy(gameObject());
    } else {
        // The body stays three seconds for its death pose; meanwhile IsDead keeps Update and the
        // pose steps from moving it.
        app().destroy(gameObject(), 3.0f);
    }
}

// Only stores the hit; Dead reads it when it throws the ragdoll. It therefore has to be called
// before the damageHit that kills, or the body flies along an earlier blow.
void SniperEnemies::noteHit(const eng::Vec3& direction, bool onHead) {
    lastHitDirection_ = direction;
    lastHitOnHead_ = onHead;
}

// ---------------------------------------------------------------------------------------------------
// Helpers

bool SniperEnemies::isDeadPose() const { return Anim && Anim->getBool("IsDead"); }

// Called at the head of the pose steps: once IsDead is up they must not write animator values over
// the death. The health canvas is hidden on the way.
bool SniperEnemies::deathGuard() {
    if (!isDeadPose()) return false;
    if (CanvasObject) CanvasObject->setActive(false);
    return true;
}

void SniperEnemies::reportMissing(std::string_view field, std::string_view step) {
    // Keyed by field alone: if navAgent is first missed for walking, a later call for moving stays
    // silent. This matters because several callers run every frame.
    if (reported_.find(field) != reported_.end()) return;
    reported_.emplace(field);
    eng::logWarning("rifleman \"{}\" has no {}: {} does nothing", name(), field, step);
}

eng::AudioClipPtr SniperEnemies::randomClip(const std::vector<eng::AudioClipPtr>& pool, std::string_view field) {
    if (pool.empty()) {
        reportMissing(field, "its sound");
        return nullptr;
    }
    return pool[size_t(random().range(0, int(pool.size())))];
}

void SniperEnemies::playRandom(const std::vector<eng::AudioClipPtr>& pool, std::string_view field) {
    eng::AudioClipPtr clip = randomClip(pool, field);
    // A null entry in the pool is passed over in silence, while an empty pool is reported.
    if (!clip) return;
    if (!audioSouce) {
        reportMissing("audioSouce", "its sound");
        return;
    }
    audioSouce->playOneShot(std::move(clip));
}

// Both ends count, hence b + 1: integerWait(2, 4) gives 2, 3 or 4.
float SniperEnemies::integerWait(int a, int b) { return float(random().range(a, b + 1)); }

void SniperEnemies::setFloat(std::string_view parameter, float value) {
    if (Anim)
        Anim->setFloat(parameter, value);
    else
        reportMissing("Anim", "the animation");
}

void SniperEnemies::setBool(std::string_view parameter, bool value) {
    if (Anim)
        Anim->setBool(parameter, value);
    else
        reportMissing("Anim", "the animation");
}

void SniperEnemies::setTrigger(std::string_view parameter) {
    if (Anim)
        Anim->setTrigger(parameter);
    else
        reportMissing("Anim", "the animation");
}

}  // namespace game
