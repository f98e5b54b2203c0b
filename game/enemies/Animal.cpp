#include "game/enemies/Animal.hpp"

#include <cmath>
#include <functional>
#include <random>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

namespace {

constexpr float kCrossFadeSeconds = 0.3f;
constexpr int kWalkableArea = 1;  // area mask 1: the walkable ground

eng::Vec3 insideUnitSphere(eng::Random& random) {
    for (;;) {
        eng::Vec3 p(random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1) return p;
    }
}

int randomIndex(eng::Random& random, size_t count) { return random.range(0, int(count)); }

// A stream of the animal's own, repeatable from the run's seed: it reads the run's next draw without
// taking it, and mixes in the animal's name, so wildlife changes nothing in how the enemies play.
eng::Random ownStream(eng::Random& run, const std::string& name) {
    std::mt19937_64 peek = run.engine();
    uint64_t z = peek() ^ std::hash<std::string>{}(name);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;  // splitmix64's finish: near seeds start far apart
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return eng::Random(z ^ (z >> 31));
}

}  // namespace

float Animal::speedOf(Animals species) {
    switch (species) {
        case Animals::Bear:
        case Animals::Rhino:
            return 1;
        case Animals::Deer:
            return 0.4f;
        case Animals::Rabit:
            return 0.35f;
    }
    return 1;
}

void Animal::Start() {
    random_ = ownStream(app().random(), name());
    const std::string series = prefs().getString("CurrentSeries");
    if (series == "rifle")
        walkRadius = 30;
    else if (series == "shotgun")
        walkRadius = 15;
    if (!agent) agent = gameObject().getComponent<eng::NavMeshAgent>();
    if (agent) agent->updateRotation = true;
    if (!player) player = app().findWithTag("Player");
    if (!anim) anim = gameObject().getComponent<eng::ClipPlayer>();
    if (TypeOfAnimal == Animals::Deer && !Mats.empty() && Skin) {
        const AnimalSkin& skin = Mats[size_t(randomIndex(random_, Mats.size()))];
        Skin->color = skin.color;
        Skin->material = skin.material;
    }
    startRoutine(RandomWalk(), "RandomWalk");
}

eng::Vec3 Animal::GetRandomPos() {
    eng::Vec3 p = insideUnitSphere(random_) * walkRadius;
    const std::string series = prefs().getString("CurrentSeries");
    const eng::Vec3 here = transform().position();
    if (series == "rifle") {
        p += here;
    } else if (series == "shotgun") {
        const eng::Vec3 centre = player ? player->transform().position() : here;
        const float d = eng::distance(centre, here);
        eng::logMessage("Distance : {}", d);
        if (d > 40) {
            walkRadius = 25;
            p += centre;
        } else {
            walkRadius = 15;
            p += here;
        }
    }
    eng::logMessage("Getting pos again ");
    return eng::Navigation::of(app()).nearestPointOrInfinity(p, walkRadius, kWalkableArea);
}

// A draw with no mesh in reach is drawn again at once, a few times, then again next frame: an animal
// whose roaming circle holds no mesh must not hang the frame.
eng::Routine Animal::RandomWalk() {
    for (;;) {
        int tries = 0;
        currTarget = GetRandomPos();
        while (std::isinf(currTarget.x) && ++tries < kTargetTries) currTarget = GetRandomPos();
        if (!std::isinf(currTarget.x)) break;
        co_await eng::nextFrame();
    }
    if (agent) agent->setDestination(currTarget);
    indexOfIdle = randomIndex(random_, idleAnim.size());
    indexOfWalk = randomIndex(random_, walkAnim.size());
    co_await eng::wait(kStandSeconds);
    isStop = false;
}

void Animal::playLooped(const std::vector<std::string>& clips, int index) {
    if (!anim || index < 0 || index >= int(clips.size())) return;
    const std::string& clip = clips[size_t(index)];
    if (anim->isPlaying(clip)) return;
    anim->clip = clip;
    anim->crossFade(clip, kCrossFadeSeconds);
}

void Animal::Update() {
    if (dead) return;
    if (isStop) {
        playLooped(idleAnim, indexOfIdle);
        if (agent) {
            agent->acceleration = 60;
            agent->speed = 0;
        }
        return;
    }
    playLooped(walkAnim, indexOfWalk);
    if (!agent) return;
    agent->acceleration = 2;
    agent->speed = speedOf(TypeOfAnimal);
    if (agent->remainingDistance() < kArriveDistance) {
        isStop = true;
        // A fresh routine replaces one still choosing or waiting, so the stand lasts its full time.
        stopRoutine("RandomWalk");
        startRoutine(RandomWalk(), "RandomWalk");
    }
}

void Animal::damageHit(float /*damage*/) {
    if (dead) return;
    dead = true;
    isStop = true;
    stopAllRoutines();
    if (agent) {
        agent->speed = 0;
        agent->setIsStopped(true);
    }
    if (anim && anim->hasClip(deathAnim)) anim->crossFade(deathAnim, 0.1f);
    // The carcass no longer stops bullets.
    for (eng::Collider* collider : gameObject().getComponents<eng::Collider>()) collider->setEnabled(false);
    eng::logMessage("{} is down", name());
}

}  // namespace game
