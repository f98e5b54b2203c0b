#pragma once
// The player as the mission scene builds it, on a flat 60 x 60 yard with a navigation mesh: the kit's
// rig with its steering-only agent, the guns in the scene's slots (0 "M1911", 1 "RPG", 2 "MP5", 3 "M4",
// 4 "Shotgun", 5 "Sniper", 6 "MK 11"), the input hub listing them in that order, and the in-game
// controller. The hub wakes when `wake()` is called, so a test first sets the store and the lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/core/Application.hpp"
#include "engine/fpskit/InGameMenu.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerRig.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "frame_test_support.hpp"
#include "game/player/InGameController.hpp"
#include "game/player/InputControl.hpp"

namespace playertest {

using namespace eng;
using game::InGameController;
using game::InputControl;

inline const std::vector<std::string> kSceneGuns = {"M1911", "RPG", "MP5", "M4", "Shotgun", "Sniper", "MK 11"};

inline std::vector<std::string> namesOf(const std::vector<Ref<fps::Weapon>>& guns) {
    std::vector<std::string> out;
    for (const auto& g : guns) out.push_back(g ? g->gameObject().name : "<missing>");
    return out;
}

// The slots whose request flag is set.
inline std::vector<int> requestedSlots(const fps::FpsInputRecord& record) {
    std::vector<int> out;
    for (int s = 0; s < fps::FpsInputRecord::kSlotCount; ++s)
        if (record.slotRequested(s)) out.push_back(s);
    return out;
}

class PlayerYard : public ::testing::Test {
protected:
    Application app{longshot::test::seededConfig()};
    fps::PlayerRig rig;
    std::vector<fps::Weapon*> guns;  // by slot
    InputControl* hub = nullptr;
    InGameController* controller = nullptr;

    PlayerYard() {
        GameObject& ground = app.createObject("Ground");
        ground.addComponent<MeshCollider>().setMesh({{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}},
                                                    {0, 1, 2, 0, 2, 3});
        NavMeshGeometry level;
        level.addGroundQuad({0, 0, 0}, 60, 60);
        Navigation::of(app).setMesh(NavMesh::build(level, {}));

        fps::PlayerRigSettings settings;
        settings.navigationAgent = true;
        rig = fps::buildPlayerRig(app, settings);
        for (const auto& name : kSceneGuns) {
            fps::Weapon& w = fps::addWeapon(app, rig, name);
            w.drawTime = 0;
            guns.push_back(&w);
        }
        // The hub and the controller wake together with the scene, once the test has set it up.
        rig.root->setActive(false);
        hub = &rig.root->addComponent<InputControl>();
        for (auto* w : guns) hub->Guns.emplace_back(w);
        controller = &rig.root->addComponent<InGameController>();
    }

    // A second hub on an object of its own, waking at once over `gunNames` (scene guns by name).
    InputControl& extraHub(const std::vector<std::string>& gunNames) {
        GameObject& o = app.createObject("Hub");
        o.setActive(false);
        auto& h = o.addComponent<InputControl>();
        for (const auto& n : gunNames) h.Guns.emplace_back(&gun(n));
        o.setActive(true);
        return h;
    }

    void wake() {
        rig.root->setActive(true);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(frametest::kFrame);
    }
    void run(float seconds) { frametest::run(app, seconds); }
    void equip(const std::string& gun) { app.prefs().setString("Rifle_CurrentGunName", gun); }
    fps::Weapon& gun(const std::string& name) {
        for (auto* w : guns)
            if (w->gameObject().name == name) return *w;
        throw std::runtime_error("no gun " + name);
    }
};

}  // namespace playertest
