/*
 * Builds helicopters in two passes, first the level's own under the root and then those of the
 * steps under their groups. Builder carries the shared inputs through both passes, so a helicopter
 * and its divers are set up the same way wherever they belong. A diver is a rifleman first,
 * configured by applyRiflemanData, and then gets an entry in its helicopter's list saying which
 * group it joins and where it goes on alert. Missing templates are logged and skipped, and the
 * special helicopters are gathered in a list of their own.
 */
#include "game/scenes/LevelHelicopters.hpp"

#include "engine/core/Log.hpp"
#include "engine/effects/PathMover.hpp"
#include "game/enemies/HeliAIController.hpp"
#include "game/enemies/SkyDiver.hpp"
#include "game/scenes/LevelActors.hpp"

namespace game {

namespace {

using eng::GameObject;

// Where a diver waits inside the helicopter: below the cabin floor, clear of the skids.
const eng::Vec3 kDiverAboard{0, -3.4f, 0};

eng::PathLoop pathLoopOf(FlightLoop loop) {
    switch (loop) {
        case FlightLoop::None: return eng::PathLoop::None;
        case FlightLoop::Loop: return eng::PathLoop::Loop;
        case FlightLoop::PingPong: return eng::PathLoop::PingPong;
    }
    // Reached just for a value outside the enum, which then flies as a loop.
    return eng::PathLoop::Loop;
}

// Holds references to the caller's objects and owns nothing, so it must not outlive the
// buildLevelHelicopters call that makes it.
struct Builder {
    eng::Application& app;
    const LevelObjects& world;
    const MissionTemplates& templates;
    const AirTemplates& air;
    GameObject& playerHead;

    void diver(const SkyDiverData& data, const RiflemanMarkers* markers, GameObject& heliObject,
               HeliAIController& heli) {
        if (!air.skyDiver) {
            eng::logError("buildLevelHelicopters: no sky diver template for \"{}\"", data.name);
            return;
        }
        GameObject& obj = app.instantiate(*air.skyDiver, &heliObject);
        obj.setActive(false);  // dropped by the helicopter
        obj.name = data.name;
        obj.transform().setLocalPosition(kDiverAboard);
        // Of the rifleman's placement just the yaw is used here; the position comes from the
        // helicopter.
        obj.transform().setRotation(eng::angleAxis(data.rifleman.placement.yaw, eng::kUp));
        applyRiflemanData(app, data.rifleman, markers, obj, templates, playerHead);
        auto* sky = obj.getComponent<SkyDiver>();
        if (sky) {
            // The diver's health lives on two components, the rifleman's and this one, and both
            // must start from the same number.
            sky->Health = data.rifleman.Health;
            sky->RagdollPrefab = nullptr;  // a body shot in the air falls as it is; the ragdoll lies on the ground
        }

        HeliAIController::SkyDivers entry;
        entry.name = data.name;
        entry.CommandoEnmey = &obj;
        // A step index that is negative or past the last step leaves the entry without a group.
        // With four steps, 0 to 3 are accepted.
        if (data.stepIndex >= 0 && size_t(data.stepIndex) < world.steps.size())
            entry.LeveLEnemiesGroup = world.steps[size_t(data.stepIndex)].group;
        // The first alert point doubles as the diver's alert position; with no markers or no
        // points the entry keeps its default.
        if (markers && !markers->AlertPoints.empty()) entry.AlertPos = markers->AlertPoints.front();
        entry.noDropPoints = data.noDropPoints;
        heli.skyDivers.push_back(std::move(entry));
    }

    // Returns null just when there is no template. A copy that lacks the controller is still
    // returned, placed but without its path, settings or divers, and so still counts among the
    // helicopters.
    GameObject* helicopter(const HelicopterData& data, const HelicopterMarkers* markers, GameObject& parent) {
        if (!air.helicopter) {
            eng::logError("buildLevelHelicopters: no helicopter template for \"{}\"", data.name);
            return nullptr;
        }
        GameObject& obj = app.instantiate(*air.helicopter, &parent);
        obj.name = data.name;
        obj.transform().setPosition(data.placement.position);
        obj.transform().setRotation(eng::angleAxis(data.placement.yaw, eng::kUp));

        if (auto* mover = obj.getComponent<eng::PathMover>()) {
            mover->speed = data.speed;
            mover->loopType = pathLoopOf(data.loop);
        }
        auto* heli = obj.getComponent<HeliAIController>();
        if (!heli) return &obj;
        if (markers) heli->path = {markers->path.waypoints.begin(), markers->path.waypoints.end()};
        if (markers) heli->cityTarget = markers->cityTarget;
        heli->delayTime = data.delayTime;
        heli->startMove = data.startMove;
        heli->engine.power = data.power;
        // Current power starts equal to the full power, so the engine begins undamaged.
        heli->engine.currentPower = data.power;
        heli->fire.range = data.range;
        heli->heliTask = data.heliTask;
        heli->heliDestroyType = data.heliDestroyType;
        for (size_t i = 0; i < data.skyDivers.size(); ++i) {
            // Divers can outnumber their marker sets; one beyond the end is built with null
            // markers.
            const RiflemanMarkers* diverMarkers =
                markers && i < markers->divers.size() ? &markers->divers[i] : nullptr;
            diver(data.skyDivers[i], diverMarkers, obj, *heli);
        }
        return &obj;
    }
};

template <class T>
const T* at(const std::vector<T>& list, size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

LevelHelicopterObjects buildLevelHelicopters(eng::Application& app, const LevelData& level, const LevelObjects& world,
                                             const MissionTemplates& templates, const AirTemplates& air,
                                             GameObject& playerHead) {
    LevelHelicopterObjects out;
    // The values are matched to Builder's fields by position, so reordering the fields means
    // reordering this list.
    Builder build{app, world, templates, air, playerHead};
    if (GameObject* root = world.root.get()) {
        for (size_t i = 0; i < level.helicopters.size(); ++i) {
            const HelicopterData& data = level.helicopters[i];
            GameObject* heli = build.helicopter(data, at(world.helicopters, i), *root);
            if (!heli) continue;
            out.all.emplace_back(heli);
            // Other kinds are already in the full list and need nothing more.
            if (data.heliDestroyType != HeliDestroyType::SpecialType) continue;
            // The first special helicopter comes at once; the others when it falls.
            if (!out.specialHeli.empty()) heli->setActive(false);
            // Appended after the emptiness test above, which must see the list as it was before
            // this helicopter. With special ones A, B and C, A finds it empty and stays active,
            // while B and C are switched off.
            out.specialHeli.emplace_back(heli);
        }
    }
    // Helicopters of a step are added to the full list whatever their destroy type; specialHeli
    // takes just those of the level itself.
    for (size_t s = 0; s < level.steps.size(); ++s) {
        const StepObjects* objects = at(world.steps, s);
        GameObject* group = objects ? objects->group.get() : nullptr;
        if (!group) continue;
        const StepData& step = level.steps[s];
        for (size_t i = 0; i < step.helicopters.size(); ++i)
            if (GameObject* heli = build.helicopter(step.helicopters[i], at(objects->helicopters, i), *group))
                out.all.emplace_back(heli);
    }
    // A separate loop over the steps, because the one above skips steps without a group. The
    // counts must have an entry for each step so that index s means step s.
    for (size_t s = 0; s < level.steps.size(); ++s) out.SkyDiversOfStep.push_back(level.skyDiversOf(int(s)));
    return out;
}

}  // namespace game
