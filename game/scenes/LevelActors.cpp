/*
 * Builds scene enemies by matching two parallel structures: entry i of a step's data list goes
 * with entry i of the same list in the level's world. A builder picks a template, placeCopy puts
 * the copy under the step's group, and the level's values then overwrite what the template
 * brought. A missing template is logged and costs that one actor, while a copy without the
 * expected behaviour component stays in the scene as placed. applyRiflemanData stands outside the
 * builders because the sky divers of LevelHelicopters.cpp are set up through it too.
 */
#include "game/scenes/LevelActors.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/CarMoveAndDestory.hpp"
#include "game/enemies/EnemyAIController.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/enemies/Spawner.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/scenes/SoldierLook.hpp"

namespace game {

namespace {

using eng::GameObject;

std::vector<eng::Ref<GameObject>> refs(const std::vector<ObjectRef>& objects) {
    // The two iterators select the vector's range constructor, so an empty marker list gives an
    // empty result and the order of the waypoints is kept.
    return {objects.begin(), objects.end()};
}

// A copy of `original` as the direct child `name` of `group`, standing at `at`.
GameObject& placeCopy(eng::Application& app, const GameObject& original, GameObject& group, const std::string& name,
                      const Placement& at) {
    GameObject& copy = app.instantiate(original, &group);
    copy.name = name;
    copy.transform().setPosition(at.position);
    copy.transform().setRotation(eng::angleAxis(at.yaw, eng::kUp));
    return copy;
}

void buildRifleman(eng::Application& app, const RiflemanData& data, const RiflemanMarkers* markers, GameObject& group,
                   const MissionTemplates& templates, GameObject& playerHead) {
    // The kind decides just between two requests here, rocket launcher or not. What sets the other
    // kinds apart comes later, from the kind passed on in applyRiflemanData.
    GameObject* original = templates.riflemanFor(data.kind == Enemies::rocketLauncher);
    if (!original) {
        eng::logError("buildLevelActors: no rifleman template for \"{}\"", data.name);
        return;
    }
    GameObject& obj = placeCopy(app, *original, group, data.name, data.placement);
    applyRiflemanData(app, data, markers, obj, templates, playerHead);
}

void buildCar(eng::Application& app, const CarData& data, const PathObjects* path, GameObject& group,
              const MissionTemplates& templates) {
    if (!templates.car) {
        eng::logError("buildLevelActors: no car template for \"{}\"", data.name);
        return;
    }
    GameObject& obj = placeCopy(app, *templates.car, group, data.name, data.placement);
    auto* car = obj.getComponent<CarMoveAndDestory>();
    if (!car) return;
    // With no markers the car keeps whatever path its template has; with markers the whole path is
    // replaced, even by an empty one.
    if (path) car->path = refs(path->waypoints);
    car->currentHealth = data.currentHealth;
    car->destoryForce = data.destoryForce;
    if (auto* agent = obj.getComponent<eng::NavMeshAgent>()) agent->speed = data.speed;
    // MoveCar is left to the helper component, since the step's group may still be inactive at
    // this point. A car without moveOnPath gets no helper, so nothing here sets it going.
    if (data.moveOnPath) obj.addComponent<DriveWhenActive>().car = car;
}

void buildWalker(eng::Application& app, const WalkerData& data, const PathObjects* path, GameObject& group,
                 const MissionTemplates& templates) {
    if (!templates.walker) {
        eng::logError("buildLevelActors: no walker template for \"{}\"", data.name);
        return;
    }
    GameObject& obj = placeCopy(app, *templates.walker, group, data.name, data.placement);
    auto* walker = obj.getComponent<EnemyAIController>();
    if (!walker) return;
    walker->enemyType = data.enemyType;
    if (path) walker->path = refs(path->waypoints);
    // Both health fields take the same number, so the walker starts unhurt: 150 in the data means
    // 150 of 150.
    walker->Health = data.Health;
    walker->currentHealth = data.Health;
    // A speed of zero or less means "not given" and keeps the template's: with 3.5 on the
    // template, 0 leaves 3.5 and 2 gives 2. Cars have no such fallback and take their speed as it
    // stands.
    if (auto* agent = obj.getComponent<eng::NavMeshAgent>()) agent->speed = data.speed > 0 ? data.speed : agent->speed;
}

void buildSpawner(eng::Application& app, const SpawnerData& data, GameObject& parent, const MissionTemplates& templates) {
    GameObject& obj = app.createObject(data.name, &parent);
    obj.transform().setPosition(data.position);
    auto& spawner = obj.addComponent<Spawner>();
    spawner.TimeSpawn = data.TimeSpawn;
    spawner.ObjectCount = data.ObjectCount;
    spawner.Radiun = data.Radiun;
    spawner.ObjectSpawn = templates.byName(data.ObjectSpawn);
    // The spawner object is kept even without a template to spawn, which is why this is a warning
    // and not an error as for the actors.
    if (!spawner.ObjectSpawn)
        eng::logWarning("{}: Spawner.ObjectSpawn: there is no template \"{}\"; it spawns nothing", data.name,
                        data.ObjectSpawn);
}

template <class T>
const T* at(const std::vector<T>& list, size_t i) {
    // Null past the end lets the world hold fewer entries than the level: with three riflemen and
    // two marker sets, index 2 gives null and that rifleman is built without markers. The pointer
    // is into the list, so the list must not change while it is in use.
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void applyRiflemanData(eng::Application& app, const RiflemanData& data, const RiflemanMarkers* markers,
                       GameObject& obj, const MissionTemplates& templates, GameObject& playerHead) {
    // Without this component nothing below is applied, the agent's speed and the uniform included.
    auto* r = obj.getComponent<SniperEnemies>();
    if (!r) return;
    r->TypeOfEnemies = data.kind;
    r->MyName = std::string(data.MyName());  // the set-up writes it too; a hit before the set-up sees it
    r->CurrentBehave = data.behaviour;
    r->Health = data.Health;
    r->score = data.score;
    r->cashReward = data.cashReward;
    r->fireRate = data.fireRate;
    r->walkSpeed = data.walkSpeed;
    r->_walkSpeedAnim = data._walkSpeedAnim;
    r->runSpeed = data.runSpeed;
    r->_runSpeedAnim = data._runSpeedAnim;
    r->aimingX = data.aimingX;
    r->aimingY = data.aimingY;
    r->StandingAnim = data.StandingAnim;
    r->indexOfStandingAnim = data.indexOfStandingAnim;
    r->randomStanding = data.randomStanding;
    r->PingPong = data.PingPong;
    // Null is written on purpose when the level wants no ragdoll, so that one set on the template
    // doesn't remain.
    r->RagdollPrefab = data.ragdoll ? templates.ragdollFor(data.kind) : nullptr;
    r->playerHead = &playerHead;
    // Without a damage value of its own the rifleman keeps the template's bullet.
    if (data.bulletDamage) r->bullet = bulletWithDamage(app, templates, *data.bulletDamage);
    if (markers) {
        // Both lists are replaced together, so a marker set with no walking points clears those of
        // the template.
        r->AlertPoints = refs(markers->AlertPoints);
        r->WalkingPoints = refs(markers->WalkingPoints);
    }
    // The agent starts at walking pace; the running speed is held on the rifleman component alone.
    if (auto* agent = obj.getComponent<eng::NavMeshAgent>()) agent->speed = data.walkSpeed;
    if (templates.wardrobe) wearUniform(obj, templates.wardrobe->meshesOf(data.kind));
}

void DriveWhenActive::Start() {
    // The reference is resolved on start, which can come long after the car was built, so the car
    // may be gone by then.
    CarMoveAndDestory* c = car.get();
    if (!c) return;
    // Head for the first waypoint before the drive begins: a car set driving without a destination would
    // count itself arrived at once and leave its first waypoint out.
    c->setDestination();
    c->MoveCar();
}

void buildLevelActors(eng::Application& app, const LevelData& level, const LevelObjects& world,
                      const MissionTemplates& templates, GameObject& playerHead) {
    for (size_t s = 0; s < level.steps.size(); ++s) {
        const StepData& step = level.steps[s];
        const StepObjects* objects = at(world.steps, s);
        // The group is null when the world has no entry for the step or the entry's group no
        // longer exists. The step is then skipped as a whole and the following ones are still
        // built.
        GameObject* group = objects ? objects->group.get() : nullptr;
        if (!group) {
            eng::logError("buildLevelActors: {} has no group for step {}", level.source, s);
            continue;
        }
        for (size_t i = 0; i < step.riflemen.size(); ++i)
            buildRifleman(app, step.riflemen[i], at(objects->riflemen, i), *group, templates, playerHead);
        for (size_t i = 0; i < step.cars.size(); ++i)
            buildCar(app, step.cars[i], at(objects->cars, i), *group, templates);
        for (size_t i = 0; i < step.walkers.size(); ++i)
            buildWalker(app, step.walkers[i], at(objects->walkers, i), *group, templates);
    }
    // Spawners belong to the level rather than to a step, so activating a step's group doesn't
    // affect them. They are built after the steps, and a world without a root gets none.
    if (GameObject* root = world.root.get())
        for (const SpawnerData& spawner : level.spawners) buildSpawner(app, spawner, *root, templates);
}

}  // namespace game
