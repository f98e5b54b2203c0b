// What the screens draw from the widget layer: pixels from the 1280 x 720 reference, the drawing order
// (the reverse of what pointer rays hit first), fades, the controls' states, world-space canvases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderView.hpp"
#include "engine/render/IconSprites.hpp"
#include "engine/render/ModelPictures.hpp"
#include "engine/render/ScreenItems.hpp"
#include "engine/render/Shapes.hpp"
#include "engine/ui/EventSystem.hpp"

namespace {

using namespace eng;
using namespace eng::ui;
using Kind = ScreenItem::Kind;

// Builds small widget trees in a fresh Application for each test and checks the ScreenItem lists
// that screenSpaceItems and worldSpaceItems make from them. The helpers hang canvases, widgets and
// images under one another; names() then turns a list into strings, so one comparison covers both
// which items exist and their order, and itemOf() picks a single item for its colour, rectangle or
// value. No pixels are drawn. A list is a snapshot, so a test that changes a widget asks for a new
// list before checking again.
struct Screens : ::testing::Test {
    Application app;

    // The order defaults to 0, so canvases made without one are equal and fall back on their place
    // in the scene.
    GameObject& canvas(const std::string& name, int order = 0) {
        GameObject& o = app.createObject(name);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }
    // The anchor is also the widget's own reference corner: with {0, 0} `pos` is the offset of its
    // top-left corner, with {1, 1} that of its bottom-right corner. Positive y goes down.
    GameObject& widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& o = app.createObject(name, &parent);
        o.addComponent<RectTransform>().setAnchored(anchor, pos, size);
        return o;
    }
    // With the defaults, images made under one parent lie on top of each other in its top-left
    // corner. Pass `pos` when a test needs them apart.
    Image& image(GameObject& parent, const std::string& name, Vec2 pos = {0, 0}, Vec2 size = {100, 100}) {
        return widget(parent, name, {0, 0}, pos, size).addComponent<Image>();
    }
    // Only text gets a suffix. A toggle or slider puts out two items for one object, so its name
    // appears twice in the result.
    std::vector<std::string> names(const std::vector<ScreenItem>& items) {
        std::vector<std::string> out;
        for (const ScreenItem& i : items) out.push_back(i.object->name + (i.kind == Kind::Text ? ":text" : ""));
        return out;
    }
    // Gives the first match, or null when there is none; the tests dereference the result
    // directly, so the item has to be in the list. The pointer leads into `items` and must not be
    // used after that vector is assigned again.
    const ScreenItem* itemOf(const std::vector<ScreenItem>& items, const std::string& name, Kind kind) {
        for (const ScreenItem& i : items)
            if (i.object->name == name && i.kind == kind) return &i;
        return nullptr;
    }
};

// Rectangles are products of a float scale, so they are compared to a hundredth of a pixel and not
// for equality.
void expectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.x, e.x, 0.01f);
    EXPECT_NEAR(r.y, e.y, 0.01f);
    EXPECT_NEAR(r.width, e.width, 0.01f);
    EXPECT_NEAR(r.height, e.height, 0.01f);
}

TEST_F(Screens, LayoutFromTheReferenceFollowsTheWindowSize) {
    // The scale is the geometric mean of the width and height ratios to 1280 x 720. For 1024 x 768
    // these are 0.8 and 1.0667, and the root of their product 0.8533 is 0.92376. The other windows
    // keep the 16:9 shape, so both of their ratios are equal.
    struct Case {
        Vec2 window;
        float scale;
    } cases[] = {{{1280, 720}, 1}, {{1920, 1080}, 1.5f}, {{640, 360}, 0.5f}, {{1024, 768}, 0.9237604f}};
    GameObject& root = canvas("Canvas");
    // 200 x 50 units, 20 units in from the bottom-right corner; a 30-unit text in it.
    GameObject& corner = widget(root, "Corner", {1, 1}, {-20, -20}, {200, 50});
    corner.addComponent<Image>();
    auto& label = app.createObject("Label", &corner).addComponent<Text>();
    label.text = "READY";
    label.fontSize = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        app.setScreenSize(c.window);
        // No frame runs after the size is set: the layout has to follow the new size in this very
        // call.
        std::vector<ScreenItem> items = screenSpaceItems(app);
        ASSERT_EQ(names(items), (std::vector<std::string>{"Corner", "Label:text"}));
        const float s = c.scale;
        // 220 is the width plus the margin and 70 the height plus the margin. At 1920 x 1080 the
        // scale 1.5 gives x = 1920 - 330 = 1590, y = 1080 - 105 = 975 and a size of 300 x 75.
        expectRect(items[0].rect, {c.window.x - 220 * s, c.window.y - 70 * s, 200 * s, 50 * s});
        expectRect(items[1].rect, items[0].rect);  // a plain child fills its parent
        EXPECT_NEAR(items[1].fontPixels, 30 * s, 1e-3f);
    }
}

