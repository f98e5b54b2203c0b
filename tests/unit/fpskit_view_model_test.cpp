// The gun in the player's hands: which model is in view, and how it moves with draws, shots, reloads,
// the sights, the walk and a grenade thrown from the belt.
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/ProjectileTemplates.hpp"
#include "engine/fpskit/Sights.hpp"
#include "engine/fpskit/ViewModel.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "engine/render/Model.hpp"
#include "engine/render/ModelPictures.hpp"
#include "engine/render/Shapes.hpp"
#include "fpskit_test_support.hpp"

namespace fpskittest {
namespace {

// A stand-in gun: a body, a magazine, a slide, and its muzzle 0.4 m ahead of the grip.
Model testGun() {
    auto box = std::make_shared<const Mesh>(makeBox({0.03f, 0.05f, 0.4f}));
    Model m;
    // The part names matter, because the tests look up Body, Magazine and Action by name on the
    // built model.
    m.parts.push_back({"Body", box, {0, 0.03f, 0.2f}, Quat(1, 0, 0, 0), Vec3(1), Vec4(1), ""});
    m.parts.push_back({"Magazine", box, {0, -0.05f, 0.1f}, Quat(1, 0, 0, 0), Vec3(0.5f), Vec4(1), ""});
    m.parts.push_back({"Action", box, {0, 0.06f, 0.2f}, Quat(1, 0, 0, 0), Vec3(0.5f), Vec4(1), ""});
    m.points["Muzzle"] = {0, 0.03f, 0.4f};
    return m;
}

// The members are set up in the order they are declared, so the rifle gets slot 0 and the pistol
// slot 1. The tests rely on these numbers when they select a slot.
class HeldGuns : public KitRange {
protected:
    ViewModel& view = addViewModel(app, *rig.camera);
    Weapon& rifle = gun("M4");
    Weapon& pistol = gun("M1911");
    HeldPose pose;

