#include "game/player/DesktopControls.hpp"

#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/level/MissionEvents.hpp"

namespace game {

namespace {
const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
}  // namespace

void DesktopControls::Start() {
    if (!inputControl) inputControl = gameObject().getComponent<InputControl>();
    if (!inputControl) {
        eng::logWarning("DesktopControls on \"{}\": inputControl is not set and the object has no InputControl",
                        gameObject().name);
    }
    if (!sights) sights = eng::fps::findOnPlayer<eng::fps::Sights>(*this);
    if (!cursorLock) cursorLock = gameObject().getComponent<CursorLockHide>();
}

bool DesktopControls::frozen() const { return time().timeScale == 0; }

// The HUD may be hidden when the controls start, so the lookup reaches inactive objects too.
eng::ui::Button* DesktopControls::button(eng::Ref<eng::ui::Button>& field, const char* name, bool& reported) {
    if (!field) {
        app().forEachObject([&](eng::GameObject& o) {
            if (o.name == name)
                if (auto* b = o.getComponent<eng::ui::Button>()) field = b;
            return !field;
        });
    }
    if (!field && !reported) {
        reported = true;
        eng::logWarning("DesktopControls on \"{}\": {} is not set and the scene has no button \"{}\"",
                        gameObject().name, name, name);
    }
    return field.get();
}

bool DesktopControls::pressSwitchWeapon() {
    eng::ui::Button* b = button(SwitchWeaponButton, "SwitchWeaponButton", switchReported_);
    return b && eng::ui::clickObject(app(), b->gameObject()).ok();
}

bool DesktopControls::pressPause() {
    eng::ui::Button* b = button(PauseButton, "PauseButton", pauseReported_);
    return b && eng::ui::clickObject(app(), b->gameObject()).ok();
}

// The switch button draws the gun after the last one chosen; pointing the hub just before the wanted
// gun makes that press draw it, with the loadout's own slot request and its release.
bool DesktopControls::drawGun(int index) {
    InputControl* hub = inputControl.get();
    if (!hub || index < 0 || index >= int(hub->Sniper.size())) return false;
    const int previous = hub->activeGunIndex;
    const std::string previousName = hub->CurrentGunName;
    hub->activeGunIndex = index == 0 ? int(hub->Sniper.size()) - 1 : index - 1;
    if (pressSwitchWeapon()) return true;
    hub->activeGunIndex = previous;
    hub->CurrentGunName = previousName;
    return false;
}

void DesktopControls::Update() {
    const eng::Input& in = input();
    const bool still = frozen();

    if (in.getKeyDown("Escape")) {
        auto* mission = app().findObjectOfType<MissionEvents>();
        const bool resumed = mission && mission->resumeFromPause();
        if (!resumed && !still) pressPause();
    }

    // A left press on a standing game is a click on its menu or popup, never a shot, to its release.
    if (still && in.getKeyDown("Mouse0")) clickHeld_ = true;
    if (!in.getKey("Mouse0")) clickHeld_ = false;

    InputControl* hub = inputControl.get();
    if (!hub) return;
    if (reloadSet_) {
        hub->reloadPress = false;
        reloadSet_ = false;
    }
    if (in.getButtonUp("Grenade")) hub->GernadeFire(false);
    if (still || clickHeld_) {
        hub->fireHold = false;
        hub->firePress = false;
    }
    if (!still) missionKeys();
}

void DesktopControls::missionKeys() {
    const eng::Input& in = input();
    InputControl& hub = *inputControl;
    if (in.getButtonDown("Zoom")) hub.Zooming();
    if (in.getButtonDown("Crouch")) hub.CrouchAction();
    if (in.getButtonDown("Grenade")) hub.GernadeFire(true);
    if (in.getButtonDown("Reload")) {
        hub.reloadPress = true;
        reloadSet_ = true;
    }
    // Through a scope the wheel steps the zoom (the kit reads it from the record).
    const bool scoped = sights && sights->scoped();
    if (in.getButtonDown("Switch Weapon") || (in.getAxis("Mouse Scroll Wheel") != 0 && !scoped)) pressSwitchWeapon();
    for (int i = 0; i < 9; ++i)
        if (in.getKeyDown(kDigits[i])) drawGun(i);
}

void DesktopControls::LateUpdate() { freeCursor(frozen()); }

// The lock component locks again every frame, so it rests while the cursor is free.
void DesktopControls::freeCursor(bool free) {
    eng::InputSystem& devices = eng::InputSystem::of(app());
    if (free && !cursorFreed_) {
        cursorFreed_ = true;
        savedLocked_ = devices.cursorLocked();
        savedVisible_ = devices.cursorVisible();
        if (cursorLock) cursorLock->setEnabled(false);
        devices.setCursorLocked(false);
        devices.setCursorVisible(true);
    } else if (!free && cursorFreed_) {
        cursorFreed_ = false;
        if (cursorLock) cursorLock->setEnabled(true);
        devices.setCursorLocked(savedLocked_);
        devices.setCursorVisible(savedVisible_);
    }
}

void DesktopControls::OnDisable() {
    if (inputControl && reloadSet_) inputControl->reloadPress = false;
    reloadSet_ = false;
    cursorFreed_ = false;
    eng::InputSystem& devices = eng::InputSystem::of(app());
    devices.setCursorLocked(false);
    devices.setCursorVisible(true);
}

// The window lost the focus: the mission waits in its pause menu.
void DesktopControls::OnApplicationPause(bool paused) {
    if (paused && !frozen()) pressPause();
}

}  // namespace game
