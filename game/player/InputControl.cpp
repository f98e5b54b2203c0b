/*
 * Gathers a frame's movement, look, fire and weapon selection into fields, and keeps the list of
 * guns the player may use. Awake finds the body's components and fills that list from the
 * preference store. Update runs CharacterMove first, then adds the button and stick values and
 * reads the devices. SetPlayerDest starts a walk by setting changePoint; while it is set, the
 * agent's velocity supplies the look instead of the mouse, until arrival clears it. The weapon
 * methods step activeGunIndex and CurrentGunName through the list and raise or clear slot
 * requests.
 */
#include "game/player/InputControl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

namespace {

// The guns every player owns in a mission, whatever the gun store says.
constexpr const char* kAlwaysPurchased[] = {"M1911", "MP5", "M4", "Shotgun", "Sniper", "RPG"};

// Level indices on which the rocket launcher is taken away.
bool levelWithoutRocketLauncher(int levelNo) {
    // Index 2 and those from 6 up keep the launcher.
    return levelNo == 0 || levelNo == 1 || levelNo == 3 || levelNo == 4 || levelNo == 5;
}

// A missing gun gives an empty name.
std::string gunName(const eng::Ref<eng::fps::Weapon>& gun) {
    eng::fps::Weapon* w = gun.get();
    return w ? w->gameObject().name : std::string();
}

}  // namespace

void InputControl::Awake() {
    // The walk's footstep clip plays on a source of our own.
    audioSource = &gameObject().addComponent<eng::AudioSource>();
    audioSource->playOnAwake = false;
    player = gameObject().getComponent<eng::fps::PlayerBody>();
    walker = gameObject().getComponent<eng::fps::Walker>();
    navAgent = gameObject().getComponent<eng::NavMeshAgent>();
    if (!player) eng::logWarning("{}: InputControl finds no PlayerBody; input stays frozen", name());
    if (!navAgent) eng::logWarning("{}: InputControl finds no NavMeshAgent; the player cannot walk", name());

    auto& store = prefs();
    // Must come before the loop below, which reads the same keys. It replaces whatever status was
    // stored, "equiped" included; both count as owned.
    for (const char* gun : kAlwaysPurchased) store.setString(std::string(gun) + "_status", "purchased");
    store.setString("Sniper_CurrentGunName", "MK 11");

    for (const auto& gun : Guns) {
        if (!gun) {
            eng::logWarning("{}: InputControl.Guns holds a missing gun", name());
            continue;
        }
        // The key is the object's name plus "_status", so a gun object named "M4" is looked up as
        // "M4_status". Sniper keeps the order of Guns, and activeGunIndex counts positions in
        // Sniper.
        const std::string status = store.getString(gunName(gun) + "_status");
        if (status == "purchased" || status == "equiped") Sniper.push_back(gun);
    }
    UpdateGunIndex();

    sprintHold = true;
    zoomHold = false;
}

void InputControl::Update() {
    // Returning here leaves the input fields at their last values; nothing is reset.
    if (!player || player->restarting) return;

    // Has to run before the sums below, as it sets moveXButton and moveYButton for a walk. On
    // arrival it clears changePoint, so the mouse has the look back in this same frame.
    CharacterMove();
    moveX = moveXButton + moveInput.x;
    moveY = moveYButton + moveInput.y;
    const eng::Input& in = input();
    if (!changePoint) {
        lookX = in.getAxis("Mouse X") + AccelerateInput(lookInput.x);
        lookY = in.getAxis("Mouse Y") + AccelerateInput(lookInput.y);
    }
    fireHold = in.getButton("Fire");
    firePress = in.getButtonDown("Fire");
    mouseWheel = in.getAxis("Mouse Scroll Wheel");
    selectNextPress = in.getButtonDown("Select Next Weapon");
    selectPrevPress = in.getButtonDown("Select Previous Weapon");
    selectGrenPress = in.getButtonDown("Select Next Grenade");
}

float InputControl::AccelerateInput(float input) const {
    // The 0.25 and the 4 cancel, leaving the input times its own size: a square curve that keeps
    // the sign. At a steady 60 frames a second the time factor is 1, so 0.5 gives 0.25 and -0.5
    // gives -0.25.
    return (input * 0.25f) * (std::abs(input) * 4.f) * time().smoothDeltaTime * 60.f;
}

void InputControl::SetPlayerDest(eng::GameObject* point) {
    // A repeat of the destination held in tempTransform is ignored, whether that walk is under way
    // or over. While none is held, a null point also ends here, without the warning.
    if (point == tempTransform.get()) return;
    if (!point) {
        eng::logWarning("{}: InputControl.SetPlayerDest without a destination", name());
        return;
    }
    if (!navAgent) {
        eng::logWarning("{}: InputControl has no NavMeshAgent to walk to {}", name(), point->name);
        return;
    }
    tempTransform = point;
    changePoint = true;
    if (zoomHold) zoomHold = false;  // walking leaves the sights

    if (!MovingSound.empty() && audioSource)
        audioSource->playOneShot(MovingSound[size_t(random().range(0, int(MovingSound.size())))]);

    // CharacterMove keeps an idle agent stopped, so the stop is lifted before the new path is
    // requested.
    navAgent->setIsStopped(false);
    DestPoint = point;
    if (!navAgent->setDestination(point->transform().position())) {
        // Off the mesh (or the agent switched off) there is no path: a walk that can never arrive
        // would hold the look for the rest of the mission, so the player stays where he is instead.
        eng::logWarning("{}: InputControl cannot walk to {}: no path on the navigation mesh", name(), point->name);
        changePoint = false;
        moveXButton = 0;
        moveYButton = 0;
        navAgent->setIsStopped(true);
    }
}

