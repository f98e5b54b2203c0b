#include "game/enemies/AutomaticDoorSystem.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

namespace {

// The component-wise blend of two rotations, normalised. The target is taken on the side of the
// current rotation (q and -q turn alike), so the blend never passes through a null quaternion.
eng::Quat blend(const eng::Quat& from, eng::Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    eng::Quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                from.z + (to.z - from.z) * t);
    return glm::normalize(q);
}

}  // namespace

void AutomaticDoorSystem::Start() {
    for (Door& leaf : doors) {
        eng::GameObject& holder = app().createObject(leaf.Name, &gameObject());
        leaf.EmptyObject = &holder;
    }
    for (Door& leaf : doors) {
        if (!leaf.door) {
            eng::logWarning("AutomaticDoorSystem on {}: the leaf {} has no door to turn", name(), leaf.Name);
            continue;
        }
        leaf.StartRotation = leaf.door->transform().localRotation();
        eng::Transform& open = leaf.EmptyObject->transform();
        eng::Vec3 angles = open.localEulerAngles();
        angles[int(leaf.rotation)] = leaf.rotationValue;
        open.setLocalEulerAngles(angles);
    }
}

bool AutomaticDoorSystem::opensFor(const eng::GameObject& object) const {
    return std::find(tags.begin(), tags.end(), object.tag) != tags.end();
}

void AutomaticDoorSystem::OnTriggerEnter(eng::Collider& other) {
    if (!opensFor(other.gameObject())) return;
    eng::logMessage("{} opens for {}", name(), other.gameObject().name);
    for (Door& leaf : doors)
        if (!leaf.isOpen) turn(leaf, true);
}

void AutomaticDoorSystem::OnTriggerExit(eng::Collider& other) {
    if (!opensFor(other.gameObject())) return;
    eng::logMessage("{} closes behind {}", name(), other.gameObject().name);
    for (Door& leaf : doors)
        if (!leaf.isClose) turn(leaf, false);
}

// A leaf turned midway keeps the blend it has gathered.
void AutomaticDoorSystem::turn(Door& leaf, bool open) {
    leaf.isOpen = open;
    leaf.isClose = !open;
}

// Each opening (closing) leaf runs the open (close) step of every leaf: with two leaves opening
// together, each advances twice a physics step.
void AutomaticDoorSystem::FixedUpdate() {
    for (size_t i = 0; i < doors.size(); ++i) {
        if (doors[i].isOpen)
            openStep();
        else if (doors[i].isClose)
            closeStep();
    }
}

bool AutomaticDoorSystem::swing(Door& leaf, const eng::Quat& target) {
    eng::Transform& hinge = leaf.door->transform();
    leaf.time += time().fixedDeltaTime * leaf.speed;
    const float t = std::min(leaf.time, 1.f);
    const eng::Quat now = blend(hinge.localRotation(), target, t);
    if (t >= 1 || eng::angleBetween(now, target) <= kSettleDegrees) {
        hinge.setLocalRotation(target);
        return true;
    }
    hinge.setLocalRotation(now);
    return false;
}

void AutomaticDoorSystem::openStep() {
    for (Door& leaf : doors) {
        if (!leaf.isOpen || !leaf.door || !leaf.EmptyObject) continue;
        if (swing(leaf, leaf.EmptyObject->transform().localRotation())) {
            leaf.isOpen = false;
            leaf.time = 0;
        }
    }
}

void AutomaticDoorSystem::closeStep() {
    for (Door& leaf : doors) {
        if (!leaf.isClose || !leaf.door) continue;
        if (swing(leaf, leaf.StartRotation)) {
            leaf.isClose = false;
            leaf.time = 0;
        }
    }
}

}  // namespace game
