#pragma once
// A character made of parts whose colliders are its hit zones: "Head" (a sphere), "Body" and "Legs"
// (boxes), each tagged with its name and sitting on the hit-zone layer, inside a movement capsule on
// the character layer on the character's root. Each part has a shape to be drawn with. The root stands
// on its feet at `position`, facing `yaw`.
//
// The game's templates add their damage routing to each part; tests add their own receivers.

#include <string>

#include "engine/core/Application.hpp"

namespace eng {
class CapsuleCollider;
}

namespace eng::fps {

struct HitZoneCharacterSettings {
    std::string name = "Character";
    Vec3 position{0};
    float yaw = 0;
    float height = 1.8f;
    float capsuleRadius = 0.4f;
    bool movementCapsule = true;
    bool drawZones = true;  // each zone drawn as its plain shape; off when the caller dresses the body itself
    Vec4 skinColor{0.86f, 0.67f, 0.52f, 1};
    Vec4 shirtColor{0.33f, 0.40f, 0.25f, 1};
    Vec4 trousersColor{0.25f, 0.27f, 0.22f, 1};
};

struct HitZoneCharacter {
    GameObject* root = nullptr;
    GameObject* head = nullptr;
    GameObject* body = nullptr;
    GameObject* legs = nullptr;
    CapsuleCollider* movement = nullptr;  // null without a movement capsule
};

// Builds the character under `parent` (at the top of the scene when null; under a template to make a
// template).
HitZoneCharacter buildHitZoneCharacter(Application& app, GameObject* parent, const HitZoneCharacterSettings& settings);

}  // namespace eng::fps
