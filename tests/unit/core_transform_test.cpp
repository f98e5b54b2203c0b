/*
 * Checks the axis conventions, parenting, cached world values and child lookup of transforms,
 * together with the rotation and interpolation helpers. Each test builds a small hierarchy in its
 * own Application and compares results with values worked out by hand. An unrotated object faces
 * +z, and a yaw of 90 degrees turns it to +x.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"

using eng::Application;
using eng::Vec3;

namespace {

// Compares component by component without wrapping angles, so an Euler angle read back as 360
// would not match 0.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, YawAndPitchFollowTheGameAxes) {
    Application app;
    auto& t = app.createObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});
    t.setEulerAngles({90, 0, 0});
    expectNear(t.forward(), {0, -1, 0});  // positive pitch looks down
    // Yaw must come back as 200, not as the equal turn of -160.
    t.setEulerAngles({30, 200, 10});
    expectNear(t.eulerAngles(), {30, 200, 10});
}

TEST(Transform, ParentingWithAndWithoutKeepingWorldPlacement) {
    Application app;
    auto& parent = app.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& a = app.createObject("a");
    a.transform().setPosition({1, 2, 3});
    a.transform().setParent(&parent, true);
    expectNear(a.transform().position(), {1, 2, 3});
    // Keeping the world placement under a parent of scale 2 means the local scale has to become
    // 0.5.
    expectNear(a.transform().lossyScale(), {1, 1, 1});

    auto& b = app.createObject("b");
    b.transform().setLocalPosition({0, 0, 1});
    b.transform().setParent(&parent, false);
    expectNear(b.transform().localPosition(), {0, 0, 1});
    expectNear(b.transform().position(), {12, 0, 0});  // one unit forward (+x), scaled by 2
    // The way back undoes each step in reverse: 12 - 10 leaves (2, 0, 0), removing the yaw gives
    // (0, 0, 2), and dividing by the scale gives (0, 0, 1).
    expectNear(parent.transform().inverseTransformPoint(b.transform().position()), {0, 0, 1});
}

// World placement and activeInHierarchy are kept between changes: each change above an object must
// reach it, however often it was read before.
TEST(Transform, WorldPlacementAndActivityFollowEveryChangeAbove) {
    Application app;
    auto& grand = app.createObject("grand");
    auto& parent = app.createObject("parent", &grand);
    auto& child = app.createObject("child", &parent);
    auto& other = app.createObject("other");
    child.transform().setLocalPosition({0, 0, 1});
    other.transform().setPosition({0, 10, 0});
    auto& t = child.transform();
    // This first read lets a world value be stored, so the changes that follow can expose a stale
    // one.
    expectNear(t.position(), {0, 0, 1});

    grand.transform().setPosition({5, 0, 0});
    expectNear(t.position(), {5, 0, 1});
    // The yaw turns the child's offset (0, 0, 1) into (1, 0, 0), giving x = 5 + 1. Doubling the
    // grandparent's scale then doubles only that offset, giving 5 + 2 = 7.
    parent.transform().setLocalEulerAngles({0, 90, 0});
    expectNear(t.position(), {6, 0, 0});
    expectNear(t.forward(), {1, 0, 0});
    grand.transform().setLocalScale({2, 2, 2});
    expectNear(t.position(), {7, 0, 0});
    expectNear(t.lossyScale(), {2, 2, 2});
    // The local offset is kept and the old parents' yaw and scale drop away, so the position is
    // (0, 10, 0) + (0, 0, 1).
    t.setParent(&other, false);
    expectNear(t.position(), {0, 10, 1});
    expectNear(t.forward(), {0, 0, 1});
    other.transform().translate({1, 0, 0});
    expectNear(t.position(), {1, 10, 1});

    grand.setActive(false);
    EXPECT_FALSE(parent.activeInHierarchy());
    // The child now hangs under "other", outside the deactivated tree.
    EXPECT_TRUE(child.activeInHierarchy());
    other.transform().setParent(&parent, true);  // under the inactive tree, with its child
    EXPECT_FALSE(child.activeInHierarchy());
    expectNear(t.position(), {1, 10, 1});
    grand.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    child.setActive(false);
    EXPECT_FALSE(app.createObject("late", &child).activeInHierarchy());
}

TEST(Transform, LookRotationAndInterpolation) {
    Application app;
    auto& t = app.createObject("t").transform();
    t.setPosition({0, 0, 0});
    t.lookAt(Vec3{0, 0, -5});
    expectNear(t.forward(), {0, 0, -1});
    expectNear(t.up(), {0, 1, 0});
    eng::Quat a = eng::eulerToQuat({0, 0, 0}), b = eng::eulerToQuat({0, 90, 0});
    EXPECT_NEAR(eng::angleBetween(a, eng::slerp(a, b, 0.5f)), 45.f, 1e-3f);
    EXPECT_NEAR(eng::angleBetween(a, eng::slerp(a, b, 7.f)), 90.f, 1e-3f);  // clamped
    expectNear(eng::lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 0.25f), {2.5f, 0, 0});
    // These two lines bracket the tolerance: a gap of about 1e-6 counts as equal, one of 1e-4 does
    // not.
    EXPECT_TRUE(eng::approxEqual(Vec3{1, 1, 1}, Vec3{1, 1, 1.000001f}));
    EXPECT_FALSE(eng::approxEqual(Vec3{1, 1, 1}, Vec3{1, 1, 1.0001f}));
}

TEST(Transform, FindChildPathsAndSiblingOrder) {
    Application app;
    auto& root = app.createObject("Canvas");
    auto& menu = app.createObject("MainMenu", &root);
    auto& btn = app.createObject("play", &menu);
    app.createObject("other", &root);
    EXPECT_EQ(root.transform().find("MainMenu/play"), &btn.transform());
    EXPECT_EQ(root.transform().find("MainMenu/none"), nullptr);
    menu.transform().setAsLastSibling();
    // Indices start at 0, so last of two children is 1.
    EXPECT_EQ(menu.transform().siblingIndex(), 1);
    // The cast chooses the Transform overload, since setParent is also called with a GameObject
    // pointer and a bare nullptr would not say which is meant.
    btn.transform().setParent(static_cast<eng::Transform*>(nullptr));
    EXPECT_EQ(btn.parent(), nullptr);
    EXPECT_EQ(app.find("play"), &btn);
}

}  // namespace
