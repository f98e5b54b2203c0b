#pragma once
// The mission's head-up display: the "Canvas" of the mission scene with the clock, the enemies-left
// line, the score, the head-shot label, the health bar, the on-screen buttons (pause, weapon switch,
// zoom, grenade), the hit marker and scope, the level-one tutorial popup and hints, and the black
// curtain that lifts when the mission wakes; plus the templates the mission controller copies under
// the canvas: the pause menu and the loading overlay. Object names: docs/mission.md.
//
// Building makes the widgets; wiring (once the player and the controllers exist) binds the buttons and
// hands every widget to the component that drives it.

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/PlayerRig.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/mission/GamePlayController.hpp"

namespace game {

class InputControl;
class InGameController;
class KillCam;

// The grenade button: a press holds the grenade input for a moment, so the kit sees one rise and
// throws one grenade per press.
class GrenadeButtonPress : public eng::Component {
public:
    static constexpr float kHoldSeconds = 0.1f;
    eng::Ref<InputControl> input;

    void GernadeFire();  // the button's handler

private:
    void release();
};

// What the HUD shows of the kit each frame: the hit marker while the kit shows it, the scope while the
// view looks through one, and the drawn gun's rounds ("clip / reserve"); and the touch fire button
// where the touch layer has it. While the bullet camera flies the HUD fades out of the picture.
class MissionHudView : public eng::Component {
public:
    eng::Ref<eng::GameObject> hud;  // the normal HUD group, faded as a whole
    eng::Ref<eng::fps::HitMarker> marker;
    eng::Ref<eng::fps::Sights> sights;
    eng::Ref<eng::fps::WeaponOrder> order;
    eng::Ref<eng::GameObject> hitMarker, scopeOverlay, fireButton;
    eng::Ref<eng::ui::Text> ammoTxt, gunTxt;
    // FIRE, ZOOM, SWITCH and GRENADE: for touch screens. With mouse, keyboard and pad they are clear
    // (but in place and pressable, for scripts) unless the player's "TouchButtons" setting is on, a
    // finger has touched the screen, or a tutorial hint points at one of them.
    std::vector<eng::Ref<eng::GameObject>> touchButtons;
    std::vector<eng::Ref<eng::GameObject>> hints;
    bool touchButtonsOn = false;  // the setting, read when the mission starts

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool touchButtonsShown() const;
    // The bullet camera's shot is on screen: the HUD, the scope's veil and the minimap are hidden.
    bool cinematic() const { return cinematic_; }

private:
    void placeFireButton();
    void showTouchButtons();
    void followBulletCamera();
    void showMinimap(bool shown);

    eng::Ref<KillCam> killCam_;
    bool cinematic_ = false;
    bool minimapBefore_ = true;  // the overlay's minimap setting when the cinematic began
};

struct MissionHud {
    eng::Ref<eng::GameObject> canvas;  // CanvasObj: the pause menu and the loading copies go below it
    eng::Ref<eng::GameObject> hud;     // the normal HUD group
    eng::Ref<eng::ui::Text> GameTimerTxt, progressTxt, scoreTxt, hitText, ammoTxt, gunTxt;
    eng::Ref<eng::ui::Image> blacky, HealthBar, bloodEffect;
    eng::Ref<eng::GameObject> hitMarker, scopeOverlay, fireButton;
    eng::Ref<eng::ui::Button> PauseButton, SwitchWeaponButton, ZoomButton, GrenadeButton, IntroPopUpButton;
    IntroMessagePopup introPopUp;
    eng::Ref<eng::GameObject> pauseMenu;  // template "PauseMenu"
    eng::Ref<eng::GameObject> loading;    // template "Loading"
};

// Builds the canvas, its widgets and the two templates (the templates go with the scene being built).
MissionHud buildMissionHud(eng::Application& app);

// Binds the buttons, adds the health bar's PlayerDamage and the kit view, and gives the mission
// controller its widgets, its templates and the canvas.
void wireMissionHud(const MissionHud& hud, GamePlayController& controller, InputControl& input,
                    InGameController& loadout, const eng::fps::PlayerRig& rig);

}  // namespace game
