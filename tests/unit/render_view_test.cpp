// What the window draws, checked without a window: the camera's projection, the drawn poses of the
// characters, and screenshot files.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/CharacterPose.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/render/CharacterDrawPose.hpp"
#include "engine/render/RenderView.hpp"
#include "engine/render/Screenshot.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using eng::BodyRegion;
using eng::CharacterPose;
using eng::Vec2;
using eng::Vec3;

// A fourth component of 1 makes the matrix's translation count, which a direction with 0 would
// ignore.
Vec3 apply(const eng::Mat4& m, const Vec3& p) { return Vec3(m * eng::Vec4(p, 1)); }

// --- the camera's view ---------------------------------------------------------------------------

TEST(RenderViewTest, PointsLandWhereTheCameraLooks) {
    // A camera at eye height looking along +z; yaw 90 looks along +x.
    const auto view = eng::makeRenderView({1280, 720}, {0, 1.6f, 0}, eng::identityQuat(), 60, 0.1f, 1000);
    struct Case {
        Vec3 world;
        bool visible;
        Vec2 pixel;  // when visible
    } cases[] = {
        {{0, 1.6f, 10}, true, {640, 360}},       // straight ahead: the centre
        {{0, 1.6f, -10}, false, {}},             // behind
        {{0, 1.6f, 0.05f}, false, {}},           // nearer than the near plane
        {{0, 1.6f + 10 * std::tan(glm::radians(30.f)), 10}, true, {640, 0}},  // the top edge of a 60 degree view
    };
    // The field of view is vertical: half of 60 degrees is 30, so at 10 ahead the top edge lies 10
    // * tan(30) = 5.77 above the eye and lands on pixel row 0.
    for (const Case& c : cases) {
        auto p = view.worldToScreen(c.world);
        // This has to be an ASSERT, since the lines below read through the optional.
        ASSERT_EQ(p.has_value(), c.visible) << c.world.x << ' ' << c.world.y << ' ' << c.world.z;
        if (!c.visible) continue;
        EXPECT_NEAR(p->pixel.x, c.pixel.x, 0.5f);
        EXPECT_NEAR(p->pixel.y, c.pixel.y, 0.5f);
        // Depth is the plain distance along the view direction, which equals world z here because
        // the camera stands at z = 0 and looks along +z.
        EXPECT_NEAR(p->depth, c.world.z, 1e-3f);
    }
    // Right of the view is right on screen, up is up (y grows downwards).
    EXPECT_GT(view.worldToScreen({2, 1.6f, 10})->pixel.x, 640);
    EXPECT_LT(view.worldToScreen({0, 3, 10})->pixel.y, 360);

    const auto turned = eng::makeRenderView({1280, 720}, {0, 0, 0}, eng::eulerToQuat({0, 90, 0}), 60, 0.1f, 1000);
    EXPECT_NEAR(turned.worldToScreen({10, 0, 0})->pixel.x, 640, 0.5f);
    // After the turn this point has no distance ahead of the camera, so it has no pixel.
    EXPECT_FALSE(turned.worldToScreen({0, 0, 10}));  // now square to the left
}

TEST(RenderViewTest, TheAspectFollowsTheWindowSoNothingStretches) {
    // A metre across and a metre up span the same number of pixels whatever the window's shape.
    for (Vec2 size : {Vec2(1280, 720), Vec2(720, 1280), Vec2(1000, 1000), Vec2(2560, 1080)}) {
        const auto view = eng::makeRenderView(size, {0, 0, 0}, eng::identityQuat(), 50, 0.1f, 1000);
        const Vec2 centre = view.worldToScreen({0, 0, 20})->pixel;
        // In a window 720 high, half the view is 360 pixels and covers 20 * tan(25) = 9.33 units,
        // so one unit is about 38.6 pixels, both across and up.
        const float across = view.worldToScreen({1, 0, 20})->pixel.x - centre.x;
        const float up = centre.y - view.worldToScreen({0, 1, 20})->pixel.y;
        EXPECT_NEAR(across, up, 0.01f * up) << size.x << 'x' << size.y;
        EXPECT_NEAR(up, view.pixelsPerUnitAt(20), 0.01f * up);
    }
    // A minimised window (no size) still gives a usable view.
    const auto none = eng::makeRenderView({0, 0}, {0, 0, 0}, eng::identityQuat(), 60, 0.1f, 1000);
    // Width over height would be 0 / 0 here, and a not-a-number aspect would spread into this
    // entry of the matrix.
    EXPECT_TRUE(std::isfinite(none.viewProjection[0][0]));
}

