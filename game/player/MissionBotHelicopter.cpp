// The autopilot against the helicopters that can be brought down: a special one's fall wins the level,
// one of the step's enemies (EnemiesType, active with its step) clears its part of the step; rockets
// bring both down.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "game/enemies/HeliAIController.hpp"
#include "game/player/MissionBot.hpp"

namespace game {

namespace {

constexpr float kRocketAimDegrees = 0.35f;  // the rocket leaves when the lead is this close
constexpr float kSteadySeconds = 0.3f;      // a lead is only trusted on a course held this long
constexpr float kCourseChange = 0.5f;       // m/s: more than this between frames is a new course
constexpr int kLeadIterations = 4;

// The first carried rocket launcher with a rocket left.
eng::fps::Weapon* rocketLauncherOf(const eng::fps::WeaponOrder& order) {
    for (const auto& ref : order.weapons) {
        eng::fps::Weapon* w = ref.get();
        if (w && w->carried && w->kind == eng::fps::WeaponKind::Launcher && w->hasAmmo() &&
            w->gameObject().getComponent<eng::fps::WeaponLauncher>())
            return w;
    }
    return nullptr;
}

// Helicopters that can be brought down, still flying, nearest first. A step's helicopter is active
// only while its step is.
std::vector<HeliAIController*> flyingTargets(eng::Application& app, const eng::Vec3& eye) {
    std::vector<HeliAIController*> out;
    for (HeliAIController* heli : app.findObjectsOfType<HeliAIController>())
        if (heli->heliDestroyType != HeliDestroyType::None && !heli->engine.isDestory && heli->isActiveAndEnabled())
            out.push_back(heli);
    std::sort(out.begin(), out.end(), [&](HeliAIController* a, HeliAIController* b) {
        return glm::length(a->transform().position() - eye) < glm::length(b->transform().position() - eye);
    });
    return out;
}

}  // namespace

bool MissionBot::huntHelicopter(const Parts& p) {
    eng::fps::Weapon* launcher = rocketLauncherOf(*p.order);
    if (!launcher) return false;
    const eng::Vec3 eye = p.view->transform().position();
    // A step's helicopter waits for the riflemen and cars in sight: they hit harder and more often than
    // its gun, and a rocket's switch and reload leave them shooting.
    std::optional<bool> othersInSight;
    auto othersSeen = [&] {
        if (!othersInSight) {
            const std::vector<BotTarget> all = targets ? targets(app()) : std::vector<BotTarget>{};
            othersInSight = nearestInSight(app(), eye, &gameObject(), all, longestReach(*p.order), 0).has_value();
        }
        return *othersInSight;
    };
    HeliAIController* heli = nullptr;
    for (HeliAIController* candidate : flyingTargets(app(), eye)) {
        if (candidate->heliDestroyType == HeliDestroyType::EnemiesType && othersSeen()) continue;
        if (zoneInSight(app(), eye, &gameObject(), candidate->gameObject(), launcher->range)) {
            heli = candidate;
            break;
        }
    }
    eng::fps::Weapon* drawn = p.order->current();
    const double now = time().time;
    if (!heli) {
        heliSeen_ = {};
        return false;
    }

    // How it moves, from where it was seen last frame; a turn or a stop starts a new course.
    const eng::Vec3 at = heli->transform().position();
    if (heliSeen_.heli.get() != &heli->gameObject()) {
        heliSeen_ = {&heli->gameObject(), at, eng::Vec3(0), now, now};
    } else if (now > heliSeen_.time) {
        const eng::Vec3 measured = (at - heliSeen_.position) / float(now - heliSeen_.time);
        if (glm::length(measured - heliSeen_.velocity) > kCourseChange) heliSeen_.courseSince = now;
        heliSeen_.velocity = measured;
        heliSeen_.position = at;
        heliSeen_.time = now;
    }

    if (now < switchDoneAt_) return true;
    if (drawn != launcher) {
        if (heli->heliDestroyType == HeliDestroyType::EnemiesType && slotBeforeRockets_ < 0 && drawn)
            slotBeforeRockets_ = p.order->slotOf(*drawn);
        returningFromRockets_ = false;
        setZoom(p, false);
        pressWeaponSwitch(p);
        return true;
    }
    if (launcher->ammoInClip <= 0) {
        if (!launcher->reloading()) pressReload(p);
        return true;
    }

    // Where the helicopter will be when a rocket leaving now gets there.
    auto* tube = launcher->gameObject().getComponent<eng::fps::WeaponLauncher>();
    const eng::Vec3 muzzle = tube->muzzlePosition();
    const float speed = std::max(1.f, tube->speed);
    eng::Vec3 aim = at;
    for (int i = 0; i < kLeadIterations; ++i) aim = at + heliSeen_.velocity * (glm::length(aim - muzzle) / speed);

    setZoom(p, false);
    const eng::Vec2 turn = steering.lookInput(*p.look, eye, aim, p.view->magnification());
    p.record->lookX = turn.x;
    p.record->lookY = turn.y;
    target_ = nullptr;  // the riflemen's turn comes after
    sighting_.reset();
    const bool steady = now - heliSeen_.courseSince >= kSteadySeconds;
    if (steady && aimErrorDegrees(p.view->transform(), aim) <= kRocketAimDegrees && launcher->ready()) {
        p.record->firePress = true;
        ++shots_;
        ++heliRockets_;
        eng::logMessage("MissionBot: rocket at {}", heli->gameObject().name);
    }
    return true;
}

}  // namespace game
