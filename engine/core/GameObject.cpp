/*
 * Keeps an object's active state and component list up to date, and carries messages and name
 * searches down its tree. Each object caches whether it and its ancestors are all active, and a
 * change is pushed down to its descendants. The application is told only after the object's own
 * state is updated, so what it calls in response sees the new state.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Application.hpp"

namespace eng {

GameObject::GameObject(Application& app, std::string n) : name(std::move(n)), app_(&app), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::refreshActiveInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this object only through this flag, so an unchanged value ends the
    // walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (GameObject* c : children_) c->refreshActiveInHierarchy();
}

bool GameObject::markedForDestruction() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyed_) return true;
    return false;
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = on;
    refreshActiveInHierarchy();
    app_->objectsChanged(*this);
    bool nowActive = activeInHierarchy();
    // Under an inactive parent both values are false, so nothing is announced. Template and
    // pending objects change their flags without activation calls.
    if (wasActive == nowActive || slot_ == Slot::Template || slot_ == Slot::Pending) return;
    if (nowActive)
        app_->objectActivated(*this);
    else
        app_->objectDeactivated(*this);
}

void GameObject::attach(std::unique_ptr<Component> c, std::unique_ptr<Component> (*clone)(const Component&),
                        uint8_t frameHooks) {
    c->owner_ = this;
    c->clone_ = clone;
    c->frameHooks_ = frameHooks;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Clears cached getComponent answers before the application is called, so a null remembered
    // earlier can't hide the new component.
    componentsChanged();
    app_->componentChanged(ref);
    app_->componentAttached(*this, ref);
}

bool GameObject::sendMessage(std::string_view message) {
    bool handled = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Fetched by index each time, since an added component may reallocate the vector.
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        app_->guarded(*c, "message", [&] { handled |= c->OnMessage(message); });
    }
    return handled;
}

bool GameObject::broadcastMessage(std::string_view message) {
    bool handled = sendMessage(message);
    // Copied because a handler may change the list of children during the loop.
    std::vector<GameObject*> kids = children_;
    for (GameObject* ch : kids) handled |= ch->broadcastMessage(message);
    return handled;
}

GameObject* GameObject::findInChildren(std::string_view n, bool includeInactive) {
    // Checks only the object's own flag, so inactive ancestors above the starting object don't
    // stop the search.
    if (!includeInactive && !activeSelf_) return nullptr;
    if (name == n) return this;
    for (GameObject* ch : children_)
        if (!ch->destroyed_)
            if (GameObject* f = ch->findInChildren(n, includeInactive)) return f;
    return nullptr;
}

}  // namespace eng
