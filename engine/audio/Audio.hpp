#pragma once
// The sound of one run: every voice that plays, the listener, the master volume and pause, and a
// record of every play for tests and automation.
//
// A voice is the clip started by an AudioSource's play(), a one-shot on a source, or a clip played at
// a point in the world (a temporary voice with its own settings, gone when its clip ends or the scene
// unloads). Voices move forward in real time, at the end of each frame: by the frame's unscaled time
// times their pitch, so a time scale of 0 does not freeze sound (the game pauses what it wants quiet),
// while setPaused(true) holds every voice. A voice started during a frame begins moving the next frame.
// Each frame the voices, with the gains heard at the listener, go to the output (see AudioOutput.hpp).

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/Spatial.hpp"
#include "engine/core/Application.hpp"

namespace eng {

class AudioSource;
class AudioListener;

enum class VoiceKind { Source, OneShot, AtPoint };

// Settings of a clip played at a point. The defaults are those of a hit-zone sound: heard in full at
// any distance (2D), pitch 1, distances 1 to 500.
struct PointSound {
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Logarithmic;
};

// One entry of the play record.
struct PlayRecord {
    std::string clip;    // clip name
    std::string source;  // name of the source's object; "One shot audio" for a clip played at a point
    Vec3 position;       // where it started, world space
    float volume;        // the source's volume times the one-shot scale, or the point volume
    bool is3D;           // spatial blend above 0
    long frame;          // frame count when it started
    VoiceKind kind;
};

class Audio : public System {
public:
    // Renders to `output`, or to nothing (NullAudioOutput) when it is null.
    explicit Audio(std::unique_ptr<AudioOutput> output = nullptr);
    ~Audio() override;

    // The run's audio; added, with the null output, on first use.
    static Audio& of(Application& app);

    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    // Plays `clip` once at `position` with the given settings; no object is involved.
    void playClipAtPoint(AudioClipPtr clip, const Vec3& position, const PointSound& settings);
    void playClipAtPoint(AudioClipPtr clip, const Vec3& position, float volume = 1);

    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);  // 0 to 1
    bool paused() const { return paused_; }
    void setPaused(bool paused);         // holds every voice where it is

    AudioListener* listener() const;
    ListenerPose listenerPose() const;

    // Every play, oldest first; the oldest entries drop out past kPlayLogCapacity.
    static constexpr size_t kPlayLogCapacity = 4096;
    const std::deque<PlayRecord>& playLog() const { return playLog_; }
    void clearPlayLog() { playLog_.clear(); }

    size_t voiceCount() const { return voices_.size(); }
    // The voices as handed to the output at the end of the last frame.
    const std::vector<VoiceMix>& lastMix() const { return lastMix_; }

    // --- used by AudioSource and AudioListener ---
    void playSource(AudioSource& source);
    void playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale);
    void stopSource(AudioSource& source);
    void pauseSource(AudioSource& source, bool paused);
    bool sourcePlaying(const AudioSource& source) const;
    float sourceTime(const AudioSource& source) const;
    void seekSource(AudioSource& source, float seconds);
    void listenerEnabled(AudioListener& listener);
    void listenerDisabled(AudioListener& listener);

    // --- the frame ---
    void lateUpdate() override;
    void sceneUnloaded() override;

private:
    struct Voice {
        uint64_t id = 0;
        VoiceKind kind = VoiceKind::Source;
        AudioClipPtr clip;
        Ref<AudioSource> source;  // Source and OneShot voices
        PointSound point;         // AtPoint voices
        Vec3 position{0, 0, 0};   // AtPoint: fixed; others: follows the source
        float volumeScale = 1;    // OneShot
        double cursor = 0;        // clip samples played
        long startFrame = 0;
        bool paused = false;
    };

    Voice& addVoice(VoiceKind kind, AudioClipPtr clip, const Vec3& position);
    void record(const Voice& v, std::string sourceName, float volume, float spatialBlend);
    Voice* mainVoice(const AudioSource& source);
    const Voice* mainVoice(const AudioSource& source) const;
    bool belongsTo(const Voice& v, const AudioSource& source) const;
    bool advance(Voice& v, float seconds);  // false once a one-time voice has ended
    VoiceMix mixOf(const Voice& v, const ListenerPose& ear) const;

    std::unique_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;                  // in start order
    std::vector<Ref<AudioListener>> listeners_;  // enabled ones, in the order they were enabled
    std::deque<PlayRecord> playLog_;
    std::vector<VoiceMix> lastMix_;
    uint64_t nextId_ = 1;
    float masterVolume_ = 1;
    bool paused_ = false;
};

}  // namespace eng
