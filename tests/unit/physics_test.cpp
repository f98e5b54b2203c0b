// The physics world's queries and bodies: weapon rays and hit zones, blasts, falling and pushed bodies.
#include "physics_test_support.hpp"

using namespace physicstest;

namespace {

// --- ray casts ------------------------------------------------------------------------------------

TEST_F(Physics, WeaponRayFindsTheHitZoneOnItsLayerAndTheWallWhenUnmasked) {
    auto& enemy = object("Enemy", {0, 0, 20});
    auto& head = box("Head", {0, 1.7f, 20}, Vec3(0.3f), kHitZoneLayer, &enemy);
    box("Crate", {0, 1.7f, 10}, Vec3(1));

    // The kit's ray looks at layer 22 only: the crate in front does not stop it.
    auto hit = world.raycast({0, 1.7f, 0}, {0, 0, 1}, 100, eng::layerBit(kHitZoneLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &head);
    EXPECT_EQ(hit->object, &head.gameObject());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 19.85f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 19.85f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);

    // With the default mask the crate is the nearest; a short ray reaches nothing.
    auto nearest = world.raycast({0, 1.7f, 0}, {0, 0, 1});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->object->name, "Crate");
    EXPECT_FALSE(world.raycast({0, 1.7f, 0}, {0, 0, 1}, 9));
    // The "ignore raycast" layer is left out unless asked for.
    nearest->object->layer = eng::kIgnoreRaycastLayer;
    EXPECT_EQ(world.raycast({0, 1.7f, 0}, {0, 0, 1})->collider, &head);
}

TEST_F(Physics, RaycastAllListsEachColliderOnceNearestFirst) {
    for (float z : {30.f, 10.f, 20.f}) box("Box" + std::to_string(int(z)), {0, 0, z}, Vec3(2));
    auto& zone = box("Zone", {0, 0, 15}, Vec3(2));
    zone.isTrigger = true;

    auto hits = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.object->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Box10", "Box20", "Box30"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 9, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 29, 1e-3f);

    auto withTriggers = world.raycastAll({0, 0, 0}, {0, 0, 1}, 100, eng::kAllLayers, eng::QueryTriggers::Collide);
    ASSERT_EQ(withTriggers.size(), 4u);
    EXPECT_EQ(withTriggers[1].object->name, "Zone");
}

TEST_F(Physics, RayToldToIgnoreTheShooterPassesThroughItsWholeTree) {
    auto& shooter = object("Shooter", {0, 0, 0});
    auto& body = object("Body", {0, 1, 0.5f}, &shooter);
    body.addComponent<CapsuleCollider>();
    box("Player", {0, 1, 30}, Vec3(1));

    auto blocked = world.raycast({0, 1, -2}, {0, 0, 1});
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->object, &body);
    auto clear = world.raycast({0, 1, -2}, {0, 0, 1}, PhysicsWorld::kUnlimited, eng::kDefaultRaycastLayers,
                               eng::QueryTriggers::Ignore, &shooter);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->object->name, "Player");
}

TEST_F(Physics, CollidersLeaveTheRaysWhenSwitchedOffDeactivatedOrDestroyed) {
    auto& enemy = object("Enemy", {0, 0, 10});
    auto& zone = box("Body", {0, 0, 10}, Vec3(1), kHitZoneLayer, &enemy);
    auto hits = [&] { return world.raycast({0, 0, 0}, {0, 0, 1}).has_value(); };
    ASSERT_TRUE(hits());

    zone.setEnabled(false);
    EXPECT_FALSE(hits());
    zone.setEnabled(true);
    EXPECT_TRUE(hits());

    enemy.setActive(false);
    EXPECT_FALSE(hits());
    enemy.setActive(true);
    EXPECT_TRUE(hits());

    app.destroy(enemy);
    app.frame();
    EXPECT_FALSE(hits());
}

