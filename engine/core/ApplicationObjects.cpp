// The application's object store: creating objects and templates, copying trees (with their Refs),
// destroying them at the end of the frame, and finding them. Part of Application (Application.hpp).
#include <algorithm>
#include <unordered_map>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace eng {

// ---------------------------------------------------------------------------------------------------
// Objects

GameObject& Application::createObject(std::string name, GameObject* parent) {
    // The object store owns every object through owned_, keyed by its address; parents, children
    // and root lists hold only bare pointers. That is why the reference is taken before the
    // unique_ptr is moved away.
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    owned_.emplace(&ref, std::move(obj));
    if (parent) {
        ref.slot_ = parent->slot_;
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        ref.refreshActiveInHierarchy();
    } else {
        // During a scene build a parentless object lands in the slot being built, so a
        // stage-by-stage load collects its roots under Slot::Pending while the old scene keeps
        // running.
        ref.slot_ = building_ ? buildSlot_ : Slot::Scene;
        addRoot(ref);
    }
    return ref;
}

// A template is not entered in roots_, so the searches below, which start from the Scene and
// Persistent roots, don't reach it.
GameObject& Application::createTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    owned_.emplace(&ref, std::move(obj));
    ref.slot_ = Slot::Template;
    // The list decides how long the template lives: pendingTemplates_ become sceneTemplates_ when
    // the load is activated, sceneTemplates_ are freed by unloadScene, and templates_ outlast
    // scene changes.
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

// Looks in the list of the object's current slot_, so it must run before slot_ is changed. An
// object that isn't in that list leaves it untouched.
void Application::removeRoot(GameObject& obj) {
    auto& r = roots_[int(obj.slot_)];
    r.erase(std::remove(r.begin(), r.end(), &obj), r.end());
}

// Relabels the whole subtree but leaves roots_ alone; moving a root between lists is the caller's
// job.
void Application::setSlot(GameObject& obj, Slot slot) {
    obj.slot_ = slot;
    for (GameObject* c : obj.children_) setSlot(*c, slot);
}

// Expects obj.parent_ to hold the new parent already; oldParent and wasActive carry the state from
// before the move.
void Application::reparented(GameObject& obj, GameObject* oldParent, bool wasActive) {
    objectsChanged(obj);
    ++treeVersion_;
    // The object was a root, so it leaves the list of its old slot before setSlot can overwrite
    // the slot that removeRoot relies on.
    if (!oldParent) removeRoot(obj);
    if (obj.parent_) {
        // A tree takes the slot of its new parent. A Scene object put under a Persistent one
        // becomes Persistent, and unloadScene then passes it by.
        if (obj.parent_->slot_ != obj.slot_) setSlot(obj, obj.parent_->slot_);
    } else {
        addRoot(obj);
    }
    // Templates have no lifecycle, and pending objects wake together in activatePending, so
    // neither gets activation calls here.
    if (obj.slot_ == Slot::Template || obj.slot_ == Slot::Pending) return;
    bool nowActive = obj.activeInHierarchy();
    if (wasActive && !nowActive) objectDeactivated(obj);
    if (!wasActive && nowActive) objectActivated(obj);
}

void Application::dontDestroyOnLoad(GameObject& obj) {
    // Only a root can be kept by itself: destroyNow takes a whole tree, so a child left under a
    // Scene parent would go with it.
    if (obj.parent_) obj.transform_.setParent(static_cast<Transform*>(nullptr), true);
    if (obj.slot_ == Slot::Persistent || obj.slot_ == Slot::Template) return;
    // The order matters: remove under the old slot, relabel the tree, then add under the new slot.
    removeRoot(obj);
    setSlot(obj, Slot::Persistent);
    addRoot(obj);
    objectsChanged(obj);
}

// ---------------------------------------------------------------------------------------------------
// Instantiate: copies a tree, then redirects Refs that pointed into the original.

