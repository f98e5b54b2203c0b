// Contacts and triggers as the game meets them: fast projectiles, door zones, ragdolls.
#include "engine/physics/Ragdoll.hpp"
#include "physics_test_support.hpp"

using namespace physicstest;

namespace {

// --- projectiles ----------------------------------------------------------------------------------

struct ShotCase {
    const char* name;
    // Along +z. At 200 a 0.02 s step covers 4 units, twenty times the wall's thickness, so
    // checking only the end position of each step could miss the wall.
    float speed;
    bool sphere;       // a bullet's sphere, or a rocket's box
    Vec3 center;       // of its collider on the projectile (off centre: a compound shape)
    bool hitZone;      // the target: a hit zone on an enemy, or a wall 0.2 thick
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of the struct's raw bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class FastProjectile : public Physics, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(FastProjectile, StopsAtTheFirstThingInItsPathAndReportsItOnce) {
    const ShotCase& c = GetParam();
    // Without gravity the shot stays on the z axis, so only the target can stop it.
    world.setGravity(Vec3(0));
    GameObject* target;
    if (c.hitZone) {
        auto& enemy = object("Enemy", {0, 0, 30});
        // The target is the child that holds the collider, not the enemy above it, so the shot's
        // log is expected to name "Body".
        target = &box("Body", {0, 0, 30}, {0.5f, 0.8f, 0.3f}, kHitZoneLayer, &enemy).gameObject();
    } else {
        target = &box("Wall", {0, 0, 30}, {4, 4, 0.2f}).gameObject();
    }
    auto& targetLog = target->addComponent<ContactLog>();

    auto& shot = object("Shot", {0, 0, 0});
    if (c.sphere) {
        auto& s = shot.addComponent<SphereCollider>();
        s.radius = 0.05f;
        s.center = c.center;
    } else {
        auto& b = shot.addComponent<BoxCollider>();
        b.size = {0.2f, 0.2f, 0.6f};
        b.center = c.center;
    }
    auto& body = shot.addComponent<Rigidbody>();
    body.setContinuousCollision(true);
    body.setVelocity({0, 0, c.speed});
    auto& log = shot.addComponent<ContactLog>();