TEST_F(Physics, ScaleAndLaterChangesOfSizeAreTakenUp) {
    auto& ball = object("Ball", {0, 0, 10});
    auto& sphere = ball.addComponent<SphereCollider>();
    EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 9.5f, 1e-3f);

    // A spawner scales its copy after making it.
    ball.transform().setLocalScale(Vec3(3));
    app.frame();
    EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 8.5f, 1e-3f);

    sphere.center = {0, 0, -1};
    world.syncTransforms();
    EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 5.5f, 1e-3f);
}

// A collider that does not move keeps its place from sync to sync; whatever else decides its place
// (its size, layer, trigger flag, the body it belongs to) still reaches the next query.
TEST_F(Physics, ChangesToAStillColliderReachTheNextQuery) {
    auto& crate = box("Crate", {0, 0, 10}, Vec3(1));
    auto distance = [&](eng::LayerMask mask = eng::kDefaultRaycastLayers) {
        auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, mask);
        return hit ? hit->distance : -1.f;
    };
    EXPECT_NEAR(distance(), 9.5f, 1e-3f);
    app.frame();
    crate.size = Vec3(3);
    world.syncTransforms();
    EXPECT_NEAR(distance(), 8.5f, 1e-3f);
    crate.gameObject().layer = kHitZoneLayer;
    world.syncTransforms();
    EXPECT_EQ(distance(eng::layerBit(0)), -1.f);
    EXPECT_NEAR(distance(eng::layerBit(kHitZoneLayer)), 8.5f, 1e-3f);
    crate.isTrigger = true;
    world.syncTransforms();
    EXPECT_EQ(distance(eng::layerBit(kHitZoneLayer)), -1.f);
    crate.isTrigger = false;

    // Bodies joining and leaving above it, and a move to another body's tree.
    auto& truck = object("Truck", {0, 0, 10});
    auto& truckBody = truck.addComponent<Rigidbody>();
    truckBody.setKinematic(true);
    auto& trailer = object("Trailer", {0, 0, 10});
    crate.transform().setParent(&trailer);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    auto& trailerBody = trailer.addComponent<Rigidbody>();
    trailerBody.setKinematic(true);
    EXPECT_EQ(crate.attachedRigidbody(), &trailerBody);
    trailerBody.setEnabled(false);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    trailerBody.setEnabled(true);
    crate.transform().setParent(&truck);
    EXPECT_EQ(crate.attachedRigidbody(), &truckBody);
    app.destroy(truckBody);  // it is no longer the truck's from now, though it leaves the world later
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    app.frame();
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100, eng::layerBit(kHitZoneLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &crate);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
}

// --- blasts ---------------------------------------------------------------------------------------

TEST(PhysicsBlast, OverlapSphereTakesWhatReachesIntoTheBlast) {
    struct Case {
        float distance;  // from the blast's centre to a ball of radius 0.25
        bool reached;
    };
    const Case cases[] = {{0, true}, {3, true}, {5.2f, true}, {5.3f, false}, {8, false}};
    for (const Case& c : cases) {
        Application run;
        PhysicsWorld& w = PhysicsWorld::of(run);
        auto& target = run.createObject("Target");
        target.transform().setPosition({c.distance, 0, 0});
        target.addComponent<SphereCollider>().radius = 0.25f;
        auto found = w.overlapSphere({0, 0, 0}, 5);
        EXPECT_EQ(found.size(), c.reached ? 1u : 0u) << "ball at " << c.distance;
    }
}

TEST_F(Physics, OverlapSphereHonoursTheMaskAndReportsEachColliderOnce) {
    auto& enemy = object("Enemy", {2, 0, 0});
    enemy.addComponent<Rigidbody>().setKinematic(true);
    auto& head = box("Head", {2, 1.7f, 0}, Vec3(0.3f), kHitZoneLayer, &enemy);
    auto& legs = box("Legs", {2, 0.5f, 0}, Vec3(0.4f, 1, 0.4f), kHitZoneLayer, &enemy);
    box("Wall", {-2, 0, 0}, Vec3(0.2f, 3, 3));

    auto zones = world.overlapSphere({0, 1, 0}, 4, eng::layerBit(kHitZoneLayer));
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_NE(std::find(zones.begin(), zones.end(), &head), zones.end());
    EXPECT_NE(std::find(zones.begin(), zones.end(), &legs), zones.end());
    EXPECT_EQ(world.overlapSphere({0, 1, 0}, 4).size(), 3u);
}

