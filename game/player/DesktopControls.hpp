#pragma once
// The mission's keyboard, mouse and game-pad controls, on the player's root beside its input hub. The
// hub reads the look, the fire button and the wheel itself; this adds what a phone has buttons for:
//
//   "Zoom" (right button, Z)       the zoom button            "Reload" (R)     the kit reloads
//   "Grenade" (G)                  a throw per press          "Crouch" (C)     crouch on / off
//   "Switch Weapon" (Tab), the wheel outside a scope        the weapon-switch button, once
//   1 .. 9                         the first .. ninth gun of the mission's available list, drawn
//                                  through the weapon-switch button's own request
//   Escape                         the pause button; with the pause menu open, its resume
//
// The weapon-switch and pause buttons are pressed as a pointer would press them, so whatever keeps
// them from a finger (the tutorial popup over them, the pause menu, the HUD hidden) keeps them from
// the keys too. While the game stands still (time scale 0: the pause menu, a tutorial popup) the
// mission's keys rest, the cursor is free and visible for the menu, and the left button clicks: a
// press that began then fires nothing until it is let go. Losing the window's focus pauses the mission
// as the pause button does. When the controls go (the mission ends) the cursor is handed back free.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/player/CursorLockHide.hpp"
#include "game/player/InputControl.hpp"

namespace game {

class DesktopControls : public eng::Component {
public:
    // After the hub's Update (0), which the record's fire and wheel come from, and before the kit reads
    // the record (48 and on).
    int executionOrder() const override { return 10; }

    eng::Ref<InputControl> inputControl;                   // on this object when unset
    eng::Ref<eng::fps::Sights> sights;                     // on the player when unset
    eng::Ref<CursorLockHide> cursorLock;                   // on this object when unset; may be absent
    eng::Ref<eng::ui::Button> SwitchWeaponButton, PauseButton;  // by object name when unset

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Presses the weapon-switch button; false when it is missing or cannot be pressed now.
    bool pressSwitchWeapon();
    // Draws gun `index` (0 the first) of the hub's available list through the weapon-switch button;
    // false when the list has no such gun or the button cannot be pressed now.
    bool drawGun(int index);
    // Presses the pause button; false when it is missing or cannot be pressed now.
    bool pressPause();

private:
    bool frozen() const;
    eng::ui::Button* button(eng::Ref<eng::ui::Button>& field, const char* name, bool& reported);
    void missionKeys();
    void freeCursor(bool free);

    bool reloadSet_ = false;      // reloadPress was set by this for one frame
    bool clickHeld_ = false;      // a left press that began as a click on a still game
    bool cursorFreed_ = false;
    bool savedLocked_ = false, savedVisible_ = true;
    bool switchReported_ = false, pauseReported_ = false;
};

}  // namespace game
