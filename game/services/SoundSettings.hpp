#pragma once
// The player's sound settings on what the speakers play: the music loops only while "Musics" is
// "True", every other sound only while "Sounds" is "True", and what they let through is scaled by
// the master volume times the music or the effects volume (PlayerSettings). The settings are read as each frame's sound
// goes out, so a toggle in the settings screen is heard at once; the game's own view of its voices
// (what plays, the play record) does not change. A muted voice keeps its place and fades within one
// buffer, so switching back resumes it where it would be.

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Application.hpp"

namespace game {

class SoundSettingsOutput final : public eng::AudioOutput {
public:
    // `music`: the clips that count as music (the menu and mission loops).
    SoundSettingsOutput(eng::PrefStore& prefs, std::vector<eng::AudioClipPtr> music,
                        std::unique_ptr<eng::AudioOutput> device);

    void submit(std::span<const eng::VoiceMix> voices) override;
    eng::AudioOutput& device() { return *device_; }

private:
    bool isMusic(const eng::VoiceMix& v) const;

    eng::PrefStore& prefs_;
    std::vector<eng::AudioClipPtr> music_;
    std::unique_ptr<eng::AudioOutput> device_;
    std::vector<eng::VoiceMix> heard_;
};

// Holds every voice while the window is in the background (the application's focus event), on an
// object that outlives scene changes.
class WindowSoundFocus : public eng::Component {
public:
    void OnApplicationFocus(bool focused) override;
};

// The sound of a windowed run: `device` (opened by the launcher, or null when none opened) behind the
// settings, held while the window is in the background. Without a device the game runs silent.
void useWindowSound(eng::Application& app, std::unique_ptr<eng::AudioOutput> device);

}  // namespace game
