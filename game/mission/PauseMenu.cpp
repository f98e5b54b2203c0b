/*
 * Carries out the pause menu's buttons and its sensitivity slider. ClickButton sets the game
 * running again, passes the choice to the integration manager and the mission controller, and then
 * destroys the menu's object. The slider writes both the stored preference and the live MouseLook,
 * which look() finds and remembers.
 */
#include "game/mission/PauseMenu.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/services/IntegrationManager.hpp"

namespace game {

void PauseMenu::Start() { look(); }

// While nothing is found, each call searches again, so a MouseLook that appears later is still
// picked up; lookReported_ keeps the warning to one.
eng::fps::MouseLook* PauseMenu::look() {
    if (!mouse) mouse = app().findObjectOfType<eng::fps::MouseLook>();
    if (!mouse && !lookReported_) {
        lookReported_ = true;
        eng::logWarning("PauseMenu on \"{}\": mouse is not set and the scene has no MouseLook", gameObject().name);
    }
    return mouse.get();
}

// The slider applies at once; the look reads "sens" again (raised to its lowest) at the next mission.
void PauseMenu::setValue(float value) {
    prefs().setFloat(eng::fps::MouseLook::kSensitivityKey, value);
    if (eng::fps::MouseLook* kitLook = look()) kitLook->sensitivity = value;
}

void PauseMenu::ClickButton(const std::string& name) {
    if (prefs().getString("Sounds") == "True" && click)
        if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(click);

    auto* controller = app().findObjectOfType<GamePlayController>();
    // This only warns: without a controller the time scale is still restored and the menu still
    // closes.
    if ((name == "resume" || name == "replay" || name == "main") && !controller)
        eng::logWarning("PauseMenu on \"{}\": the scene has no GamePlayController", gameObject().name);
    IntegrationManager* facade = IntegrationManager::Instance(app());

    if (name == "resume") {
        if (controller) controller->isPause = false;
        app().setTimeScale(1);
    } else if (name == "replay") {
        // The time scale belongs to the application, not to this menu, so it would stay as it is
        // after the menu is destroyed.
        app().setTimeScale(1);
        if (facade) {
            facade->ReplayButton();
            facade->HideBanner();
        }
        if (controller) controller->pauseButtonsAction("replay");
    } else if (name == "main") {
        app().setTimeScale(1);
        if (facade) {
            facade->HomeButton();
            facade->ShowBanner();
        }
        if (controller) controller->pauseButtonsAction("main");
    }
    app().destroy(gameObject());
}

}  // namespace game
