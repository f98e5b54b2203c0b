#pragma once
// A commando a helicopter drops. It glides by parachute in a straight line from where it was dropped
// to its landing point (10 s of physics time), can be shot in the air, and on touching ground tagged
// "Ground" hands over to the rifleman on the same object (SniperEnemies, disabled until then) with the
// health it has left. While it falls its hit zones route damage here; after landing, to the rifleman.
// It carries a minimap marker: one sprite while falling, another once landed.
//
// A death in the air reports one kill to the stage controller and nothing else: no score, no bonus,
// no kill statistic. After landing a death is the rifleman's.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/enemies/SkyDiverRouting.hpp"

namespace eng {
class Animator;
class GameObject;
class NavMeshAgent;
namespace ui {
class Image;
}
}  // namespace eng

namespace game {

class SniperEnemies;
class StageEvents;

class SkyDiver : public eng::Component, public SkyDiverHitTarget {
public:
    // Seconds of physics time the glide from the drop to the landing point takes.
    static constexpr float kGlideSeconds = 10;
    static constexpr float kGroundCheckLength = 1.0f;
    static constexpr float kMarkerSize = 30;

    bool _skyDiver = true;                          // the fall starts when the component starts
    eng::Ref<SniperEnemies> sniperEnemy;            // found on the object at start
    eng::Ref<eng::NavMeshAgent> agent;              // found on the object at start; may be absent
    eng::Ref<eng::Animator> anim;                   // found on the object at start
    eng::Ref<StageEvents> ref_LevelManager;  // the stage controller, found at start
    eng::Ref<eng::Animator> parachuteAnim;          // enabled on landing
    eng::Ref<eng::GameObject> AlertPos;             // landing point, set by the helicopter
    std::vector<std::string> mapMarkSprite;         // 0 while falling, 1 once landed
    eng::Ref<eng::GameObject> rayStartPoint;        // the ground check's origin; its forward points down
    bool isGroundChecking = false;
    float fallingSpeed = 0;  // seconds of fall so far
    eng::Vec3 startPos{0}, endPos{0};
    float Health = 100;
    eng::Ref<eng::ui::Image> HealthBar;
    bool dead = false;
    eng::Ref<eng::GameObject> CanvasObject;
    eng::Ref<eng::GameObject> RagdollPrefab;  // may be absent

    SkyDiver() = default;
    // Out of line: the copy needs the whole rifleman and stage controller.
    SkyDiver(const SkyDiver& other);

    void Start() override;
    void FixedUpdate() override;

    void StartSkyDiving();
    void damageHit(float dmg) override;
    void DamageFromThis(bool thisDamage);
    void SkyDiverOnGround();
    void Dead();
    eng::Routine markerRoutine(eng::GameObject* obj, bool isEnable, int spriteID);

    bool landed() const { return landed_; }

private:
    bool markerRecorded_ = false;
    bool landed_ = false;
};

}  // namespace game
