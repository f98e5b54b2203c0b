/*
 * Keeps a list of markers tied to scene objects and turns it into positions on a map around a
 * centre object. blips() works everything out afresh from the current transforms, so nothing has
 * to be updated when objects move. Markers whose object is gone are skipped by the queries until
 * lateUpdate() erases them.
 */
#include "engine/effects/Minimap.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Heading of a rotation about the vertical axis, degrees clockwise from +z (seen from above).
float yawOf(const Quat& q) {
    Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

Minimap& Minimap::of(Application& app) {
    return app.systemOrAdd<Minimap>();
}

void Minimap::attachMarker(GameObject& obj, std::string sprite, float size, Vec4 color) {
    for (auto& m : markers_)
        if (m.identity == &obj && m.object) {
            m.sprite = std::move(sprite);
            m.size = size;
            m.color = color;
            return;
        }
    markers_.push_back({Ref<GameObject>(&obj), &obj, std::move(sprite), size, color});
}

void Minimap::removeMarker(const GameObject& obj) {
    std::erase_if(markers_, [&](const Marker& m) { return m.identity == &obj; });
}

bool Minimap::hasMarker(const GameObject& obj) const {
    return std::any_of(markers_.begin(), markers_.end(), [&](const Marker& m) { return m.identity == &obj && m.object; });
}

size_t Minimap::markerCount() const {
    return size_t(std::count_if(markers_.begin(), markers_.end(), [](const Marker& m) { return bool(m.object); }));
}

std::vector<MinimapBlip> Minimap::blips() const {
    Vec3 origin(0);
    float mapYaw = 0;
    if (const GameObject* c = center.get()) {
        origin = c->transform().position();
        if (rotateWithCenter) mapYaw = yawOf(c->transform().rotation());
    }
    Quat toMap = angleAxis(-mapYaw, kUp);
    // A range of 0 or less puts each blip on the centre, and so in range.
    float scale = range > 0 ? 1 / range : 0;
    std::vector<MinimapBlip> out;
    for (const auto& m : markers_) {
        const GameObject* o = m.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        MinimapBlip b;
        b.object = o;
        b.sprite = m.sprite;
        b.size = m.size;
        b.color = m.color;
        b.worldPosition = o->transform().position();
        // Turns the world against the map's heading. With the centre facing +x (yaw 90) and a
        // range of 100, an object 50 units along +x lands at (0, 0.5), straight ahead. Height is
        // ignored.
        Vec3 rel = toMap * (b.worldPosition - origin);
        b.mapOffset = Vec2(rel.x, rel.z) * scale;
        b.inRange = glm::length(b.mapOffset) <= 1.f;
        float h = yawOf(o->transform().rotation()) - mapYaw;
        // Wraps by whole turns: 270 becomes -90, and exactly 180 becomes -180.
        b.heading = h - 360.f * std::floor((h + 180.f) / 360.f);  // -180..180
        out.push_back(std::move(b));
    }
    return out;
}

void Minimap::lateUpdate() {
    std::erase_if(markers_, [](const Marker& m) { return !m.object; });
}

}  // namespace eng
