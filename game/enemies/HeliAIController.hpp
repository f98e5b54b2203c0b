#pragma once
// The enemy helicopter: it flies its waypoint path on the engine's path mover and, at each waypoint,
// drops the next commando sky diver, fires one shot at the player, or does nothing (heliTask). Its
// destroy type decides what hits do: nothing (None), bring it down as a special target whose fall the
// stage controller counts apart (SpecialType, HeliDestroy) or as one enemy of its step (EnemiesType,
// EnemyDie). Brought down, it falls under physics, burns and is gone 3 s later; it reports its fall once.
//
// The object carries the path mover, a kinematic rigid body with the helicopter's colliders (on the
// world layer, so the kit's bullets and blasts reach it), the strength bar's world-space canvas and the
// gun's muzzle (fire.firePoint). Its sky divers wait below it, inactive, until they are dropped.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/effects/PathMover.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "game/level/LevelData.hpp"

namespace eng::ui {
class Image;
}
namespace eng::fps {
class FpsInputRecord;
}

namespace game {

class StageEvents;

class HeliAIController : public eng::Component, public eng::fps::DamageReceiver {
public:
    using HeliTask = game::HeliTask;
    using HeliDestroyType = game::HeliDestroyType;

    struct Engine {
        bool isDestory = false;
        float power = 100;         // full strength
        float currentPower = 100;  // set to power at creation
        eng::Ref<eng::ui::Image> powerBar;      // its parent is the bar's canvas, shown on hits
        eng::Ref<eng::GameObject> fireParticle;  // template of the burning effect
    };
    struct Gun {
        eng::Ref<eng::GameObject> bulletPrefab;  // template of the projectile it fires
        eng::Ref<eng::GameObject> firePoint;     // the muzzle
        float range = 100;                       // reach of the gun and of the player check
    };
    struct SkyDivers {
        std::string name = "Commando Sky Diver";
        eng::Ref<eng::GameObject> CommandoEnmey;      // the diver, an inactive child until dropped
        eng::Ref<eng::GameObject> LeveLEnemiesGroup;  // dropped only while this group is active
        eng::Ref<eng::GameObject> AlertPos;           // where it lands
        std::vector<int> noDropPoints;                // waypoint indexes where it is not dropped
    };

    std::vector<eng::Ref<eng::GameObject>> path;  // the route's waypoints
    eng::Ref<eng::PathMover> pathMover;            // found on the object at start
    float delayTime = 0;                           // longest wait at a waypoint for Fire
    bool startMove = false;
    eng::Ref<eng::GameObject> playerTarget;        // the gun's current target
    eng::Ref<eng::GameObject> cityTarget;          // fallback target; may be absent
    Engine engine;
    eng::Ref<eng::fps::FpsInputRecord> inputController;  // the player's input (InputControl), found at
                                                         // creation; its object is the player
    eng::Ref<StageEvents> levelManager;  // the stage controller, found at creation
    Gun fire;
    HeliTask heliTask = HeliTask::None;
    HeliDestroyType heliDestroyType = HeliDestroyType::None;
    std::vector<SkyDivers> skyDivers;  // in drop order
    int totalSkyDivers = 0;
    int currentSkyDiver = 0;

    HeliAIController() = default;
    // Out of line: the copy needs the whole input record and stage controller.
    HeliAIController(const HeliAIController& other);

    void Awake() override;
    void Start() override;
    void Update() override;  // the Page Down key drops a diver

    void StartHeli();
    void HeliWaypointReached();
    void ThrowSkyDiverCommado();
    void ApplyDamage(float damage);
    // The kit's shots and blasts and the projectiles: only the damage counts.
    void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos, eng::GameObject* attacker,
                     bool isPlayer, bool isExplosion) override;

    void Fire();
    void FireWait(float timeSecond);
    eng::Vec3 GetTargetPos();

    // The value GetTargetPos gives when it has no target.
    static constexpr eng::Vec3 kNoTarget{1, 1, 1};

private:
    void delayedShot();
    void hidePowerBar();
    void destroyed();
    // Divers still aboard when the helicopter goes down go down with it.
    void loseDiversAboard();

    float pendingShotDelay_ = 0;
};

}  // namespace game