    HeldGuns() {
        pose.actionTravel = 0.03f;
        pose.actionSeconds = 0.2f;
        // The order of the hold calls gives the index in view.guns, which model() and at() take:
        // rifle 0, pistol 1.
        view.hold(rifle, testGun(), pose);
        view.hold(pistol, testGun(), pose);
        // A draw of 0.4 s is over after the 0.5 or 0.6 s that the tests wait before they measure a
        // gun at rest.
        rifle.drawTime = pistol.drawTime = 0.4f;
    }
    GameObject& model(int i) const { return *view.guns[size_t(i)].model; }
    // A local position, so the player's own movement through the world does not show in it.
    Vec3 at(int i) const { return model(i).transform().localPosition(); }
};

// An Euler angle in -180..180.
float signedDegrees(float a) { return std::remainder(a, 360.f); }

TEST_F(HeldGuns, TheDrawnGunRisesIntoViewAndTheOthersStayHidden) {
    frames(2);
    ASSERT_EQ(rig.order->current(), &rifle);
    EXPECT_TRUE(model(0).activeSelf());
    EXPECT_FALSE(model(1).activeSelf());
    EXPECT_GT(view.lowered(), 0.8f) << "a draw starts out of view";
    EXPECT_LT(at(0).y, pose.rest.y - 0.1f);
    run(0.5f);
    EXPECT_FLOAT_EQ(view.lowered(), 0);
    EXPECT_NEAR(glm::length(at(0) - pose.rest), 0, 0.02f) << "at rest, but for the idle sway";
    EXPECT_EQ(model(0).layer, kViewModelLayer);
    // The layer has to reach the child parts too, not just the model's root.
    EXPECT_EQ(model(0).findInChildren("Body")->layer, kViewModelLayer);
    ASSERT_NE(view.shown(), nullptr);
    EXPECT_EQ(view.shown()->weapon.get(), &rifle);
}

TEST_F(HeldGuns, SwitchingHolstersTheShownGunThenDrawsTheNext) {
    run(0.5f);
    rig.order->selectSlot(1);
    // The weapon order has already been told to switch, but the view keeps the old model up until
    // it has been lowered.
    frames(2);
    EXPECT_TRUE(model(0).activeSelf()) << "the rifle is still going down";
    EXPECT_FALSE(model(1).activeSelf());
    // Once the holster time is over the models swap; the pistol then needs its own draw time to
    // come up.
    run(view.holsterSeconds + 0.05f);
    EXPECT_FALSE(model(0).activeSelf());
    EXPECT_TRUE(model(1).activeSelf());
    run(0.5f);
    EXPECT_EQ(view.shown()->weapon.get(), &pistol);
    EXPECT_FLOAT_EQ(view.lowered(), 0);
}

TEST_F(HeldGuns, AShotKicksTheGunBackFlashesCyclesTheActionAndThrowsACase) {
    run(0.6f);
    // Taken after the draw has ended, so that it is the resting place the kick is measured from.
    const Vec3 before = at(0);
    const Vec3 actionHome = model(0).findInChildren("Action")->transform().localPosition();
    pressFire();
    // The checks below mean nothing unless the shot really left.
    ASSERT_EQ(rifle.shotsFired(), 1);
    frames(1);
    EXPECT_LT(at(0).z, before.z - 0.01f) << "kicked back";
    EXPECT_LT(signedDegrees(model(0).transform().localEulerAngles().x), -0.5f) << "muzzle up";
    EXPECT_TRUE(view.guns[0].flash->activeSelf());
    EXPECT_TRUE(view.drawsFlashOf(rifle));
    // The action may travel 0.03 m over 0.2 s; after one frame only a small part of that is asked
    // for.
    EXPECT_LT(model(0).findInChildren("Action")->transform().localPosition().z, actionHome.z - 0.005f);
    EXPECT_EQ(view.casesFlying(), 1);
    // Long enough for the 0.2 s action cycle, the flash and the flying case all to end.
    run(0.8f);
    EXPECT_FALSE(view.guns[0].flash->activeSelf());
    EXPECT_EQ(view.casesFlying(), 0);
    EXPECT_NEAR(at(0).z, before.z, 0.01f) << "back at rest";
    EXPECT_NEAR(model(0).findInChildren("Action")->transform().localPosition().z, actionHome.z, 1e-4f);
}

TEST_F(HeldGuns, AReloadDipsTheGunAndDropsItsMagazine) {
    rifle.reloadTime = 1;
    // The clip must have room, because a full one refuses a reload.
    rifle.ammoInClip = 10;
    run(0.6f);
    const Vec3 rest = at(0);
    const Vec3 magazineHome = view.guns[0].magazineRest;
    ASSERT_TRUE(rifle.startReload());
    // 0.45 s is near the middle of the one-second reload, where the gun is well down and the
    // magazine out.
    run(0.45f);
    EXPECT_LT(at(0).y, rest.y - 0.03f);
    // Only the size of the roll is checked, so it may go either way.
    EXPECT_GT(std::abs(signedDegrees(model(0).transform().localEulerAngles().z)), 10.f) << "rolled";
    EXPECT_LT(model(0).findInChildren("Magazine")->transform().localPosition().y, magazineHome.y - 0.1f);
    // 0.45 + 0.7 = 1.15 s, past the end of the reload, so gun and magazine must both be home.
    run(0.7f);
    EXPECT_FALSE(rifle.reloading());
    EXPECT_NEAR(at(0).y, rest.y, 0.01f);
    EXPECT_NEAR(model(0).findInChildren("Magazine")->transform().localPosition().y, magazineHome.y, 1e-4f);
}

TEST_F(HeldGuns, AScopeOrAFallenPlayerHidesTheGunAndPlainSightsBringItToTheMiddle) {
    rifle.zoomLevels = {2};
    run(0.6f);
    record->zoomHold = true;
    run(0.4f);
    EXPECT_TRUE(model(0).activeSelf());
    EXPECT_NEAR(at(0).x, pose.aimed.x, 0.01f) << "through plain sights";
    record->zoomHold = false;
    run(0.4f);

    // The same gun with the same zoom levels is now scoped, so it is the kind alone that makes the
    // view hide the model.
    rifle.kind = WeaponKind::Scoped;
    record->zoomHold = true;
    frames(2);
    ASSERT_TRUE(rig.sights->scoped());
    EXPECT_FALSE(model(0).activeSelf());
    // shown() is null while no gun is in view, so callers have to check it before they use it.
    EXPECT_EQ(view.shown(), nullptr);
    EXPECT_FALSE(view.drawsFlashOf(rifle));
    record->zoomHold = false;
    frames(2);
    EXPECT_TRUE(model(0).activeSelf());

    // Far more than the player's health, so this one hit kills.
    rig.body->applyDamage(1e6f);
    run(0.3f);
    EXPECT_FALSE(model(0).activeSelf());
}

TEST_F(HeldGuns, TheGunLagsBehindATurnAndBobsWhileTheBodyWalks) {
    run(0.6f);
    const Vec3 rest = at(0);
    for (int i = 0; i < 5; ++i) {
        // The view is turned directly, 3 degrees a frame and 15 in all, with no look input: the
        // sway has to follow the view itself.
        rig.look->setView(rig.look->yaw() + 3, 0);
        frames(1);
    }
    EXPECT_LT(at(0).x, rest.x - 0.003f) << "turning right leaves the gun behind, to the left";
    EXPECT_LT(at(0).x, rest.x + view.maxSway);
    run(1);
    EXPECT_NEAR(at(0).x, rest.x, 0.004f) << "caught up once the view stands still";

    float lowest = 1, highest = -1;
    for (int i = 0; i < 60; ++i) {
        // The body is moved by hand at 4 / 60 m a frame, which is 4 m/s, so the bob has to come
        // from its real movement and not from the walking input.
        rig.root->transform().setPosition(rig.root->transform().position() + Vec3(0, 0, 4.f / 60));
        frames(1);
        lowest = std::min(lowest, at(0).y);
        highest = std::max(highest, at(0).y);
    }
    EXPECT_GT(highest - lowest, 0.006f) << "the walk bobs the gun";
}

TEST_F(HeldGuns, AGrenadeThrownFromTheBeltSwingsItsOwnModelWhileTheGunDips) {
    Weapon& grenade = gun("Grenade", WeaponKind::Grenade);
    GrenadeSettings settings;
    auto& launcher = grenade.gameObject().addComponent<WeaponLauncher>();
    // The launcher throws what this template describes, so it is set before the throw.
    launcher.projectile = &makeGrenadeTemplate(app, settings);
    // The third gun held, hence model(2) below.
    view.hold(grenade, testGun(), pose);
    run(0.6f);
    const float restY = at(0).y;
    ASSERT_TRUE(rig.order->throwGrenade());
    // Six frames are 0.1 s, early enough to catch the grenade in hand while the rifle is dipped
    // but still shown.
    frames(6);
    EXPECT_TRUE(model(2).activeSelf()) << "the grenade in hand";
    EXPECT_LT(at(0).y, restY - 0.01f);
    run(1);
    EXPECT_FALSE(model(2).activeSelf());
    // The throw leaves the drawn weapon as it was: the rifle is still the gun shown.
    EXPECT_EQ(view.shown()->weapon.get(), &rifle);
}

}  // namespace
}  // namespace fpskittest