TEST(RenderViewTest, TheSceneIsSeenFromItsActiveEnabledCamera) {
    eng::Application app;
    EXPECT_FALSE(eng::sceneView(app, {1280, 720}).hasCamera);

    // The two unusable cameras are made first, so simply taking the first one created would fail.
    // One is off as a component, the other through its object.
    auto& off = app.createObject("Disabled Camera").addComponent<eng::fps::PlayerCamera>();
    off.setEnabled(false);
    auto& inactive = app.createObject("Inactive Camera");
    inactive.addComponent<eng::fps::PlayerCamera>();
    inactive.setActive(false);
    auto& body = app.createObject("Player");
    body.transform().setPosition({5, 0, 2});
    body.transform().setRotation(eng::eulerToQuat({0, 90, 0}));
    // The eye is a child of the turned body, so its place and direction must come from the world
    // transform: (5, 0, 2) plus 1.7 up, looking along +x.
    auto& eye = app.createObject("Camera", &body);
    eye.transform().setLocalPosition({0, 1.7f, 0});
    auto& camera = eye.addComponent<eng::fps::PlayerCamera>();
    camera.fieldOfView = 12;  // zoomed through a scope

    const eng::RenderView view = eng::sceneView(app, {800, 600});
    ASSERT_TRUE(view.hasCamera);
    EXPECT_TRUE(eng::approxEqual(view.cameraPosition, {5, 1.7f, 2}));
    EXPECT_NEAR(view.forward().x, 1, 1e-5f);
    EXPECT_FLOAT_EQ(view.fieldOfView, 12);
    EXPECT_EQ(view.windowSize, Vec2(800, 600));
}

