/*
 * Keeps a list of playing voices and renders it to interleaved stereo. update() replaces the
 * wanted state of the voices, and mix() then advances each one's own cursor and adds it to the
 * buffer. Cursor, current gains and the finished flag survive an update for as long as the voice's
 * id stays listed.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {}

void Mixer::update(std::span<const VoiceMix> voices) {
    std::vector<const VoiceMix*> wanted;
    wanted.reserve(voices.size());
    for (const VoiceMix& v : voices)
        if (v.clip && !v.clip->samples().empty()) wanted.push_back(&v);
    std::sort(wanted.begin(), wanted.end(), [](auto* a, auto* b) { return a->id < b->id; });

    // Both lists are sorted by id: walk them together, keeping the play state of voices that stay.
    std::vector<Playing> next;
    next.reserve(wanted.size());
    auto old = voices_.begin();
    for (const VoiceMix* w : wanted) {
        while (old != voices_.end() && old->target.id < w->id) ++old;
        // A known id keeps its cursor and gains and takes only the new target; copying the game's
        // cursor here would make the sound jump.
        if (old != voices_.end() && old->target.id == w->id) {
            Playing kept = std::move(*old);
            kept.target = *w;
            next.push_back(std::move(kept));
        } else {
            Playing fresh;
            fresh.target = *w;
            fresh.cursor = std::max(0.0, w->cursor);
            fresh.gainLeft = w->gainLeft;  // a new voice starts at its level: its clip has its own attack
            fresh.gainRight = w->gainRight;
            next.push_back(std::move(fresh));
        }
    }
    voices_ = std::move(next);
}

void Mixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.f);
    for (Playing& v : voices_) mixVoice(v, out, frames);
    // Clamps only after all voices are summed, so loud voices can still cancel each other.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::mixVoice(Playing& v, float* out, size_t frames) {
    const VoiceMix& t = v.target;
    // A paused voice keeps its cursor and gains, so it resumes where it stopped. The frames test
    // also prevents a division by zero below.
    if (v.finished || t.paused || frames == 0) return;
    const std::vector<float>& s = t.clip->samples();
    const size_t n = s.size();
    const double len = double(n);
    // Clip samples to move per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device steps
    // by 0.5. Negative pitch counts as 0, which holds the cursor.
    const double step = double(std::max(0.f, t.pitch)) * t.clip->frequency() / sampleRate_;

    // Glide from the gains of the last buffer to the wanted ones across this buffer.
    const float dl = (t.gainLeft - v.gainLeft) / float(frames);
    const float dr = (t.gainRight - v.gainRight) / float(frames);
    float gl = v.gainLeft, gr = v.gainRight;
    double c = v.cursor;
    for (size_t f = 0; f < frames; ++f) {
        if (c >= len) {
            if (!t.loop) {
                v.finished = true;
                break;
            }
            // fmod keeps the fraction past the end and copes with steps longer than the clip: 10.5
            // in a clip of 4 becomes 2.5.
            c = std::fmod(c, len);
        }
        size_t i = size_t(c);
        float frac = float(c - double(i));
        float a = s[i];
        // Past the last sample, a loop interpolates towards its first sample and a one-time clip
        // towards silence.
        float b = i + 1 < n ? s[i + 1] : (t.loop ? s[0] : 0.f);
        float x = a + (b - a) * frac;
        gl += dl;
        gr += dr;
        out[2 * f] += x * gl;
        out[2 * f + 1] += x * gr;
        c += step;
    }
    v.cursor = c;
    // Stores the exact target, so rounding in the per-frame glide does not build up.
    v.gainLeft = t.gainLeft;
    v.gainRight = t.gainRight;
}

}  // namespace eng