    // Unhindered, the shot would be at z = 200 or z = 80 after this second, far behind the target.
    run(1);
    EXPECT_LT(shot.transform().position().z, 30) << "passed through";
    // The wall's front face is at 30 - 0.1 = 29.9. A centred bullet touches it from 29.85 and a
    // rocket, 0.3 long ahead of its centre, from 29.6, so the bounds of 29 and 30 fit every case.
    EXPECT_GT(shot.transform().position().z, 29);
    // Comparing the whole list also rules out a second enter, an exit or a contact with anything
    // else.
    EXPECT_EQ(log.calls, std::vector<std::string>{"enter " + target->name});
    EXPECT_EQ(targetLog.calls, std::vector<std::string>{"enter Shot"});
    // The velocity is the other object's minus the receiver's own: a resting wall seen from a shot
    // at 200 gives 0 - 200 = -200.
    EXPECT_NEAR(log.lastEnter.relativeVelocity.z, -c.speed, 1);
    // The normal points from the target back towards the shot, against its flight.
    EXPECT_LT(log.lastEnter.normal.z, -0.9f);
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shots, FastProjectile,
    ::testing::Values(ShotCase{"BulletIntoWall", 200, true, Vec3(0), false},
                      ShotCase{"BulletIntoHitZone", 200, true, Vec3(0), true},
                      ShotCase{"OffCentreBulletIntoWall", 200, true, {0, 0, 0.1f}, false},
                      ShotCase{"RocketIntoWall", 80, false, Vec3(0), false},
                      ShotCase{"RocketIntoHitZone", 80, false, Vec3(0), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ProjectileNeverTouchesItsShooter) {
    world.setGravity(Vec3(0));
    auto& shooter = object("Shooter", {0, 0, 0});
    auto& torso = object("Torso", {0, 0, 0}, &shooter);
    torso.addComponent<CapsuleCollider>();
    auto& shooterLog = torso.addComponent<ContactLog>();
    box("Wall", {0, 0, 20}, {4, 4, 0.2f});

    // Fired from inside the shooter's own capsule, as a copy of a projectile template.
    auto& bulletTemplate = app.createTemplate("Bullet");
    // The settings are made on the template alone, so the copy must carry over its collider, its
    // continuous collision flag and its log.
    bulletTemplate.addComponent<SphereCollider>().radius = 0.05f;
    bulletTemplate.addComponent<Rigidbody>().setContinuousCollision(true);
    bulletTemplate.addComponent<ContactLog>();
    auto& bullet = app.instantiate(bulletTemplate, {0, 0, 0.2f}, eng::identityQuat());
    // Components are fetched from the copy, since references to the template's would not follow
    // the bullet in flight.
    auto& body = *bullet.getComponent<Rigidbody>();
    EXPECT_TRUE(body.continuousCollision());
    // The call names the shooter's root while the capsule sits on its child Torso, so ignoring has
    // to cover the whole tree. It comes before the first step because the bullet starts inside
    // that capsule.
    body.ignoreCollisionsWith(shooter);
    body.setVelocity({0, 0, 200});
    auto& log = *bullet.getComponent<ContactLog>();

    run(0.5f);
    EXPECT_TRUE(shooterLog.calls.empty());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter Wall"}));
    EXPECT_GT(bullet.transform().position().z, 19);
}

TEST_F(Physics, ProjectileSwitchingItselfOffOnContactEndsQuietly) {
    // Ends its own object from within the contact callback, either by destroying it or by
    // switching it off, while the physics world is still reporting contacts.
    struct EndsOnContact : eng::Component {
        bool destroy = false;
        int contacts = 0;
        void OnCollisionEnter(const Collision&) override {
            ++contacts;
            if (destroy)
                app().destroy(gameObject());
            else
                gameObject().setActive(false);
        }
    };
    world.setGravity(Vec3(0));
    auto& wall = box("Wall", {0, 0, 5}, {10, 4, 0.2f}).gameObject();
    auto& wallLog = wall.addComponent<ContactLog>();
    std::vector<EndsOnContact*> shots;
    // The shots fly at x = 0 and x = 3, and the wall reaches from -5 to 5, so both hit it without
    // meeting each other. The second one destroys itself.
    for (int i = 0; i < 2; ++i) {
        auto& shot = object("Shot" + std::to_string(i), {float(i) * 3, 0, 0});
        shot.addComponent<SphereCollider>().radius = 0.05f;
        auto& body = shot.addComponent<Rigidbody>();
        body.setContinuousCollision(true);
        body.setVelocity({0, 0, 200});
        shots.push_back(&shot.addComponent<EndsOnContact>());
        shots.back()->destroy = i == 1;
    }
    // A Ref can be tested after the run, which a raw pointer cannot. The pointer to the destroyed
    // shot is not used again.
    eng::Ref<EndsOnContact> switchedOff(shots[0]);
    run(1);
    EXPECT_EQ(count(wallLog, "enter Shot0"), 1);
    EXPECT_EQ(count(wallLog, "enter Shot1"), 1);
    // Two entries in total means that neither way of ending a shot adds an exit to the wall's log.
    EXPECT_EQ(wallLog.calls.size(), 2u);
    ASSERT_TRUE(switchedOff);
    EXPECT_EQ(switchedOff->contacts, 1);
    EXPECT_FALSE(switchedOff->gameObject().activeSelf());
    EXPECT_EQ(app.find("Shot1"), nullptr);
}

// --- triggers -------------------------------------------------------------------------------------

struct MoverCase {
    const char* name;
    bool kinematicBody;  // a kinematic body moved by movePosition, or a bare capsule moved by its transform
};

void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

class TriggerZone : public Physics, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(TriggerZone, ReportsAMoverEnteringAndLeaving) {
    // The zone reaches from z = 4 to z = 6, so the player starts well outside it at z = 0.
    auto& zone = box("DoorZone", {0, 1, 5}, {3, 2, 2});
    zone.isTrigger = true;
    auto& zoneLog = zone.gameObject().addComponent<ContactLog>();
    box("Wall", {0, 1, 5.5f}, {6, 2, 0.2f});  // level geometry inside the zone triggers nothing

    auto& player = object("Player", {0, 1, 0});
    player.addComponent<CapsuleCollider>();
    auto& playerLog = player.addComponent<ContactLog>();
    // Stays null for the bare capsule, and moveTo uses that to choose between movePosition and
    // setting the transform.
    Rigidbody* body = nullptr;
    if (GetParam().kinematicBody) {
        body = &player.addComponent<Rigidbody>();
        body->setKinematic(true);
    }
    auto moveTo = [&](float z) {
        if (body)
            body->movePosition({0, 1, z});
        else
            player.transform().setPosition({0, 1, z});
    };

    for (int i = 1; i <= 25; ++i) {
        moveTo(0.2f * float(i));  // up to z = 5: inside
        // One frame follows each move of 0.2, so the zone is crossed in small steps and the mover
        // is seen inside it.
        app.frame(0.02f);
    }
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"trigger enter Player"}));
    EXPECT_EQ(playerLog.calls, (std::vector<std::string>{"trigger enter DoorZone"}));
    for (int i = 26; i <= 60; ++i) {
        moveTo(0.2f * float(i));  // on to z = 12: out the other side
        app.frame(0.02f);
    }
    // The enter from the first half is still in the list, so exactly one exit may have been added
    // and no repeated enter.
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"trigger enter Player", "trigger exit Player"}));
    EXPECT_EQ(count(playerLog, "trigger exit DoorZone"), 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerZone,
                         ::testing::Values(MoverCase{"KinematicBody", true}, MoverCase{"CapsuleMovedByCode", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, FallingBodyPassesThroughATriggerAndIsReportedOnce) {
    auto& zone = box("Zone", {0, 3, 0}, {4, 1, 4});
    zone.isTrigger = true;
    auto& zoneLog = zone.gameObject().addComponent<ContactLog>();
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& crate = box("Crate", {0, 6, 0}, Vec3(0.5f));
    crate.gameObject().addComponent<Rigidbody>();

    // From y = 6 the crate falls through the zone between 3.5 and 2.5 and lands after about 1.1 s,
    // which leaves time to settle.
    run(2);
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"trigger enter Crate", "trigger exit Crate"}));
    // The floor's top is at y = 0, so a crate 0.5 high rests with its centre at 0.25. The trigger
    // has not held it up.
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.05f);
}

