// The first-person overlay read from the kit: crosshair, scope with its zoom levels, hit marker,
// status and minimap, placed for the window's size.
#include <gtest/gtest.h>

#include "engine/effects/Minimap.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerRig.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/render/FpsOverlay.hpp"
#include "frame_test_support.hpp"

namespace {

using namespace eng;
using namespace eng::fps;

// Sets up a player rig and checks the FpsOverlay value that fpsOverlay computes from it for a
// given window; nothing is drawn. Tests act through the rig's parts and the input record, run
// frames so the kit takes the change in, then read the result with now(). The members are built in
// the order they are declared: the rig needs the application, and the record is a component on the
// rig's root.
struct Overlay : ::testing::Test {
    Application app;
    PlayerRig rig = buildPlayerRig(app, {});
    FpsInputRecord& record = rig.root->addComponent<FpsInputRecord>();

    // The spread of 2 is what the crosshair test computes its gap from. A draw time of 0 keeps
    // tests from waiting for the weapon to come up.
    Weapon& gun(const std::string& name, WeaponKind kind, std::vector<float> zoom = {}) {
        Weapon& w = addWeapon(app, rig, name);
        w.kind = kind;
        w.spread = 2;
        w.zoomedSpread = 0;
        w.drawTime = 0;
        w.zoomLevels = std::move(zoom);
        return w;
    }
    // Sets the size and computes at once without running a frame, so calling it does not age marks
    // or move the zoom. A call with no argument goes back to 1280 x 720.
    FpsOverlay now(Vec2 window = {1280, 720}) {
        app.setScreenSize(window);
        return fpsOverlay(app, sceneView(app, window));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.frame(frametest::kFrame);
    }
};

TEST_F(Overlay, CrosshairAndStatusScaleWithTheWindow) {
    Weapon& mp5 = gun("MP5", WeaponKind::Hitscan);
    // Lets the kit run with the new weapon before its state is read.
    frames(2);
    EXPECT_FALSE(now().status);  // the mission's HUD has its own
    app.runState<FpsOverlaySettings>().status = true;
    mp5.ammoInClip = 17;
    mp5.reserveAmmo = 60;
    rig.body->health = 40;

    for (auto [window, scale] : {std::pair{Vec2(1280, 720), 1.f}, std::pair{Vec2(1920, 1080), 1.5f}}) {
        FpsOverlay o = now(window);
        ASSERT_TRUE(o.present);
        EXPECT_EQ(o.centre, window * 0.5f);
        EXPECT_NEAR(o.scale, scale, 1e-5f);
        EXPECT_TRUE(o.crosshair);
        // The gap grows with the weapon's spread: a fixed part plus 2 degrees times the pixels per
        // degree, all multiplied by the window's scale.
        EXPECT_NEAR(o.crosshairGap, (overlay::kCrosshairGap + 2 * overlay::kGapPerDegree) * scale, 1e-4f);
        EXPECT_FALSE(o.scoped);
        EXPECT_TRUE(o.status);
        EXPECT_EQ(o.weaponName, "MP5");
        EXPECT_EQ(o.ammoInClip, 17);
        EXPECT_EQ(o.reserveAmmo, 60);
        EXPECT_FLOAT_EQ(o.health, 40);
        EXPECT_FLOAT_EQ(o.maxHealth, 100);
    }

    app.runState<FpsOverlaySettings>().status = false;
    // The crosshair has its own switch: it goes here although the weapon is still one that shows
    // it.
    app.runState<FpsOverlaySettings>().crosshair = false;
    FpsOverlay off = now();
    EXPECT_FALSE(off.status);
    EXPECT_FALSE(off.crosshair);
}

TEST_F(Overlay, ScopeShowsTheZoomLevelAndHidesTheCrosshair) {
    gun("Sniper", WeaponKind::Scoped, {4, 8, 12});
    frames(2);
    // Zoom lasts as long as this stays true, so it is set once and cleared at the end.
    record.zoomHold = true;
    frames(20);  // the view has eased to the first level
    FpsOverlay o = now({1920, 1080});
    ASSERT_TRUE(o.scoped);
    EXPECT_FALSE(o.crosshair);
    // The lens is a fraction of the window's height, not a size multiplied by the scale.
    EXPECT_NEAR(o.lensRadius, overlay::kLensRadius * 1080, 1e-3f);
    // Levels count from 0, so 0 is the first entry, 4, and after the notch 1 is the second, 8.
    EXPECT_EQ(o.zoomLevel, 0);
    EXPECT_EQ(o.zoomLevelCount, 3);
    EXPECT_NEAR(o.magnification, 4, 1e-3f);

    record.mouseWheel = 1;  // one notch: the next level
    app.frame(frametest::kFrame);
    // Back to 0 after one frame, so that the 20 frames of easing below see no further notch.
    record.mouseWheel = 0;
    frames(20);
    o = now();
    EXPECT_EQ(o.zoomLevel, 1);
    EXPECT_NEAR(o.magnification, 8, 1e-3f);

    record.zoomHold = false;
    frames(2);
    o = now();
    EXPECT_FALSE(o.scoped);
    EXPECT_TRUE(o.crosshair);
}

TEST_F(Overlay, HitMarkerForAMomentAndNothingWhileDown) {
    gun("M4", WeaponKind::Hitscan);
    frames(2);
    EXPECT_FALSE(now().hitMarker);
    // The marker shows at once; no frame is needed between this call and the check.
    rig.hitMarker->show();
    EXPECT_TRUE(now().hitMarker);
    // Runs a little past the marker's time, so the check does not fall on the exact end.
    frametest::run(app, rig.hitMarker->showSeconds + 0.05f);
    EXPECT_FALSE(now().hitMarker);

    // Far more than the 100 health of a fresh player, so the player is down whatever the rest of
    // the setup.
    rig.body->applyDamage(1000);
    EXPECT_FALSE(now().crosshair);
}

TEST_F(Overlay, NothingWithoutAPlayerView) {
    rig.root->setActive(false);
    EXPECT_FALSE(now().present);
    GameObject& camera = app.createObject("FlyBy");
    // Being a player camera is not enough: without a rig the overlay is absent, and the minimap
    // with it.
    camera.addComponent<PlayerCamera>();  // a camera with no kit around it
    FpsOverlay o = now();
    EXPECT_FALSE(o.present);
    EXPECT_FALSE(o.minimap);
}

TEST_F(Overlay, MinimapPlacesMarkersAroundThePlayer) {
    Minimap& map = Minimap::of(app);
    map.center = rig.root;
    map.range = 100;
    // Keeps the map fixed to the world: +z is up and +x is right, however the player is turned.
    map.rotateWithCenter = false;
    GameObject& ahead = app.createObject("Ahead");
    ahead.transform().setPosition({0, 0, 50});
    GameObject& far = app.createObject("FarRight");
    // Three times the range, to the right.
    far.transform().setPosition({300, 0, 0});
    map.attachMarker(ahead, "enemy", 30, {1, 0, 0, 1});
    map.attachMarker(far, "enemy", 30, {1, 0, 0, 1});

    FpsOverlay o = now({1920, 1080});
    ASSERT_TRUE(o.minimap);
    const float s = 1.5f;
    EXPECT_NEAR(o.minimapRadius, overlay::kMinimapRadius * s, 1e-3f);
    // The offset is measured from the top-right corner, so x is subtracted from the window's width
    // while y counts down from the top.
    EXPECT_NEAR(o.minimapCentre.x, 1920 - overlay::kMinimapFromTopRight.x * s, 1e-3f);
    EXPECT_NEAR(o.minimapCentre.y, overlay::kMinimapFromTopRight.y * s, 1e-3f);
    // The blips come in the order the markers were attached, which the indexes below rely on.
    ASSERT_EQ(o.blips.size(), 2u);
    // Half the range ahead: half the radius up the map.
    EXPECT_NEAR(o.blips[0].pixel.x, o.minimapCentre.x, 1e-3f);
    EXPECT_NEAR(o.blips[0].pixel.y, o.minimapCentre.y - o.minimapRadius / 2, 1e-3f);
    EXPECT_FALSE(o.blips[0].atEdge);
    // Out of range: held on the rim in its direction.
    EXPECT_TRUE(o.blips[1].atEdge);
    EXPECT_NEAR(o.blips[1].pixel.x, o.minimapCentre.x + o.minimapRadius, 1e-3f);
    EXPECT_NEAR(o.blips[1].pixel.y, o.minimapCentre.y, 1e-3f);

    app.runState<FpsOverlaySettings>().minimap = false;
    EXPECT_FALSE(now().minimap);
}

// Which way a hit came from, seen from a view: degrees clockwise from ahead, height left out.
TEST(DamageBearing, ClockwiseFromAheadOnTheGroundPlane) {
    // Away from the origin, so a bearing taken from the target's position alone, without
    // subtracting the eye, would come out wrong.
    const Vec3 eye{10, 5, -3};
    struct Case {
        Vec3 forward, offset;
        float bearing;
    };
    // Bearings are signed: left is -90, not 270. For an offset of (10, 40, 10) the height is
    // dropped, and 10 to the right with 10 ahead gives 45. Looking along +x, right is -z, so (0,
    // 0, -20) gives 90. Where no ground direction is left, in the view or in the offset, the
    // result is 0.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 20}, 0},          {{0, 0, 1}, {20, 0, 0}, 90},       {{0, 0, 1}, {-20, 0, 0}, -90},
        {{0, 0, 1}, {0, 0, -20}, 180},       {{0, 0, 1}, {10, 40, 10}, 45},     // from a roof ahead-right
        {{1, 0, 0}, {0, 0, -20}, 90},        {{1, 0, 0}, {20, 0, 0}, 0},        // looking along +x
        {{0, -0.8f, 0.6f}, {-5, 0, 5}, -45},  {{0, -1, 0}, {5, 0, 5}, 0},       // looking straight down
        {{0, 0, 1}, {0, 30, 0}, 0},                                              // straight above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z
                                        << " offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z);
        EXPECT_NEAR(damageBearing(eye, glm::normalize(c.forward), eye + c.offset), c.bearing, 1e-3f);
    }
}

