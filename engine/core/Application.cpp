#include "engine/core/Application.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace eng {

namespace {
thread_local Application* g_current = nullptr;
thread_local PrefStore* g_prefsOverride = nullptr;

bool byOrder(const Component* a, const Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    return false;
}
}  // namespace

std::string typeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    std::free(d);
    return out;
}

void logComponentFault(const Component& c, const char* what, const char* message) {
    spdlog::error("{} of {} on \"{}\" stopped: {}", what, typeName(typeid(c)), c.name(), message);
}

// ---------------------------------------------------------------------------------------------------
// Construction

Application::Application(AppConfig config)
    : prefs_(config.prefs ? std::move(config.prefs) : PrefStore::openInMemory()),
      wallClock_(config.now ? WallClock(*config.now) : WallClock()),
      random_(config.seed ? Random(*config.seed) : Random()),
      screenSize_(config.screenSize),
      headless_(config.headless),
      previous_(g_current) {
    installLogRecord();
    g_current = this;
}

Application::~Application() {
    // Coroutine frames go first: their locals may hold Refs into the objects.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
    live_.clear();
    needStart_.clear();
    // Components go before any object, so a component's destructor still finds its object tree whole.
    for (auto& [obj, holder] : owned_) holder->components_.clear();
    owned_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

Application* Application::current() { return g_current; }

PrefStore& currentPrefs() {
    if (g_prefsOverride) return *g_prefsOverride;
    if (g_current) return g_current->prefs();
    throw std::runtime_error("no preference store: no application is running");
}

ScopedCurrentPrefs::ScopedCurrentPrefs(PrefStore& store) : previous_(g_prefsOverride) { g_prefsOverride = &store; }
ScopedCurrentPrefs::~ScopedCurrentPrefs() { g_prefsOverride = previous_; }

// ---------------------------------------------------------------------------------------------------
// Objects

GameObject& Application::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    owned_.emplace(&ref, std::move(obj));
    if (parent) {
        ref.slot_ = parent->slot_;
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    } else {
        ref.slot_ = building_ ? buildSlot_ : Slot::Scene;
        addRoot(ref);
    }
    return ref;
}

GameObject& Application::createTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    owned_.emplace(&ref, std::move(obj));
    ref.slot_ = Slot::Template;
    if (building_)
        (buildSlot_ == Slot::Pending ? pendingTemplates_ : sceneTemplates_).push_back(&ref);
    else
        templates_.push_back(&ref);
    return ref;
}

void Application::addRoot(GameObject& obj) {
    if (obj.slot_ == Slot::Template) return;
    roots_[int(obj.slot_)].push_back(&obj);
}

void Application::removeRoot(GameObject& obj) {
    auto& r = roots_[int(obj.slot_)];
    r.erase(std::remove(r.begin(), r.end(), &obj), r.end());
}

void Application::setSlot(GameObject& obj, Slot slot) {
    obj.slot_ = slot;
    for (GameObject* c : obj.children_) setSlot(*c, slot);
}

void Application::reparented(GameObject& obj, GameObject* oldParent, bool wasActive) {
    if (!oldParent) removeRoot(obj);
    if (obj.parent_) {
        if (obj.parent_->slot_ != obj.slot_) setSlot(obj, obj.parent_->slot_);
    } else {
        addRoot(obj);
    }
    if (obj.slot_ == Slot::Template || obj.slot_ == Slot::Pending) return;
    bool nowActive = obj.activeInHierarchy();
    if (wasActive && !nowActive) objectDeactivated(obj);
    if (!wasActive && nowActive) objectActivated(obj);
}

void Application::dontDestroyOnLoad(GameObject& obj) {
    if (obj.parent_) obj.transform_.setParent(static_cast<Transform*>(nullptr), true);
    if (obj.slot_ == Slot::Persistent || obj.slot_ == Slot::Template) return;
    removeRoot(obj);
    setSlot(obj, Slot::Persistent);
    addRoot(obj);
}