namespace {
struct CloneContext {
    // Original to copy, for game objects and components alike, so a Ref to either kind can be
    // redirected.
    std::unordered_map<Object*, Object*> map;
    std::unordered_map<void*, void (*)(void*)> refs;  // Refs copied into the new tree, by address
};
// Set only while instantiate is copying a tree. It lets the copying of a Ref, deep inside a
// component's copy, reach the context without a parameter.
thread_local CloneContext* g_clone = nullptr;
}  // namespace

namespace detail {
bool cloning() { return g_clone != nullptr; }
// Needs a copy in progress, as g_clone is used unchecked; cloning() tells whether there is one.
// Noting the same address again replaces the entry, so each Ref is remapped once.
void noteRefCopy(void* ref, void (*remap)(void*)) { g_clone->refs[ref] = remap; }
// Drops a copied Ref from the remap pass, which calls back on the raw address and so must not meet
// one whose Ref is gone.
void forgetRefCopy(void* ref) { g_clone->refs.erase(ref); }
// Null means that no copy is running or that the target lies outside the copied tree, so there is
// no counterpart to point at.
Object* remapTarget(Object* original) {
    if (!g_clone) return nullptr;
    auto it = g_clone->map.find(original);
    return it == g_clone->map.end() ? nullptr : it->second;
}
}  // namespace detail

// Copies one object, then recurses into its children with the copy as their parent. It needs
// g_clone set, and it neither registers a root nor wakes anything; instantiate does both
// afterwards.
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
    // Comes after activeSelf_ and parent_ are set, since activity in the hierarchy depends on
    // both.
    o.refreshActiveInHierarchy();
    g_clone->map[const_cast<GameObject*>(&src)] = &o;
    for (auto& sc : src.components_) {
        if (sc->destroyed_) continue;
        // A component without a copy function, or whose copy function returns null, is logged and
        // left out; the rest of the tree is still copied.
        std::unique_ptr<Component> c = sc->clone_ ? sc->clone_(*sc) : nullptr;
        if (!c) {
            const Component& original = *sc;  // typeid of a plain reference: no side effects to evaluate
            spdlog::error("instantiate: a {} on \"{}\" cannot be copied", typeName(typeid(original)), src.name);
            continue;
        }
        // The copy needs its own owner and a fresh sequence number, while clone_ and frameHooks_
        // carry over so that it can be copied again and hooked like the original.
        c->owner_ = &o;
        c->clone_ = sc->clone_;
        c->frameHooks_ = sc->frameHooks_;
        c->seq_ = nextSeq_++;
        g_clone->map[sc.get()] = c.get();
        o.components_.push_back(std::move(c));
        o.componentsChanged();
    }
    for (GameObject* ch : src.children_) cloneTree(*ch, &o, slot);
    return o;
}

GameObject& Application::instantiate(const GameObject& original, GameObject* parent) {
    // A parent's slot wins; without a parent, the copy goes to the slot being built, or to Scene
    // outside a build.
    Slot slot = parent ? parent->slot_ : (building_ ? buildSlot_ : Slot::Scene);
    if (slot == Slot::Template) slot = Slot::Scene;
    CloneContext ctx;
    // Copying a component may itself call instantiate, so the outer context is kept and put back
    // afterwards.
    CloneContext* outer = g_clone;
    g_clone = &ctx;
    GameObject* copy = nullptr;
    try {
        copy = &cloneTree(original, parent, slot);
    } catch (...) {
        // Without this, g_clone would keep pointing at ctx after it has left the stack.
        g_clone = outer;
        throw;
    }
    // Runs once the whole tree exists, because a Ref in the first child may point to the last one.
    // It must also precede the restore of g_clone, since remapTarget looks in the current context.
    for (auto& [ref, remap] : ctx.refs) remap(ref);
    g_clone = outer;

    // Only the root gets the suffix: copying "Enemy" with a child "Gun" gives "Enemy(Clone)" with
    // a child "Gun".
    copy->name = original.name + "(Clone)";
    if (!parent) addRoot(*copy);
    objectsChanged(*copy);
    // During a build waking is left to activatePending, or to the positioned overload below, which
    // sets building_ for this very reason.
    if (!building_ && copy->activeInHierarchy()) wakeTree(*copy);
    return *copy;
}

