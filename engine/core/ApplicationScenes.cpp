// The application's scene loader: the scenes of the build, loading one at once or stage by stage, and
// the hand-over from the old scene to the new one. Part of Application (Application.hpp).
#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace eng {

// ---------------------------------------------------------------------------------------------------
// Scenes

void Application::registerScene(SceneDef def) {
    // The name is the key. A second registration overwrites the definition in place, so pointers
    // held by pendingLoad_ or asyncLoads_ stay valid.
    for (auto& s : scenes_)
        if (s->name == def.name) {
            *s = std::move(def);
            return;
        }
    // Held by unique_ptr so that a definition keeps its address when scenes_ grows.
    scenes_.push_back(std::make_unique<SceneDef>(std::move(def)));
}

void Application::registerScene(std::string name, int buildIndex, std::function<void(Application&)> build) {
    SceneDef def;
    def.name = std::move(name);
    def.buildIndex = buildIndex;
    def.stages.push_back(std::move(build));
    registerScene(std::move(def));
}

const SceneDef* Application::sceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name == name) return s.get();
    return nullptr;
}

// If several scenes share an index, the one registered first wins.
const SceneDef* Application::sceneByIndex(int index) const {
    for (auto& s : scenes_)
        if (s->buildIndex == index) return s.get();
    return nullptr;
}

bool Application::hasScene(std::string_view name) const { return sceneByName(name) != nullptr; }

// Only records the request; endOfFrame does the load. The last valid call in a frame wins, and an
// unknown name leaves an earlier request standing.
void Application::loadScene(std::string_view name) {
    if (const SceneDef* d = sceneByName(name))
        pendingLoad_ = d;
    else
        spdlog::error("Scene '{}' couldn't be loaded because it is not in the build", name);
}

void Application::loadScene(int buildIndex) {
    if (const SceneDef* d = sceneByIndex(buildIndex))
        pendingLoad_ = d;
    else
        spdlog::error("Scene with build index {} couldn't be loaded because it is not in the build", buildIndex);
}

// Returns the handle that endOfFrame updates while it works through the queue, or null for an
// unknown scene, so callers must check it.
std::shared_ptr<AsyncOperation> Application::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (const SceneDef* d = sceneByName(name)) {
        asyncLoads_.push_back({d, op, 0});
    } else {
        spdlog::error("Scene '{}' couldn't be loaded because it is not in the build", name);
        return nullptr;
    }
    return op;
}

std::shared_ptr<AsyncOperation> Application::loadSceneAsync(int buildIndex) {
    if (const SceneDef* d = sceneByIndex(buildIndex)) return loadSceneAsync(d->name);
    spdlog::error("Scene with build index {} couldn't be loaded because it is not in the build", buildIndex);
    return nullptr;
}

// Persistent objects and the templates in templates_ stay; only the Scene slot and its templates
// go.
void Application::unloadScene() {
    // A copy, because destroyNow takes each root out of the original list.
    auto roots = roots_[int(Slot::Scene)];
    for (GameObject* r : roots) destroyNow(*r);
    for (GameObject* t : sceneTemplates_) freeTemplate(*t);
    sceneTemplates_.clear();
    // Releases the old scene's memory before the systems are told that it is gone.
    compactLive();
    for (auto& s : systems_) s->sceneUnloaded();
}

// Runs the stages from up to but not including to: 2 and 3 run only stage 2. While they run,
// building_ keeps new copies from waking and buildSlot_ decides where objects go.
void Application::buildScene(const SceneDef& def, Slot slot, size_t from, size_t to) {
    bool wasBuilding = building_;
    Slot wasSlot = buildSlot_;
    building_ = true;
    buildSlot_ = slot;
    for (size_t i = from; i < to && i < def.stages.size(); ++i) {
        try {
            def.stages[i](*this);
        } catch (const std::exception& e) {
            spdlog::error("building scene '{}' failed: {}", def.name, e.what());
        }
    }
    // The previous values come back rather than plain defaults, so a build started inside another
    // leaves the outer one intact.
    building_ = wasBuilding;
    buildSlot_ = wasSlot;
}

// Expects the old scene to be unloaded already, since pending roots are added to whatever the
// Scene list holds.
void Application::activatePending(const SceneDef& def) {
    objectsChanged();
    auto pending = roots_[int(Slot::Pending)];
    roots_[int(Slot::Pending)].clear();
    for (GameObject* r : pending) {
        setSlot(*r, Slot::Scene);
        roots_[int(Slot::Scene)].push_back(r);
    }
    // From here the templates belong to the running scene, and the next unloadScene frees them.
    sceneTemplates_.insert(sceneTemplates_.end(), pendingTemplates_.begin(), pendingTemplates_.end());
    pendingTemplates_.clear();
    sceneName_ = def.name;
    sceneIndex_ = def.buildIndex;
    time_.sceneLoadTime = time_.time;
    // The whole scene wakes together, in execution order, once every object of it exists.
    std::vector<Component*> all;
    // Persistent roots are included because a build stage may have called dontDestroyOnLoad on an
    // object that hasn't woken yet.
    for (Slot s : {Slot::Scene, Slot::Persistent})
        for (GameObject* r : std::vector<GameObject*>(roots_[int(s)])) {
            auto c = collectComponents(*r, true);
            all.insert(all.end(), c.begin(), c.end());
        }
    wakeComponents(all);
}

}  // namespace eng