// ---------------------------------------------------------------------------------------------------
// Instantiate: copies a tree, then redirects Refs that pointed into the original.

namespace {
struct CloneContext {
    std::unordered_map<Object*, Object*> map;
    std::unordered_map<void*, void (*)(void*)> refs;  // Refs copied into the new tree, by address
};
thread_local CloneContext* g_clone = nullptr;
}  // namespace

namespace detail {
bool cloning() { return g_clone != nullptr; }
void noteRefCopy(void* ref, void (*remap)(void*)) { g_clone->refs[ref] = remap; }
void forgetRefCopy(void* ref) { g_clone->refs.erase(ref); }
Object* remapTarget(Object* original) {
    if (!g_clone) return nullptr;
    auto it = g_clone->map.find(original);
    return it == g_clone->map.end() ? nullptr : it->second;
}
}  // namespace detail

GameObject& Application::cloneTree(const GameObject& src, GameObject* parent, Slot slot) {
    auto obj = std::make_unique<GameObject>(*this, src.name);
    GameObject& o = *obj;
    owned_.emplace(&o, std::move(obj));
    o.tag = src.tag;
    o.layer = src.layer;
    o.activeSelf_ = src.activeSelf_;
    o.transform_.setLocalPosition(src.transform_.localPosition());
    o.transform_.setLocalRotation(src.transform_.localRotation());
    o.transform_.setLocalScale(src.transform_.localScale());
    o.slot_ = slot;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    g_clone->map[const_cast<GameObject*>(&src)] = &o;
    for (auto& sc : src.components_) {
        if (sc->destroyed_) continue;
        std::unique_ptr<Component> c = sc->clone_ ? sc->clone_(*sc) : nullptr;
        if (!c) {
            const Component& original = *sc;  // typeid of a plain reference: no side effects to evaluate
            spdlog::error("instantiate: a {} on \"{}\" cannot be copied", typeName(typeid(original)), src.name);
            continue;
        }
        c->owner_ = &o;
        c->clone_ = sc->clone_;
        c->seq_ = nextSeq_++;
        g_clone->map[sc.get()] = c.get();
        o.components_.push_back(std::move(c));
    }
    for (GameObject* ch : src.children_) cloneTree(*ch, &o, slot);
    return o;
}

GameObject& Application::instantiate(const GameObject& original, GameObject* parent) {
    Slot slot = parent ? parent->slot_ : (building_ ? buildSlot_ : Slot::Scene);
    if (slot == Slot::Template) slot = Slot::Scene;
    CloneContext ctx;
    CloneContext* outer = g_clone;
    g_clone = &ctx;
    GameObject* copy = nullptr;
    try {
        copy = &cloneTree(original, parent, slot);
    } catch (...) {
        g_clone = outer;
        throw;
    }
    for (auto& [ref, remap] : ctx.refs) remap(ref);
    g_clone = outer;

    copy->name = original.name + "(Clone)";
    if (!parent) addRoot(*copy);
    if (!building_ && copy->activeInHierarchy()) wakeTree(*copy);
    return *copy;
}

