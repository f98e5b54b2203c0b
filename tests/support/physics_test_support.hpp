/*
 * Gives physics tests a fresh application and world per test, with short builders for static
 * shapes. A test places objects, adds a ContactLog where it wants to listen, calls run to step the
 * simulation and then compares the recorded strings through count.
 */
#pragma once
// The scene pieces the physics tests share: a contact recorder and a fixture with a world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace physicstest {

using eng::Application;
using eng::BoxCollider;
using eng::CapsuleCollider;
using eng::Collider;
using eng::Collision;
using eng::GameObject;
using eng::MeshCollider;
using eng::PhysicsWorld;
using eng::Rigidbody;
using eng::SphereCollider;
using eng::Vec3;

constexpr int kHitZoneLayer = 22;

// Writes down every contact and trigger call its object receives.
struct ContactLog : eng::Component {
    std::vector<std::string> calls;  // "enter Wall", "exit Wall", "trigger enter Zone", ...
    // Holds only the latest enter; exits and triggers leave it unchanged.
    Collision lastEnter;
    void OnCollisionEnter(const Collision& c) override {
        calls.push_back("enter " + c.gameObject->name);
        lastEnter = c;
    }
    void OnCollisionExit(const Collision& c) override { calls.push_back("exit " + c.gameObject->name); }
    void OnTriggerEnter(Collider& other) override { calls.push_back("trigger enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { calls.push_back("trigger exit " + other.gameObject().name); }
};

class Physics : public ::testing::Test {
protected:
    Application app;
    // Declared after `app` because it is initialised from it; swapping the two would use an
    // application not yet constructed.
    PhysicsWorld& world = PhysicsWorld::of(app);

    GameObject& object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
        GameObject& o = app.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    // Adds no Rigidbody; a test that wants a moving box adds one to the returned collider's
    // object.
    BoxCollider& box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                     GameObject* parent = nullptr) {
        GameObject& o = object(name, position, parent);
        o.layer = layer;
        auto& b = o.addComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    // A flat 40 x 40 triangle mesh at y = 0, as levels build their ground.
    GameObject& meshGround() {
        GameObject& g = object("Ground", Vec3(0));
        // Two triangles share the diagonal from corner 0 to corner 2.
        g.addComponent<MeshCollider>().setMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                               {0, 1, 2, 0, 2, 3});
        return g;
    }
    void run(float seconds) {
        // Counts 60 frames to the second, rounded to the nearest: 0.33 s gives 19.8, so 20 frames
        // and not 19.
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) app.frame();
    }
    static int count(const ContactLog& log, const std::string& call) {
        // Compares whole strings, so "enter Wall" does not count "trigger enter Wall".
        return int(std::count(log.calls.begin(), log.calls.end(), call));
    }
};

}  // namespace physicstest
