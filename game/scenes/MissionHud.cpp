#include "game/scenes/MissionHud.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/render/FpsOverlay.hpp"
#include "game/mission/KillCam.hpp"
#include "game/mission/PauseMenu.hpp"
#include "game/mission/PlayerDamage.hpp"
#include "game/player/InGameController.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/LoadingTemplate.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/PlayerSettings.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

constexpr Color kHudText{0.95f, 0.95f, 0.92f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};

// Full-screen images that only dim or colour the view must let clicks through to the buttons.
eng::ui::Image& makeVeil(eng::Application& app, std::string name, eng::GameObject& parent, Color color) {
    auto& veil = makeImage(app, std::move(name), parent, Layout::fill(), color);
    veil.raycastTarget = false;
    return veil;
}

eng::ui::Text& makeHudText(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                           std::string text, int size) {
    auto& label = makeText(app, std::move(name), parent, layout, std::move(text), size);
    label.color = kHudText;
    label.bold = true;
    return label;
}

void buildCounters(eng::Application& app, MissionHud& built, eng::GameObject& hud) {
    built.GameTimerTxt = &makeHudText(app, "GameTimerTxt", hud, Layout::anchored({0.5f, 0}, {0, 16}, {240, 44}),
                                      GamePlayController::clockText(GamePlayController::kMissionSeconds), 34);
    built.progressTxt = &makeHudText(app, "progressTxt", hud, Layout::anchored({0, 0}, {110, 20}, {300, 36}), "", 26);
    built.progressTxt->alignment = eng::ui::TextAlign::MiddleLeft;
    built.scoreTxt = &makeHudText(app, "scoreTxt", hud, Layout::anchored({1, 0}, {-20, 20}, {220, 36}), "0", 28);
    built.scoreTxt->alignment = eng::ui::TextAlign::MiddleRight;
    // The drawn gun at the bottom centre, clear of the buttons and the touch controls in the corners.
    built.gunTxt = &makeHudText(app, "gunTxt", hud, Layout::anchored({0.5f, 1}, {0, -58}, {300, 30}), "", 22);
    built.ammoTxt = &makeHudText(app, "ammoTxt", hud, Layout::anchored({0.5f, 1}, {0, -22}, {300, 34}), "", 28);

    auto& frame =
        makeImage(app, "HealthBarFrame", hud, Layout::anchored({0, 1}, {20, -24}, {320, 26}), palette::kBarFrame);
    auto& bar = makeImage(app, "HealthBar", frame.gameObject(), Layout::fill(3), Color{0.8f, 0.15f, 0.12f, 1});
    bar.type = eng::ui::ImageType::Filled;
    bar.fillMethod = eng::ui::FillMethod::Horizontal;
    bar.setFillAmount(1);
    built.HealthBar = &bar;
}

// A column at the right edge, above the touch fire button (which sits in the bottom right corner).
Layout rightColumn(int row) { return Layout::anchored({1, 1}, {-20, -230 - 84.f * float(row)}, {150, 70}); }

void buildButtons(eng::Application& app, MissionHud& built, eng::GameObject& hud) {
    built.PauseButton = &makeButton(app, "PauseButton", hud, Layout::anchored({0, 0}, {20, 16}, {70, 56}), "II", 28);
    built.SwitchWeaponButton = &makeButton(app, "SwitchWeaponButton", hud, rightColumn(0), "SWITCH", 24);
    built.ZoomButton = &makeButton(app, "ZoomButton", hud, rightColumn(1), "ZOOM", 24);
    built.GrenadeButton = &makeButton(app, "GrenadeButton", hud, rightColumn(2), "GRENADE", 24);
    // Where the touch layer's fire button takes fingers; drawn only, the touch layer does the rest.
    auto& fire =
        makeImage(app, "FireButton", hud, Layout::anchored({0, 0}, {0, 0}, {0, 0}), Color{0.8f, 0.2f, 0.15f, 0.45f});
    fire.raycastTarget = false;
    makeHudText(app, "Label", fire.gameObject(), Layout::fill(), "FIRE", 26);
    built.fireButton = &fire.gameObject();
    // Each touch button can be made clear as a whole (MissionHudView).
    for (eng::GameObject* button : {&built.SwitchWeaponButton->gameObject(), &built.ZoomButton->gameObject(),
                                    &built.GrenadeButton->gameObject(), &fire.gameObject()})
        button->addComponent<eng::ui::CanvasGroup>();
}