GameObject& Application::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                     GameObject* parent) {
    // Place the copy before it wakes, so Awake sees its final position.
    bool wasBuilding = building_;
    building_ = true;
    Slot savedSlot = buildSlot_;
    buildSlot_ = parent ? parent->slot_ : (wasBuilding ? savedSlot : Slot::Scene);
    GameObject& copy = instantiate(original, parent);
    building_ = wasBuilding;
    buildSlot_ = savedSlot;
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    if (!building_ && copy.activeInHierarchy()) wakeTree(copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

std::vector<Component*> Application::collectComponents(GameObject& root, bool activeOnly) {
    std::vector<Component*> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (activeOnly && !o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_) out.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

void Application::wakeComponents(std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), byOrder);
    for (Component* c : list) {
        if (c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            live_.push_back(c);
            needStart_.push_back(c);
            liveDirty_ = true;
            guarded(*c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
            c->enabledCalled_ = true;
            guarded(*c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void Application::wakeTree(GameObject& root) {
    auto list = collectComponents(root, true);
    wakeComponents(list);
}

void Application::componentAttached(GameObject& obj, Component& c) {
    c.seq_ = nextSeq_++;
    if (building_ || obj.slot_ == Slot::Template || obj.slot_ == Slot::Pending) return;
    if (!obj.activeInHierarchy()) return;
    std::vector<Component*> one{&c};
    wakeComponents(one);
}

void Application::objectActivated(GameObject& obj) {
    if (building_) return;
    wakeTree(obj);
}

void Application::disableTree(GameObject& root) {
    for (Component* c : collectComponents(root, false)) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        stopAllRoutines(*c);
    }
}

void Application::objectDeactivated(GameObject& obj) { disableTree(obj); }

void Application::componentEnabled(Component& c) {
    if (building_ || c.owner_->slot_ == Slot::Template || c.owner_->slot_ == Slot::Pending) return;
    if (!c.owner_->activeInHierarchy()) return;
    std::vector<Component*> one{&c};
    wakeComponents(one);
}

void Application::componentDisabled(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Application::sortLive() {
    if (!liveDirty_) return;
    std::stable_sort(live_.begin(), live_.end(), [](const Component* a, const Component* b) {
        int oa = a->executionOrder(), ob = b->executionOrder();
        if (oa != ob) return oa < ob;
        return a->seq_ < b->seq_;
    });
    liveDirty_ = false;
}

void Application::runStarts() {
    // Components woken by a Start get their own Start in the same pass.
    for (int pass = 0; pass < 16 && !needStart_.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(needStart_);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            int oa = a->executionOrder(), ob = b->executionOrder();
            if (oa != ob) return oa < ob;
            return a->seq_ < b->seq_;
        });
        bool progressed = false;
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(c);  // starts once it is enabled and active
                continue;
            }
            c->started_ = true;
            progressed = true;
            guarded(*c, "Start", [&] { c->Start(); });
        }
        needStart_.insert(needStart_.end(), waiting.begin(), waiting.end());
        if (!progressed) break;
    }
}

void Application::callEach(const char* what, void (Component::*hook)()) {
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        guarded(*c, what, [&] { (c->*hook)(); });
    }
}

// ---------------------------------------------------------------------------------------------------
// The frame

void Application::frame(float realDt) {
    g_current = this;
    if (realDt < 0) realDt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    time_.deltaTime = gameSuspended_ ? 0 : std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.smoothDeltaTime = time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
    wallClock_.tick(realDt);

    sortLive();
    runStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        callEach("FixedUpdate", &Component::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(time_.fixedDeltaTime);
        ++fixedSteps_;
        time_.inFixedStep = false;
    }
    if (steps == 8) fixedAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral

    callEach("Update", &Component::Update);
    runRoutines();
    runInvokes();
    callEach("LateUpdate", &Component::LateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateUpdate();

    endOfFrame();
    input_.endFrame();
}

bool Application::runUntil(const std::function<bool()>& done, int maxFrames, float realDt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frame(realDt);
    }
    return done();
}

// ---------------------------------------------------------------------------------------------------
// Destruction

void Application::destroy(GameObject& obj, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({&obj, obj.lifeToken(), time_.time + delay});
        return;
    }
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    if (obj.slot_ == Slot::Template) {
        // Templates have no lifecycle; they go at the end of the frame like everything else.
    }
    destroyQueue_.push_back(&obj);
}

