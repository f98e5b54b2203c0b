#pragma once
// The small range the kit's tests play on: a flat ground, a player with the kit's rig, and two targets
// made of hit zones 20 m ahead, one in the open (x = 0) and one behind a 0.2 m wall (x = 6; the wall
// runs from x = 2 to 7 at z = 10). Every zone writes down
// the damage it takes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/core/Application.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/fpskit/KitHooks.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerRig.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "frame_test_support.hpp"

namespace fpskittest {

using namespace eng;
using namespace eng::fps;

inline const char* kindName(WeaponKind k) {
    switch (k) {
        case WeaponKind::Hitscan: return "Hitscan";
        case WeaponKind::Shotgun: return "Shotgun";
        case WeaponKind::Scoped: return "Scoped";
        case WeaponKind::Launcher: return "Launcher";
        case WeaponKind::Grenade: return "Grenade";
    }
    return "?";
}

struct DamageCall {
    std::string zone;  // tag of the object that took it
    float damage = 0;
    Vec3 attackDir{0};
    Vec3 attackerPos{0};
    GameObject* attacker = nullptr;
    bool isPlayer = false;
    bool isExplosion = false;
};
using DamageLog = std::shared_ptr<std::vector<DamageCall>>;

// Stands in for the game's hit-zone damage routing.
struct ZoneRecorder : Component, DamageReceiver {
    DamageLog log = std::make_shared<std::vector<DamageCall>>();
    void ApplyDamage(float damage, Vec3 dir, Vec3 from, GameObject* attacker, bool isPlayer, bool isExplosion) override {
        log->push_back({gameObject().tag, damage, dir, from, attacker, isPlayer, isExplosion});
    }
};

// Stands in for a ground enemy or, with a fixed bullet worth, a car.
struct HitRecorder : Component, HitReceiver {
    std::vector<float> hits;
    float fixedBulletWorth = 0;  // 0: a bullet is worth the weapon's damage
    void damageHit(float damage) override { hits.push_back(damage); }
    float bulletDamage(float weaponDamage) const override {
        return fixedBulletWorth > 0 ? fixedBulletWorth : weaponDamage;
    }
};

struct Target {
    HitZoneCharacter parts;
    DamageLog log = std::make_shared<std::vector<DamageCall>>();
    GameObject& zone(const std::string& tag) const {
        return tag == "Head" ? *parts.head : tag == "Body" ? *parts.body : *parts.legs;
    }
    int callsOn(const std::string& tag) const {
        int n = 0;
        for (auto& c : *log) n += c.zone == tag;
        return n;
    }
};

class KitRange : public ::testing::Test {
protected:
    Application app{longshot::test::seededConfig()};
    PhysicsWorld& world = PhysicsWorld::of(app);
    GameObject* wall = nullptr;
    Target exposed, covered;
    PlayerRig rig;
    FpsInputRecord* record = nullptr;

    KitRange() {
        GameObject& ground = app.createObject("Ground");
        ground.addComponent<MeshCollider>().setMesh({{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}},
                                                    {0, 1, 2, 0, 2, 3});
        wall = &app.createObject("Wall");
        wall->transform().setPosition({4.5f, 1.5f, 10});
        wall->addComponent<BoxCollider>().size = Vec3(5, 3, 0.2f);
        exposed = target("Exposed", {0, 0, 20});
        covered = target("Covered", {6, 0, 20});
        rig = buildPlayerRig(app, {});
        record = &rig.root->addComponent<FpsInputRecord>();
    }

    Target target(const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
        HitZoneCharacterSettings s;
        s.name = name;
        s.position = at;
        Target t{buildHitZoneCharacter(app, parent, s)};
        for (GameObject* zone : {t.parts.head, t.parts.body, t.parts.legs})
            zone->addComponent<ZoneRecorder>().log = t.log;
        return t;
    }

    // A gun with exact aim and no delays; tests change what they look at.
    Weapon& gun(const std::string& name, WeaponKind kind = WeaponKind::Hitscan) {
        Weapon& w = addWeapon(app, rig, name);
        w.kind = kind;
        w.damage = 25;
        w.spread = w.zoomedSpread = w.movingSpread = 0;
        w.drawTime = 0;
        w.fireRate = 0.1f;
        w.pellets = kind == WeaponKind::Shotgun ? 5 : 1;
        return w;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(frametest::kFrame);
    }
    void run(float seconds) { frametest::run(app, seconds); }

    // One frame with the fire button down, as the input hub reports a press.
    void pressFire() {
        record->firePress = record->fireHold = true;
        app.frame(frametest::kFrame);
        record->firePress = record->fireHold = false;
    }
    void aimAt(const GameObject& o) { rig.look->lookAt(o.transform().position()); }
};

}  // namespace fpskittest