TEST(DamageMarks, HoldThenFadeAndGo) {
    // An age below zero shows nothing, although an age of 0 is at full strength.
    EXPECT_EQ(damageMarkAlpha(-0.1), 0.f);
    EXPECT_EQ(damageMarkAlpha(0), 1.f);
    EXPECT_EQ(damageMarkAlpha(overlay::kDamageMarkHold), 1.f);
    // Halfway between the end of the hold and the end of the mark; an even fade has to be at 0.5
    // there.
    const double middle = (overlay::kDamageMarkHold + overlay::kDamageMarkSeconds) / 2;
    EXPECT_NEAR(damageMarkAlpha(middle), 0.5f, 1e-4f);
    EXPECT_EQ(damageMarkAlpha(overlay::kDamageMarkSeconds), 0.f);
}

// A hit from the player's right marks the ring's right, one from behind its bottom; a hit with no
// known origin marks nothing; the marks go with time, and while the player is down.
TEST_F(Overlay, DamageMarksPointToWhereTheHitsCameFrom) {
    gun("M4", WeaponKind::Hitscan);
    frames(2);
    EXPECT_TRUE(now().damageMarks.empty());
    const Transform& view = rig.camera->transform();
    const Vec3 right = view.right(), ahead = view.forward();
    // Origins are placed 30 units from the camera along its own axes, so the expected bearings
    // hold whichever way the rig faces.
    rig.body->applyDamage(5, nullptr, false, view.position() + right * 30.f);
    rig.body->applyDamage(5, nullptr, false, view.position() - ahead * 30.f);
    rig.body->applyDamage(5);  // no origin: the health bar's flash alone
    GameObject& shooter = app.createObject("Shooter");
    shooter.transform().setPosition(view.position() - right * 30.f);
    rig.body->applyDamage(5, &shooter);  // the attacker's place stands for the origin

    FpsOverlay o = now();
    // Four hits but three marks, kept in the order of the hits.
    ASSERT_EQ(o.damageMarks.size(), 3u);
    EXPECT_NEAR(o.damageMarks[0].bearing, 90, 0.5f);
    // Directly behind may come out as 180 or -180 through rounding, so only the size is compared.
    EXPECT_NEAR(std::abs(o.damageMarks[1].bearing), 180, 0.5f);
    EXPECT_NEAR(o.damageMarks[2].bearing, -90, 0.5f);
    // No frame has run since the hits, so the mark's age is 0 and it is still in its hold.
    EXPECT_EQ(o.damageMarks[0].alpha, 1.f);
    // The window is the reference size here, so the scale is 1 and the constant stands as it is.
    EXPECT_NEAR(o.damageRingRadius, overlay::kDamageRingRadius, 1e-4f);

    frametest::run(app, overlay::kDamageMarkSeconds + 0.1f);
    EXPECT_TRUE(now().damageMarks.empty());

    // The player still stands after this hit, having lost 5 five times. The mark shows that the
    // empty list two lines further down comes from being down, not from the origin.
    rig.body->applyDamage(5, nullptr, false, view.position() + right * 30.f);
    EXPECT_EQ(now().damageMarks.size(), 1u);
    rig.body->applyDamage(1000, nullptr, false, view.position() + right * 30.f);
    EXPECT_TRUE(now().damageMarks.empty()) << "nothing while down";
}

}  // namespace
