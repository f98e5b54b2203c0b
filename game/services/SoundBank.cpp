/*
 * Synthesizes the game's sounds from noise, tones and filters, and keeps the finished clips in one
 * bank per run. The recipes are functions that return samples; build() wraps them in jobs, a few
 * threads share the jobs out, and each job stores its clips in slots no other job writes.
 * startBuilding() can begin this early on a worker thread, and of() then collects the result, or
 * builds on the spot when nothing was started. A set `click` clip is the sign for both that the
 * bank is ready. all() and find() serve callers that go by list or by name.
 */
#include "game/services/SoundBank.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/Synth.hpp"

namespace game {

namespace {

// How each sound is made.
namespace recipes {
using namespace eng::synth;

// --- weapons -----------------------------------------------------------------------------------------

// A gun shot: a bright muzzle crack, a noisy body, a low boom and a dull tail, with an optional echo
// off distant hills for the long guns.
struct ShotRecipe {
    // The length of the finished clip. The echo is cut to it as well, so a longer echoDelay needs
    // more seconds to be heard.
    float seconds;
    float bodyCutoff;   // Hz: lower sounds heavier
    float crackCutoff;  // Hz
    // The pitch the boom falls to. It starts an octave above: 70 here glides down from 140 Hz.
    float boomHz;
    float boomLevel;
    // Shared with the boom, which fades 1.5 times as slowly: 0.05 gives the boom 0.075 s.
    float bodyHalfLife;  // s
    float tailHalfLife;  // s
    float tailLevel;
    float echoDelay;  // s; no echo when echoLevel is 0
    float echoLevel;
    // The crack, body and tail draw noise from seed, seed + 1 and seed + 2, so the three layers
    // differ from one another.
    uint32_t seed;
};

// Starts with the crack, lays the body, boom and tail over it from the first sample, then treats
// the sum as one sound. The closing order counts: saturation works on the full mix, the fade
// smooths the cut end, and normalizing last fixes the level whatever the layers added up to.
Samples gunShot(const ShotRecipe& r) {
    Samples out = noise(0.04f, r.seed);
    highPass(out, r.crackCutoff);
    exponentialDecay(out, 0.004f);

    Samples body = noise(r.seconds, r.seed + 1);
    lowPass(body, r.bodyCutoff);
    exponentialDecay(body, r.bodyHalfLife);
    mixInto(out, body, 0, 1.6f);

    Samples boom = chirp(r.boomHz * 2, r.boomHz, r.seconds);
    exponentialDecay(boom, r.bodyHalfLife * 1.5f);
    mixInto(out, boom, 0, r.boomLevel);

    Samples tail = noise(r.seconds, r.seed + 2);
    lowPass(tail, 700);
    fadeIn(tail, 0.01f);
    exponentialDecay(tail, r.tailHalfLife);
    mixInto(out, tail, 0, r.tailLevel);

    if (r.echoLevel > 0) {
        // Copied before it is mixed back in, so there is one repeat and no chain of them. The long
        // guns use this; a delay of 0.28 s at level 0.35 repeats the shot once, duller and
        // quieter.
        Samples echo = out;
        lowPass(echo, 1500);
        mixInto(out, echo, sampleCount(r.echoDelay), r.echoLevel);
    }
    // The echo starts late but is as long as the shot, so it runs past the end. The cut must come
    // before fadeOut(), or the clip would stop with a click.
    out.resize(sampleCount(r.seconds));
    saturate(out, 1.5f);
    fadeOut(out, 0.03f);
    normalize(out, 0.9f);
    return out;
}

Samples rocketLaunch() {
    // A short 0.3 s shot without echo serves as the ignition; the 1.2 s whoosh and roar mixed in
    // below lengthen the clip to their own length.
    Samples out = gunShot({0.3f, 1200, 1500, 60, 1.0f, 0.05f, 0.1f, 0.2f, 0, 0, 53});
    Samples whoosh = noise(1.2f, 59);
    bandPass(whoosh, 900, 0.7f);
    applyEnvelope(whoosh, {0.08f, 0.2f, 0.6f, 0.6f});
    mixInto(out, whoosh, 0, 1.5f);
    Samples roar = chirp(180, 70, 1.2f, Wave::Saw, 0.15f);
    lowPass(roar, 500);
    applyEnvelope(roar, {0.05f, 0.3f, 0.5f, 0.5f});
    mixInto(out, roar);
    fadeOut(out, 0.05f);
    normalize(out, 0.9f);
    return out;
}

// The snap of a bullet passing close by.
Samples rifleCrack() {
    Samples out = noise(0.15f, 61);
    // Two passes of the same filter cut the lows more steeply than one, which leaves a thin, dry
    // snap.
    highPass(out, 2500);
    highPass(out, 2500);
    exponentialDecay(out, 0.012f);
    Samples snap = sine(1600, 0.15f);
    exponentialDecay(snap, 0.01f);
    mixInto(out, snap, 0, 0.3f);
    fadeOut(out, 0.01f);
    normalize(out, 0.9f);
    return out;
}

// A helicopter's rotor, one second that loops: blade thumps twelve times a second over the turbine's
// whine. Every part repeats whole within the second, so the loop has no seam.
Samples rotorLoop() {
    constexpr int kThumps = 12;
    Samples out(sampleCount(1.f), 0.f);
    for (int k = 0; k < kThumps; ++k) {
        // Three noises take turns, so neighbouring blades differ. The 12 thumps hold that pattern
        // four times whole; a count not divisible by 3 would break it at the loop point.
        Samples thump = noise(0.07f, 200 + uint32_t(k % 3));
        lowPass(thump, 220);
        lowPass(thump, 220);
        fadeIn(thump, 0.004f);
        exponentialDecay(thump, 0.018f);
        fadeOut(thump, 0.01f);
        scale(thump, 6.f);  // the low-pass leaves little level
        mixInto(out, thump, sampleCount(float(k) / kThumps));
    }
    // The last thump starts at 11/12 s and lasts 0.07 s, ending near 0.987 s, so nothing audible
    // is cut at the seam.
    out.resize(sampleCount(1.f));
    // Both tones make whole cycles in the second, 880 and 55. A pitch such as 55.5 Hz would end
    // half a cycle off and click at each repeat.
    mixInto(out, sine(880, 1.f, 0.04f));
    mixInto(out, sine(55, 1.f, 0.12f));
    normalize(out, 0.8f);
    return out;
}

// Layers a low-passed noise body, a rumble gliding from 70 to 28 Hz that fades more slowly than
// the body, and a 0.06 s bright blast at the front. The body is scaled up before the others join,
// so their mix levels are set against its raised strength.
Samples explosion() {
    Samples out = noise(2.2f, 71);
    lowPass(out, 500);
    fadeIn(out, 0.004f);
    exponentialDecay(out, 0.3f);
    scale(out, 3.f);  // the low-pass leaves little level

    Samples rumble = chirp(70, 28, 2.2f);
    exponentialDecay(rumble, 0.45f);
    mixInto(out, rumble, 0, 0.8f);

    Samples blast = noise(0.06f, 73);
    highPass(blast, 1000);
    exponentialDecay(blast, 0.01f);
    mixInto(out, blast, 0, 0.8f);

    // Debris falling back: a few small crackles, fainter as they go.
    for (int k = 0; k < 8; ++k) {
        Samples crackle = noise(0.03f, 100 + k);
        highPass(crackle, 2000);
        exponentialDecay(crackle, 0.005f);
        // The crackles start from 0.2 s to 1.11 s, and their level falls from 0.25 to 0.075 at k =
        // 7. The factor reaches zero at k = 10, so a much longer loop would need a gentler slope.
        mixInto(out, crackle, sampleCount(0.2f + 0.13f * k), 0.25f * (1.f - 0.1f * k));
    }
    saturate(out, 2.f);
    fadeOut(out, 0.2f);
    normalize(out, 0.95f);
    return out;
}

// A whistle falling from 3400 to 1500 Hz with a weaker overtone that dies about twice as fast. The
// tones get short fade-ins, while the noise tick is mixed in afterwards and keeps its sharp edge.
Samples ricochet() {
    Samples out = chirp(3400, 1500, 0.7f);
    fadeIn(out, 0.003f);
    exponentialDecay(out, 0.15f);
    Samples overtone = chirp(5200, 2600, 0.5f, Wave::Sine, 0.3f);
    fadeIn(overtone, 0.003f);
    exponentialDecay(overtone, 0.08f);
    mixInto(out, overtone);
    Samples tick = noise(0.03f, 83);
    highPass(tick, 3000);
    exponentialDecay(tick, 0.004f);
    mixInto(out, tick, 0, 0.7f);
    fadeOut(out, 0.05f);
    normalize(out, 0.8f);
    return out;
}

// A bullet striking a body.
Samples hit() {
    Samples out = noise(0.2f, 89);
    lowPass(out, 900);
    lowPass(out, 900);
    exponentialDecay(out, 0.03f);
    Samples thump = chirp(180, 110, 0.2f);
    exponentialDecay(thump, 0.04f);
    mixInto(out, thump, 0, 0.8f);
    // Fades in the finished mix rather than one layer, so the noise and the thump both start
    // softly.
    fadeIn(out, 0.001f);
    fadeOut(out, 0.02f);
    normalize(out, 0.85f);
    return out;
}

// Metal on metal, for the parts of a reload.
Samples metalClick(float pitchHz, uint32_t seed) {
    Samples out = sine(pitchHz, 0.12f);
    exponentialDecay(out, 0.012f);
    // A ratio of 1.52 is no simple harmonic, which makes the pair sound like struck metal: 2400 Hz
    // is joined by 3648 Hz.
    Samples ring = sine(pitchHz * 1.52f, 0.12f, 0.6f);
    exponentialDecay(ring, 0.008f);
    mixInto(out, ring);
    Samples tick = noise(0.02f, seed);
    highPass(tick, 3000);
    exponentialDecay(tick, 0.003f);
    mixInto(out, tick, 0, 0.8f);
    fadeOut(out, 0.01f);
    // Left without normalizing, because reload() and grenadeThrow() mix it with other parts and
    // set the level of the whole.
    return out;
}

Samples reload() {
    Samples out = metalClick(2400, 91);
    Samples slide = noise(0.12f, 93);
    bandPass(slide, 2200, 2);
    applyEnvelope(slide, {0.02f, 0.03f, 0.8f, 0.05f});
    mixInto(out, slide, sampleCount(0.18f), 1.5f);
    mixInto(out, metalClick(1500, 95), sampleCount(0.5f), 1.2f);
    // The last click is over by 0.62 s, so this lengthens the clip with silence rather than
    // cutting it.
    out.resize(sampleCount(0.8f));
    fadeOut(out, 0.02f);
    normalize(out, 0.8f);
    return out;
}

Samples footsteps() {
    // A step uses two seeds, its own and the next one, so steps 97 and 99 share no noise and sound
    // like two feet.
    auto step = [](uint32_t seed) {
        Samples thud = noise(0.09f, seed);
        lowPass(thud, 350);
        lowPass(thud, 350);
        exponentialDecay(thud, 0.018f);
        Samples grit = noise(0.09f, seed + 1);
        highPass(grit, 2500);
        exponentialDecay(grit, 0.004f);
        mixInto(thud, grit, 0, 0.1f);
        fadeOut(thud, 0.01f);
        return thud;
    };
    Samples out;
    mixInto(out, step(97));
    mixInto(out, step(99), sampleCount(0.28f), 0.8f);
    // The second step falls at 0.28 s, which leaves 0.27 s to the end; played back to back, the
    // clip keeps an almost even pace.
    out.resize(sampleCount(0.55f));
    normalize(out, 0.7f);
    return out;
}

// A grenade leaving the hand: the pin's click and the swish of the throw.
Samples grenadeThrow() {
    Samples out = metalClick(3100, 151);
    Samples swish = noise(0.35f, 153);
    bandPass(swish, 900, 0.8f);
    applyEnvelope(swish, {0.12f, 0.08f, 0.5f, 0.12f});
    // The swish begins at 0.12 s, just as the 0.12 s click has run out, so the two are heard one
    // after the other.
    mixInto(out, swish, sampleCount(0.12f), 1.6f);
    fadeOut(out, 0.02f);
    normalize(out, 0.6f);
    return out;
}

// A shot heard from further off: the crack is lost first, then the body; what is left rolls on as an
// echo off the buildings.
Samples heardFar(Samples s, bool distant) {
    // The samples arrive by value, so filtering them leaves the caller's near shot intact for the
    // second distance and for the near clip.
    const float cutoff = distant ? 650.f : 1700.f;
    lowPass(s, cutoff);
    lowPass(s, cutoff);
    Samples echo = s;
    // The echo is duller than the sound it follows: 390 Hz against 650 when distant, 1020 against
    // 1700 otherwise.
    lowPass(echo, cutoff * 0.6f);
    mixInto(s, echo, sampleCount(distant ? 0.38f : 0.17f), distant ? 0.45f : 0.25f);
    fadeIn(s, distant ? 0.012f : 0.004f);  // a softer onset
    fadeOut(s, 0.08f);
    normalize(s, distant ? 0.5f : 0.7f);
    return s;
}

// --- where bullets land ----------------------------------------------------------------------------

// Stone, brick, concrete: a sharp chip and a dry crumble.
Samples hitConcrete() {
    Samples out = noise(0.25f, 161);
    bandPass(out, 2600, 0.9f);
    exponentialDecay(out, 0.012f);
    Samples thud = chirp(220, 120, 0.12f);
    exponentialDecay(thud, 0.02f);
    mixInto(out, thud, 0, 0.5f);
    for (int k = 0; k < 5; ++k) {
        Samples grit = noise(0.02f, 163 + uint32_t(k));
        highPass(grit, 3500);
        exponentialDecay(grit, 0.004f);
        // Five grains from 0.03 s to 0.17 s, sinking from level 0.35 to 0.14, make the crumble
        // after the chip.
        mixInto(out, grit, sampleCount(0.03f + 0.035f * float(k)), 0.35f * (1 - 0.15f * float(k)));
    }
    fadeOut(out, 0.02f);
    normalize(out, 0.8f);
    return out;
}

// Metal: a bright clang of a few out-of-tune partials.
Samples hitMetal() {
    Samples out = noise(0.02f, 171);
    highPass(out, 4000);
    exponentialDecay(out, 0.003f);
    // The upper partials stand at about 1.51, 2.11 and 2.73 times the lowest; whole multiples
    // would blend into one musical note.
    for (auto [hz, level] : {std::pair{1240.f, 1.f}, {1873.f, 0.6f}, {2617.f, 0.45f}, {3390.f, 0.3f}}) {
        Samples partial = sine(hz, 0.5f, level);
        // Lower partials ring a little longer: about 0.078 s at 1240 Hz against 0.073 s at 3390
        // Hz.
        exponentialDecay(partial, 0.07f + 10.f / hz);
        mixInto(out, partial);
    }
    fadeOut(out, 0.03f);
    normalize(out, 0.7f);
    return out;
}

// Wood: a hollow knock.
Samples hitWood() {
    Samples out = noise(0.18f, 181);
    bandPass(out, 750, 2.5f);
    exponentialDecay(out, 0.02f);
    // Raised before the body is mixed in; done afterwards, it would lift both layers and leave
    // their balance unchanged.
    scale(out, 2.5f);
    Samples body = chirp(340, 260, 0.18f);
    exponentialDecay(body, 0.025f);
    mixInto(out, body, 0, 0.6f);
    fadeOut(out, 0.02f);
    normalize(out, 0.75f);
    return out;
}

// Glass: a crack and falling shards.
Samples hitGlass() {
    Samples out = noise(0.05f, 191);
    highPass(out, 3000);
    exponentialDecay(out, 0.008f);
    // Pairs of pitch in Hz and start in seconds. The gaps are uneven so the shards do not fall in
    // rhythm, and the last one, at 0.3 s, stretches the 0.05 s crack into a clip of 0.45 s.
    const float shards[][2] = {{4200, 0.02f}, {5600, 0.07f}, {3700, 0.12f}, {6300, 0.17f}, {4900, 0.24f}, {3300, 0.3f}};
    for (const auto& shard : shards) {
        Samples ting = sine(shard[0], 0.15f, 0.5f);
        exponentialDecay(ting, 0.025f);
        mixInto(out, ting, sampleCount(shard[1]));
    }
    fadeOut(out, 0.03f);
    normalize(out, 0.65f);
    return out;
}

// Earth, grass, sand or snow: a dull puff.
Samples hitDirt() {
    Samples out = noise(0.22f, 201);
    lowPass(out, 700);
    exponentialDecay(out, 0.04f);
    scale(out, 3.f);
    Samples puff = noise(0.15f, 203);
    bandPass(puff, 1300, 0.8f);
    applyEnvelope(puff, {0.005f, 0.03f, 0.4f, 0.08f});
    mixInto(out, puff, 0, 0.6f);
    fadeOut(out, 0.02f);
    normalize(out, 0.7f);
    return out;
}

// Water: a splash and a few bubbles.
Samples hitWater() {
    Samples out = noise(0.4f, 211);
    bandPass(out, 1400, 0.7f);
    applyEnvelope(out, {0.008f, 0.06f, 0.4f, 0.25f});
    for (int k = 0; k < 4; ++k) {
        // The bubbles glide upwards, and later ones sit higher: the first goes from 420 to 900 Hz,
        // the fourth from 690 to 1350. The fourth ends at 0.31 s, inside the 0.4 s splash.
        Samples bubble = chirp(420.f + 90.f * float(k), 900.f + 150.f * float(k), 0.05f, Wave::Sine, 0.4f);
        fadeIn(bubble, 0.005f);
        fadeOut(bubble, 0.02f);
        mixInto(out, bubble, sampleCount(0.08f + 0.06f * float(k)));
    }
    fadeOut(out, 0.03f);
    normalize(out, 0.7f);
    return out;
}

// --- steps -----------------------------------------------------------------------------------------

// One footfall: a thud under a surface's own texture.
Samples footfall(float thudCutoff, float gritLevel, uint32_t seed) {
    Samples thud = noise(0.12f, seed);
    lowPass(thud, thudCutoff);
    lowPass(thud, thudCutoff);
    exponentialDecay(thud, 0.018f);
    // Makes up for the level lost in the two low-pass runs. It comes before the grit, so gritLevel
    // is set against the raised thud.
    scale(thud, 4.f);
    Samples grit = noise(0.12f, seed + 1);
    highPass(grit, 2500);
    exponentialDecay(grit, 0.01f);
    mixInto(thud, grit, 0, gritLevel);
    // Returned without a closing fade or normalizing: the step recipes may add their own layers
    // first and then finish the sound.
    return thud;
}

Samples stepHard() {
    Samples out = footfall(350, 0.12f, 221);
    fadeOut(out, 0.01f);
    normalize(out, 0.6f);
    return out;
}

// The common footfall with two short rings on top; they are mixed in before normalizing, so they
// do not push the step above its set level.
Samples stepMetal() {
    Samples out = footfall(300, 0.08f, 223);
    for (auto hz : {640.f, 1010.f}) {
        Samples ring = sine(hz, 0.12f, 0.3f);
        exponentialDecay(ring, 0.03f);
        mixInto(out, ring);
    }
    fadeOut(out, 0.01f);
    normalize(out, 0.6f);
    return out;
}

// Lower and with more grit than the hard step (250 Hz and 0.3 against 350 Hz and 0.12), and
// normalized to a lower level.
Samples stepSoft() {
    Samples out = footfall(250, 0.3f, 227);
    fadeOut(out, 0.01f);
    normalize(out, 0.45f);
    return out;
}

// Snow: the crunch of many small grains giving way.
Samples stepSnow() {
    Samples out = footfall(200, 0.05f, 229);
    for (int k = 0; k < 9; ++k) {
        Samples grain = noise(0.018f, 231 + uint32_t(k));
        // The band cycles through 2200, 2500 and 2800 Hz, so neighbouring grains differ in colour.
        bandPass(grain, 2200.f + 300.f * float(k % 3), 1.2f);
        exponentialDecay(grain, 0.004f);
        mixInto(out, grain, sampleCount(0.008f + 0.017f * float(k)), 0.9f);
    }
    // The last grain starts at 0.144 s and runs past the 0.12 s footfall, so the fade has to wait
    // until the grains are in.
    fadeOut(out, 0.01f);
    normalize(out, 0.55f);
    return out;
}

// --- ambience (8 s loops) --------------------------------------------------------------------------

constexpr float kAmbienceSeconds = 8;
// An extra second made on top of the 8: crossfadeLoop() gets it to blend the end into the
// beginning, so 9 s of sound give a loop of 8.
constexpr float kAmbienceCrossfade = 1;

// A city far below: a low rumble of traffic that swells and falls, a busier hiss in the middle.
Samples ambientCity() {
    const float made = kAmbienceSeconds + kAmbienceCrossfade;
    Samples out = noise(made, 241);
    lowPass(out, 220);
    lowPass(out, 220);
    scale(out, 6.f);
    // The swell rates in these loops, times 8 s, come to whole numbers (0.25 gives 2, 0.375 gives
    // 3), so the loudness is at the same point of its swing at the end as at the start. Keep that
    // when changing a rate.
    swell(out, 0.25f, 0.35f);
    Samples hiss = noise(made, 243);
    bandPass(hiss, 900, 0.6f);
    swell(hiss, 0.375f, 0.5f, 1.3f);
    mixInto(out, hiss, 0, 0.25f);
    // Done after all layers are mixed, so one blend covers the whole sound, and before
    // normalizing, as blending can change the level.
    crossfadeLoop(out, kAmbienceCrossfade);
    normalize(out, 0.5f);
    return out;
}

// Wind: a deep rush in gusts with a thin whistle over it.
Samples ambientWind() {
    const float made = kAmbienceSeconds + kAmbienceCrossfade;
    Samples out = noise(made, 251);
    bandPass(out, 420, 0.7f);
    swell(out, 0.125f, 0.7f);
    swell(out, 0.5f, 0.25f, 0.7f);
    Samples whistle = noise(made, 253);
    bandPass(whistle, 1250, 6);
    swell(whistle, 0.375f, 0.9f, 2.1f);
    mixInto(out, whistle, 0, 0.6f);
    crossfadeLoop(out, kAmbienceCrossfade);
    normalize(out, 0.5f);
    return out;
}

// On the roofs: the city below, the wind up here (made from the other two, not made again).
Samples ambientRooftop(const Samples& city, const Samples& wind) {
    // Both inputs are finished loops of the same length, so their sum loops too and needs no
    // crossfade of its own.
    Samples out = city;
    mixInto(out, wind, 0, 0.6f);
    normalize(out, 0.5f);
    return out;
}

// --- voices ------------------------------------------------------------------------------------------

// Formants of a few vowels, for a man's voice.
const Formant kVowelA[] = {{730, 1, 6}, {1090, 0.5f, 8}, {2440, 0.25f, 10}};
const Formant kVowelE[] = {{530, 1, 6}, {1840, 0.45f, 9}, {2480, 0.3f, 10}};
const Formant kVowelO[] = {{570, 1, 6}, {840, 0.6f, 8}, {2410, 0.2f, 10}};
const Formant kVowelU[] = {{300, 1, 5}, {870, 0.35f, 8}, {2240, 0.15f, 10}};

// A vowel sung by a buzz gliding from startHz to endHz, with a breathy "h" in front when `aspirated`.
Samples voice(std::span<const Formant> vowel, float startHz, float endHz, float seconds, const Envelope& env,
              bool aspirated, uint32_t seed) {
    // A saw wave is rich in overtones, which gives the formant filters something to shape at each
    // of their frequencies; a plain sine would leave most of them nothing to pass.
    Samples buzz = chirp(startHz, endHz, seconds, Wave::Saw);
    mixInto(buzz, noise(seconds, seed, 0.15f));
    Samples vowelSound = formants(buzz, vowel);
    applyEnvelope(vowelSound, env);
    Samples out;
    size_t vowelStart = 0;
    if (aspirated) {
        Samples h = noise(0.08f, seed + 1);
        bandPass(h, 1800, 1);
        applyEnvelope(h, {0.01f, 0.02f, 0.8f, 0.04f});
        mixInto(out, h, 0, 0.5f);
        // The vowel enters at 0.04 s, halfway through the 0.08 s breath, so the two overlap
        // without a gap. Without a breath it starts at sample 0.
        vowelStart = sampleCount(0.04f);
    }
    mixInto(out, vowelSound, vowelStart);
    saturate(out, 1.2f);
    normalize(out, 0.85f);
    return out;
}

// --- interface ---------------------------------------------------------------------------------------

Samples click() {
    Samples out = sine(1900, 0.06f);
    exponentialDecay(out, 0.007f);
    Samples tick = noise(0.01f, 101);
    highPass(tick, 5000);
    exponentialDecay(tick, 0.002f);
    mixInto(out, tick, 0, 0.5f);
    fadeOut(out, 0.005f);
    normalize(out, 0.6f);
    return out;
}

// The smaller sibling of click(): shorter, higher and quieter, as it suits a sound that repeats
// quickly.
Samples typingTick() {
    Samples out = sine(2700, 0.035f);
    exponentialDecay(out, 0.004f);
    Samples tick = noise(0.01f, 103);
    highPass(tick, 6000);
    exponentialDecay(tick, 0.0015f);
    mixInto(out, tick, 0, 0.6f);
    fadeOut(out, 0.004f);
    normalize(out, 0.45f);
    return out;
}

Samples coin() {
    // Two notes a fourth apart, about 988 Hz and 1319 Hz; the short first one leads into the long,
    // ringing second.
    const float b5 = midiToHz(83), e6 = midiToHz(88);
    Samples first = tone(Wave::Square, b5, 0.09f, 0.35f);
    mixInto(first, sine(b5, 0.09f));
    lowPass(first, 5000);
    applyEnvelope(first, {0.002f, 0.02f, 0.6f, 0.01f});
    Samples second = tone(Wave::Square, e6, 0.46f, 0.2f);
    lowPass(second, 4000);
    mixInto(second, sine(e6, 0.46f));
    fadeIn(second, 0.002f);
    exponentialDecay(second, 0.12f);
    fadeOut(second, 0.05f);
    Samples out = first;
    // Placed at the exact sample where the first note ends. The first note's envelope and the
    // second's fade-in keep that join from clicking.
    mixInto(out, second, first.size());
    normalize(out, 0.7f);
    return out;
}

// --- music -------------------------------------------------------------------------------------------

Samples pad(float hz, float seconds, float velocity) {
    // The tone is made this much longer than its note, and the envelope ends with the same figure,
    // so chords overlap while one dies away and the next swells.
    const float ring = 0.4f;
    Samples out = tone(Wave::Triangle, hz, seconds + ring, velocity);
    // The second tone lies 0.5 % higher: at 220 Hz it is 1.1 Hz off and beats about once a second.
    mixInto(out, tone(Wave::Triangle, hz * 1.005f, seconds + ring, velocity * 0.6f));  // slight detune
    applyEnvelope(out, {0.15f, 0.2f, 0.8f, ring});
    return out;
}

// The instruments share the parameters pitch, length and velocity, so a Track can hold one or
// another of them.
Samples bass(float hz, float seconds, float velocity) {
    Samples out = tone(Wave::Saw, hz, seconds, velocity);
    lowPass(out, 400);
    applyEnvelope(out, {0.005f, 0.1f, 0.6f, 0.05f});
    return out;
}

Samples pluck(float hz, float seconds, float velocity) {
    // Rings for 0.25 s past its written length, so a quick run of notes flows together instead of
    // being chopped.
    Samples out = sine(hz, seconds + 0.25f, velocity);
    mixInto(out, tone(Wave::Triangle, hz * 2, seconds + 0.25f, velocity * 0.3f));
    fadeIn(out, 0.002f);
    exponentialDecay(out, 0.08f);
    fadeOut(out, 0.01f);
    return out;
}

// Pitch and length are unnamed because they are not used; they are there to match the other
// instruments. That is why the loops may pass a pitch of 0.
Samples hat(float, float, float velocity) {
    Samples out = noise(0.05f, 107, velocity);
    highPass(out, 7000);
    fadeIn(out, 0.0005f);
    exponentialDecay(out, 0.008f);
    fadeOut(out, 0.005f);
    return out;
}

// Serves as kick and tom by pitch alone: 130 Hz falls to 45.5, 180 Hz to 63. The note's length is
// ignored, and the hit lasts 0.3 s.
Samples drum(float hz, float, float velocity) {
    Samples out = chirp(hz, hz * 0.35f, 0.3f, Wave::Sine, velocity);
    exponentialDecay(out, 0.06f);
    fadeOut(out, 0.02f);
    return out;
}

// Calm loop for the menus: A minor, F, C, G, two beats each, at 120 beats a minute (4 s).
Samples menuMusic() {
    // MIDI note numbers. The chords are turned so that each voice moves two semitones at most from
    // one chord to the next, while the roots below are given to the bass.
    const int chords[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const int roots[4] = {45, 41, 48, 43};
    Track padTrack{pad, {}, 0.35f}, bassTrack{bass, {}, 0.5f}, arpTrack{pluck, {}, 0.25f};
    Track hatTrack{hat, {}, 0.12f}, kickTrack{drum, {}, 0.5f};
    for (int c = 0; c < 4; ++c) {
        // Note times are in beats, not seconds: chord c starts at beat 2c, and four chords fill
        // the 8 beats passed to renderLoop().
        float at = 2.f * c;
        for (int n : chords[c]) padTrack.notes.push_back({at, 2, midiToHz(n), 1});
        bassTrack.notes.push_back({at, 0.9f, midiToHz(roots[c]), 1});
        bassTrack.notes.push_back({at + 1, 0.9f, midiToHz(roots[c]), 0.8f});
        // Runs through the chord's three notes and back to the first, an octave up (+12), one each
        // half beat.
        for (int e = 0; e < 4; ++e) arpTrack.notes.push_back({at + 0.5f * e, 0.5f, midiToHz(chords[c][e % 3] + 12), 1});
        kickTrack.notes.push_back({at, 0.5f, 130, 1});
        hatTrack.notes.push_back({at + 0.5f, 0.25f, 0, 1});
        hatTrack.notes.push_back({at + 1.5f, 0.25f, 0, 0.8f});
    }
    const Track tracks[] = {padTrack, bassTrack, arpTrack, hatTrack, kickTrack};
    Samples out = renderLoop(tracks, 120, 8);
    normalize(out, 0.8f);
    return out;
}

// Tense loop for missions: D minor then B flat over a pulsing bass and toms, 100 beats a minute (4.8 s).
Samples missionMusic() {
    Track padTrack{pad, {}, 0.3f}, bassTrack{bass, {}, 0.55f}, tomTrack{drum, {}, 0.45f}, hatTrack{hat, {}, 0.08f};
    for (int n : {50, 53, 57}) padTrack.notes.push_back({0, 4, midiToHz(n), 1});
    for (int n : {46, 50, 53}) padTrack.notes.push_back({4, 4, midiToHz(n), 1});
    for (int e = 0; e < 16; ++e) {
        // D for the first four beats, B flat up to beat 7, then C for the last two notes, a step
        // that leads back up to the D at the loop's start.
        int root = e < 8 ? 38 : (e < 14 ? 34 : 36);
        bassTrack.notes.push_back({0.5f * e, 0.4f, midiToHz(root), e % 2 ? 0.7f : 1.f});
    }
    for (float b : {0.f, 1.5f, 3.f, 4.f, 5.5f, 7.f, 7.5f}) tomTrack.notes.push_back({b, 0.5f, 180, 1});
    // Four hits to a beat over 8 beats. The third of each four, on the half beat, is at full
    // strength and the others at half.
    for (int s = 0; s < 32; ++s) hatTrack.notes.push_back({0.25f * s, 0.25f, 0, s % 4 == 2 ? 1.f : 0.5f});
    const Track tracks[] = {padTrack, bassTrack, tomTrack, hatTrack};
    Samples out = renderLoop(tracks, 100, 8);
    normalize(out, 0.8f);
    return out;
}

}  // namespace recipes

eng::AudioClipPtr clip(const char* name, eng::synth::Samples samples) {
    return eng::AudioClip::fromFloats(name, std::move(samples));
}

// A gun's shot as heard near and from further off.
void addGunShot(SoundBank& b, GunSound gun, const char* name, eng::synth::Samples near) {
    const std::string base(name);
    const size_t i = size_t(gun);
    // The far and distant versions are made while `near` is still whole; the near clip takes the
    // samples by move and so has to come last.
    b.farShots[i] = clip((base + "Far").c_str(), recipes::heardFar(near, false));
    b.distantShots[i] = clip((base + "Distant").c_str(), recipes::heardFar(near, true));
    b.gunShots[i] = clip(name, std::move(near));
}

// Runs the jobs on up to four threads, each job taken by the first thread free. Every job fills
// slots of its own, and the recipes share nothing, so the clips come out as they would one by one.
void runOnFewThreads(const std::vector<std::function<void()>>& jobs) {
    // hardware_concurrency() may return 0 when it cannot tell; the clamp turns that into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one thread. At the end the threads step past
        // the last index and stop, so no lock is needed.
        for (size_t i; (i = next++) < jobs.size();) jobs[i]();
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    // The calling thread works too, which is why the helpers are counted from 1. With a single
    // thread there are no helpers and the jobs run here in order.
    work();
    // The helpers use `next`, `jobs` and `work` by reference, so they must be finished before this
    // function returns. It also means that the clips are complete for the caller.
    for (std::thread& t : helpers) t.join();
}
}  // namespace

// Touches nothing but its own bank and takes no Application, which lets startBuilding() run it on
// another thread.
SoundBank SoundBank::build() {
    SoundBank b;
    const auto gunShot = [&b](GunSound gun, const char* name, recipes::ShotRecipe params) {
        // The job runs after this lambda has returned, so it keeps copies of the gun, name and
        // recipe and refers only to the bank, which outlives the jobs.
        return [&b, gun, name, params] { addGunShot(b, gun, name, recipes::gunShot(params)); };
    };
    const auto one = [](eng::AudioClipPtr& slot, const char* name, eng::synth::Samples (*recipe)()) {
        // Keeps a reference to the slot itself, so the slot must stay where it is until the jobs
        // are done.
        return [&slot, name, recipe] { slot = clip(name, recipe()); };
    };
    // Sized before the jobs start: three of them write elements by index, perhaps at the same
    // time, and growing the vector then would move the elements under them.
    b.alertShouts.resize(3);
    // The longest clips first, so that no thread is left with a long one at the end.
    runOnFewThreads({
        one(b.menuMusic, "MenuMusic", recipes::menuMusic),
        one(b.missionMusic, "MissionMusic", recipes::missionMusic),
        [&b] {
            // One job for three clips, because the rooftop needs both the city and the wind
            // finished; as separate jobs they would have to wait for one another.
            const eng::synth::Samples city = recipes::ambientCity(), wind = recipes::ambientWind();
            b.ambiences[size_t(Ambience::City)] = clip("AmbientCity", city);
            b.ambiences[size_t(Ambience::Rooftop)] = clip("AmbientRooftop", recipes::ambientRooftop(city, wind));
            b.ambiences[size_t(Ambience::Wind)] = clip("AmbientWind", wind);
        },
        one(b.rotor, "Rotor", recipes::rotorLoop),
        gunShot(GunSound::Pistol, "PistolShot", {0.4f, 3200, 2500, 140, 0.7f, 0.03f, 0.08f, 0.25f, 0, 0, 11}),
        gunShot(GunSound::SMG, "SmgShot", {0.45f, 3000, 2700, 125, 0.6f, 0.025f, 0.07f, 0.22f, 0, 0, 17}),
        gunShot(GunSound::Rifle, "RifleShot", {0.6f, 2600, 2000, 110, 0.8f, 0.04f, 0.12f, 0.3f, 0, 0, 23}),
        gunShot(GunSound::Shotgun, "ShotgunShot", {0.7f, 1800, 1500, 85, 1.0f, 0.06f, 0.15f, 0.35f, 0, 0, 37}),
        gunShot(GunSound::Sniper, "SniperShot", {1.3f, 2200, 2200, 70, 1.0f, 0.05f, 0.25f, 0.35f, 0.28f, 0.35f, 41}),
        gunShot(GunSound::Marksman, "MarksmanShot", {1.1f, 2500, 2400, 88, 0.9f, 0.045f, 0.2f, 0.3f, 0.22f, 0.3f, 43}),
        [&b] { addGunShot(b, GunSound::RocketLaunch, "RocketLaunch", recipes::rocketLaunch()); },
        [&b] { addGunShot(b, GunSound::Throw, "GrenadeThrow", recipes::grenadeThrow()); },
        one(b.explosion, "Explosion", recipes::explosion),
        one(b.rifleCrack, "RifleCrack", recipes::rifleCrack),
        one(b.ricochet, "Ricochet", recipes::ricochet),
        one(b.hits[size_t(Surface::Flesh)], "Hit", recipes::hit),
        one(b.hits[size_t(Surface::Concrete)], "HitConcrete", recipes::hitConcrete),
        one(b.hits[size_t(Surface::Metal)], "HitMetal", recipes::hitMetal),
        one(b.hits[size_t(Surface::Wood)], "HitWood", recipes::hitWood),
        one(b.hits[size_t(Surface::Glass)], "HitGlass", recipes::hitGlass),
        one(b.hits[size_t(Surface::Dirt)], "HitDirt", recipes::hitDirt),
        one(b.hits[size_t(Surface::Water)], "HitWater", recipes::hitWater),
        one(b.steps[size_t(StepSound::Hard)], "StepHard", recipes::stepHard),
        one(b.steps[size_t(StepSound::Metal)], "StepMetal", recipes::stepMetal),
        one(b.steps[size_t(StepSound::Soft)], "StepSoft", recipes::stepSoft),
        one(b.steps[size_t(StepSound::Snow)], "StepSnow", recipes::stepSnow),
        one(b.click, "Click", recipes::click),
        one(b.typingTick, "TypingTick", recipes::typingTick),
        one(b.coin, "Coin", recipes::coin),
        one(b.reload, "Reload", recipes::reload),
        one(b.footsteps, "Footsteps", recipes::footsteps),
        [&b] { b.hurtGrunt = clip("HurtGrunt", recipes::voice(recipes::kVowelU, 140, 105, 0.28f, {0.01f, 0.05f, 0.7f, 0.12f}, false, 109)); },
        [&b] { b.deathCry = clip("DeathCry", recipes::voice(recipes::kVowelA, 230, 85, 1.0f, {0.03f, 0.2f, 0.7f, 0.5f}, true, 113)); },
        [&b] { b.alertShouts[0] = clip("AlertShout1", recipes::voice(recipes::kVowelE, 190, 150, 0.45f, {0.02f, 0.08f, 0.8f, 0.15f}, true, 127)); },
        [&b] { b.alertShouts[1] = clip("AlertShout2", recipes::voice(recipes::kVowelA, 210, 160, 0.4f, {0.02f, 0.08f, 0.8f, 0.12f}, true, 131)); },
        [&b] { b.alertShouts[2] = clip("AlertShout3", recipes::voice(recipes::kVowelO, 160, 210, 0.5f, {0.03f, 0.1f, 0.8f, 0.15f}, false, 137)); },
    });
    // Only now, with the jobs done, are the source slots filled; copied earlier, these would be
    // empty. Both lines share an existing clip rather than make a second one.
    b.hit = b.hits[size_t(Surface::Flesh)];
    b.hits[size_t(Surface::Snow)] = b.hits[size_t(Surface::Dirt)];
    return b;
}

namespace {
// The bank being made on a worker thread since the run started (SoundBank::startBuilding).
struct SoundBankInTheMaking {
    // A future from std::async waits in its destructor, so dropping this while the bank is still
    // being made blocks until the work ends.
    std::future<SoundBank> bank;
};
}  // namespace

// May be called again without harm: a finished bank or a build already under way makes it return
// without starting another.
void SoundBank::startBuilding(eng::Application& app) {
    if (app.runState<SoundBank>().click) return;
    std::future<SoundBank>& pending = app.runState<SoundBankInTheMaking>().bank;
    if (!pending.valid()) pending = std::async(std::launch::async, build);
}

const SoundBank& SoundBank::of(eng::Application& app) {
    SoundBank& bank = app.runState<SoundBank>();
    if (!bank.click) {
        std::future<SoundBank>& pending = app.runState<SoundBankInTheMaking>().bank;
        // get() waits for the worker if it is still busy, and rethrows what it threw. It also
        // leaves the future invalid, but by then `click` is set, so neither this method nor
        // startBuilding() looks for it again.
        bank = pending.valid() ? pending.get() : build();
    }
    return bank;
}

// Lists the clips themselves, not the slots. `hit` goes in before the surface hits, so the check
// against the list so far drops the flesh slot, and the shared snow and earth clip goes in once.
std::vector<eng::AudioClipPtr> SoundBank::all() const {
    std::vector<eng::AudioClipPtr> out;
    for (const auto* set : {&gunShots, &farShots, &distantShots}) out.insert(out.end(), set->begin(), set->end());
    for (const auto& c : {rifleCrack, explosion, rotor, ricochet, hit, click, typingTick, coin, reload, footsteps, hurtGrunt,
                          deathCry})
        out.push_back(c);
    // Flesh is "Hit" and snow sounds as earth: each clip once.
    for (const auto& c : hits)
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    out.insert(out.end(), steps.begin(), steps.end());
    out.insert(out.end(), ambiences.begin(), ambiences.end());
    out.insert(out.end(), alertShouts.begin(), alertShouts.end());
    out.push_back(menuMusic);
    out.push_back(missionMusic);
    return out;
}

eng::AudioClipPtr SoundBank::find(std::string_view name) const {
    // The list is put together again on each call and searched in order, so the first clip of that
    // name wins. Empty slots of a bank not yet built are passed over, and an unknown name gives
    // nullptr.
    for (auto& c : all())
        if (c && c->name() == name) return c;
    return nullptr;
}

}  // namespace game
