#pragma once
// The settings screen's controls beyond the two sound switches (which ButtonClickActions keeps): the
// field of view, the master, music and effects volumes, the look's sensitivity, invert look, the touch
// buttons on a desktop and the graphics quality. Each time the screen opens its controls show what
// the store holds (PlayerSettings); each change is written at once under its own key, so it holds
// from the next mission on (the volumes and the quality at once).

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/PlayerSettings.hpp"

namespace game {

class SettingsScreen : public eng::Component {
public:
    eng::Ref<eng::ui::Slider> FieldOfView, MasterVolume, MusicVolume, EffectsVolume, Sensitivity;
    eng::Ref<eng::ui::Toggle> InvertLook, TouchButtons;
    eng::Ref<eng::ui::Text> FieldOfViewValue;  // "60°"
    eng::Ref<eng::ui::Text> QualityLabel;      // on the quality button: "GRAPHICS: HIGH"

    void OnEnable() override;

    void setFieldOfView(float degrees);
    void setMasterVolume(float volume);
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    void setSensitivity(float sensitivity);
    void setInvertLook(bool on);
    void setTouchButtons(bool on);
    // Low, then Medium, then High, then Low again; applied to the picture at once.
    void nextQuality();

    // Shows the stored settings on the controls without writing anything.
    void showStored();

private:
    void showQuality();
};

}  // namespace game
