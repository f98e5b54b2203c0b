#pragma once
// The rifleman: chiefs, commandos, soldiers, rangers, roof snipers and rocket launchers placed in the
// level. He keeps his scene behaviour (standing, swaying, patrolling) until he is alerted, then runs the
// timed routine of his kind until he dies. He shoots by raising "IsShoot": while it is up the per-frame
// machine spawns the bullet template at the muzzle every fireRate seconds.
//
// The object carries the rifleman's Animator (riflemanController()), a NavMeshAgent, an AudioSource for
// the fire clips, a health canvas among its children and, for a rocket launcher, a WeaponLauncher.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/level/LevelData.hpp"

namespace eng {
class Animator;
class AudioSource;
class Application;
class GameObject;
class NavMeshAgent;
namespace ui {
class Image;
}
namespace fps {
class WeaponLauncher;
}
}  // namespace eng

namespace game {

class StageEvents;

class SniperEnemies : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> WalkingPoints;  // empty: no patrol points
    std::vector<eng::Ref<eng::GameObject>> AlertPoints;
    eng::Ref<eng::NavMeshAgent> navAgent;  // found at creation
    std::string MyName;                    // kind label; chooses the alert routine
    Enemies TypeOfEnemies = Enemies::Select;
    Behave CurrentBehave = Behave::Select;
    eng::Ref<eng::Animator> Anim;  // found at creation
    float walkSpeed = 4;
    float _walkSpeedAnim = 0.2f;
    float runSpeed = 10;
    float _runSpeedAnim = 0.8f;
    std::vector<float> StandingAnim;
    bool canTakeRest = false;  // kept for the level data, read by nothing
    float aimingX = 0;
    float aimingY = 0;
    eng::Ref<eng::GameObject> gun;  // kept for the level data, read by nothing
    int indexOfStandingAnim = 0;
    bool randomStanding = false;
    bool randomMovement = false;  // kept for the level data, read by nothing
    float Health = 100;
    eng::Ref<eng::GameObject> player;  // found at creation: the object tagged "Player"
    eng::Ref<eng::GameObject> playerHead;
    // Kept for the level data, read by nothing.
    bool Alert = false;
    float alertDelay = 2;
    float ThreatTime = 10;
    bool isTarget = false;
    float AttackDamage = 10;
    eng::Ref<eng::GameObject> CanvasObject;  // found at creation: the first canvas among the children
    eng::Ref<eng::ui::Image> HealthBar;
    eng::Ref<eng::ui::Image> mainTargetPointer;
    int cashReward = 0;
    int score = 0;
    bool canAlertOther = false;  // true from the set-up until the alert reaction starts
    eng::Ref<eng::GameObject> bullet;  // template
    float fireRate = 0.5f;
    eng::Ref<eng::GameObject> bulletSpawnPoint;
    std::vector<eng::AudioClipPtr> FireSound;
    std::vector<eng::AudioClipPtr> AlertSounds;
    std::vector<eng::AudioClipPtr> DeadSound;
    std::vector<eng::AudioClipPtr> HitSound;
    std::vector<eng::AudioClipPtr> ReloadSound;
    eng::Ref<eng::AudioSource> audioSouce;       // added at creation: hit, death, alert, reload clips
    eng::Ref<eng::AudioSource> audioController;  // found at creation: the fire clips
    eng::Ref<eng::fps::WeaponLauncher> ref_weaponLauncher;  // the first one among the children when unset
    bool GetAlert = true;  // one-shot permission to react to AlertAll
    int index = 0;         // next fire clip
    float bulletTime = 0;  // game clock after which the next bullet may leave
    int waitForSecondPoint = 5;  // kept for the level data, read by nothing
    bool canThreatLevel = false;  // kept for the level data, read by nothing
    float smoothDelta = 0;
    float valueAimX = 0;
    float valueAimY = 0;
    int walkingIndex = 0;
    int runningIndex = 0;
    bool PingPong = false;   // alert points are visited cyclically
    bool canCrouch = false;  // the last alert point has been handed out
    bool dead = false;
    eng::Ref<StageEvents> ref_LevelManager;  // found at the first death when unset
    eng::Ref<eng::GameObject> RagdollPrefab;             // template; may be absent

    // Class-wide for the run: set by every alert, never cleared.
    static bool& AlertAll(eng::Application& app);

    void Awake() override;
    void Start() override;
    void Update() override;

    void setup();
    void getAlert();
    void AlerfSoundWithDelay();

    // Pose and motion steps.
    void standing();
    void stoped();
    void defaultAnim();
    void aiming();
    void walking();
    void runing();

    // Aim steps.
    void aimingToPlayer();
    void StandingAimingToPlayer();
    void Standing_Roof_Aiming();

    // Navigation points.
    void SetNavMeshAgentWalkingPoint();
    void SetAgentAlertPoint();

    void damageHit(float dmg);
    void Dead();
    // Where the hit about to land travelled and whether it is on the head: a ragdoll falls that way,
    // and a headshot knocks the headgear off.
    void noteHit(const eng::Vec3& direction, bool onHead);

    // Timed routines: the patrol and the alert routine of each kind.
    eng::Routine _roaming();
    eng::Routine _reload_and_shoot();
    eng::Routine _roaming_standing_shooting();
    eng::Routine _standing_shooting();
    eng::Routine RocketLauncherBehaviour();

private:
    // True (and the health canvas hidden) once the death pose is on: the step must do nothing.
    bool deathGuard();
    // A configuration fault: said once per field, then the step that needs it does nothing.
    void reportMissing(std::string_view field, std::string_view step);
    eng::AudioClipPtr randomClip(const std::vector<eng::AudioClipPtr>& pool, std::string_view field);
    void playRandom(const std::vector<eng::AudioClipPtr>& pool, std::string_view field);
    // Seconds of an "integer wait a..b": a whole number drawn from a to b inclusive.
    float integerWait(int a, int b);

    void setFloat(std::string_view parameter, float value);
    void setBool(std::string_view parameter, bool value);
    void setTrigger(std::string_view parameter);
    bool isDeadPose() const;

    float remainingDistance();
    void stopAgent();
    void relaxAim();
    void emitBullet();
    eng::AudioClipPtr heardAtTheListener(const eng::AudioClipPtr& shot);
    void turnCanvasToPlayer();
    void setAimAngles();
    void turnBodyToPlayer();
    void pointSpawnAtHead();

    // Shared steps of the alert routines.
    void raisePose();
    void reload();
    void runToNextAlertPoint();

    std::set<std::string, std::less<>> reported_;
    eng::Vec3 lastHitDirection_{0};
    bool lastHitOnHead_ = false;
};

}  // namespace game
