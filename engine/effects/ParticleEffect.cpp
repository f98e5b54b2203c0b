/*
 * Emits particles and moves them through their lives. play() restarts the emission clock and fires
 * the bursts due at once; after that, LateUpdate() passes the frame time to simulate(), which
 * first ages and moves the living particles and then emits what the bursts and the rate owe for
 * the same span. All emission goes through emit(), which applies the particle limit.
 */
#include "engine/effects/ParticleEffect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Application.hpp"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

float draw(std::mt19937& rng, Range r) {
    // An empty or reversed range gives its lower bound, since the distribution needs min <= max.
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng);
}

// Where a new particle starts and which way it flies, in the effect object's space.
void spawnPoint(const EmitterSettings& s, std::mt19937& rng, Vec3& position, Vec3& direction) {
    auto unit = [&] { return std::uniform_real_distribution<float>(0.f, 1.f)(rng); };
    switch (s.shape) {
        case EmitterShape::Cone: {
            float cosMax = std::cos(glm::radians(std::clamp(s.coneAngle, 0.f, 90.f)));
            // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap;
            // even angles would crowd around the axis. An angle of 0 leaves straight ahead only.
            float cosT = cosMax + (1 - cosMax) * unit();
            float sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
            float phi = kTwoPi * unit();
            direction = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
            // The root evens out the disc: a draw of 0.25 gives half the radius, which encloses a
            // quarter of the area. The cube root in the sphere does the same for volume.
            float r = s.radius * std::sqrt(unit());
            float psi = kTwoPi * unit();
            position = {r * std::cos(psi), r * std::sin(psi), 0};
            return;
        }
        case EmitterShape::Sphere: {
            float z = 2 * unit() - 1;
            float phi = kTwoPi * unit();
            float xy = std::sqrt(std::max(0.f, 1 - z * z));
            direction = {xy * std::cos(phi), xy * std::sin(phi), z};
            position = direction * (s.radius * std::cbrt(unit()));
            return;
        }
        case EmitterShape::Box:
            position = (Vec3(unit(), unit(), unit()) - 0.5f) * s.boxSize;
            direction = kForward;
            return;
    }
}

}  // namespace

void ParticleEffect::Awake() { rng_.seed(uint32_t(app().random().engine()())); }

void ParticleEffect::OnEnable() {
    if (settings.playOnAwake) playSelf();
}

void ParticleEffect::OnDisable() {
    emitting_ = false;
    particles_.clear();
}

std::vector<ParticleEffect*> ParticleEffect::family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().getComponentsInChildren<ParticleEffect>(/*includeInactive=*/true);
}

void ParticleEffect::play(bool withChildren) {
    if (!gameObject().activeInHierarchy()) return;
    // Children that are inactive are left out here, whereas stop() and clear() reach them too.
    for (ParticleEffect* e : family(withChildren))
        if (e->gameObject().activeInHierarchy()) e->playSelf();
}

void ParticleEffect::playSelf() {
    emitting_ = true;
    playbackTime_ = 0;
    rateCarry_ = 0;
    playedInFrame_ = time().frameCount;
    // These bursts must leave here, because emitBursts() excludes the start of its span and would
    // miss time 0.
    for (const auto& b : settings.bursts)
        if (b.time <= 0) emit(b.count);
}

void ParticleEffect::stop(bool withChildren, bool clearParticles) {
    for (ParticleEffect* e : family(withChildren)) {
        e->emitting_ = false;
        if (clearParticles) e->particles_.clear();
    }
}

void ParticleEffect::clear(bool withChildren) {
    for (ParticleEffect* e : family(withChildren)) e->particles_.clear();
}

void ParticleEffect::emit(int count) {
    const Transform& t = transform();
    bool world = settings.space == SimulationSpace::World;
    Vec3 origin = world ? t.position() : Vec3(0);
    Quat rotation = world ? t.rotation() : identityQuat();
    // Particles beyond the limit are dropped, not emitted later.
    for (int i = 0; i < count && int(particles_.size()) < settings.maxParticles; ++i) {
        Vec3 local{0.f}, direction = kForward;
        spawnPoint(settings, rng_, local, direction);
        Particle p;
        p.position = origin + rotation * local;
        p.velocity = rotation * direction * draw(rng_, settings.speed);
        // The lower bound keeps simulate() from dividing an age by a zero lifetime.
        p.lifetime = std::max(1e-3f, draw(rng_, settings.lifetime));
        p.startSize = p.size = draw(rng_, settings.size);
        p.color = settings.startColor;
        particles_.push_back(p);
    }
}

// Checks the bursts of each cycle the span touches. With a looping duration of 5 and a burst at 1,
// the span 5.9 to 6.1 lies in cycle 1, where the burst falls at 5 + 1 = 6 and fires. The half-open
// span keeps a burst on the border of two steps from firing twice.
void ParticleEffect::emitBursts(float from, float to) {
    float cycle = std::max(settings.duration, 1e-3f);
    int firstCycle = settings.loop ? int(std::floor(from / cycle)) : 0;
    int lastCycle = settings.loop ? int(std::floor(to / cycle)) : 0;
    for (int c = firstCycle; c <= lastCycle; ++c)
        for (const auto& b : settings.bursts) {
            if (b.time > cycle) continue;
            float at = float(c) * cycle + b.time;
            if (from < at && at <= to) emit(b.count);
        }
}

void ParticleEffect::simulate(float seconds) {
    if (seconds <= 0) return;
    Vec3 gravity = -kUp * (settings.gravity * kGravity);
    // Local particles live in the object's space, so world-down has to be turned into it.
    if (settings.space == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    for (auto& p : particles_) p.age += seconds;
    // Expired particles go before the update, so life stays below 1 in the size and colour blends.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (auto& p : particles_) {
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        float life = p.age / p.lifetime;
        p.size = p.startSize * (1 + (settings.endSizeScale - 1) * life);
        p.color = glm::mix(settings.startColor, settings.endColor, life);
    }

    if (!emitting_) return;
    float from = playbackTime_;
    float to = from + seconds;
    bool ends = !settings.loop && to >= settings.duration;
    // The last step counts only up to the duration: from 4.9 with 0.3 s and a duration of 5, the
    // rate gets 0.1 s. The maximum keeps the clock from running back if the duration was shortened
    // meanwhile.
    if (ends) to = std::max(from, settings.duration);
    emitBursts(from, to);
    rateCarry_ += settings.rateOverTime * (to - from);
    // Whole particles leave and the fraction waits: at 10 per second and steps of 0.04 s the carry
    // goes 0.4, 0.8, 1.2, then one leaves and 0.2 stays.
    int due = int(std::floor(rateCarry_));
    rateCarry_ -= float(due);
    emit(due);
    playbackTime_ = to;
    if (ends) emitting_ = false;
}

void ParticleEffect::LateUpdate() {
    if (playedInFrame_ == time().frameCount) return;
    simulate(settings.unscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

}  // namespace eng
