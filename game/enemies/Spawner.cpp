/*
 * Drops copies of a template object into the scene, at most one a frame. Update() leaves early
 * unless a template is set, the tagged count is short and the wait is over, and only a spawn moves
 * timeSpawnTemp on.
 */
#include "game/enemies/Spawner.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace game {

namespace {

constexpr float kDropHeight = 20;  // copies fall in from above the spawn square
constexpr int kSmallestScale = 5, kLargestScale = 19;

}  // namespace

void Spawner::Start() {
    // The spawner's shape only marks it in the scene.
    if (auto* shape = gameObject().getComponent<eng::ShapeRenderer>()) shape->setEnabled(false);
}

void Spawner::Update() {
    if (!ObjectSpawn) return;
    if (!(float(app().findGameObjectsWithTag("Enemy").size()) < ObjectCount)) return;
    const float now = float(time().time);
    // The wait counts from the last spawn, so an enemy lost long after it is replaced at once.
    if (now < timeSpawnTemp + TimeSpawn) return;

    const int a = random().range(-Radiun, Radiun);
    const int b = random().range(-Radiun, Radiun);
    const eng::Vec3 at = transform().position() + eng::Vec3(float(a), kDropHeight, float(b));
    const int scale = random().range(kSmallestScale, kLargestScale + 1);
    eng::GameObject& copy = app().instantiate(*ObjectSpawn, at, eng::identityQuat());
    copy.transform().setLocalScale(eng::Vec3(float(scale)));
    timeSpawnTemp = now;
}

}  // namespace game
