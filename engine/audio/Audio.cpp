/*
 * Keeps the list of sounding voices and hands the output a fresh stereo mix of them each frame. A
 * voice is a main voice or a one-shot tied to an audio source, or a free sound at a point. Play
 * calls add voices and log them; lateUpdate then drops the finished ones, moves the rest on, and
 * computes gains from the listener's pose. Settings of a source are read at mix time, so changes
 * to it reach voices that are already playing.
 */
#include "engine/audio/Audio.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"

namespace eng {

namespace {
// Sources on template objects are refused as well as disabled ones, with the same warning.
bool canPlay(const AudioSource& source) {
    if (source.isActiveAndEnabled() && !source.gameObject().isTemplate()) return true;
    spdlog::warn("cannot play the disabled audio source on \"{}\"", source.name());
    return false;
}
}  // namespace

// A null output is replaced by a silent one here and in setOutput, so lateUpdate can submit
// without a check.
Audio::Audio(std::unique_ptr<AudioOutput> output)
    : output_(output ? std::move(output) : std::make_unique<NullAudioOutput>()) {}

Audio::~Audio() = default;

Audio& Audio::of(Application& app) {
    return app.systemOrAdd<Audio>();
}

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

void Audio::setMasterVolume(float volume) { masterVolume_ = clamp01(volume); }
void Audio::setPaused(bool paused) { paused_ = paused; }

// ---------------------------------------------------------------------------------------------------
// Starting and stopping

Audio::Voice& Audio::addVoice(VoiceKind kind, AudioClipPtr clip, const Vec3& position) {
    Voice v;
    v.id = nextId_++;
    v.kind = kind;
    v.clip = std::move(clip);
    v.position = position;
    // Lets lateUpdate tell voices started in this frame from older ones.
    v.startFrame = app().time().frameCount;
    voices_.push_back(std::move(v));
    // The reference points into the vector and is good only until voices are next added or
    // removed.
    return voices_.back();
}

// The clip must not be null. The logged volume leaves out the master volume, distance and mute.
void Audio::record(const Voice& v, std::string sourceName, float volume, float spatialBlend) {
    playLog_.push_back({v.clip->name(), std::move(sourceName), v.position, volume, spatialBlend > 0,
                        app().time().frameCount, v.kind});
    // Dropping the oldest entry after each push keeps the log at its capacity.
    if (playLog_.size() > kPlayLogCapacity) playLog_.pop_front();
}

void Audio::playClipAtPoint(AudioClipPtr clip, const Vec3& position, const PointSound& settings) {
    if (!clip) {
        spdlog::warn("playClipAtPoint was called with no clip");
        return;
    }
    Voice& v = addVoice(VoiceKind::AtPoint, std::move(clip), position);
    v.point = settings;
    record(v, "One shot audio", settings.volume, settings.spatialBlend);
}

void Audio::playClipAtPoint(AudioClipPtr clip, const Vec3& position, float volume) {
    PointSound settings;
    settings.volume = volume;
    playClipAtPoint(std::move(clip), position, settings);
}

void Audio::playSource(AudioSource& source) {
    if (!source.clip) {
        spdlog::warn("play on \"{}\": the audio source has no clip", source.name());
        return;
    }
    // Checked before the erase below, so a refused play leaves the voice that is already running
    // untouched.
    if (!canPlay(source)) return;
    // A source has at most one main voice, so playing again restarts it; its one-shots ring on.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.kind == VoiceKind::Source && belongsTo(v, source); }),
                  voices_.end());
    Voice& v = addVoice(VoiceKind::Source, source.clip, source.transform().position());
    v.source = &source;
    record(v, source.name(), source.volume, source.spatialBlend);
}

void Audio::playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    if (!canPlay(source)) return;
    Voice& v = addVoice(VoiceKind::OneShot, std::move(clip), source.transform().position());
    v.source = &source;
    v.volumeScale = volumeScale;
    // The log gets the scaled volume, while the voice keeps the scale apart so that mixOf can
    // apply it to the source's volume of the moment.
    record(v, source.name(), source.volume * volumeScale, source.spatialBlend);
}

void Audio::stopSource(AudioSource& source) {
    // Takes the source's one-shots along with its main voice.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return belongsTo(v, source); }),
                  voices_.end());
}

void Audio::pauseSource(AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (belongsTo(v, source)) v.paused = paused;
}

void Audio::seekSource(AudioSource& source, float seconds) {
    // Only the main voice can be moved; one-shots keep their place, and without a main voice the
    // call does nothing.
    Voice* v = mainVoice(source);
    if (!v) return;
    double end = double(v->clip->sampleCount());
    // The cursor counts samples: 2 seconds at 44100 Hz is 88200. It stops at the last sample, and
    // the inner max keeps the upper bound from falling below zero for an empty clip.
    v->cursor = std::clamp(double(seconds) * v->clip->frequency(), 0.0, std::max(0.0, end - 1));
    v->id = nextId_++;  // the output takes a new id as a fresh start from the new cursor
}

// ---------------------------------------------------------------------------------------------------
// Queries

bool Audio::belongsTo(const Voice& v, const AudioSource& source) const {
    return v.kind != VoiceKind::AtPoint && v.source.get() == &source;
}