// --- bodies ---------------------------------------------------------------------------------------

TEST_F(Physics, DroppedBoxComesToRestOnMeshGroundReportingOneContact) {
    meshGround();
    auto& crate = object("Crate", {0, 2, 0});
    crate.addComponent<BoxCollider>();
    auto& body = crate.addComponent<Rigidbody>();
    auto& log = crate.addComponent<ContactLog>();

    run(4);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter Ground"}));
    // It hit the ground at about sqrt(2 g h) = 5.4 m/s; the ground pushes up.
    EXPECT_NEAR(log.lastEnter.relativeVelocity.y, 5.4f, 0.4f);
    EXPECT_GT(log.lastEnter.normal.y, 0.99f);

    // Lifted off by the game: the contact ends, once.
    crate.transform().setPosition({0, 5, 0});
    run(0.1f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter Ground", "exit Ground"}));
    EXPECT_LT(crate.transform().position().y, 5);
}

TEST_F(Physics, ChildCollidersMoveWithTheirBodyAndReportToIt) {
    meshGround();
    auto& car = object("Car", {0, 3, 0});
    auto& body = car.addComponent<Rigidbody>();
    auto& carLog = car.addComponent<ContactLog>();
    box("Front", {0, 3, 1}, {1.6f, 1, 1.8f}, 0, &car);
    auto& rear = box("Rear", {0, 3, -1}, {1.6f, 1, 1.8f}, 9, &car);
    auto& rearLog = rear.gameObject().addComponent<ContactLog>();

    run(3);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rear.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(count(carLog, "enter Ground"), 2);  // one per part
    EXPECT_EQ(rearLog.calls, (std::vector<std::string>{"enter Ground"}));

    // Rays find the part, on its own layer, and name its body.
    auto hit = world.raycast({0, 5, -1}, {0, -1, 0}, 10, eng::layerBit(9));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &rear);
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_EQ(rear.attachedRigidbody(), &body);
}

