/*
 * Flies a helicopter along a route, acts at its waypoints and brings it down when its strength is
 * spent. Awake and Start gather references, then StartHeli hands the route to the path mover,
 * whose waypoint callback leads either to ThrowSkyDiverCommado or, through FireWait and a delayed
 * call, to Fire. Damage comes in through ApplyDamage, which shows the strength bar and calls
 * destroyed when currentPower runs out. engine.isDestory ties the two sides together: once it is
 * set, waypoint calls and shots still waiting do nothing, and the fall is not run again.
 */
#include "game/enemies/HeliAIController.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

namespace {

constexpr float kWreckLife = 3;       // seconds from the fall to the wreck's removal
constexpr float kBarShown = 5;        // seconds the strength bar stays after the last hit
constexpr float kFireRise = 0.5f;     // the burning effect sits this much above the helicopter's origin
constexpr int kEnemyBulletLayer = 23;  // the mission's enemy bullets (docs/conventions.md)

// What the gun's line of sight meets: the world and the player's capsule, not characters or bullets.
eng::LayerMask gunSightMask(eng::Application& app) {
    const auto& kit = eng::fps::KitSettings::of(app);
    return eng::kDefaultRaycastLayers & ~eng::layerBit(kit.hitZoneLayer) & ~eng::layerBit(kit.characterLayer) &
           ~eng::layerBit(kEnemyBulletLayer);
}

}  // namespace

HeliAIController::HeliAIController(const HeliAIController& other) = default;

void HeliAIController::Awake() {
    // Filled from power here, so that the bar fraction in ApplyDamage starts at 1 whatever power
    // the helicopter is given.
    engine.currentPower = engine.power;
    if (!inputController) inputController = app().findObjectOfType<eng::fps::FpsInputRecord>();
    if (!levelManager) levelManager = app().findObjectOfType<StageEvents>();
}

void HeliAIController::Start() {
    pathMover = gameObject().getComponent<eng::PathMover>();
    if (pathMover) pathMover->onWaypointReached(*this, &HeliAIController::HeliWaypointReached);
    // Must be counted before StartHeli: ThrowSkyDiverCommado returns at once while the total is
    // below 1.
    totalSkyDivers = int(skyDivers.size());
    if (startMove) StartHeli();
}

void HeliAIController::Update() {
    if (input().getKeyDown("PageDown")) ThrowSkyDiverCommado();
}

// ---------------------------------------------------------------------------------------------------
// The flight

void HeliAIController::StartHeli() {
    if (!pathMover) {
        eng::logWarning("HeliAIController on {}: no PathMover on the object; it does not fly", name());
        return;
    }
    std::vector<eng::GameObject*> points;
    for (const auto& p : path) points.push_back(p.get());
    pathMover->setPath(points);
    pathMover->startMove();
    // For the Fire task each waypoint gets its own random wait, between a fifth of delayTime and
    // the whole of it; a delayTime of 10 gives 2 to 10.
    if (heliTask == HeliTask::Fire)
        for (size_t i = 0; i < points.size(); ++i)
            pathMover->setWait(i, random().range(delayTime / 5, delayTime));
}

void HeliAIController::HeliWaypointReached() {
    if (engine.isDestory) return;
    switch (heliTask) {
        case HeliTask::SkyDivers: ThrowSkyDiverCommado(); break;
        case HeliTask::Fire: FireWait(0); break;
        case HeliTask::None: break;
    }
}

void HeliAIController::ThrowSkyDiverCommado() {
    if (currentSkyDiver >= totalSkyDivers || totalSkyDivers < 1) return;
    int chosen = -1;
    // Takes the first entry whose diver still exists and is inactive, and whose enemy group is
    // active in the scene. An entry whose group is not yet active is passed over, so the drop
    // order follows the groups as well as the list.
    for (size_t i = 0; i < skyDivers.size(); ++i) {
        const SkyDivers& entry = skyDivers[i];
        if (!entry.CommandoEnmey || entry.CommandoEnmey->activeSelf()) continue;
        if (!entry.LeveLEnemiesGroup || !entry.LeveLEnemiesGroup->activeInHierarchy()) continue;
        chosen = int(i);
        break;
    }
    if (chosen < 0) return;
    SkyDivers& entry = skyDivers[size_t(chosen)];
    const int waypoint = pathMover ? pathMover->currentIndex() : -1;
    // On a barred waypoint nobody is dropped, even if a later entry could be; the same diver is
    // considered again on a later call. Without a path mover the index is -1.
    if (std::find(entry.noDropPoints.begin(), entry.noDropPoints.end(), waypoint) != entry.noDropPoints.end())
        return;

    eng::logMessage("Sky diver index : {}", chosen);
    eng::GameObject& diver = *entry.CommandoEnmey;
    // Out of the helicopter first, so the diver wakes where it was dropped, as a thing of its own.
    diver.transform().setParent(static_cast<eng::GameObject*>(nullptr), true);
    // Set before the diver is activated, because SkyDiver::Start reads AlertPos to fix the end of
    // its glide.
    if (auto* sky = diver.getComponent<SkyDiver>()) sky->AlertPos = entry.AlertPos;
    diver.setActive(true);
    ++currentSkyDiver;

    if (heliDestroyType == HeliDestroyType::SpecialType) {
        if (auto* mission = app().findObjectOfType<MissionEvents>())
            mission->ShowMessage("Destroy Heli", "Use Rocket Launcher  and destroy Helicopter");
    }
}

// ---------------------------------------------------------------------------------------------------
// The gun