// The level-one tutorial: a hint by the button to press, and the popup whose button switches weapon.
void buildTutorial(eng::Application& app, MissionHud& built, eng::GameObject& canvas) {
    // The dimmer keeps clicks off the HUD while the popup is up (the game stands still then).
    eng::GameObject& popUp = makeImage(app, "IntroPopUp", canvas, Layout::fill(), kDim).gameObject();
    auto& panel = makeImage(app, "Panel", popUp, Layout::anchored({0.5f, 0.5f}, {0, 0}, {640, 340}), palette::kPanel);
    built.introPopUp.title =
        &makeHudText(app, "title", panel.gameObject(), Layout::anchored({0.5f, 0}, {0, 30}, {600, 50}), "", 36);
    built.introPopUp.message =
        &makeHudText(app, "message", panel.gameObject(), Layout::anchored({0.5f, 0}, {0, 110}, {600, 90}), "", 26);
    built.introPopUp.message->bold = false;
    built.IntroPopUpButton = &makeButton(app, "IntroPopUpButton", panel.gameObject(),
                                         Layout::anchored({0.5f, 1}, {0, -40}, {300, 70}), "Switch Weapon", 26);
    eng::Transform* label = built.IntroPopUpButton->gameObject().transform().find("Label");
    built.introPopUp.buttonText = label ? label->gameObject().getComponent<eng::ui::Text>() : nullptr;
    built.introPopUp.popUp = &popUp;
    popUp.setActive(false);

    eng::GameObject& hints = makeGroup(app, "introHud", canvas, Layout::fill());
    // Over the popup's dimmer, each hint stands to the left of the button it points at.
    auto hint = [&](const char* name, int row, const char* text) {
        Layout layout = rightColumn(row);
        layout.position.x -= 160;
        layout.size.x = 190;
        auto& shown = makeHudText(app, name, hints, layout, text, 22);
        shown.color = Color{1, 0.85f, 0.2f, 1};
        shown.alignment = eng::ui::TextAlign::MiddleRight;
        shown.gameObject().setActive(false);
        return eng::Ref<eng::GameObject>(&shown.gameObject());
    };
    built.introPopUp.introHud = {hint("WeaponHint", 0, "SWITCH HERE >"), hint("GrenadeHint", 2, "THROW HERE >")};
}

// The pause menu: the mission controller copies it under the canvas as "PauseMenu" and freezes the game.
eng::GameObject& buildPauseMenuTemplate(eng::Application& app) {
    eng::GameObject& menu = app.createTemplate("PauseMenu");
    menu.addComponent<eng::ui::RectTransform>().setFill();
    menu.addComponent<eng::ui::Image>().color = kDim;  // keeps clicks off the HUD below
    menu.addComponent<eng::AudioSource>().playOnAwake = false;
    auto& pause = menu.addComponent<PauseMenu>();
    pause.click = SoundBank::of(app).click;

    eng::GameObject& panel =
        makeImage(app, "Panel", menu, Layout::anchored({0.5f, 0.5f}, {0, 0}, {560, 520}), palette::kPanel).gameObject();
    makeHudText(app, "Title", panel, Layout::anchored({0.5f, 0}, {0, 24}, {500, 56}), "PAUSED", 44);
    const eng::Vec2 size{360, 66};
    makeButton(app, "ResumeButton", panel, Layout::anchored({0.5f, 0}, {0, 100}, size), "RESUME")
        .onClick.addListener(pause, &PauseMenu::ClickButton, std::string("resume"));
    makeButton(app, "ReplayButton", panel, Layout::anchored({0.5f, 0}, {0, 180}, size), "REPLAY")
        .onClick.addListener(pause, &PauseMenu::ClickButton, std::string("replay"));
    makeButton(app, "MainButton", panel, Layout::anchored({0.5f, 0}, {0, 260}, size), "MAIN MENU")
        .onClick.addListener(pause, &PauseMenu::ClickButton, std::string("main"));

    auto& caption = makeText(app, "SensitivityCaption", panel, Layout::anchored({0.5f, 0}, {0, 350}, {400, 30}),
                             "LOOK SENSITIVITY", 20);
    caption.color = palette::kCaption;
    auto& track = makeImage(app, "SensitivitySlider", panel, Layout::anchored({0.5f, 0}, {0, 400}, {400, 36}),
                            palette::kBarFrame);
    auto& slider = track.gameObject().addComponent<eng::ui::Slider>();
    slider.minValue = 0.1f;
    slider.maxValue = 2.f;
    slider.setValueWithoutNotify(0.5f);  // the look's starting sensitivity; the menu does not read "sens"
    slider.onValueChanged.addListener(pause, &PauseMenu::setValue);
    pause.SensitivitySlider = &slider;
    return menu;
}

}  // namespace