void Application::destroy(Component& c) {
    if (c.destroyed_ || c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroyComponentQueue_.push_back(&c);
}

void Application::destroyComponentNow(Component& c) {
    if (c.destroyed_ || !c.alive()) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    stopAllRoutines(c);
    cancelInvoke(c, nullptr);
    c.destroyed_ = true;
    c.markDead();
    auto& list = c.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Application::destroyNow(GameObject& root) {
    if (!root.alive()) return;
    // Lifecycle calls for every component of the tree, while the tree is still whole.
    auto comps = collectComponents(root, false);
    for (Component* c : comps) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (Component* c : comps)
        if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    // An OnDestroy may have added children or components: collect again before freeing.
    comps = collectComponents(root, false);
    for (Component* c : comps) {
        stopAllRoutines(*c);
        cancelInvoke(*c, nullptr);
        c->destroyed_ = true;
        c->markDead();
    }
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
    } else {
        removeRoot(root);
    }
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        o->markDead();
        for (GameObject* ch : o->children_) stack.push_back(ch);
        auto it = owned_.find(o);
        if (it != owned_.end()) {
            graveyard_.push_back(std::move(it->second));
            owned_.erase(it);
        }
    }
}

void Application::freeTemplate(GameObject& t) {
    std::vector<GameObject*> stack{&t};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        o->markDead();
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            c->markDead();
        }
        for (GameObject* ch : o->children_) stack.push_back(ch);
        auto it = owned_.find(o);
        if (it != owned_.end()) {
            graveyard_.push_back(std::move(it->second));
            owned_.erase(it);
        }
    }
}

void Application::compactLive() {
    auto dead = [](Component* c) { return c->destroyed_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), dead), live_.end());
    needStart_.erase(std::remove_if(needStart_.begin(), needStart_.end(), dead), needStart_.end());
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const DelayedCall& d) { return d.cancelled || !d.life->alive; }),
                   invokes_.end());
    compactRoutines();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void Application::endOfFrame() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        auto& d = delayedDestroys_[i];
        if (!d.life->alive) {
            delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
        } else if (time_.time >= d.due) {
            GameObject* o = d.obj;
            delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
            destroy(*o);
        } else {
            ++i;
        }
    }
    for (int pass = 0; pass < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++pass) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) {
            if (!o->alive()) continue;
            if (o->slot_ == Slot::Template) {
                for (auto* list : {&templates_, &sceneTemplates_, &pendingTemplates_})
                    list->erase(std::remove(list->begin(), list->end(), o), list->end());
                freeTemplate(*o);
            } else {
                destroyNow(*o);
            }
        }
    }

    if (pendingLoad_) {
        const SceneDef* def = *pendingLoad_;
        pendingLoad_.reset();
        // An immediate load supersedes loads still in progress: what they built so far goes.
        asyncLoads_.clear();
        for (GameObject* r : std::vector<GameObject*>(roots_[int(Slot::Pending)])) destroyNow(*r);
        for (GameObject* t : pendingTemplates_) freeTemplate(*t);
        pendingTemplates_.clear();
        unloadScene();
        buildScene(*def, Slot::Scene, 0, def->stages.size());
        activatePending(*def);
    } else if (!asyncLoads_.empty()) {
        AsyncLoad& a = asyncLoads_.front();
        if (a.stagesDone < a.def->stages.size()) {
            buildScene(*a.def, Slot::Pending, a.stagesDone, a.stagesDone + 1);
            a.stagesDone++;
            a.op->progress = 0.9f * float(a.stagesDone) / float(a.def->stages.size());
        } else {
            auto op = a.op;
            const SceneDef* def = a.def;
            asyncLoads_.erase(asyncLoads_.begin());
            unloadScene();
            activatePending(*def);
            op->progress = 1.f;
            op->isDone = true;
        }
    }
    compactLive();
}

// ---------------------------------------------------------------------------------------------------
// Scenes

void Application::registerScene(SceneDef def) {
    for (auto& s : scenes_)
        if (s->name == def.name) {
            *s = std::move(def);
            return;
        }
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

const SceneDef* Application::sceneByIndex(int index) const {
    for (auto& s : scenes_)
        if (s->buildIndex == index) return s.get();
    return nullptr;
}

bool Application::hasScene(std::string_view name) const { return sceneByName(name) != nullptr; }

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

void Application::unloadScene() {
    auto roots = roots_[int(Slot::Scene)];
    for (GameObject* r : roots) destroyNow(*r);
    for (GameObject* t : sceneTemplates_) freeTemplate(*t);
    sceneTemplates_.clear();
    compactLive();
    for (auto& s : systems_) s->sceneUnloaded();
}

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
    building_ = wasBuilding;
    buildSlot_ = wasSlot;
}

