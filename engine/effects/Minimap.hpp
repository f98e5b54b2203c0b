#pragma once
// The minimap's model: markers attached to scene objects (a sprite, a size, a colour) and, for the HUD,
// where each one lies around the map's centre object. Markers follow their objects, are hidden while
// their object is inactive and vanish when it is destroyed. Nothing here draws.
//
// Minimap is a System of the application (one per run, made by `of`). A marker belongs to the object,
// not to a template: copies made by instantiate carry none.

#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace eng {

// One marker as the HUD draws it.
struct MinimapBlip {
    const GameObject* object = nullptr;
    std::string sprite;
    float size = 30;
    Vec4 color{1, 1, 1, 1};
    Vec3 worldPosition{0};
    // Offset from the centre on the ground plane as a share of `range`: x to the right, y ahead (of the
    // centre's heading when the map turns with it, else of the world's +z). Length 1 is the map's edge.
    Vec2 mapOffset{0};
    float heading = 0;  // degrees, clockwise from the map's up
    bool inRange = true;
};

class Minimap : public System {
public:
    static Minimap& of(Application& app);

    Ref<GameObject> center;  // the player, usually; without one the world origin is the centre
    float range = 100;       // world units from the centre to the map's edge
    bool rotateWithCenter = true;

    // One marker per object: attaching again replaces the sprite, size and colour.
    void attachMarker(GameObject& obj, std::string sprite, float size = 30, Vec4 color = {1, 1, 1, 1});
    void removeMarker(const GameObject& obj);
    bool hasMarker(const GameObject& obj) const;
    size_t markerCount() const;  // markers of objects that still exist

    // The markers of active objects, in the order they were attached.
    std::vector<MinimapBlip> blips() const;

    void lateUpdate() override;  // forgets the markers of destroyed objects
    void sceneUnloaded() override { lateUpdate(); }

private:
    struct Marker {
        Ref<GameObject> object;
        const GameObject* identity;
        std::string sprite;
        float size;
        Vec4 color;
    };
    std::vector<Marker> markers_;
};

}  // namespace eng
