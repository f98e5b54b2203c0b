#pragma once
// Particle effects: cash and gold bursts, the level-up sparkle, the snow, explosions and fire. An
// effect emits particles by a rate and by bursts over its duration (once, or looping), and simulates
// them (speed, spread, gravity, size and colour over their life) in LateUpdate by the scaled frame
// time, or by real time if it ignores the time scale. Particles are plain data the renderer draws.
//
// Rules:
//   - play() starts the emission cycle from its beginning (bursts at time 0 leave at once); it does
//     nothing on an inactive object. The time of the frame it is called in is not simulated.
//   - stop() ends the emission; particles already out live their lives. stop(.., true) also clears them.
//   - isPlaying() holds while the effect emits or has live particles; isEmitting() only for the first.
//   - A non-looping effect stops emitting after its duration.
//   - With `playOnAwake` the effect plays whenever its object becomes active; switching it off clears it.
//   - play / stop / clear act on the effects of the child objects too unless told otherwise.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {

struct Range {
    float min = 0, max = 0;
    Range() = default;
    Range(float v) : min(v), max(v) {}  // a single value
    Range(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into the emission cycle
    int count = 10;
};

enum class EmitterShape {
    Cone,    // from a disc of `radius`, within `coneAngle` of the object's forward axis
    Sphere,  // from inside a ball of `radius`, outwards
    Box,     // from inside `boxSize` centred on the object, along its forward axis
};

enum class SimulationSpace { World, Local };

struct EmitterSettings {
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    Range lifetime{5};
    Range speed{5};
    Range size{1};
    float endSizeScale = 1;  // size at the end of life, as a share of the start size
    Vec4 startColor{1, 1, 1, 1};
    Vec4 endColor{1, 1, 1, 1};
    EmitterShape shape = EmitterShape::Cone;
    float coneAngle = 25;  // degrees off the axis
    float radius = 1;
    Vec3 boxSize{1, 1, 1};
    float gravity = 0;  // multiples of 9.81 units/s^2, downwards
    SimulationSpace space = SimulationSpace::World;
    bool unscaledTime = false;
};

struct Particle {
    Vec3 position;  // world space, or the effect object's space for a local effect
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Vec4 color{1, 1, 1, 1};
};

class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(EmitterSettings s) : settings(std::move(s)) {}

    EmitterSettings settings;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, bool clearParticles = false);
    void clear(bool withChildren = true);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    float playbackTime() const { return playbackTime_; }  // seconds since play
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    // Advances the effect by `seconds` (LateUpdate calls it with the frame time).
    void simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<ParticleEffect*> family(bool withChildren);
    void playSelf();
    void emit(int count);
    void emitBursts(float from, float to);  // bursts with times in (from, to] of playback time

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float playbackTime_ = 0;
    float rateCarry_ = 0;      // fraction of a particle owed by the rate
    long playedInFrame_ = -1;  // the frame play() was called in, not simulated
    std::mt19937 rng_;
};

}  // namespace eng