void GrenadeButtonPress::GernadeFire() {
    if (!input) {
        eng::logWarning("GrenadeButtonPress on \"{}\": input is not set", gameObject().name);
        return;
    }
    input->GernadeFire(true);
    cancelInvoke(&GrenadeButtonPress::release);
    invoke(&GrenadeButtonPress::release, kHoldSeconds);
}

void GrenadeButtonPress::release() {
    if (input) input->GernadeFire(false);
}

void MissionHudView::Start() {
    touchButtonsOn = PlayerSettings::read(prefs()).touchButtons;
    killCam_ = app().findObjectOfType<KillCam>();
}

bool MissionHudView::touchButtonsShown() const {
    if (touchButtonsOn || eng::InputSystem::of(app()).touch().touched()) return true;
    return std::any_of(hints.begin(), hints.end(), [](const auto& h) { return h && h->activeInHierarchy(); });
}

void MissionHudView::showTouchButtons() {
    const float alpha = touchButtonsShown() ? 1.f : 0.f;
    for (const eng::Ref<eng::GameObject>& button : touchButtons)
        if (button)
            if (auto* group = button->getComponent<eng::ui::CanvasGroup>()) group->setAlpha(alpha);
}

void MissionHudView::LateUpdate() {
    followBulletCamera();
    placeFireButton();
    showTouchButtons();
    if (hitMarker) hitMarker->setActive(marker && marker->visible());
    if (scopeOverlay) scopeOverlay->setActive(sights && sights->scoped() && !cinematic_);
    eng::fps::Weapon* drawn = order ? order->current() : nullptr;
    if (ammoTxt)
        ammoTxt->text = drawn ? std::to_string(drawn->ammoInClip) + " / " + std::to_string(drawn->reserveAmmo) : "";
    if (gunTxt) gunTxt->text = drawn ? drawn->gameObject().name : "";
}

// The bullet's flight is a film of the shot: the counters and buttons fade out (still pressable, so the
// pause key works), the "HEADSHOT" label stays (its group ignores the HUD's), and the minimap leaves
// the picture until the cinematic ends.
void MissionHudView::followBulletCamera() {
    const bool running = killCam_ && killCam_->running();
    if (running == cinematic_) return;
    cinematic_ = running;
    if (hud)
        if (auto* group = hud->getComponent<eng::ui::CanvasGroup>()) group->setAlpha(running ? 0.f : 1.f);
    showMinimap(!running);
}

void MissionHudView::showMinimap(bool shown) {
    auto& overlay = app().runState<eng::FpsOverlaySettings>();
    if (!shown) {
        minimapBefore_ = overlay.minimap;
        overlay.minimap = false;
    } else {
        overlay.minimap = minimapBefore_;
    }
}

// The overlay's settings outlive the scene: a mission left mid-flight gives the minimap back.
void MissionHudView::OnDestroy() {
    if (cinematic_) showMinimap(true);
}

// The touch layer lays its fire button out in pixels; the canvas works in its own units.
void MissionHudView::placeFireButton() {
    if (!fireButton) return;
    auto* rect = fireButton->getComponent<eng::ui::RectTransform>();
    auto* canvas = gameObject().getComponent<eng::ui::Canvas>();
    if (!rect || !canvas) return;
    const eng::TouchLayout layout = eng::InputSystem::of(app()).touch().layout();
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    const float diameter = 2 * layout.fireRadius / scale;
    rect->setAnchored({0, 0}, layout.fireCentre / scale - eng::Vec2(diameter / 2), {diameter, diameter});
}