TEST_F(Physics, BodiesComeAndGoAtRunTime) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});

    // A sky diver lands: its body goes, its hit zone stays where it is, as level geometry.
    auto& diver = object("Diver", {0, 1, 0});
    diver.addComponent<Rigidbody>().setKinematic(true);
    auto& zone = box("Body", {0, 1, 0}, Vec3(0.5f), kHitZoneLayer, &diver);
    ASSERT_EQ(zone.attachedRigidbody(), diver.getComponent<Rigidbody>());
    app.destroy(*diver.getComponent<Rigidbody>());
    run(0.5f);
    EXPECT_EQ(zone.attachedRigidbody(), nullptr);
    EXPECT_NEAR(zone.transform().position().y, 1, 1e-5f);
    auto hit = world.raycast({0, 5, 0}, {0, -1, 0}, 10, eng::layerBit(kHitZoneLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &zone);
    EXPECT_EQ(hit->rigidbody, nullptr);

    // A car blown up gets a body at run time, and its collider goes with it.
    auto& car = box("Car", {5, 0.5f, 0}, {1.5f, 1, 3});
    auto& wreck = car.gameObject().addComponent<Rigidbody>();
    wreck.setMass(300);
    wreck.addForce(Vec3(0, 1, 0) * 8.f, eng::ForceMode::VelocityChange);
    run(0.1f);
    EXPECT_GT(car.transform().position().y, 1);
    EXPECT_EQ(car.attachedRigidbody(), &wreck);

    // A shot-down helicopter stops being kinematic and falls.
    auto& heli = box("Heli", {-5, 8, 0}, {2, 1, 4});
    auto& rotor = heli.gameObject().addComponent<Rigidbody>();
    rotor.setKinematic(true);
    run(0.5f);
    EXPECT_NEAR(heli.transform().position().y, 8, 1e-5f);
    rotor.setKinematic(false);
    run(2);
    EXPECT_NEAR(heli.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsForces, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        eng::ForceMode mode;
        float speedAfterOneStep;  // a 2 kg body pushed with 10 along z, one 0.02 s step
    };
    const Case cases[] = {{eng::ForceMode::Force, 0.1f},
                          {eng::ForceMode::Acceleration, 0.2f},
                          {eng::ForceMode::Impulse, 5},
                          {eng::ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        Application run;
        PhysicsWorld::of(run).setGravity(Vec3(0));
        auto& o = run.createObject("Body");
        o.addComponent<SphereCollider>();
        auto& body = o.addComponent<Rigidbody>();
        body.setMass(2);
        body.setDrag(0);
        body.addForce({0, 0, 10}, c.mode);
        run.frame(0.02f);
        EXPECT_NEAR(body.velocity().z, c.speedAfterOneStep, 1e-4f) << int(c.mode);
    }
}

TEST_F(Physics, DragGravityAndFrozenAxes) {
    auto& sled = object("Sled", {0, 10, 0});
    sled.addComponent<SphereCollider>();
    auto& body = sled.addComponent<Rigidbody>();
    body.setDrag(1);
    body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    body.setVelocity({0, 5, 10});
    body.addTorque({0, 50, 0}, eng::ForceMode::VelocityChange);

    run(1);
    // e^-1 of the speed is left after a second; y stays put under gravity and the set velocity.
    EXPECT_NEAR(body.velocity().z, 10 * std::exp(-1.f), 0.1f);
    EXPECT_NEAR(sled.transform().position().y, 10, 1e-4f);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 0, 1e-5f);

    body.setConstraints(Rigidbody::FreezeNone);
    body.setUseGravity(false);
    run(0.5f);
    EXPECT_NEAR(sled.transform().position().y, 10, 1e-4f);
    body.setUseGravity(true);
    run(0.5f);
    EXPECT_LT(sled.transform().position().y, 9);
}

TEST_F(Physics, KinematicMovePositionArrivesAtTheStepAndPushes) {
    world.setGravity(Vec3(0));
    auto& door = object("Door", {0, 0, 0});
    door.addComponent<BoxCollider>().size = {2, 2, 0.2f};
    auto& body = door.addComponent<Rigidbody>();
    body.setKinematic(true);
    auto& crate = object("Crate", {0, 0, 1});
    crate.addComponent<BoxCollider>().size = Vec3(0.5f);
    crate.addComponent<Rigidbody>();

    body.movePosition({0, 0, 0.05f});
    EXPECT_EQ(door.transform().position().z, 0);  // not before the step
    app.frame(0.02f);
    EXPECT_NEAR(door.transform().position().z, 0.05f, 1e-6f);

    // Swept forward a little every step, it shoves the crate ahead of it.
    for (int i = 2; i <= 60; ++i) {
        body.movePosition({0, 0, 0.05f * float(i)});
        app.frame(0.02f);
    }
    EXPECT_NEAR(door.transform().position().z, 3, 1e-5f);
    EXPECT_GT(crate.transform().position().z, 3.2f);
}

TEST_F(Physics, CollisionMatrixKeepsLayersApart) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 9);
    auto drop = [&](const std::string& name, int layer, float x) -> GameObject& {
        auto& b = box(name, {x, 2, 0}, Vec3(1), layer);
        b.gameObject().addComponent<Rigidbody>();
        return b.gameObject();
    };
    world.setLayersCollide(8, 9, false);
    EXPECT_FALSE(world.layersCollide(9, 8));
    EXPECT_TRUE(world.layersCollide(8, 8));
    auto& ghost = drop("Ghost", 8, -3);
    auto& crate = drop("Crate", 0, 3);
    run(1.5f);
    EXPECT_LT(ghost.transform().position().y, -2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
