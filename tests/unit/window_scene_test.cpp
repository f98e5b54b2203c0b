// The 3D scene drawn in a real window (OpenGL 3.3, Mesa's software renderer under xvfb-run): what
// the camera sees, the sun, fog, sky and shadows, particles and shots, posed characters, resizing,
// the window's own keys, the frame cap, and a downloaded picture on its image widget.
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <chrono>

#include "../support/SeededApp.hpp"
#include "app/WindowLoop.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/render/MotionBlur.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "engine/ui/Pictures.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/enemies/AnimatorDefs.hpp"
#include "tests/support/TempDir.hpp"
#include "window_test_support.hpp"

namespace {

using eng::Vec3;
using eng::Vec4;
using windowtest::PixelRect;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

eng::WindowSettings testWindow() {
    eng::WindowSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.visible = false;
    s.frameCap = 0;
    s.vSyncCount = 0;
    s.samples = 0;  // exact colours at edges
    return s;
}

class WindowSceneTest : public ::testing::Test {
protected:
    longshot::test::TempDir data;
    eng::Application app{longshot::test::seededConfig()};
    eng::Window window{testWindow()};
    longshot::WindowFrames frames{app, window, {}, data.path()};
    eng::RenderSettings& settings = app.runState<eng::RenderSettings>();
    eng::GameObject& eye = app.createObject("Camera");
    eng::fps::PlayerCamera& camera = eye.addComponent<eng::fps::PlayerCamera>();

    void SetUp() override {
        eye.transform().setPosition({0, 1, 0});
        // Plain, evenly lit colours unless a test asks for more.
        settings.fog = false;
        settings.shadows = false;
    }

    eng::GameObject& box(const char* name, Vec3 at, Vec3 size, Vec4 colour, std::string material = {}) {
        auto& obj = app.createObject(name);
        obj.transform().setPosition(at);
        obj.addComponent<eng::ShapeRenderer>(std::make_shared<const eng::Mesh>(eng::makeBox(size)), colour,
                                             std::move(material));
        return obj;
    }

    eng::Image draw(int frameCount = 1) {
        for (int i = 0; i < frameCount; ++i) {
            app.frame(1.f / 60.f);
            frames.present(1.f / 60.f);
        }
        return frames.lastPicture();
    }

