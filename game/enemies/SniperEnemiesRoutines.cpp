// The rifleman's timed routines: the patrol, and the alert routine of each kind. Each routine ends its
// cycle by starting a fresh copy of itself, so it runs until the rifleman dies (Dead stops them all).
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Math.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "game/enemies/SniperEnemies.hpp"

namespace game {

namespace {

constexpr float kCrouchPose = 0.1f;       // "StandingPose" of the crouched aim
constexpr float kLauncherAimPose = 0.5f;  // upright, launcher on the shoulder
constexpr float kPoseEaseRate = 10;       // "StandingPose" units a second while the launcher kneels

}  // namespace

// The patrol: stand a while, walk, and hand out the next point just before the next stop.
eng::Routine SniperEnemies::_roaming() {
    if (deathGuard()) co_return;
    stoped();
    co_await eng::wait(integerWait(2, 4));
    walking();
    co_await eng::wait(integerWait(3, 5));
    walking();
    startRoutine(_roaming(), "_roaming");
}

// Chief: run to a point and shoot, reload, stand up, run to the next point and shoot, reload, stand up.
eng::Routine SniperEnemies::_reload_and_shoot() {
    if (deathGuard()) co_return;
    CurrentBehave = Behave::Select;
    runToNextAlertPoint();
    co_await eng::wait(integerWait(4, 6));

    defaultAnim();
    setBool("IsShoot", false);
    CurrentBehave = Behave::Select;
    playRandom(ReloadSound, "ReloadSound");
    setTrigger("ReloadTrg");
    co_await eng::wait(1.0f);

    raisePose();
    co_await eng::wait(integerWait(2, 4));

    runToNextAlertPoint();
    co_await eng::wait(integerWait(3, 5));

    reload();
    co_await eng::wait(1.0f);

    raisePose();
    co_await eng::wait(integerWait(2, 3));

    startRoutine(_reload_and_shoot(), "_reload_and_shoot");
}

// Soldier: runs from point to point shooting; once his last point is handed out he stays there and
// alternates standing up and crouched shooting.
eng::Routine SniperEnemies::_roaming_standing_shooting() {
    if (deathGuard()) co_return;

    if (canCrouch) {
        setBool("IsShoot", false);
        CurrentBehave = Behave::Select;
        raisePose();
        co_await eng::wait(integerWait(4, 6));

        stoped();
        setFloat("StandingPose", kCrouchPose);
        CurrentBehave = Behave::Crouching;
        setBool("IsShoot", true);
        co_await eng::wait(integerWait(4, 5));

        reload();
        startRoutine(_roaming_standing_shooting(), "_roaming_standing_shooting");
        co_return;
    }

    runToNextAlertPoint();
    co_await eng::wait(integerWait(5, 8));

    reload();
    co_await eng::wait(1.0f);

    raisePose();
    co_await eng::wait(1.0f);

    // He sets off again without stopping first.
    setFloat("StandingPose", kCrouchPose);
    runing();
    CurrentBehave = Behave::AIMING_PLAYER;
    co_await eng::wait(integerWait(6, 10));

    reload();
    co_await eng::wait(1.0f);

    raisePose();
    co_await eng::wait(integerWait(5, 6));

    startRoutine(_roaming_standing_shooting(), "_roaming_standing_shooting");
}

// Ranger and roof sniper: crouched scattered fire, reload, stand up a while.
eng::Routine SniperEnemies::_standing_shooting() {
    if (deathGuard()) co_return;
    setBool("IsShoot", false);
    stoped();
    setFloat("StandingPose", kCrouchPose);
    setBool("IsShoot", true);
    CurrentBehave = Behave::StandingRoof;
    co_await eng::wait(integerWait(4, 5));

    if (!audioSouce || !audioSouce->isPlaying()) playRandom(ReloadSound, "ReloadSound");
    setBool("IsShoot", false);
    setTrigger("ReloadTrg");
    co_await eng::wait(1.0f);

    raisePose();
    co_await eng::wait(integerWait(0, 4));

    startRoutine(_standing_shooting(), "_standing_shooting");
}

// Rocket launcher: faces the player, loads, shoulders the launcher and fires one rocket, then kneels
// down in two eased steps before the next cycle.
eng::Routine SniperEnemies::RocketLauncherBehaviour() {
    if (deathGuard()) co_return;
    CurrentBehave = Behave::STANDING;
    co_await eng::wait(1.0f);

    stoped();
    setTrigger("ReloadTrg");
    co_await eng::wait(3.0f);

    setFloat("StandingPose", kLauncherAimPose);
    co_await eng::wait(0.2f);

    if (ref_weaponLauncher)
        ref_weaponLauncher->fire();
    else
        reportMissing("ref_weaponLauncher", "firing the rocket");
    co_await eng::wait(integerWait(3, 4));

    while (smoothDelta != 0.3f) {
        smoothDelta = eng::moveTowards(smoothDelta, 0.3f, kPoseEaseRate * time().deltaTime);
        setFloat("StandingPose", smoothDelta);
        co_await eng::nextFrame();
    }
    co_await eng::wait(integerWait(7, 11));

    while (smoothDelta != 0.4f) {
        smoothDelta = eng::moveTowards(smoothDelta, 0.4f, kPoseEaseRate * time().deltaTime);
        setFloat("StandingPose", smoothDelta);
        co_await eng::nextFrame();
    }
    co_await eng::wait(random().range(0.5f, 2.0f));

    startRoutine(RocketLauncherBehaviour(), "RocketLauncherBehaviour");
}

// ---------------------------------------------------------------------------------------------------
// Steps shared by the routines

// Upright within the first second of the run, and from then on.
void SniperEnemies::raisePose() { setFloat("StandingPose", eng::lerp(0.1f, 0.8f, eng::clamp01(float(time().time)))); }

void SniperEnemies::reload() {
    setBool("IsShoot", false);
    CurrentBehave = Behave::Select;
    if (!audioSouce || !audioSouce->isPlaying()) playRandom(ReloadSound, "ReloadSound");
    setTrigger("ReloadTrg");
}

// From here on the per-frame machine holds fire until he is at his point, then shoots at the head.
void SniperEnemies::runToNextAlertPoint() {
    stoped();
    setFloat("StandingPose", kCrouchPose);
    runing();
    CurrentBehave = Behave::AIMING_PLAYER;
}

}  // namespace game