void InputControl::CharacterMove() {
    eng::NavMeshAgent* agent = navAgent.get();
    if (!agent) return;
    if (changePoint) {
        if (agent->remainingDistance() > kArrivalDistance) {
            if (walker) walker->sprintActive = true;
            // The walk in the player's own frame: it steps the body and turns the view with it.
            const eng::Vec3 local = transform().inverseTransformDirection(agent->desiredVelocity());
            moveXButton = local.x;
            moveYButton = local.z;
            // The turn shares local.x with the sideways step, so it fades to 0 as the velocity
            // comes to lie along the player's own z axis.
            lookX = local.x;
            lookY = local.y;
        } else {
            moveXButton = 0;
            moveYButton = 0;
            agent->setIsStopped(true);
            arrivedOnLevelOne();
            changePoint = false;
        }
    }
    // Repeated on frames without a walk, so an agent released elsewhere is stopped again.
    if (!changePoint && agent->enabled()) agent->setIsStopped(true);
}

// Every arrival on the tutorial level shows the lesson of the step the player has reached.
void InputControl::arrivedOnLevelOne() {
    auto* stages = app().findObjectOfType<StageEvents>();
    if (!stages || !stages->tutorialLevel()) return;
    if (auto* mission = app().findObjectOfType<MissionEvents>()) mission->LevelOneIntro(stages->currentStep());
}

void InputControl::Zooming() {
    auto* sights = eng::fps::findOnPlayer<eng::fps::Sights>(*this);
    if (!sights) {
        eng::logWarning("{}: InputControl finds no Sights for the zoom button", name());
        return;
    }
    // During a reload or in third person the press is dropped, whether it would raise the sights
    // or lower them.
    if (!sights->reloading && !isThirdPerson) zoomHold = !zoomHold;
}

void InputControl::SwithcWeapon(bool check) {
    selectNextPress = check;
    eng::logMessage("Switch = {}", check ? "True" : "False");
}

void InputControl::GernadeFire(bool Fire) { grenadeHold = Fire; }

void InputControl::Prone() {
    proneHold = true;
    // Each press holds the pulse for another half second from now.
    stopRoutine("changeState");
    // Started under the name stopRoutine uses above; an older routine left running would clear
    // proneHold before the new half second was up.
    startRoutine(changeState(), "changeState");
}

eng::Routine InputControl::changeState() {
    co_await eng::wait(kPronePulseSeconds);
    proneHold = false;
}

void InputControl::CrouchAction() { crouchHold = !crouchHold; }

void InputControl::MoveFarward() {
    eng::logMessage("Move MFr Move");
    forwardHold = true;
    sprintHold = true;
}

// --- weapon side ---

void InputControl::SetWeaponWithLevel(int levelNo) {
    if (!levelWithoutRocketLauncher(levelNo)) return;
    auto rpg = std::find_if(Sniper.begin(), Sniper.end(), [](const auto& gun) { return gunName(gun) == "RPG"; });
    if (rpg != Sniper.end()) Sniper.erase(rpg);
}

void InputControl::UpdateGunIndex() {
    // If no gun in the list has the stored name, CurrentGunName and activeGunIndex stay as they
    // were.
    const std::string equipped = prefs().getString(equippedGunKey);
    for (size_t i = 0; i < Sniper.size(); ++i) {
        if (Sniper[i] && gunName(Sniper[i]) == equipped) {
            CurrentGunName = equipped;
            activeGunIndex = int(i);
        }
    }
}

std::string InputControl::GetNextGunNumber() {
    if (Sniper.empty()) return CurrentGunName;
    // Steps on and wraps: with three guns, 0, 1, 2, then 0 again. An index beyond the end of the
    // list also returns to 0. DesktopControls::drawGun counts on the wrap, setting the last index
    // to have gun 0 drawn.
    activeGunIndex = activeGunIndex + 1 > int(Sniper.size()) - 1 ? 0 : activeGunIndex + 1;
    CurrentGunName = gunName(Sniper[size_t(activeGunIndex)]);
    return CurrentGunName;
}

void InputControl::ChangeWeapon(int index) {
    // Old requests go first, so the new slot doesn't compete with an earlier one. Slots 1 to 9 can
    // be requested; 0 or 10 just clears.
    clearSlotRequests();
    if (index >= 1 && index <= 9) setSlotRequest(index, true);
}

void InputControl::RemoveAllWeapons() { clearSlotRequests(); }

std::string InputControl::GetGunName() const { return CurrentGunName; }

}  // namespace game