GameObject& Application::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                     GameObject* parent) {
    // Place the copy before it wakes, so Awake sees its final position.
    bool wasBuilding = building_;
    // Makes the inner instantiate skip its wakeTree call.
    building_ = true;
    Slot savedSlot = buildSlot_;
    // With building_ forced on, a parentless copy takes buildSlot_, so it must hold the slot the
    // copy would have had anyway: Scene outside a build, the saved slot inside one.
    buildSlot_ = parent ? parent->slot_ : (wasBuilding ? savedSlot : Slot::Scene);
    GameObject& copy = instantiate(original, parent);
    building_ = wasBuilding;
    buildSlot_ = savedSlot;
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    // building_ has its real value again, so the copy wakes here, unless a scene really is being
    // built.
    if (!building_ && copy.activeInHierarchy()) wakeTree(copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// Destruction

void Application::destroy(GameObject& obj, float delay) {
    // The object stays fully alive until it is due: a delay of 2 at time 10 gives due 12. The life
    // token lets endOfFrame learn that the object died earlier without touching its pointer.
    if (delay > 0) {
        delayedDestroys_.push_back({&obj, obj.lifeToken(), time_.time + delay});
        return;
    }
    // A repeated call in the same frame is ignored, so the object is queued once.
    if (obj.destroyed_) return;
    obj.destroyed_ = true;
    objectsChanged(obj);
    if (obj.slot_ == Slot::Template) {
        // Templates have no lifecycle; they go at the end of the frame like everything else.
    }
    // The object is only queued; its OnDisable and OnDestroy run in endOfFrame. Searches already
    // skip it because destroyed_ is set.
    destroyQueue_.push_back(&obj);
}

void Application::destroy(Component& c) {
    if (c.destroyed_ || c.destroyRequested_) return;
    // A separate flag from destroyed_, because destroyComponentNow returns at once when destroyed_
    // is set and would then skip OnDisable and OnDestroy.
    c.destroyRequested_ = true;
    c.owner_->componentsChanged();
    componentChanged(c);
    ++treeVersion_;
    destroyComponentQueue_.push_back(&c);
}

void Application::destroyComponentNow(Component& c) {
    if (c.destroyed_ || !c.alive()) return;
    if (c.enabledCalled_) {
        // Cleared before the handler runs, so a teardown reached from inside OnDisable doesn't
        // call it a second time.
        c.enabledCalled_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // A component that never woke gets no OnDestroy.
    if (c.awoken_) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    stopAllRoutines(c);
    cancelInvoke(c, nullptr);
    c.destroyed_ = true;
    c.markDead();
    c.owner_->componentsChanged();
    componentChanged(c);
    ++treeVersion_;
    auto& list = c.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Kept rather than freed, as live_, hooked_ and needStart_ may still hold its pointer
            // until compactLive drops it.
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

// Tears down a tree at once: handlers first, then marking, detaching and moving each object to the
// graveyard. A root already dead is ignored.
void Application::destroyNow(GameObject& root) {
    if (!root.alive()) return;
    // Lifecycle calls for every component of the tree, while the tree is still whole.
    auto comps = collectComponents(root, false);
    // Every OnDisable in the tree runs before the first OnDestroy.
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
    // The link from above is cut first, so neither the parent's children nor a root list keeps a
    // pointer to memory about to be released.
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
        root.refreshActiveInHierarchy();
    } else {
        removeRoot(root);
    }
    objectsChanged(root);  // after the handlers above, which may have searched while the tree was there
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        o->markDead();
        o->componentsChanged();
        for (GameObject* ch : o->children_) stack.push_back(ch);
        // Each object is owned separately by owned_, not by its parent, so the walk must hand over
        // every descendant one by one.
        auto it = owned_.find(o);
        if (it != owned_.end()) {
            graveyard_.push_back(std::move(it->second));
            owned_.erase(it);
        }
    }
}

// Frees a template tree without any lifecycle calls. It doesn't touch the template lists, so
// callers must erase or clear their own entries.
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
        o->componentsChanged();
        for (GameObject* ch : o->children_) stack.push_back(ch);
        auto it = owned_.find(o);
        if (it != owned_.end()) {
            graveyard_.push_back(std::move(it->second));
            owned_.erase(it);
        }
    }
}