TEST_F(Screens, CanvasesAndHierarchyAreDrawnInTheOrderRaysHitThemReversed) {
    GameObject& top = canvas("Top", 5);   // made first, drawn last: higher sorting order
    GameObject& menu = canvas("Menu", 0);
    GameObject& hud = canvas("Hud", 0);   // same order as Menu, later in the scene: over it
    image(top, "TopPanel");
    Image& panel = image(menu, "Panel");
    image(panel.gameObject(), "PanelChild");
    image(menu, "Sibling");
    image(hud, "HudBar");
    EXPECT_EQ(names(screenSpaceItems(app)),
              (std::vector<std::string>{"Panel", "PanelChild", "Sibling", "HudBar", "TopPanel"}));

    // What is drawn last at a point is what a pointer ray hits first there.
    std::vector<Graphic*> hits = raycast(app, {50, 50});
    // All five images use the default place and size, so each of them covers the point (50, 50),
    // the child included, since it starts at its parent's corner.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits.front()->gameObject().name, "TopPanel");
    EXPECT_EQ(hits.back()->gameObject().name, "Panel");
}

TEST_F(Screens, FadesAndHiddenWidgets) {
    GameObject& root = canvas("Canvas");
    // Has a group but no graphic, so it adds no item itself and only passes its alpha down.
    GameObject& faded = widget(root, "Faded", {0, 0}, {0, 0}, {300, 300});
    faded.addComponent<CanvasGroup>().setAlpha(0.5f);
    Image& half = image(faded, "Half");
    // The image's own alpha multiplies with the group's: 0.8 * 0.5 = 0.4.
    half.color.a = 0.8f;
    GameObject& inner = widget(faded, "Inner", {0, 0}, {0, 0}, {50, 50});
    // Groups inside groups multiply as well: 0.5 * 0.5 leaves 0.25 for an image of alpha 1.
    inner.addComponent<CanvasGroup>().setAlpha(0.5f);
    Image& quarter = image(inner, "Quarter");
    GameObject& own = widget(faded, "Own", {0, 0}, {0, 0}, {50, 50});
    auto& ownGroup = own.addComponent<CanvasGroup>();
    ownGroup.setAlpha(0.9f);
    // Cuts the chain above this group, so its child shows 0.9 and not 0.9 * 0.5 = 0.45.
    ownGroup.ignoreParentGroups = true;
    image(own, "IgnoresParents");

    GameObject& gone = widget(root, "Gone", {0, 0}, {0, 0}, {50, 50});
    // An alpha of 0 takes the whole subtree out of the list; its images are not listed as
    // transparent items.
    gone.addComponent<CanvasGroup>().setAlpha(0);
    image(gone, "InvisibleChild");
    // This switches off the object, the next line only the Image component. Either one is enough
    // to drop the item.
    image(root, "Inactive").gameObject().setActive(false);
    image(root, "Disabled").setEnabled(false);
    Image& empty = image(root, "EmptyFill");
    empty.type = ImageType::Filled;
    // A filled image with nothing filled has no area to draw, so it yields no item.
    empty.setFillAmount(0);
    widget(root, "NoText", {0, 0}, {0, 0}, {50, 50}).addComponent<Text>();
    GameObject& nested = widget(root, "Nested", {0, 0}, {0, 0}, {50, 50});
    // A canvas switched off inside another one hides what is below it, although the outer canvas
    // is still on.
    nested.addComponent<Canvas>().setEnabled(false);
    image(nested, "UnderSwitchedOffCanvas");

    std::vector<ScreenItem> items = screenSpaceItems(app);
    EXPECT_EQ(names(items), (std::vector<std::string>{"Half", "Quarter", "IgnoresParents"}));
    EXPECT_NEAR(itemOf(items, "Half", Kind::Image)->color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(itemOf(items, "Quarter", Kind::Image)->color.a, 0.25f, 1e-5f);
    EXPECT_NEAR(itemOf(items, "IgnoresParents", Kind::Image)->color.a, 0.9f, 1e-5f);

    // A fade in progress is what the next frame shows.
    faded.getComponent<CanvasGroup>()->setAlpha(1);
    // The outer group is now 1, so the alpha becomes 1 * 1 * 0.5 = 0.5, while the colour channels
    // pass through the groups unchanged.
    quarter.color = {0.2f, 0.4f, 0.6f, 1};
    items = screenSpaceItems(app);
    EXPECT_EQ(itemOf(items, "Quarter", Kind::Image)->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(Screens, ControlsShowTheirStateAndValue) {
    GameObject& root = canvas("Canvas");
    // The four controls are stacked 100 units apart, so a pointer at (100, 30) is over Play alone
    // and the others must keep their normal colours.
    Image& play = image(root, "Play", {0, 0}, {200, 60});
    play.gameObject().addComponent<Button>();
    Image& locked = image(root, "Locked", {0, 100}, {200, 60});
    locked.gameObject().addComponent<Button>().interactable = false;
    Image& sound = image(root, "Sound", {0, 200}, {200, 60});
    auto& toggle = sound.gameObject().addComponent<Toggle>();
    toggle.setIsOnWithoutNotify(true);
    Image& volume = image(root, "Volume", {0, 300}, {400, 40});
    auto& slider = volume.gameObject().addComponent<Slider>();
    // A minimum other than 0 shows that the bar holds the place within the range and not value /
    // maximum: (0.5 - 0.1) / 1.9 is about 0.21, where 0.5 / 2 would give 0.25.
    slider.minValue = 0.1f;
    slider.maxValue = 2;
    slider.setValueWithoutNotify(0.5f);

    // Present, but to the right of every control, so the colours checked next come from the
    // controls' own states.
    PointerState away{true, {900, 600}, false};
    std::vector<ScreenItem> items = screenSpaceItems(app, away);
    // The toggle and the slider each give an image and a second item, the mark or the bar; a
    // button only tints its image.
    EXPECT_EQ(names(items), (std::vector<std::string>{"Play", "Locked", "Sound", "Sound", "Volume", "Volume"}));
    EXPECT_EQ(itemOf(items, "Play", Kind::Image)->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(itemOf(items, "Locked", Kind::Image)->color,
              (Color{tint::kDisabled, tint::kDisabled, tint::kDisabled, tint::kDisabledAlpha}));
    EXPECT_TRUE(itemOf(items, "Sound", Kind::ToggleMark)->on);
    EXPECT_NEAR(itemOf(items, "Volume", Kind::SliderBar)->value, (0.5f - 0.1f) / 1.9f, 1e-5f);

    // The last row has the pointer's position over Play and its button held, yet marked as not
    // present: both must then be ignored and the tint stay 1.
    struct Case {
        const char* what;
        PointerState pointer;
        float playTint;
    } cases[] = {{"over it", {true, {100, 30}, false}, tint::kHighlighted},
                 {"pressing it", {true, {100, 30}, true}, tint::kPressed},
                 {"no pointer", {false, {100, 30}, true}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        items = screenSpaceItems(app, c.pointer);
        // The image is white, so its red channel equals the tint.
        EXPECT_NEAR(itemOf(items, "Play", Kind::Image)->color.r, c.playTint, 1e-6f);
        EXPECT_NEAR(itemOf(items, "Sound", Kind::Image)->color.r, 1, 1e-6f);
    }

    toggle.setIsOnWithoutNotify(false);
    // The top of the range must fill the bar completely.
    slider.setValueWithoutNotify(2);
    items = screenSpaceItems(app, away);
    EXPECT_FALSE(itemOf(items, "Sound", Kind::ToggleMark)->on);
    EXPECT_NEAR(itemOf(items, "Volume", Kind::SliderBar)->value, 1, 1e-6f);
}

TEST_F(Screens, PicturesWithoutFilesSayWhatTheyShow) {
    GameObject& root = canvas("Canvas");
    Image& gunPicture = image(root, "GunImg");
    // No button, no text below it and no picture for the name: the case in which the sprite's name
    // is shown as a caption.
    gunPicture.sprite = "MP5";
    Image& buy = image(root, "BuyButton");
    buy.sprite = "buy";
    // The same kind of sprite as above, but being a button is enough to suppress the caption.
    buy.gameObject().addComponent<Button>();
    Image& labelled = image(root, "Labelled");
    labelled.sprite = "panel";
    // A text child already says what the image is, so the parent gets no caption.
    widget(labelled.gameObject(), "Label", {0, 0}, {0, 0}, {50, 50}).addComponent<Text>().text = "OK";
    image(root, "Plain");
    image(root, "Veil").sprite = kVignetteSprite;  // drawn, not captioned
    Image& marker = image(root, "Marker");
    // Only the turn about z matters on a flat screen; it comes out as the item's rotation in
    // degrees.
    marker.gameObject().transform().setLocalRotation(eulerToQuat({0, 0, 30}));

    std::vector<ScreenItem> items = screenSpaceItems(app);
    struct Case {
        const char* name;
        bool caption;
    } cases[] = {{"GunImg", true}, {"BuyButton", false}, {"Labelled", false}, {"Plain", false}, {"Veil", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(itemOf(items, c.name, Kind::Image)->spriteCaption, c.caption);
    }
    EXPECT_NEAR(itemOf(items, "Marker", Kind::Image)->rotation, 30, 1e-3f);
    EXPECT_EQ(itemOf(items, "GunImg", Kind::Image)->rotation, 0);
    // A turn leaves the layout (and what a pointer hits) alone.
    EXPECT_EQ(itemOf(items, "Marker", Kind::Image)->rect, itemOf(items, "Plain", Kind::Image)->rect);
}

// A sprite that names a model picture shows the model, not the name; other sprites keep their caption.
TEST_F(Screens, ASpriteNamingAModelPictureIsDrawnFromTheModel) {
    GameObject& root = canvas("Canvas");
    // Without the registration below, both images would be captioned with these names, as in the
    // test above.
    image(root, "GunImg").sprite = "MP5";
    image(root, "Other").sprite = "M4";
    auto gun = std::make_shared<Model>();
    gun->parts.push_back({"Body", std::make_shared<const Mesh>(makeBox({1, 1, 1})), Vec3(0), Quat(1, 0, 0, 0), Vec3(1),
                          Vec4(1), ""});
    // Registered after the images were made: the sprite is looked up when the list is built, not
    // when it is assigned.
    ModelPictures::of(app).bySprite["MP5"].model = gun;
    ModelPictures::of(app).bySprite["M4"];  // listed without a model: not a picture

    std::vector<ScreenItem> items = screenSpaceItems(app);
    EXPECT_TRUE(itemOf(items, "GunImg", Kind::Image)->modelPicture);
    EXPECT_FALSE(itemOf(items, "GunImg", Kind::Image)->spriteCaption);
    EXPECT_FALSE(itemOf(items, "Other", Kind::Image)->modelPicture);
    EXPECT_TRUE(itemOf(items, "Other", Kind::Image)->spriteCaption);
}

// A sprite registered as an icon is drawn as that icon in its own colour, faded with its image; an
// "icon:" sprite is never captioned either.
TEST_F(Screens, ASpriteRegisteredAsAnIconIsDrawnAsTheIcon) {
    GameObject& root = canvas("Canvas");
    Image& price = image(root, "Price");
    price.sprite = "cashIcon";
    // The icon's colour supplies red, green and blue, and the image's alpha fades it: 1 * 0.5 =
    // 0.5.
    price.color = {1, 1, 1, 0.5f};
    image(root, "Arrow").sprite = std::string(kIconSpritePrefix) + "back";
    image(root, "Gold").sprite = "goldIcon";  // not registered here: its name
    // The entry holds the icon's name without the prefix, then its colour.
    IconSprites::of(app).bySprite["cashIcon"] = {"coin", {0.2f, 0.8f, 0.2f, 1}};

    std::vector<ScreenItem> items = screenSpaceItems(app);
    const ScreenItem* drawn = itemOf(items, "Price", Kind::Image);
    // The item carries the prefixed name, the same form that Arrow's sprite is given directly.
    EXPECT_EQ(drawn->sprite, "icon:coin");
    EXPECT_FALSE(drawn->spriteCaption);
    EXPECT_EQ(drawn->color, (eng::ui::Color{0.2f, 0.8f, 0.2f, 0.5f}));
    EXPECT_FALSE(itemOf(items, "Arrow", Kind::Image)->spriteCaption);
    EXPECT_TRUE(itemOf(items, "Gold", Kind::Image)->spriteCaption);
}

TEST_F(Screens, VeilsAreTheWindowWideTintsThatTakeNoClicks) {
    GameObject& root = canvas("Canvas");
    auto fill = [&](const std::string& name, bool takesClicks) -> Image& {
        GameObject& o = app.createObject(name, &root);
        // Stretches over the whole canvas, so it covers the window at whatever size is set below.
        o.addComponent<RectTransform>().setFill();
        Image& img = o.addComponent<Image>();
        img.raycastTarget = takesClicks;
        return img;
    };
    fill("Flash", false);
    fill("Dimmer", true);  // keeps clicks off what lies below: a pop-up's, not a tint
    // Takes no clicks either, but covers only a corner: both conditions are needed for a veil.
    image(root, "Small").raycastTarget = false;
    // Without a RectTransform it fills its parent, so it is as wide as Flash; text is still not a
    // veil.
    auto& label = app.createObject("Caption", &root).addComponent<Text>();
    label.text = "over everything";
    // One window has the reference's shape and one does not, so covering the window cannot depend
    // on the 16:9 ratio.
    for (Vec2 window : {Vec2(1280, 720), Vec2(1000, 800)}) {
        app.setScreenSize(window);
        std::vector<ScreenItem> items = screenSpaceItems(app);
        EXPECT_TRUE(itemOf(items, "Flash", Kind::Image)->veil);
        EXPECT_FALSE(itemOf(items, "Dimmer", Kind::Image)->veil);
        EXPECT_FALSE(itemOf(items, "Small", Kind::Image)->veil);
        EXPECT_FALSE(itemOf(items, "Caption", Kind::Text)->veil);
    }
}

TEST_F(Screens, PointerIsAbsentWhileTheCursorIsLocked) {
    app.input().setPointer({10, 20});
    app.input().press("Mouse0");
    // The press is read after a frame has run.
    app.frame(1.f / 60);
    PointerState free = pointerOf(app);
    EXPECT_TRUE(free.present);
    EXPECT_TRUE(free.held);
    EXPECT_EQ(free.position, Vec2(10, 20));
    // The lock takes effect without another frame, since pointerOf reads it at the call.
    app.input().cursorLocked = true;
    EXPECT_FALSE(pointerOf(app).present);
}

TEST_F(Screens, WorldSpaceCanvasesFaceTheCameraFarthestFirst) {
    auto bar = [&](const std::string& name, Vec3 at) -> GameObject& {
        GameObject& o = app.createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<Canvas>();
        c.renderMode = RenderMode::WorldSpace;
        c.worldSize = {1, 0.5f};  // 100 x 50 canvas units
        GameObject& fill = app.createObject(name + "Fill", &o);
        fill.addComponent<RectTransform>().setCentered({0, 15}, {80, 10});
        fill.addComponent<Image>();
        return o;
    };
    // Near is made before Far but must be listed after it: distance decides here, not scene order.
    // Drawing the farthest first lets nearer bars cover it.
    bar("Near", {0, 0, 10});
    bar("Far", {0, 0, 20});
    // The camera stands at the origin and looks along +z, so this bar is behind it, and the next
    // one is far outside the view's side. Neither may give an item.
    bar("Behind", {0, 0, -5});
    bar("Aside", {500, 0, 10});
    PhysicsWorld::of(app);
    const RenderView view = makeRenderView({1280, 720}, {0, 0, 0}, Quat(1, 0, 0, 0), 60, 0.05f, 2000);

    std::vector<ScreenItem> items = worldSpaceItems(app, view);
    ASSERT_EQ(names(items), (std::vector<std::string>{"FarFill", "NearFill"}));
    // Pixels for one canvas unit at distance 10: the view's pixels for a world unit there, divided
    // by the canvas units in it.
    const float k = view.pixelsPerUnitAt(10) / Canvas::kUnitsPerWorldUnit;
    // Centred on its object at the window's centre; the fill 15 units below the middle.
    expectRect(items[1].rect, {640 - 40 * k, 360 + (15 - 5) * k, 80 * k, 10 * k});
    // Far is at twice the distance of Near, so its bar is half as wide.
    EXPECT_NEAR(items[0].rect.width * 2, items[1].rect.width, 0.01f);

    EXPECT_TRUE(worldSpaceItems(app, RenderView{}).empty());  // no camera: the menus

    // A wall between the two hides the far bar only; the far one's own character (a collider under
    // it, in the line of sight) does not hide it.
    GameObject& wall = app.createObject("Wall");
    wall.transform().setPosition({0, 0, 15});
    // Stands at z = 15, on the line from the camera to Far at 20 but beyond Near at 10.
    wall.addComponent<BoxCollider>().size = Vec3(2, 2, 0.2f);
    EXPECT_EQ(names(worldSpaceItems(app, view)), (std::vector<std::string>{"NearFill"}));
    wall.setActive(false);
    GameObject& body = app.createObject("Body", app.find("Far"));
    // Puts the collider at z = 19.5, in front of the bar as the camera sees it. It is exempt
    // because it is a child of the bar's object, where the wall was not.
    body.transform().setLocalPosition({0, 0, -0.5f});
    body.addComponent<BoxCollider>().size = Vec3(1, 1, 0.2f);
    EXPECT_EQ(names(worldSpaceItems(app, view)), (std::vector<std::string>{"FarFill", "NearFill"}));
    // A screen-space list never holds them.
    EXPECT_TRUE(screenSpaceItems(app).empty());
}

}  // namespace