// A kept drawing of a slow camera's scene is shown again only within its cadence and while the view
// is nearly the same; any cut, turn, zoom or resize is drawn afresh.
TEST(RenderViewTest, AKeptSceneIsShownAgainOnlyForANearlyUnchangedView) {
    // The view's hasCamera and redrawEvery are set by hand, because makeRenderView takes neither
    // as an argument.
    auto view = [](Vec3 at, float yaw, float fov, Vec2 size, int every) {
        eng::RenderView v = eng::makeRenderView(size, at, eng::eulerToQuat({0, yaw, 0}), fov, 0.5f, 2000);
        v.hasCamera = true;
        v.redrawEvery = every;
        return v;
    };
    const eng::RenderView drawn = view({0, 20, -80}, 0, 48, {1280, 720}, 3);
    // The age counts from 0 for the frame right after the drawing. With a cadence of 3, ages 0 and
    // 1 may reuse it and age 2 must draw again.
    struct Case {
        const char* what;
        int framesAgo;
        eng::RenderView now;
        bool again;
    };
    // Each refused case changes one thing beyond what is allowed. The third drifts no further than
    // the accepted second, so only its age refuses it, and the fourth has an unchanged view but a
    // cadence of 1.
    const Case cases[] = {
        {"the next frame, drifted a few centimetres", 0, view({0.05f, 20, -80}, 0.1f, 48, {1280, 720}, 3), true},
        {"two frames on", 1, view({0.1f, 20, -80}, 0.2f, 48, {1280, 720}, 3), true},
        {"the third frame is drawn", 2, view({0.1f, 20, -80}, 0, 48, {1280, 720}, 3), false},
        {"a camera drawn every frame", 0, view({0, 20, -80}, 0, 48, {1280, 720}, 1), false},
        {"a cut to another place", 0, view({0, 20, -70}, 0, 48, {1280, 720}, 3), false},
        {"a turn", 0, view({0, 20, -80}, 3, 48, {1280, 720}, 3), false},
        {"a zoom", 0, view({0, 20, -80}, 0, 40, {1280, 720}, 3), false},
        {"a resized window", 0, view({0, 20, -80}, 0, 48, {1024, 768}, 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::mayShowAgain(drawn, c.framesAgo, c.now), c.again) << c.what;
    // Only the camera flag differs from the kept view, so nothing else can be the reason for the
    // refusal.
    eng::RenderView noCamera = drawn;
    noCamera.hasCamera = false;
    EXPECT_FALSE(eng::mayShowAgain(drawn, 0, noCamera)) << "the menus' sky alone";
}

// --- the drawn poses -------------------------------------------------------------------------------

TEST(CharacterDrawPoseTest, PartsFindTheirRegionByNameTagOrHeight) {
    struct Case {
        const char* name;
        const char* tag;
        float height;
        BodyRegion region;
    } cases[] = {
        {"Head", "Untagged", 1.7f, BodyRegion::Head},  {"Zone", "Body", 1.2f, BodyRegion::Torso},
        {"Legs", "Legs", 0.4f, BodyRegion::Legs},      {"Rifle", "Untagged", 1.38f, BodyRegion::Held},
        {"Boot", "Untagged", 0.1f, BodyRegion::Other},   {"Leg L", "Untagged", 0.4f, BodyRegion::LeftLeg},
        {"Leg R", "Untagged", 0.4f, BodyRegion::RightLeg},
    };
    // The last argument is the whole body's height, against which a part's own height is given.
    // "Legs" is one region for both legs, while "Leg L" and "Leg R" are separate ones that can
    // stride apart.
    for (const Case& c : cases) EXPECT_EQ(eng::bodyRegionOf(c.name, c.tag, c.height, 1.8f), c.region) << c.name;
}

TEST(CharacterDrawPoseTest, TheRestPoseLeavesEveryPartWhereItIs) {
    // The comparison is exact, so a default pose must give the identity itself and not a product
    // of turns that nearly cancel.
    for (BodyRegion r : {BodyRegion::Head, BodyRegion::Torso, BodyRegion::Legs, BodyRegion::Held, BodyRegion::Other})
        EXPECT_EQ(eng::poseMatrix(CharacterPose{}, r), eng::Mat4(1)) << int(r);
}

TEST(CharacterDrawPoseTest, CrouchingLowersTheHeadAndShortensTheLegs) {
    CharacterPose crouched;
    crouched.crouch = 1;
    const Vec3 head{0, 1.65f, 0}, knee{0, 0.45f, 0}, foot{0, 0, 0};
    // These are bounds and not exact positions: the head drops by more than 0.3 and the knee falls
    // below 0.315, which leaves room to tune the crouch.
    EXPECT_LT(apply(eng::poseMatrix(crouched, BodyRegion::Head), head).y, 1.65f - 0.3f);
    EXPECT_LT(apply(eng::poseMatrix(crouched, BodyRegion::Legs), knee).y, 0.45f * 0.7f);
    // The feet stay on the ground.
    EXPECT_NEAR(apply(eng::poseMatrix(crouched, BodyRegion::Legs), foot).y, 0, 1e-5f);
    // Half a crouch is half way.
    CharacterPose half;
    half.crouch = 0.5f;
    const float halfHead = apply(eng::poseMatrix(half, BodyRegion::Head), head).y;
    // Only the order is checked: half a crouch puts the head somewhere between crouched and
    // standing.
    EXPECT_GT(halfHead, apply(eng::poseMatrix(crouched, BodyRegion::Head), head).y);
    EXPECT_LT(halfHead, 1.65f);
}

TEST(CharacterDrawPoseTest, TheWalkSwingsTheLegsOneWayThenTheOther) {
    CharacterPose walk;
    walk.moveSpeed = 1;
    const Vec3 foot{0, 0.05f, 0};
    // The phase runs through one stride from 0 to 1, so 0.25 and 0.75 are half a stride apart and
    // swing to opposite sides.
    walk.walkPhase = 0.25f;
    const float forward = apply(eng::poseMatrix(walk, BodyRegion::Legs), foot).z;
    walk.walkPhase = 0.75f;
    const float back = apply(eng::poseMatrix(walk, BodyRegion::Legs), foot).z;
    EXPECT_GT(std::abs(forward - back), 0.2f);
    // A negative product means the two positions lie on opposite sides of z = 0, whichever comes
    // first.
    EXPECT_LT(forward * back, 0);
    // Two separate legs stride against each other: one forward while the other is back.
    walk.walkPhase = 0.25f;
    const float left = apply(eng::poseMatrix(walk, BodyRegion::LeftLeg), foot).z;
    const float right = apply(eng::poseMatrix(walk, BodyRegion::RightLeg), foot).z;
    EXPECT_LT(left * right, 0);
    EXPECT_GT(std::abs(left - right), 0.4f);
    // Standing still, the phase does nothing.
    walk.moveSpeed = 0;
    // The phase is still 0.25 here, so the exact identity shows that the swing is scaled by speed.
    EXPECT_EQ(eng::poseMatrix(walk, BodyRegion::Legs), eng::Mat4(1));
    EXPECT_EQ(eng::poseMatrix(walk, BodyRegion::LeftLeg), eng::Mat4(1));
}

TEST(CharacterDrawPoseTest, AimReloadAndHitMoveTheUpperBody) {
    // A point 0.8 in front of the body makes small turns easy to measure. Turned 30 degrees about
    // the vertical axis through the origin, its x would become 0.18 * cos(30) + 0.8 * sin(30) =
    // 0.56, beyond the 0.38 asked for.
    const Vec3 muzzle{0.18f, 1.38f, 0.8f};
    CharacterPose aim;
    aim.aimYaw = 30;  // + turns the upper body right (+x)
    EXPECT_GT(apply(eng::poseMatrix(aim, BodyRegion::Held), muzzle).x, muzzle.x + 0.2f);
    // Back to the default pose, so the yaw does not mix into the pitch check.
    aim = {};
    aim.aimPitch = 20;  // + aims down
    EXPECT_LT(apply(eng::poseMatrix(aim, BodyRegion::Held), muzzle).y, muzzle.y - 0.1f);

    CharacterPose reload;
    reload.reloading = true;
    // The middle of the reload is checked, as the start and end of such a movement may lie close
    // to the rest pose.
    reload.reloadProgress = 0.5f;
    EXPECT_LT(apply(eng::poseMatrix(reload, BodyRegion::Held), muzzle).y, muzzle.y - 0.2f);
    // The legs take no part in a reload.
    EXPECT_EQ(eng::poseMatrix(reload, BodyRegion::Legs), eng::Mat4(1));

    CharacterPose hit;
    hit.hitReacting = true;
    hit.hitProgress = 0.5f;
    const Vec3 head{0, 1.65f, 0};
    EXPECT_LT(apply(eng::poseMatrix(hit, BodyRegion::Head), head).z, -0.1f);  // thrown back
}

TEST(CharacterDrawPoseTest, ADeathTipsTheWholeBodyBackwardsAboutItsFeet) {
    CharacterPose death;
    death.dying = true;
    death.deathFallAngle = 90;
    for (BodyRegion r : {BodyRegion::Head, BodyRegion::Torso, BodyRegion::Legs, BodyRegion::Held, BodyRegion::Other}) {
        // A quarter turn backwards about the feet takes (0, 1.6, 0) to (0, 0, -1.6). Each listed
        // region must give the same result, or the body would come apart as it falls.
        const Vec3 top = apply(eng::poseMatrix(death, r), {0, 1.6f, 0});
        EXPECT_NEAR(top.y, 0, 0.05f) << int(r);
        EXPECT_LT(top.z, -1.5f) << int(r);
    }
}

// --- screenshots -----------------------------------------------------------------------------------

eng::Image gradient(int w, int h) {
    // Red tells the column and green the row, so a swapped or shifted pixel shows up. The values
    // fit a byte only up to column 6 (240) and row 4 (240); beyond that they wrap round.
    eng::Image image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.rgba.insert(image.rgba.end(), {uint8_t(x * 40), uint8_t(y * 60), 7, 255});
    return image;
}

TEST(ScreenshotTest, AnImageSurvivesTheTripThroughAPngFile) {
    longshot::test::TempDir dir;
    const eng::Image image = gradient(5, 3);
    const auto file = dir / "deep/inside/shot.png";  // missing folders are made
    ASSERT_TRUE(eng::writePng(image, file));
    const eng::Image back = eng::readPng(file);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    // Bytes are compared exactly, since PNG compression loses nothing.
    EXPECT_EQ(back.rgba, image.rgba);
    // Pixel (4, 2) holds red 4 * 40 = 160 and green 2 * 60 = 120, which at() gives as fractions of
    // 255.
    EXPECT_NEAR(back.at(4, 2).x, 160 / 255.f, 1e-6f);
    EXPECT_NEAR(back.at(4, 2).y, 120 / 255.f, 1e-6f);
}

TEST(ScreenshotTest, RowsReadBottomFirstAreTurnedTopFirst) {
    eng::Image image = gradient(2, 3);
    eng::flipRows(image);
    // Row 0 now holds what was row 2, with green 2 * 60 = 120. With three rows the middle one
    // stays in place, as checked below.
    EXPECT_NEAR(image.at(1, 0).y, 120 / 255.f, 1e-6f);
    EXPECT_NEAR(image.at(1, 2).y, 0, 1e-6f);
    EXPECT_NEAR(image.at(1, 1).y, 60 / 255.f, 1e-6f);
}

TEST(ScreenshotTest, NothingIsWrittenForAnEmptyPictureOrAnUnwritablePlace) {
    longshot::test::TempDir dir;
    EXPECT_FALSE(eng::writePng(eng::Image{}, dir / "empty.png"));
    // A false result is not enough: no empty file may be left behind either.
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    // An ordinary file now has the name that the next path uses as a folder, so the folder cannot
    // be made. The temporary stream closes at the end of the statement, so the file exists by
    // then.
    std::ofstream(dir / "file") << "not a folder";
    EXPECT_FALSE(eng::writePng(gradient(2, 2), dir / "file/shot.png"));
    EXPECT_TRUE(eng::readPng(dir / "missing.png").empty());
}

TEST(ScreenshotTest, F12ShotsGoUnderTheDataDirectoryWithoutOverwritingEachOther) {
    longshot::test::TempDir dir;
    // 2026-01-05 09:00:00 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1767603600));
    // The time is passed in, so the name can be checked exactly; its digits are that moment in
    // UTC.
    const auto first = eng::nextScreenshotPath(dir.path(), when);
    EXPECT_EQ(first, dir.path() / "screenshots" / "longshot-20260105-090000.png");
    // The picture must really be written before the next name is asked for: the number added to
    // the name depends on which files exist, so the same second gives no number, then -2, then -3.
    ASSERT_TRUE(eng::writePng(gradient(2, 2), first));
    const auto second = eng::nextScreenshotPath(dir.path(), when);
    EXPECT_EQ(second.filename(), "longshot-20260105-090000-2.png");
    ASSERT_TRUE(eng::writePng(gradient(2, 2), second));
    EXPECT_EQ(eng::nextScreenshotPath(dir.path(), when).filename(), "longshot-20260105-090000-3.png");
}

}  // namespace
