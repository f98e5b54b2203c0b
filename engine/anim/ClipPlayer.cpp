/*
 * Plays named clips and blends between them by weight. The play, crossFade and stop calls only set
 * state on the clips; advance then moves times and weights and halts clips that have ended or
 * faded out. LateUpdate calls it with the frame time.
 */
#include "engine/anim/ClipPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"

namespace eng {

namespace {

void halt(ClipState& c) {
    c.playing = false;
    c.weight = c.targetWeight = c.fadeRate = 0;
    c.time = 0;
}

}  // namespace

ClipState* ClipPlayer::find(std::string_view name) {
    for (auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

const ClipState* ClipPlayer::find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

void ClipPlayer::addClip(const std::string& name, float lengthSeconds, bool loop) {
    ClipState* c = find(name);
    // Adding a clip can move the whole vector, so pointers obtained earlier from state must not be
    // kept across this call.
    if (!c) c = &clips_.emplace_back(ClipState{name});
    // A length above zero keeps the wrap in advance from dividing by zero.
    c->length = std::max(lengthSeconds, 1e-4f);
    c->loop = loop;
}

bool ClipPlayer::play() { return play(clip); }

bool ClipPlayer::play(std::string_view name) {
    ClipState* target = find(name);
    if (!target) return false;
    for (auto& c : clips_)
        if (&c != target) halt(c);
    target->playing = true;
    target->time = 0;
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fadeSeconds) {
    ClipState* target = find(name);
    if (!target) return false;
    if (fadeSeconds <= 0) {
        for (auto& c : clips_)
            if (&c != target) halt(c);
        // Unlike play, an instant switch to a clip that is already running does not rewind it.
        if (!target->playing) target->time = 0;
        target->playing = true;
        target->weight = target->targetWeight = 1;
        target->fadeRate = 0;
        return true;
    }
    // A target that is already playing, perhaps while fading out, goes on from its present time
    // and weight.
    if (!target->playing) {
        target->playing = true;
        target->time = 0;
        target->weight = 0;
    }
    for (auto& c : clips_) {
        if (!c.playing) continue;
        c.targetWeight = &c == target ? 1.f : 0.f;
        // The rate covers the remaining distance, so all the weights arrive together: from 0.4 to
        // 1 in 0.3 seconds is 2 per second.
        c.fadeRate = std::abs(c.targetWeight - c.weight) / fadeSeconds;
    }
    return true;
}

void ClipPlayer::stop() {
    for (auto& c : clips_) halt(c);
}

void ClipPlayer::stop(std::string_view name) {
    if (ClipState* c = find(name)) halt(*c);
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    const ClipState* c = find(name);
    return c && c->playing;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(clips_.begin(), clips_.end(), [](const ClipState& c) { return c.playing; });
}

void ClipPlayer::advance(float seconds) {
    if (seconds <= 0) return;
    float dt = seconds * speed;
    for (auto& c : clips_) {
        if (!c.playing) continue;
        c.time += dt;
        if (c.time >= c.length) {
            // This comes before the weight update, so a clip that does not loop ends here even in
            // the middle of a fade.
            if (!c.loop) {
                halt(c);
                continue;
            }
            // Keeps the overshoot so the loop stays even: 2.3 seconds in a 2 second clip becomes
            // 0.3.
            c.time = std::fmod(c.time, c.length);
        }
        if (c.weight != c.targetWeight) {
            // Fades use the unscaled step, so `speed` changes how fast clips run but not how long
            // a fade lasts.
            float step = c.fadeRate * seconds;
            c.weight = c.weight < c.targetWeight ? std::min(c.targetWeight, c.weight + step)
                                                 : std::max(c.targetWeight, c.weight - step);
            if (c.weight <= 0 && c.targetWeight <= 0) halt(c);
        }
    }
}

void ClipPlayer::Start() {
    // A clip started before Start is left alone.
    if (playAutomatically && !isPlaying()) play();
}

void ClipPlayer::LateUpdate() { advance(time().deltaTime); }

}  // namespace eng