Audio::Voice* Audio::mainVoice(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.kind == VoiceKind::Source && v.source.get() == &source) return &v;
    return nullptr;
}

const Audio::Voice* Audio::mainVoice(const AudioSource& source) const {
    // The cast is harmless because the other overload only searches the list.
    return const_cast<Audio*>(this)->mainVoice(source);
}

bool Audio::sourcePlaying(const AudioSource& source) const {
    // The global pause does not count: a source held by it is still playing and will go on.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return belongsTo(v, source) && !v.paused; });
}

float Audio::sourceTime(const AudioSource& source) const {
    const Voice* v = mainVoice(source);
    // The cursor is in samples, so 66150 at 44100 Hz is 1.5 seconds. A source without a main voice
    // reports 0, even if its one-shots are sounding.
    return v ? float(v->cursor / v->clip->frequency()) : 0.f;
}

void Audio::listenerEnabled(AudioListener& listener) {
    // Removing it first prevents duplicates and moves a listener that is enabled again to the end,
    // where it takes precedence.
    listenerDisabled(listener);
    listeners_.emplace_back(&listener);
}

void Audio::listenerDisabled(AudioListener& listener) {
    // Also clears out references whose listener is gone.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; }),
                     listeners_.end());
}

AudioListener* Audio::listener() const {
    // Searches from the back, so the listener enabled last is the one that hears.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

ListenerPose Audio::listenerPose() const {
    if (AudioListener* l = listener()) return {l->transform().position(), l->transform().rotation()};
    return {};
}

// ---------------------------------------------------------------------------------------------------
// The frame

bool Audio::advance(Voice& v, float seconds) {
    // Returning true keeps the voice; a paused one stays in the list with its cursor still.
    if (paused_ || v.paused) return true;
    const bool sourced = v.kind != VoiceKind::AtPoint;
    // A negative pitch counts as 0 here, so the cursor never runs backwards.
    float pitch = std::max(0.f, sourced ? v.source->pitch : v.point.pitch);
    // At 44100 Hz, 0.02 seconds at pitch 1.5 moves the cursor by 1323 samples.
    v.cursor += double(seconds) * pitch * v.clip->frequency();
    double length = double(v.clip->sampleCount());
    if (v.cursor < length) return true;
    // A one-shot ends even when its source loops. The length test keeps an empty clip away from
    // fmod.
    if (v.kind == VoiceKind::Source && v.source->loop && length > 0) {
        // Carrying the overshoot into the next round keeps the loop in time.
        v.cursor = std::fmod(v.cursor, length);
        return true;
    }
    return false;
}

VoiceMix Audio::mixOf(const Voice& v, const ListenerPose& ear) const {
    VoiceMix m;
    m.id = v.id;
    m.clip = v.clip;
    m.cursor = v.cursor;
    m.paused = paused_ || v.paused;
    float volume;
    SpatialSettings spatial;
    if (v.kind == VoiceKind::AtPoint) {
        volume = v.point.volume;
        m.pitch = v.point.pitch;
        spatial = {v.point.spatialBlend, v.point.minDistance, v.point.maxDistance, v.point.rolloff};
    } else {
        const AudioSource& s = *v.source;
        // Muting only zeroes the volume; the voice still advances and is heard at its later
        // position once unmuted.
        volume = s.mute ? 0.f : s.volume * (v.kind == VoiceKind::OneShot ? v.volumeScale : 1.f);
        m.pitch = s.pitch;
        m.loop = v.kind == VoiceKind::Source && s.loop;
        spatial = s.spatialSettings();
    }
    // The lower bound keeps a negative volume from turning into a negative gain.
    volume = std::max(0.f, volume) * masterVolume_;
    StereoGain g = spatialGain(spatial, v.position, ear);
    m.gainLeft = g.left * volume;
    m.gainRight = g.right * volume;
    return m;
}

void Audio::lateUpdate() {
    const long frame = app().time().frameCount;
    // Unscaled time keeps sounds at their normal pace when game time is slowed or stopped.
    const float dt = app().time().unscaledDeltaTime;

    // Voices of destroyed sources go with them; the others follow their source and move on in time.
    size_t kept = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.kind != VoiceKind::AtPoint) {
            // Must come before advance and mixOf, which both read through the source. Skipping
            // without raising `kept` drops the voice.
            if (!v.source) continue;
            v.position = v.source->transform().position();
        }
        // A voice started in this frame is not advanced yet, so its opening reaches the output
        // instead of being skipped by one frame.
        if (v.startFrame < frame && !advance(v, dt)) continue;
        // Survivors slide down over dropped voices in their original order; the test avoids moving
        // a voice onto itself.
        if (kept != i) voices_[kept] = std::move(v);
        ++kept;
    }
    voices_.resize(kept);

    // Taken once after all the voices have moved, so the whole mix is heard from a single pose.
    const ListenerPose ear = listenerPose();
    lastMix_.clear();
    for (const Voice& v : voices_) lastMix_.push_back(mixOf(v, ear));
    // Submitted even when the list is empty or everything is paused; paused voices stay in it,
    // marked as such.
    output_->submit(lastMix_);
}

void Audio::sceneUnloaded() {
    // A clip played at a point belongs to the scene it was played in.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.kind == VoiceKind::AtPoint || !v.source; }),
                  voices_.end());
}

}  // namespace eng
