/*
 * Sits between the mixer and the real device as an output that rescales each voice before passing
 * it on. useWindowSound installs it with the bank's two music loops and adds a component that
 * pauses audio when the window loses focus.
 */
#include "game/services/SoundSettings.hpp"

#include <algorithm>

#include "engine/audio/Audio.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/services/PlayerSettings.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

SoundSettingsOutput::SoundSettingsOutput(eng::PrefStore& prefs, std::vector<eng::AudioClipPtr> music,
                                         std::unique_ptr<eng::AudioOutput> device)
    : prefs_(prefs), music_(std::move(music)), device_(std::move(device)) {
    // submit and device() dereference device_ without a test, so a null argument is replaced here.
    if (!device_) device_ = std::make_unique<eng::NullAudioOutput>();
}

bool SoundSettingsOutput::isMusic(const eng::VoiceMix& v) const {
    return v.clip && std::find(music_.begin(), music_.end(), v.clip) != music_.end();
}

void SoundSettingsOutput::submit(std::span<const eng::VoiceMix> voices) {
    // Only the exact text "True" switches a group on; any other value gives it zero gain.
    const bool musicOn = prefs_.getString("Musics") == "True";
    const bool soundsOn = prefs_.getString("Sounds") == "True";
    // The volumes scale what the switches let through.
    const PlayerSettings settings = PlayerSettings::read(prefs_);
    const float musicGain = musicOn ? settings.masterVolume * settings.musicVolume : 0.f;
    const float effectsGain = soundsOn ? settings.masterVolume * settings.effectsVolume : 0.f;
    // The incoming voices are const, so scaling works on a copy; the member vector keeps its
    // capacity between frames.
    heard_.assign(voices.begin(), voices.end());
    for (eng::VoiceMix& v : heard_) {
        // With master 0.5 and music 0.4, both channels of a music voice are multiplied by 0.2.
        const float gain = isMusic(v) ? musicGain : effectsGain;
        v.gainLeft *= gain;
        v.gainRight *= gain;
    }
    device_->submit(heard_);
}

void WindowSoundFocus::OnApplicationFocus(bool focused) { eng::Audio::of(app()).setPaused(!focused); }

void useWindowSound(eng::Application& app, std::unique_ptr<eng::AudioOutput> device) {
    const SoundBank& bank = SoundBank::of(app);
    // Music is matched by clip pointer, so these must be the very clips the game plays.
    eng::Audio::of(app).setOutput(std::make_unique<SoundSettingsOutput>(
        app.prefs(), std::vector<eng::AudioClipPtr>{bank.menuMusic, bank.missionMusic}, std::move(device)));
    eng::GameObject& holder = app.createObject("WindowSound");
    app.dontDestroyOnLoad(holder);
    holder.addComponent<WindowSoundFocus>();
}

}  // namespace game