// Pointers are dropped before the graveyards are emptied: the test reads destroyed_ from
// components whose memory the graveyards still hold.
void Application::compactLive() {
    auto dead = [](Component* c) { return c->destroyed_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), dead), live_.end());
    for (auto& list : hooked_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    needStart_.erase(std::remove_if(needStart_.begin(), needStart_.end(), dead), needStart_.end());
    scheduler_.compactInvokes();
    scheduler_.compactRoutines();
    graveyard_.clear();
    componentGraveyard_.clear();
}

// Works in a fixed order: due delayed destroys, the destroy queues, one step of scene loading,
// then compaction.
void Application::endOfFrame() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        auto& d = delayedDestroys_[i];
        // The token is checked before d.obj is used. After an erase, i stays put because the next
        // entry has moved into its place.
        if (!d.life->alive) {
            delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
        } else if (time_.time >= d.due) {
            // Copied out first, since d refers to the entry being erased.
            GameObject* o = d.obj;
            delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
            destroy(*o);
        } else {
            ++i;
        }
    }
    // Handlers may destroy more objects, which the next pass picks up in the same frame. The limit
    // of 64 passes stops an endless chain; what remains stays queued.
    for (int pass = 0; pass < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++pass) {
        // Taking the list over lets handlers add to the queue while this batch is walked.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) {
            // If a parent and its child were both destroyed, the child may already have gone with
            // the parent.
            if (!o->alive()) continue;
            if (o->slot_ == Slot::Template) {
                // Removed from whichever list holds it, so unloadScene doesn't free it again.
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
        // Reset before building, so a loadScene call made by a stage or an Awake survives as the
        // request for the next frame.
        pendingLoad_.reset();
        // An immediate load supersedes loads still in progress: what they built so far goes.
        asyncLoads_.clear();
        // Walks a copy, since destroyNow removes each root from the list itself.
        for (GameObject* r : std::vector<GameObject*>(roots_[int(Slot::Pending)])) destroyNow(*r);
        for (GameObject* t : pendingTemplates_) freeTemplate(*t);
        pendingTemplates_.clear();
        unloadScene();
        // Builds straight into the Scene slot, so activatePending finds no pending roots to move
        // and only records the scene and wakes it.
        buildScene(*def, Slot::Scene, 0, def->stages.size());
        activatePending(*def);
    } else if (!asyncLoads_.empty()) {
        // Only the oldest load advances, by one stage per frame; the others wait their turn.
        AsyncLoad& a = asyncLoads_.front();
        if (a.stagesDone < a.def->stages.size()) {
            buildScene(*a.def, Slot::Pending, a.stagesDone, a.stagesDone + 1);
            a.stagesDone++;
            // Building fills the first 0.9: with three stages, progress reads 0.3, 0.6, 0.9. The
            // swap follows on a later frame and sets 1.
            a.op->progress = 0.9f * float(a.stagesDone) / float(a.def->stages.size());
        } else {
            // Both are copied out because a refers to the entry erased below.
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
// Finding

void Application::forEachObject(const std::function<bool(GameObject&)>& visit) const {
    for (Slot s : {Slot::Scene, Slot::Persistent}) {
        // Pushed in reverse so that the stack pops them in order: roots A, B are stacked as B, A
        // and A's whole subtree is visited before B. A visitor returning false ends the search
        // across both slots.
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

// Returns the first match in hierarchy order, Scene before Persistent, or null. Inactive objects
// aren't found.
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
        // Keeps the walk going, so every active match is collected.
        return true;
    });
    return out;
}

}  // namespace eng