void Application::activatePending(const SceneDef& def) {
    auto pending = roots_[int(Slot::Pending)];
    roots_[int(Slot::Pending)].clear();
    for (GameObject* r : pending) {
        setSlot(*r, Slot::Scene);
        roots_[int(Slot::Scene)].push_back(r);
    }
    sceneTemplates_.insert(sceneTemplates_.end(), pendingTemplates_.begin(), pendingTemplates_.end());
    pendingTemplates_.clear();
    sceneName_ = def.name;
    sceneIndex_ = def.buildIndex;
    time_.sceneLoadTime = time_.time;
    // The whole scene wakes together, in execution order, once every object of it exists.
    std::vector<Component*> all;
    for (Slot s : {Slot::Scene, Slot::Persistent})
        for (GameObject* r : std::vector<GameObject*>(roots_[int(s)])) {
            auto c = collectComponents(*r, true);
            all.insert(all.end(), c.begin(), c.end());
        }
    wakeComponents(all);
}

// ---------------------------------------------------------------------------------------------------
// Finding

void Application::forEachObject(const std::function<bool(GameObject&)>& visit) const {
    for (Slot s : {Slot::Scene, Slot::Persistent}) {
        std::vector<GameObject*> stack(roots_[int(s)].rbegin(), roots_[int(s)].rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->alive() || o->destroyed_) continue;  // going at the end of the frame, with its subtree
            if (!visit(*o)) return;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
    }
}

void Application::forEachActive(const std::function<bool(GameObject&)>& visit) const {
    for (Slot s : {Slot::Scene, Slot::Persistent}) {
        std::vector<GameObject*> stack(roots_[int(s)].rbegin(), roots_[int(s)].rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // An inactive object hides its subtree; so does one going at the end of the frame.
            if (!o->alive() || !o->activeSelf_ || o->destroyed_) continue;
            if (!visit(*o)) return;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
    }
}

GameObject* Application::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachActive([&](GameObject& o) {
        if (o.name == name) found = &o;
        return found == nullptr;
    });
    return found;
}

GameObject* Application::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachActive([&](GameObject& o) {
        if (o.tag == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Application::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachActive([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Application events

void Application::setPaused(bool paused) {
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Application::setFocused(bool focused) {
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

void Application::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    g_current = this;
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    for (Slot s : {Slot::Scene, Slot::Persistent}) {
        auto roots = roots_[int(s)];
        for (GameObject* r : roots) destroyNow(*r);
    }
    compactLive();
}

// ---------------------------------------------------------------------------------------------------
// Delayed calls

void Application::scheduleInvoke(Component& owner, const Component::InvokeKey& key, float delay,
                                 std::function<void()> fn) {
    invokes_.push_back({&owner, owner.lifeToken(), key, time_.time + std::max(0.f, delay), time_.frameCount,
                        std::move(fn)});
}

void Application::cancelInvoke(Component& owner, const Component::InvokeKey* key) {
    for (auto& d : invokes_)
        if (d.owner == &owner && (!key || d.key == *key)) d.cancelled = true;
}

bool Application::isInvoking(const Component& owner, const Component::InvokeKey& key) const {
    for (auto& d : invokes_)
        if (d.owner == &owner && !d.cancelled && d.life->alive && d.key == key) return true;
    return false;
}

void Application::runInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
        DelayedCall& d = invokes_[i];
        if (d.cancelled || !d.life->alive) continue;
        if (time_.time < d.due || time_.frameCount <= d.frame) continue;
        d.cancelled = true;
        auto fn = std::move(d.fn);
        Component* owner = d.owner;
        guarded(*owner, "delayed call", fn);
    }
}

}  // namespace eng
