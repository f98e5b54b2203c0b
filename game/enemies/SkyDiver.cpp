/*
 * Carries a dropped commando from the air to the ground and then passes him on to the rifleman
 * component. Start resolves the references, and StartSkyDiving points the hit zones at this object
 * and fixes both ends of the glide, which FixedUpdate then follows until its ray meets the ground.
 * SkyDiverOnGround ends the glide, wakes the agent and rifleman and gives the hit zones back.
 * isGroundChecking says whether the glide is running; a death in the air clears it too, through
 * damageHit, before Dead reports the kill.
 */
#include "game/enemies/SkyDiver.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/effects/Minimap.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

namespace {

constexpr float kMarkerDelay = 0.5f;  // a marker change shows this long after it is asked for
constexpr float kBodyLife = 3;        // seconds a body that fell from the sky lies there

}  // namespace

SkyDiver::SkyDiver(const SkyDiver& other) = default;

void SkyDiver::Start() {
    sniperEnemy = gameObject().getComponent<SniperEnemies>();
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    anim = gameObject().getComponent<eng::Animator>();
    ref_LevelManager = app().findObjectOfType<StageEvents>();
    // The landing point takes slot 0 of the rifleman's alert points; later entries are kept.
    if (AlertPos && sniperEnemy) {
        auto& points = sniperEnemy->AlertPoints;
        if (points.empty())
            points.emplace_back(AlertPos);
        else
            points[0] = AlertPos;
    }
    if (_skyDiver) StartSkyDiving();
}

void SkyDiver::StartSkyDiving() {
    DamageFromThis(true);
    isGroundChecking = true;
    startPos = transform().position();
    if (AlertPos)
        endPos = AlertPos->transform().position();
    else {
        eng::logWarning("SkyDiver on {}: AlertPos is not set; it hangs where it was dropped", name());
        endPos = startPos;
    }
    startRoutine(markerRoutine(&gameObject(), true, 0));
}

void SkyDiver::FixedUpdate() {
    if (!isGroundChecking) return;
    if (rayStartPoint) {
        const eng::Transform& from = rayStartPoint->transform();
        auto hit = eng::PhysicsWorld::of(app()).raycast(from.position(), from.forward(), kGroundCheckLength,
                                                        eng::kDefaultRaycastLayers, eng::QueryTriggers::Ignore,
                                                        &gameObject());
        // A hit on anything not tagged Ground does not end the glide, which goes on below.
        if (hit && hit->object && hit->object->compareTag("Ground")) {
            SkyDiverOnGround();
            eng::logMessage("Ground");
            return;
        }
    }
    // Counts seconds, not a speed: after 4 s the body is 0.4 of the way from startPos to endPos,
    // and from 10 s on it stays at endPos until the ray finds ground.
    fallingSpeed += time().fixedDeltaTime;
    transform().setPosition(glm::mix(startPos, endPos, std::min(1.f, fallingSpeed / kGlideSeconds)));
}

eng::Routine SkyDiver::markerRoutine(eng::GameObject* obj, bool isEnable, int spriteID) {
    eng::Ref<eng::GameObject> target(obj);
    eng::Minimap& map = eng::Minimap::of(app());
    // Removal comes before the wait and adding after it, so on landing the falling marker goes
    // first and the landed one follows half a second later.
    if (markerRecorded_ && !isEnable && target) {
        map.removeMarker(*target);
        markerRecorded_ = false;
    }
    co_await eng::wait(kMarkerDelay);
    if (!isEnable || !target) co_return;
    const std::string sprite =
        spriteID >= 0 && spriteID < int(mapMarkSprite.size()) ? mapMarkSprite[size_t(spriteID)] : std::string();
    map.attachMarker(*target, sprite, kMarkerSize);
    markerRecorded_ = true;
}

void SkyDiver::SkyDiverOnGround() {
    startRoutine(markerRoutine(&gameObject(), false, 0));
    startRoutine(markerRoutine(&gameObject(), true, 1));
    isGroundChecking = false;
    landed_ = true;
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) app().destroy(*body);
    if (agent) {
        agent->setEnabled(true);
        if (sniperEnemy) sniperEnemy->setEnabled(true);
    }
    DamageFromThis(false);
    if (parachuteAnim) parachuteAnim->setEnabled(true);
}

void SkyDiver::DamageFromThis(bool thisDamage) {
    for (auto* router : gameObject().getComponentsInChildren<SkyDiverRoutable>(true)) {
        if (thisDamage) {
            router->UseSkyDiver(this);
        } else {
            router->UseRifleman();
            // Damage taken in the air carries over to the rifleman: hit for 30 out of 100 while
            // falling, he starts on the ground with 70.
            if (sniperEnemy) sniperEnemy->Health = Health;
        }
    }
}

void SkyDiver::damageHit(float dmg) {
    if (anim) anim->setTrigger("HitTrg");
    Health -= dmg;
    if (HealthBar) HealthBar->setFillAmount(Health / 100);
    // Dead runs once: later hits on a body already dead stop here.
    if (Health > 0 || dead) return;
    Health = 0;
    if (HealthBar) HealthBar->setFillAmount(0);
    dead = true;
    // The glide sets the position itself; a death ends it, and the body then needs a rigid body to
    // fall.
    if (!gameObject().getComponent<eng::Rigidbody>()) gameObject().addComponent<eng::Rigidbody>();
    isGroundChecking = false;
    Dead();
}

void SkyDiver::Dead() {
    if (anim && anim->getBool("IsDead")) {
        if (CanvasObject) CanvasObject->setActive(false);
    } else if (anim) {
        anim->setFloat("Vertical", 0);
        anim->setFloat("Horizontal", 0);
        anim->setFloat("InputMagnitude", 0);
        anim->setBool("IsShoot", false);
        anim->setFloat("StandingPose", 0);
        anim->setBool("IsReload", false);
    }
    // Stops a marker routine still waiting, which would otherwise put a marker on the dead body.
    stopAllRoutines();
    if (ref_LevelManager)
        ref_LevelManager->EnemyDie();
    else
        eng::logWarning("SkyDiver on {}: no stage controller (ref_LevelManager) to count the kill", name());
    if (RagdollPrefab) {
        app().instantiate(*RagdollPrefab, transform().position(), transform().rotation());
        app().destroy(gameObject());
    } else {
        if (anim) anim->setBool("IsDead", true);
        app().destroy(gameObject(), kBodyLife);
    }
}

}  // namespace game