    // Where a world point lands in the last frame's picture.
    eng::Vec2 pixelOf(Vec3 world) const { return frames.lastView().worldToScreen(world)->pixel; }
    Vec4 colourAt(const eng::Image& image, Vec3 world) const {
        const eng::Vec2 p = pixelOf(world);
        return image.at(int(p.x), int(p.y));
    }
};

// Some channel clearly above the others.
bool reddish(Vec4 c) { return c.x > 0.25f && c.x > 2 * c.y && c.x > 2 * c.z; }
bool greenish(Vec4 c) { return c.y > 0.25f && c.y > 2 * c.x && c.y > 2 * c.z; }
bool bluish(Vec4 c) { return c.z > 0.25f && c.z > 2 * c.x && c.z > 2 * c.y; }

long countPixels(const eng::Image& image, bool (*is)(Vec4)) {
    long n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += is(image.at(x, y));
    return n;
}

TEST_F(WindowSceneTest, ShapesAreDrawnWhereTheCameraSeesThem) {
    box("Ahead", {0, 1, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    box("Right", {4, 1, 10}, {1, 1, 1}, {0.1f, 0.1f, 0.9f, 1});
    box("Behind", {0, 1, -6}, {2, 2, 2}, {0.1f, 0.9f, 0.1f, 1});
    box("Hidden", {0, 1, 8}, {1, 1, 1}, {0.1f, 0.9f, 0.1f, 1}).getComponent<eng::ShapeRenderer>()->setEnabled(false);
    const eng::Image image = draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    EXPECT_TRUE(reddish(image.at(kWidth / 2, kHeight / 2)));
    EXPECT_EQ(countPixels(image, greenish), 0) << "a shape behind the camera or switched off was drawn";
    const eng::Vec2 right = pixelOf({4, 1, 10});
    EXPECT_GT(right.x, kWidth / 2 + 20);
    EXPECT_TRUE(bluish(image.at(int(right.x), int(right.y))));
    // The sky above; the corners are not the box's.
    EXPECT_FALSE(reddish(image.at(2, 2)));
    EXPECT_TRUE(frames.lastView().hasCamera);
}

// Small detail is drawn within its share of the draw distance, so a shorter one (a lower quality) drops
// it; scenery round the world is drawn in its own colour with the rest.
TEST_F(WindowSceneTest, DetailIsLeftOutBeyondItsShareOfTheDrawDistance) {
    settings.drawDistance = 400;
    auto& near = box("Near Detail", {-3, 1, 40}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    auto& far = box("Far Detail", {3, 1, 150}, {6, 6, 6}, {0.9f, 0.1f, 0.1f, 1});
    auto& land = box("Far Land", {0, -10, 300}, {200, 2, 200}, {0.1f, 0.1f, 0.9f, 1});
    for (eng::GameObject* o : {&near, &far}) o->getComponent<eng::ShapeRenderer>()->reach = 0.3f;  // 120 m
    land.getComponent<eng::ShapeRenderer>()->scenery = true;
    land.getComponent<eng::ShapeRenderer>()->castShadows = false;
    eng::Image image = draw();
    EXPECT_TRUE(reddish(colourAt(image, {-3, 1, 40})));
    EXPECT_FALSE(reddish(colourAt(image, {3, 1, 150}))) << "detail past 120 m";
    EXPECT_TRUE(bluish(colourAt(image, {0, -9, 300}))) << "the scenery";
    settings.drawDistance = 2000;
    image = draw();
    EXPECT_TRUE(reddish(colourAt(image, {3, 1, 150}))) << "within 600 m at the longer draw distance";
}

TEST_F(WindowSceneTest, AMotionBlurredCameraLeavesAStreakOfWhatMoved) {
    auto& blur = eye.addComponent<eng::MotionBlur>();
    blur.amount = 0.6f;
    eng::GameObject& block = box("Block", {-1.5f, 1, 6}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    const eng::Image first = draw();
    const eng::Vec2 left = pixelOf({-1.5f, 1, 5.25f});
    ASSERT_TRUE(reddish(first.at(int(left.x), int(left.y)))) << "the first blurred picture keeps nothing older";

    block.transform().setPosition({1.5f, 1, 6});
    const eng::Image streaked = draw();
    const eng::Vec2 right = pixelOf({1.5f, 1, 5.25f});
    blur.setEnabled(false);
    const eng::Image sharp = draw();
    const Vec4 sky = sharp.at(int(left.x), int(left.y));
    ASSERT_FALSE(reddish(sky)) << "without blur the block has left";
    const Vec4 ghost = streaked.at(int(left.x), int(left.y));
    const Vec4 block60 = first.at(int(left.x), int(left.y));
    // 0.6 of the old picture: nearer the block than the sky where it stood, and faint where it came.
    EXPECT_NEAR(ghost.x, 0.6f * block60.x + 0.4f * sky.x, 0.05f);
    EXPECT_NEAR(ghost.y, 0.6f * block60.y + 0.4f * sky.y, 0.05f);
    const Vec4 arriving = streaked.at(int(right.x), int(right.y));
    const Vec4 arrived = sharp.at(int(right.x), int(right.y));
    const Vec4 skyThere = first.at(int(right.x), int(right.y));
    EXPECT_NEAR(arriving.x, 0.4f * arrived.x + 0.6f * skyThere.x, 0.05f);
    EXPECT_EQ(frames.lastView().motionBlur, 0.f);
}

TEST_F(WindowSceneTest, TheSunLightsTheFacesTurnedToItAndTheAmbientTheOthers) {
    // The sun shines straight down: the top of a box is lit, its side only by the ambient light.
    settings.sunDirection = {0, -1, 0};
    settings.sunIntensity = 1;
    eye.transform().setPosition({0, 3, 0});
    eye.transform().setRotation(eng::eulerToQuat({20, 0, 0}));
    box("Crate", {0, 0.5f, 5}, {2, 1, 2}, {0.8f, 0.8f, 0.8f, 1});
    eng::Image image = draw();
    const float top = windowtest::luminance(colourAt(image, {0, 1.0f, 5.2f}));
    const float side = windowtest::luminance(colourAt(image, {0, 0.3f, 4.0f}));
    EXPECT_GT(top, side + 0.2f);
    EXPECT_GT(side, 0.1f) << "the ambient light leaves no face black";

    // Without the sun only the ambient light is left, and the top is as dark as the side was.
    settings.sunIntensity = 0;
    image = draw();
    EXPECT_NEAR(windowtest::luminance(colourAt(image, {0, 1.0f, 5.2f})), side, 0.1f);
}

TEST_F(WindowSceneTest, TheSkyAndTheFogComeFromTheSettings) {
    settings.skyZenithColor = {0.9f, 0.1f, 0.8f};
    settings.skyHorizonColor = {0.9f, 0.1f, 0.8f};
    settings.sunDirection = {0, -1, 0.001f};  // its disc out of sight overhead
    box("Far Wall", {0, 1, 300}, {100, 50, 1}, {1, 1, 1, 1});
    eng::Image image = draw();
    const Vec4 sky = image.at(kWidth / 2, 3);
    EXPECT_NEAR(sky.x, 0.9f, 0.05f);
    EXPECT_NEAR(sky.y, 0.1f, 0.05f);
    EXPECT_NEAR(sky.z, 0.8f, 0.05f);
    EXPECT_GT(image.at(kWidth / 2, kHeight / 2).y, 0.3f) << "the white wall, not the sky";

    settings.fog = true;
    settings.fogColor = {0.1f, 0.6f, 0.2f};
    settings.fogStart = 10;
    settings.fogEnd = 200;  // the wall lies beyond: all fog
    image = draw();
    const Vec4 fogged = image.at(kWidth / 2, kHeight / 2);
    EXPECT_LT(windowtest::difference(fogged, {0.1f, 0.6f, 0.2f, 1}), 0.03f);
}

TEST_F(WindowSceneTest, TheSunCastsShadowsWhenTheyAreOn) {
    settings.sunDirection = glm::normalize(Vec3(0.3f, -1, 0.2f));
    eye.transform().setPosition({0, 8, -6});
    eye.transform().setRotation(eng::eulerToQuat({45, 0, 0}));
    box("Ground", {0, -0.1f, 5}, {40, 0.2f, 40}, {0.7f, 0.7f, 0.7f, 1});
    box("Slab", {0, 3, 5}, {2, 0.2f, 2}, {0.7f, 0.7f, 0.7f, 1});
    // Where the sun's ray through the slab's middle meets the ground, and a spot well clear of it.
    const Vec3 slab{0, 3, 5};
    const float t = (0 - slab.y) / settings.sunDirection.y;
    const Vec3 underShadow = slab + settings.sunDirection * t;
    const Vec3 inSun = underShadow + Vec3(-5, 0, 0);

    settings.shadows = true;
    eng::Image image = draw();
    const float shaded = windowtest::luminance(colourAt(image, underShadow));
    const float lit = windowtest::luminance(colourAt(image, inSun));
    EXPECT_LT(shaded, lit * 0.7f);

    settings.shadows = false;
    image = draw();
    EXPECT_NEAR(windowtest::luminance(colourAt(image, underShadow)), lit, 0.05f);
}

TEST_F(WindowSceneTest, MaterialsPatternTheirShapes) {
    eye.transform().setRotation(eng::eulerToQuat({0, 0, 0}));
    auto& wall = box("Wall", {0, 1, 4}, {6, 4, 0.2f}, {0.8f, 0.5f, 0.3f, 1}, "brick");
    eng::Image image = draw();
    const PixelRect middle{kWidth / 4, kHeight / 4, kWidth / 2, kHeight / 2};
    const Vec4 centre = image.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(windowtest::shareUnlike(image, middle, centre, 0.05f), 0.05f) << "the mortar lines show";

    wall.getComponent<eng::ShapeRenderer>()->material = "no such material";
    image = draw();
    EXPECT_LT(windowtest::shareUnlike(image, middle, image.at(kWidth / 2, kHeight / 2), 0.02f), 0.01f)
        << "an unknown material is plain";
}

TEST_F(WindowSceneTest, SeeThroughShapesShowWhatLiesBehind) {
    box("Back", {0, 1, 8}, {4, 4, 0.2f}, {0.9f, 0.1f, 0.1f, 1});
    box("Glass", {0, 1, 4}, {4, 4, 0.05f}, {0.1f, 0.1f, 0.9f, 0.5f});
    const Vec4 c = draw().at(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.x, 0.15f);
    EXPECT_GT(c.z, 0.15f);
}

TEST_F(WindowSceneTest, ParticlesAndShotsAreDrawnAsTheyHappen) {
    auto& puff = app.createObject("Puff");
    puff.transform().setPosition({0, 1, 5});
    eng::EmitterSettings s;
    s.loop = false;
    s.duration = 0.1f;
    s.rateOverTime = 0;
    s.bursts = {{0, 30}};
    s.lifetime = {0.5f};
    s.speed = {0};
    s.size = {1.5f};
    s.startColor = s.endColor = {0.95f, 0.9f, 0.1f, 1};
    s.radius = 0;
    puff.addComponent<eng::ParticleEffect>(s);
    eng::Image image = draw(3);
    EXPECT_GT(frames.sceneStats().particles, 0);
    const Vec4 c = image.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.x, 0.6f);
    EXPECT_LT(c.z, 0.4f);
    draw(40);  // their lives are over
    EXPECT_EQ(frames.sceneStats().particles, 0);

    // A shot: the flash at the muzzle and a tracer to where the bullet ended, both brief.
    auto& gun = app.createObject("Rifle");
    auto& weapon = gun.addComponent<eng::fps::Weapon>();
    weapon.aim = &eye;
    weapon.drawTime = 0;
    weapon.spread = 0;
    weapon.range = 100;
    draw();
    ASSERT_TRUE(weapon.pullTrigger());
    image = draw();
    EXPECT_EQ(frames.sceneStats().flashes, 1);
    EXPECT_EQ(frames.sceneStats().beams, 1);
    draw(10);
    EXPECT_EQ(frames.sceneStats().flashes, 0);
    EXPECT_EQ(frames.sceneStats().beams, 0);
}

TEST_F(WindowSceneTest, CharactersAreDrawnInTheirAnimatorsPose) {
    eye.transform().setPosition({0, 1, -4});
    eng::fps::HitZoneCharacterSettings who;
    who.position = {0, 0, 2};
    who.yaw = 180;  // facing the camera
    who.skinColor = {0.1f, 0.9f, 0.1f, 1};
    eng::fps::HitZoneCharacter character = eng::fps::buildHitZoneCharacter(app, nullptr, who);
    auto& animator = character.root->addComponent<eng::Animator>(game::riflemanController());
    // The topmost row that shows the (green) head.
    auto headTop = [](const eng::Image& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (greenish(image.at(x, y))) return y;
        return -1;
    };
    const Vec3 headPlace = character.head->transform().position();
    animator.setFloat("StandingPose", 0.8f);  // standing
    const int standing = headTop(draw(2));
    EXPECT_EQ(frames.sceneStats().posedShapes, 3);
    animator.setFloat("StandingPose", 0.1f);  // fully crouched
    const int crouched = headTop(draw(2));
    ASSERT_GE(standing, 0);
    ASSERT_GE(crouched, 0);
    EXPECT_GT(crouched, standing + 10);
    // The hit zones stay where the scene put them: only the drawing bends.
    EXPECT_TRUE(eng::approxEqual(character.head->transform().position(), headPlace));
}

TEST_F(WindowSceneTest, AResizedWindowKeepsItsPicturesInProportion) {
    // Even light all round, so the ball's edge is found on every side.
    settings.sunIntensity = 0;
    settings.ambientIntensity = 2;
    app.createObject("Ball").addComponent<eng::ShapeRenderer>(
        std::make_shared<const eng::Mesh>(eng::makeSphere(1, 32, 16)), Vec4{0.9f, 0.1f, 0.1f, 1});
    app.find("Ball")->transform().setPosition({0, 1, 6});
    for (auto [w, h] : {std::pair{400, 400}, std::pair{480, 200}}) {
        SDL_SetWindowSize(window.sdlWindow(), w, h);
        SDL_PumpEvents();
        const eng::Image image = draw();
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        EXPECT_EQ(app.screenSize(), eng::Vec2(float(w), float(h)));
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (reddish(image.at(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        EXPECT_NEAR(right - left, bottom - top, 3) << w << 'x' << h << ": the ball is not round";
    }
}

// A camera that asks for it (the menu's drifting backdrop) has its scene drawn every third frame and
// the kept drawing shown between, with and without multisampling; a cut is drawn at once, and a
// camera drawn every frame never shows a kept drawing.
TEST(SlowCameraTest, ItsSceneIsDrawnEveryFewFramesAndShownAgainBetween) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(testing::Message() << samples << " samples");
        longshot::test::TempDir data;
        eng::Application app{longshot::test::seededConfig()};
        eng::WindowSettings own = testWindow();
        own.samples = samples;
        eng::Window window(own);
        app.runState<eng::RenderSettings>().multisampling = samples;
        app.runState<eng::RenderSettings>().shadows = false;
        longshot::WindowFrames frames(app, window, {}, data.path());
        eng::GameObject& eye = app.createObject("Camera");
        eye.transform().setPosition({0, 1, 0});
        auto& camera = eye.addComponent<eng::fps::PlayerCamera>();
        camera.redrawEvery = 3;
        auto& shape = app.createObject("Ahead").addComponent<eng::ShapeRenderer>(
            std::make_shared<const eng::Mesh>(eng::makeBox({2, 2, 2})), Vec4{0.9f, 0.1f, 0.1f, 1});
        shape.transform().setPosition({0, 1, 6});
        auto frame = [&] {
            app.frame(1.f / 60.f);
            frames.present(1.f / 60.f);
            return frames.lastPicture();
        };
        auto middle = [&] { return frame().at(kWidth / 2, kHeight / 2); };

        EXPECT_TRUE(reddish(middle()));
        // The box turns blue: the next two frames still show the kept red one, the third the blue.
        shape.color = {0.1f, 0.1f, 0.9f, 1};
        for (int kept = 1; kept <= 2; ++kept) {
            EXPECT_TRUE(reddish(middle())) << "frame " << kept;
            EXPECT_EQ(frames.reusedScenes(), kept);
        }
        EXPECT_TRUE(bluish(middle()));
        EXPECT_EQ(frames.reusedScenes(), 2);
        // A cut: the camera steps aside and the box is seen at once where it now is.
        eye.transform().setPosition({1.5f, 1, 0});
        shape.color = {0.1f, 0.9f, 0.1f, 1};
        const eng::Image cut = frame();
        EXPECT_EQ(frames.reusedScenes(), 2);
        const eng::Vec2 box = frames.lastView().worldToScreen({0, 1, 5})->pixel;
        EXPECT_TRUE(greenish(cut.at(int(box.x), int(box.y))));

        camera.redrawEvery = 1;
        shape.color = {0.9f, 0.1f, 0.1f, 1};
        EXPECT_TRUE(reddish(frame().at(int(box.x), int(box.y))));
        EXPECT_EQ(frames.reusedScenes(), 2);
    }
}

// Over a kept scene, screens that draw what they drew the frame before leave the last picture as it
// stands, and a change of the screens shows at once. Screens that cover much of the picture (dimmed
// layers under a pop-up) are laid over from a kept layer, as dark as drawn straight, until they change.
TEST(SlowCameraTest, UnchangedScreensOverTheKeptSceneShowTheLastPictureAgain) {
    longshot::test::TempDir data;
    eng::Application app{longshot::test::seededConfig()};
    eng::Window window(testWindow());
    app.runState<eng::RenderSettings>().multisampling = 0;
    app.runState<eng::RenderSettings>().shadows = false;
    ImU32 corner = IM_COL32(0, 255, 0, 255);
    int dims = 0;  // full-screen layers of half-transparent black
    longshot::WindowHooks hooks;
    hooks.drawScreens = [&](eng::Application&, const eng::RenderView& view) {
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        for (int i = 0; i < dims; ++i) list.AddRectFilled({0, 0}, {view.windowSize.x, view.windowSize.y}, IM_COL32(0, 0, 0, 128));
        list.AddRectFilled({0, 0}, {40, 40}, corner);
    };
    longshot::WindowFrames frames(app, window, hooks, data.path());
    eng::GameObject& eye = app.createObject("Camera");
    eye.transform().setPosition({0, 1, 0});
    eye.addComponent<eng::fps::PlayerCamera>().redrawEvery = 3;
    app.createObject("Ahead")
        .addComponent<eng::ShapeRenderer>(std::make_shared<const eng::Mesh>(eng::makeBox({4, 4, 2})), Vec4{0.9f, 0.1f, 0.1f, 1})
        .transform()
        .setPosition({0, 1, 6});
    auto frame = [&] {
        app.frame(1.f / 60.f);
        frames.present(1.f / 60.f);
        return frames.lastPicture();
    };
    const Vec4 red = frame().at(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(reddish(red));
    EXPECT_TRUE(greenish(frame().at(10, 10)));
    EXPECT_EQ(frames.unchangedPictures(), 1);
    // The scene is still the kept one, the screens are not.
    corner = IM_COL32(0, 0, 255, 255);
    EXPECT_TRUE(bluish(frame().at(10, 10)));
    EXPECT_EQ(frames.reusedScenes(), 2);
    EXPECT_EQ(frames.unchangedPictures(), 1);

    // Two dimmed layers cover twice the picture: from the second frame that draws them on, they are kept.
    dims = 2;
    for (int i = 0; i < 6; ++i) {
        const Vec4 dimmed = frame().at(kWidth / 2, kHeight / 2);
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const float half = 127.f / 255.f;
        EXPECT_NEAR(dimmed.x, red.x * half * half, 2.5f / 255);
        EXPECT_NEAR(dimmed.y, red.y * half * half, 2.5f / 255);
    }
    EXPECT_GT(frames.keptScreens(), 0);
    dims = 3;
    EXPECT_LT(frame().at(kWidth / 2, kHeight / 2).x, red.x * 0.2f) << "a third layer shows at once";
}

// A picture made at run time (a downloaded icon) on the image widget that names it, the right way up,
// and drawn again when a new picture takes its name.
TEST_F(WindowSceneTest, ARunTimePictureIsDrawnOnTheImageThatNamesIt) {
    eng::ui::Picture picture;
    picture.width = 4;
    picture.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool top = y < 2;
            picture.rgba.insert(picture.rgba.end(), {uint8_t(top ? 230 : 20), 20, uint8_t(top ? 20 : 230), 255});
        }
    eng::ui::Pictures::of(app).set("Feed/Icon", picture);

    eng::GameObject& canvas = app.createObject("Canvas");
    canvas.addComponent<eng::ui::Canvas>();
    eng::GameObject& icon = app.createObject("Icon", &canvas);
    icon.addComponent<eng::ui::RectTransform>().setFill();
    auto& image = icon.addComponent<eng::ui::Image>();
    image.color = {0.5f, 0.5f, 0.5f, 1};  // grey: the widget's own colour must not tint the picture
    image.sprite = "Feed/Icon";

    // This fixture's frames draw the 3D scene alone; the screens come with the game's hooks.
    longshot::WindowFrames screens(app, window, longshot::defaultWindowHooks(), data.path());
    auto drawScreens = [&] {
        app.frame(1.f / 60.f);
        screens.present(1.f / 60.f);
        return screens.lastPicture();
    };
    eng::Image frame = drawScreens();
    EXPECT_TRUE(reddish(frame.at(kWidth / 2, kHeight / 4))) << "the picture's top row is drawn at the top";
    EXPECT_TRUE(bluish(frame.at(kWidth / 2, 3 * kHeight / 4)));

    for (auto& byte : picture.rgba) byte = 255;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) picture.rgba[i] = picture.rgba[i + 2] = 20;
    eng::ui::Pictures::of(app).set("Feed/Icon", picture);
    frame = drawScreens();
    EXPECT_TRUE(greenish(frame.at(kWidth / 2, kHeight / 4))) << "the new picture replaces the old texture";
    EXPECT_TRUE(greenish(frame.at(kWidth / 2, 3 * kHeight / 4)));
}

SDL_Event keyEvent(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(WindowSceneTest, TheWindowKeepsItsOwnKeys) {
    EXPECT_FALSE(window.fullScreen());
    EXPECT_TRUE(window.handleEvent(keyEvent(SDLK_F11)));
    EXPECT_TRUE(window.handleEvent(keyEvent(SDLK_F11, KMOD_NONE, SDL_KEYUP)));
    EXPECT_TRUE(window.fullScreen());
    EXPECT_TRUE(window.handleEvent(keyEvent(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(window.fullScreen());
    // The game's keys are not the window's.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_a, SDLK_F1}) EXPECT_FALSE(window.handleEvent(keyEvent(key)));
    EXPECT_FALSE(window.fullScreen());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(window.closeRequested());
    window.handleEvent(close);
    EXPECT_TRUE(window.closeRequested());
}

TEST_F(WindowSceneTest, F12WritesTheFrameUnderTheDataDirectory) {
    box("Ahead", {0, 1, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    draw();
    EXPECT_FALSE(std::filesystem::exists(data / "screenshots"));
    EXPECT_TRUE(window.handleEvent(keyEvent(SDLK_F12)));
    const eng::Image shown = draw();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data / "screenshots")) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    const eng::Image written = eng::readPng(files[0]);
    EXPECT_EQ(written.width, shown.width);
    EXPECT_EQ(written.rgba, shown.rgba);
    // One press, one picture.
    draw();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data / "screenshots"), {}), 1);
}

TEST_F(WindowSceneTest, TheFrameCapHoldsFramesApart) {
    window.setFrameCap(40);
    window.waitForFrameCap();
    const auto start = std::chrono::steady_clock::now();
    double reported = 0;
    for (int i = 0; i < 8; ++i) reported += window.waitForFrameCap();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Eight frames at 40 a second take at least 0.2 s, and the frame times say so.
    EXPECT_GE(elapsed, 0.195);
    EXPECT_GE(reported, 0.195);
    EXPECT_EQ(window.frameCap(), 40);
    window.setFrameCap(-5);
    EXPECT_EQ(window.frameCap(), 0);
}

}  // namespace

namespace {

// Notes the order of one frame's steps: the events, the game's Update, the screens.
struct StepLog : eng::Component {
    std::vector<std::string>* steps = nullptr;
    void Update() override { steps->push_back("update"); }
};

TEST(WindowLoopTest, EachFrameTakesEventsThenRunsTheGameThenDrawsTheScreens) {
    longshot::test::TempDir data;
    eng::Application app{longshot::test::seededConfig()};
    eng::Window window(testWindow());
    std::vector<std::string> steps;
    app.createObject("Log").addComponent<StepLog>().steps = &steps;
    longshot::WindowHooks hooks;
    int pumps = 0;
    hooks.pumpEvents = [&](eng::Application&, eng::Window&) {
        steps.push_back("events");
        return ++pumps < 4;  // the player closes the window during the fourth frame's events
    };
    hooks.setUpScreens = [&](eng::Application&) { steps.push_back("set up"); };
    hooks.drawScreens = [&](eng::Application& a, const eng::RenderView& view) {
        steps.push_back("screens");
        EXPECT_EQ(view.windowSize, a.screenSize());
    };
    longshot::WindowFrames frames(app, window, hooks, data.path());
    EXPECT_EQ(longshot::runWindowed(app, frames), 3);
    EXPECT_TRUE(app.quitRequested());
    const std::vector<std::string> expected = {"set up", "events", "update", "screens", "events", "update", "screens",
                                               "events", "update", "screens", "events"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(frames.presentedFrames(), 3);
}

TEST(WindowLoopTest, ScriptFramesAreDrawnAndAClosedWindowQuitsTheGame) {
    longshot::test::TempDir data;
    eng::Application app{longshot::test::seededConfig()};
    eng::Window window(testWindow());
    {
        longshot::WindowFrames frames(app, window, {}, data.path());
        longshot::presentEveryFrame(app, frames);
        for (int i = 0; i < 5; ++i) app.frame(1.f / 60.f);
        EXPECT_EQ(frames.presentedFrames(), 5);
        EXPECT_FALSE(frames.lastPicture().empty());

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        app.frame(1.f / 60.f);
        EXPECT_TRUE(app.quitRequested());
    }
    // Once the window's frames are gone, frames run as they would headless.
    app.frame(1.f / 60.f);
    EXPECT_EQ(app.runState<longshot::WindowRunState>().frames, nullptr);
}

}  // namespace
