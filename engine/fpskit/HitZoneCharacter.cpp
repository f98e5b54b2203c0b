/*
 * Builds a root object and stacks three child zones on it, each with a collider of the same size
 * as its optional drawn mesh. The dimensions come from one set of proportions scaled by the
 * requested height, and each zone's centre is worked out from the sizes of the zones beneath it.
 * Layers are read from KitSettings while building, so a later change there does not reach a
 * finished character.
 */
#include "engine/fpskit/HitZoneCharacter.hpp"

#include <memory>

#include "engine/fpskit/KitSettings.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"

namespace eng::fps {

namespace {

GameObject& zone(Application& app, GameObject& root, const char* name, const Vec3& center, int layer) {
    GameObject& o = app.createObject(name, &root);
    o.tag = name;
    o.layer = layer;
    o.transform().setLocalPosition(center);
    return o;
}

}  // namespace

HitZoneCharacter buildHitZoneCharacter(Application& app, GameObject* parent, const HitZoneCharacterSettings& s) {
    const KitSettings& layers = KitSettings::of(app);
    // A height of 0.9 gives k = 0.5 and legs 0.425 tall.
    const float k = s.height / 1.8f;  // proportions of a 1.8 m man

    HitZoneCharacter c;
    GameObject& root = app.createObject(s.name, parent);
    root.layer = layers.characterLayer;
    root.transform().setPosition(s.position);
    root.transform().setRotation(angleAxis(s.yaw, kUp));
    c.root = &root;

    // Legs from the feet to the hips, the body up to the shoulders, the head above.
    const Vec3 legsSize = Vec3(0.36f, 0.85f, 0.24f) * k;
    const Vec3 bodySize = Vec3(0.44f, 0.65f, 0.26f) * k;
    const float headRadius = 0.13f * k;

    // The box is centred on its object, so lifting it by half its height puts the soles at the
    // root's origin.
    GameObject& legs = zone(app, root, "Legs", {0, legsSize.y / 2, 0}, layers.hitZoneLayer);
    legs.addComponent<BoxCollider>().size = legsSize;
    if (s.drawZones) legs.addComponent<ShapeRenderer>(std::make_shared<const Mesh>(makeBox(legsSize)), s.trousersColor, "cloth");
    c.legs = &legs;

    GameObject& body = zone(app, root, "Body", {0, legsSize.y + bodySize.y / 2, 0}, layers.hitZoneLayer);
    body.addComponent<BoxCollider>().size = bodySize;
    if (s.drawZones) body.addComponent<ShapeRenderer>(std::make_shared<const Mesh>(makeBox(bodySize)), s.shirtColor, "cloth");
    c.body = &body;

    // At k = 1 the centre lies at 0.85 + 0.65 + 0.02 + 0.13 = 1.65, which puts the top of the head
    // at 1.78, just inside the 1.8 height.
    GameObject& head = zone(app, root, "Head", {0, legsSize.y + bodySize.y + 0.02f * k + headRadius, 0},
                            layers.hitZoneLayer);
    head.addComponent<SphereCollider>().radius = headRadius;
    if (s.drawZones) head.addComponent<ShapeRenderer>(std::make_shared<const Mesh>(makeSphere(headRadius)), s.skinColor, "skin");
    c.head = &head;

    if (s.movementCapsule) {
        auto& capsule = root.addComponent<CapsuleCollider>();
        // The radius is given for a 1.8 m character and needs scaling; the height is already
        // final.
        capsule.radius = s.capsuleRadius * k;
        capsule.height = s.height;
        capsule.center = Vec3(0, s.height / 2, 0);
        c.movement = &capsule;
    }
    return c;
}

}  // namespace eng::fps