// --- ragdolls -------------------------------------------------------------------------------------

TEST_F(Physics, RagdollFallsInOnePieceAndSettlesOnTheGround) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& dead = object("Ragdoll", {0, 0.05f, 0});
    dead.transform().setEulerAngles({20, 0, 0});  // toppling forward
    dead.addComponent<eng::Ragdoll>();

    // Shared by the original and its copy. A failed ASSERT leaves only this lambda, not the test
    // around it.
    auto expectLyingInOnePiece = [](GameObject& ragdoll) {
        auto* head = ragdoll.transform().find("Head");
        auto* torso = ragdoll.transform().find("Torso");
        auto* pelvis = ragdoll.transform().find("Pelvis");
        ASSERT_TRUE(head && torso && pelvis);
        EXPECT_LT(head->position().y, 0.5f) << "still standing";
        // The neck and spine joints hold the pieces together.
        EXPECT_LT(glm::distance(head->position(), torso->position()), 0.45f);
        EXPECT_LT(glm::distance(torso->position(), pelvis->position()), 0.45f);
        // A count equal to the list of names, with each name found below, shows that no part is
        // lost or doubled, which matters most for the copy.
        EXPECT_EQ(ragdoll.transform().childCount(), eng::Ragdoll::kPartNames.size());
        for (auto name : eng::Ragdoll::kPartNames) {
            auto* part = ragdoll.transform().find(std::string(name));
            ASSERT_TRUE(part) << name;
            EXPECT_GT(part->position().y, 0.02f) << name << " sank into the floor";
            // Nearly no speed left means the parts have settled, not just been caught low in
            // mid-fall.
            EXPECT_LT(glm::length(part->gameObject().getComponent<Rigidbody>()->velocity()), 0.2f) << name;
        }
    };
    run(6);
    expectLyingInOnePiece(dead);

    // A copy of the fallen ragdoll keeps its parts as they lie and stays in one piece.
    auto& copy = app.instantiate(dead, {5, 0, 0}, dead.transform().rotation());
    // The copy is placed at x = 5, still above the floor, which reaches to x = 10. These seconds
    // would let it drift apart if its joints had not been copied.
    run(3);
    expectLyingInOnePiece(copy);
}

}  // namespace