MissionHud buildMissionHud(eng::Application& app) {
    MissionHud built;
    eng::GameObject& canvas = makeCanvas(app, "Canvas");
    built.canvas = &canvas;

    // Behind the HUD: the scope's darkening and the blood flash.
    eng::ui::Image& scope = makeVeil(app, "scopeOverlay", canvas, Color{0, 0, 0, 0.35f});
    built.scopeOverlay = &scope.gameObject();
    scope.gameObject().setActive(false);
    auto& blood = makeVeil(app, "bloodEffect", canvas, Color{0.7f, 0, 0, 0});
    blood.sprite = "vignette";  // reddens the edges of the view, so a player under fire can still aim
    built.bloodEffect = &blood;

    eng::GameObject& hud = makeGroup(app, "hud", canvas, Layout::fill());
    hud.addComponent<eng::ui::CanvasGroup>();  // faded while the bullet camera flies
    built.hud = &hud;
    built.introPopUp.hud = &hud;
    // The window's overlay draws the crosshair and the hit marker itself (shaped, following the spread);
    // these two clear widgets only tell scripts where they are and when the marker shows.
    auto& cross = makeImage(app, "Crosshair", hud, Layout::anchored({0.5f, 0.5f}, {0, 0}, {6, 6}), Color{1, 1, 1, 0});
    cross.raycastTarget = false;
    auto& marker =
        makeImage(app, "hitMarker", hud, Layout::anchored({0.5f, 0.5f}, {0, 0}, {28, 28}), Color{1, 1, 1, 0});
    marker.raycastTarget = false;
    built.hitMarker = &marker.gameObject();
    marker.gameObject().setActive(false);
    built.hitText =
        &makeHudText(app, "hitText", hud, Layout::anchored({0.5f, 0.5f}, {0, -80}, {400, 50}), "HEADSHOT", 36);
    built.hitText->color = Color{1, 0.3f, 0.2f, 1};
    built.hitText->gameObject().addComponent<eng::ui::CanvasGroup>().ignoreParentGroups = true;  // shown over the shot
    built.hitText->gameObject().setActive(false);
    buildCounters(app, built, hud);
    buildButtons(app, built, hud);

    buildTutorial(app, built, canvas);

    // The curtain over everything, lifted by the mission controller when it wakes.
    built.blacky = &makeVeil(app, "blacky", canvas, Color{0, 0, 0, 1});

    built.pauseMenu = &buildPauseMenuTemplate(app);
    built.loading = &buildLoadingTemplate(app);
    return built;
}

void wireMissionHud(const MissionHud& hud, GamePlayController& controller, InputControl& input,
                    InGameController& loadout, const eng::fps::PlayerRig& rig) {
    hud.PauseButton->onClick.addListener(controller, &GamePlayController::Hud, std::string("pause"));
    hud.SwitchWeaponButton->onClick.addListener(loadout, &InGameController::ChangeWeapon);
    hud.ZoomButton->onClick.addListener(input, &InputControl::Zooming);
    auto& grenade = hud.GrenadeButton->gameObject().addComponent<GrenadeButtonPress>();
    grenade.input = &input;
    hud.GrenadeButton->onClick.addListener(grenade, &GrenadeButtonPress::GernadeFire);
    hud.IntroPopUpButton->onClick.addListener(controller, &GamePlayController::Level1SwitchWeapon);

    auto& health = hud.HealthBar->gameObject().addComponent<PlayerDamage>();
    health.GC = &controller;
    health.HealthBar = hud.HealthBar;
    health.bloodEffect = hud.bloodEffect;
    health.body = rig.body;

    auto& view = hud.canvas->addComponent<MissionHudView>();
    view.hud = hud.hud;
    view.marker = rig.hitMarker;
    view.sights = rig.sights;
    view.order = rig.order;
    view.hitMarker = hud.hitMarker;
    view.scopeOverlay = hud.scopeOverlay;
    view.fireButton = hud.fireButton;
    view.touchButtons = {&hud.SwitchWeaponButton->gameObject(), &hud.ZoomButton->gameObject(),
                         &hud.GrenadeButton->gameObject(), hud.fireButton};
    view.hints = hud.introPopUp.introHud;
    view.ammoTxt = hud.ammoTxt;
    view.gunTxt = hud.gunTxt;

    controller.inputControl = &input;
    controller.GameTimerTxt = hud.GameTimerTxt;
    controller.progressTxt = hud.progressTxt;
    controller.scoreTxt = hud.scoreTxt;
    controller.hitText = hud.hitText;
    controller.blacky = hud.blacky;
    controller.pauseMenu = hud.pauseMenu;
    controller.LoadingObj = hud.loading;
    controller.CanvasObj = hud.canvas;
    controller.introPopUp = hud.introPopUp;
}

}  // namespace game
