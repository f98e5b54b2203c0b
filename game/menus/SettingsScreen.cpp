/*
 * Moves the player's settings between the preference store and the widgets of a settings panel.
 * Enabling the panel fills the widgets from one read of the store; after that each setter limits
 * its value where a range applies and writes its own key at once, so there is no separate save
 * step. Graphics quality is cycled by a button and is also applied immediately.
 */
#include "game/menus/SettingsScreen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/prefs/PrefStore.hpp"

namespace game {

namespace {

// Setting the value without notifying keeps a refresh from looking like player input and running
// the setters.
void show(eng::Ref<eng::ui::Slider>& slider, float value) {
    if (slider) slider->setValueWithoutNotify(value);
}
void show(eng::Ref<eng::ui::Toggle>& toggle, bool on) {
    if (toggle) toggle->setIsOnWithoutNotify(on);
}

// The cast matters because toupper is undefined for negative char values other than EOF.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void SettingsScreen::OnEnable() { showStored(); }

void SettingsScreen::showStored() {
    const PlayerSettings s = PlayerSettings::read(prefs());
    show(FieldOfView, s.fieldOfView);
    show(MasterVolume, s.masterVolume);
    show(MusicVolume, s.musicVolume);
    show(EffectsVolume, s.effectsVolume);
    show(Sensitivity, s.sensitivity);
    show(InvertLook, s.invertLook);
    show(TouchButtons, s.touchButtons);
    // Rounded to the nearest degree for display only: 59.6 reads "60°" while the slider keeps
    // 59.6.
    if (FieldOfViewValue) FieldOfViewValue->text = std::to_string(int(std::lround(s.fieldOfView))) + "°";
    showQuality();
}

void SettingsScreen::showQuality() {
    if (QualityLabel) QualityLabel->text = "GRAPHICS: " + upper(qualityName(graphicsQuality(app())));
}

void SettingsScreen::setFieldOfView(float degrees) {
    // A temporary PlayerSettings borrows the range check in clamped(); its other fields are
    // discarded. The label shows the limited value, so it agrees with what was stored.
    PlayerSettings s;
    s.fieldOfView = degrees;
    const float kept = s.clamped().fieldOfView;
    prefs().setFloat(PlayerSettings::kFieldOfViewKey, kept);
    if (FieldOfViewValue) FieldOfViewValue->text = std::to_string(int(std::lround(kept))) + "°";
}

void SettingsScreen::setMasterVolume(float volume) {
    // A volume of 1.3 is stored as 1 and -0.2 as 0.
    prefs().setFloat(PlayerSettings::kMasterVolumeKey, std::clamp(volume, 0.f, 1.f));
}
void SettingsScreen::setMusicVolume(float volume) {
    prefs().setFloat(PlayerSettings::kMusicVolumeKey, std::clamp(volume, 0.f, 1.f));
}
void SettingsScreen::setEffectsVolume(float volume) {
    prefs().setFloat(PlayerSettings::kEffectsVolumeKey, std::clamp(volume, 0.f, 1.f));
}

void SettingsScreen::setSensitivity(float sensitivity) {
    prefs().setFloat(PlayerSettings::kSensitivityKey,
                     std::clamp(sensitivity, PlayerSettings::kLowestSensitivity, PlayerSettings::kHighestSensitivity));
}

void SettingsScreen::setInvertLook(bool on) { prefs().setInt(PlayerSettings::kInvertLookKey, on ? 1 : 0); }
void SettingsScreen::setTouchButtons(bool on) { prefs().setInt(PlayerSettings::kTouchButtonsKey, on ? 1 : 0); }

void SettingsScreen::nextQuality() {
    const GraphicsQuality now = graphicsQuality(app());
    // Steps Low, Medium, High and back to Low.
    const GraphicsQuality next = now == GraphicsQuality::Low      ? GraphicsQuality::Medium
                                 : now == GraphicsQuality::Medium ? GraphicsQuality::High
                                                                  : GraphicsQuality::Low;
    // Neither call below is passed the new quality, so the key has to be written before them.
    prefs().setString(PlayerSettings::kQualityKey, qualityName(next));
    applyGraphicsQuality(app());
    showQuality();
}

}  // namespace game