eng::Vec3 HeliAIController::GetTargetPos() {
    const eng::Vec3 here = transform().position();
    // The player comes first, but only within gun range; otherwise cityTarget is taken at any
    // distance. The choice is also left in playerTarget, which Fire uses to aim the shell. With
    // neither, playerTarget keeps its former value, so callers must test for kNoTarget.
    if (inputController && glm::length(inputController->transform().position() - here) < fire.range) {
        playerTarget = &inputController->gameObject();
    } else if (cityTarget) {
        playerTarget = cityTarget;
    } else {
        eng::logMessage("Return vector3.one");
        return kNoTarget;
    }
    return playerTarget->transform().position();
}

void HeliAIController::Fire() {
    const eng::Vec3 target = GetTargetPos();
    if (target == kNoTarget) return;
    if (!fire.firePoint || !playerTarget) return;
    eng::Transform& muzzle = fire.firePoint->transform();
    // The muzzle is turned first because the ray below runs along its forward axis.
    muzzle.lookAt(target);
    auto hit = eng::PhysicsWorld::of(app()).raycast(muzzle.position(), muzzle.forward(), fire.range,
                                                    gunSightMask(app()), eng::QueryTriggers::Ignore, &gameObject());
    if (!hit || !hit->object) return;
    // The first thing met within range must be tagged Player or NPC; a wall in between, or a
    // target beyond the range, means no shot.
    if (!hit->object->compareTag("Player") && !hit->object->compareTag("NPC")) return;
    if (!fire.bulletPrefab) {
        eng::logWarning("HeliAIController on {}: fire.bulletPrefab is not set", name());
        return;
    }
    eng::GameObject& shot = app().instantiate(*fire.bulletPrefab, muzzle.position(), muzzle.rotation());
    shot.transform().lookAt(playerTarget->transform().position());
    // Out of the gun, the shell never meets its own helicopter.
    if (auto* body = shot.getComponent<eng::Rigidbody>()) body->ignoreCollisionsWith(gameObject());
}

void HeliAIController::FireWait(float timeSecond) {
    // Dropping the earlier call keeps at most one shot waiting.
    cancelInvoke(&HeliAIController::delayedShot);
    pendingShotDelay_ = timeSecond;
    invoke(&HeliAIController::delayedShot, timeSecond);
}

void HeliAIController::delayedShot() {
    if (engine.isDestory) return;
    Fire();
    eng::logMessage("time: {}", pendingShotDelay_);
}

// ---------------------------------------------------------------------------------------------------
// Damage and the fall

void HeliAIController::ApplyDamage(float damage, eng::Vec3, eng::Vec3, eng::GameObject*, bool, bool) {
    ApplyDamage(damage);
}

void HeliAIController::ApplyDamage(float damage) {
    // With type None the hit is ignored before the bar is touched, so it does not even show.
    if (heliDestroyType == HeliDestroyType::None) return;
    eng::logMessage("Damage");
    eng::ui::Image* bar = engine.powerBar.get();
    if (eng::GameObject* canvas = bar ? bar->gameObject().parent() : nullptr) {
        canvas->setActive(true);
        if (auto* camera = app().findObjectOfType<eng::fps::PlayerCamera>()) {
            // A world-space canvas shows its face along its +z, as the riflemen's bars do.
            canvas->transform().lookAt(camera->transform().position());
        }
    }
    engine.currentPower -= damage;
    if (bar) bar->setFillAmount(engine.currentPower / engine.power);

    // The wreck can still be hit until it is removed; the flag keeps the fall from being reported
    // again.
    if (engine.currentPower <= 0 && !engine.isDestory) destroyed();

    // Each hit restarts the five seconds: hits at 0 s and 4 s hide the bar at 9 s.
    cancelInvoke(&HeliAIController::hidePowerBar);
    invoke(&HeliAIController::hidePowerBar, kBarShown);
}

void HeliAIController::destroyed() {
    engine.isDestory = true;
    if (pathMover) {
        pathMover->stop();
        app().destroy(*pathMover);
    }
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) {
        body->setKinematic(false);
        body->setUseGravity(true);
        body->setConstraints(eng::Rigidbody::FreezeNone);
    }
    // The effect is created unrotated at the helicopter's position, raised, and only then parented
    // with its world placement kept, so the flames ride down with the wreck.
    if (engine.fireParticle) {
        eng::GameObject& flames =
            app().instantiate(*engine.fireParticle, transform().position(), eng::Quat(1, 0, 0, 0));
        eng::Vec3 raised = flames.transform().position();
        raised.y += kFireRise;
        flames.transform().setPosition(raised);
        flames.transform().setParent(&gameObject(), true);
    }
    // Runs before the fall itself is reported, so the stage controller hears of the lost divers
    // first.
    loseDiversAboard();
    if (levelManager) {
        if (heliDestroyType == HeliDestroyType::EnemiesType) levelManager->EnemyDie();
        if (heliDestroyType == HeliDestroyType::SpecialType) levelManager->HeliDestroy();
    } else {
        eng::logWarning("HeliAIController on {}: no stage controller (levelManager) to report the fall to",
                        name());
    }
    app().destroy(gameObject(), kWreckLife);
}

void HeliAIController::loseDiversAboard() {
    for (SkyDivers& entry : skyDivers) {
        eng::GameObject* diver = entry.CommandoEnmey.get();
        if (!diver || diver->activeSelf()) continue;  // gone, or already dropped
        if (levelManager) levelManager->SkyDiverLost(entry.LeveLEnemiesGroup.get());
        app().destroy(*diver);
    }
}

void HeliAIController::hidePowerBar() {
    eng::ui::Image* bar = engine.powerBar.get();
    if (eng::GameObject* canvas = bar ? bar->gameObject().parent() : nullptr) canvas->setActive(false);
}

}  // namespace game
