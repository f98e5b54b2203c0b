// Pointer rays and clicks on the widgets.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec2;
using namespace eng::ui;

namespace {

// A fresh fixture is made for each test. The members are initialised in the order they are
// declared, so app has to stay first: the canvas object and its component are created from it.
struct Pointer : ::testing::Test {
    Application app;
    GameObject& canvasObj = app.createObject("Canvas");
    Canvas& canvas = canvasObj.addComponent<Canvas>();

    // An image laid out from the top-left corner of its parent, in canvas units.
    Image& image(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = app.createObject(name, &parent);
        // The {0, 0} anchor pins the top-left corner, so r.x and r.y are plain offsets from the
        // parent's corner.
        o.addComponent<RectTransform>().setAnchored({0, 0}, {r.x, r.y}, {r.width, r.height});
        return o.addComponent<Image>();
    }
    // A button with a background image that counts its clicks.
    Button& button(GameObject& parent, const std::string& name, Rect r, int& clicks) {
        Image& background = image(parent, name, r);
        auto& b = background.gameObject().addComponent<Button>();
        // The listener keeps a reference to the caller's counter, which must therefore live for as
        // long as the button can be clicked.
        b.onClick.addListener([&clicks] { ++clicks; });
        return b;
    }
    // Keeps the order of the ray's hits, topmost first, so the tests can compare stacking as a
    // list of names.
    std::vector<std::string> hitNames(Vec2 p) {
        std::vector<std::string> names;
        for (Graphic* g : raycast(app, p)) names.push_back(g->gameObject().name);
        return names;
    }
};

using Names = std::vector<std::string>;

// --- rays ---

TEST_F(Pointer, LaterSiblingsAndChildrenAreOnTop) {
    // Back spans 0 to 200 and Front 100 to 300 on both axes. The point 150 lies in both and the
    // later sibling wins; 20 lies in Back and its child, which spans 10 to 60, and the child wins;
    // 250 lies in Front alone.
    auto& back = image(canvasObj, "Back", {0, 0, 200, 200});
    image(canvasObj, "Front", {100, 100, 200, 200});
    image(back.gameObject(), "BackChild", {10, 10, 50, 50});

    EXPECT_EQ(hitNames({150, 150}), (Names{"Front", "Back"}));
    EXPECT_EQ(hitNames({20, 20}), (Names{"BackChild", "Back"}));
    EXPECT_EQ(hitNames({250, 250}), (Names{"Front"}));
    EXPECT_TRUE(hitNames({500, 500}).empty());
}

// Images of the same size are stacked over Floor, each ruled out for a different reason, except
// the last. Full transparency does not let a ray through, so Clear is still hit.
TEST_F(Pointer, OnlyActiveEnabledRaycastTargetsAreHit) {
    image(canvasObj, "Floor", {0, 0, 400, 400});
    image(canvasObj, "Hidden", {0, 0, 400, 400}).gameObject().setActive(false);
    image(canvasObj, "Off", {0, 0, 400, 400}).setEnabled(false);
    image(canvasObj, "Decor", {0, 0, 400, 400}).raycastTarget = false;
    auto& label = app.createObject("Label", &canvasObj).addComponent<Text>();  // fills the canvas
    label.text = "Hello";
    image(canvasObj, "Clear", {0, 0, 400, 400}).color.a = 0;  // invisible but still in the way

    EXPECT_EQ(hitNames({10, 10}), (Names{"Clear", "Floor"}));
}

// The overlay wins through its sortingOrder of 5. Canvas and Later have equal order, so the one
// created later is on top. The image on the world-space canvas is not hit, and a disabled canvas
// takes its images out of the result.
TEST_F(Pointer, CanvasesStackBySortingOrderThenSceneOrder) {
    image(canvasObj, "Base", {0, 0, 100, 100});
    GameObject& overlayObj = app.createObject("Overlay");
    overlayObj.addComponent<Canvas>().sortingOrder = 5;
    image(overlayObj, "OverlayImage", {0, 0, 100, 100});
    GameObject& laterObj = app.createObject("Later");
    laterObj.addComponent<Canvas>();
    image(laterObj, "LaterImage", {0, 0, 100, 100});
    GameObject& worldObj = app.createObject("World");
    worldObj.addComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    image(worldObj, "WorldImage", {0, 0, 100, 100});

    EXPECT_EQ(hitNames({50, 50}), (Names{"OverlayImage", "LaterImage", "Base"}));
    overlayObj.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hitNames({50, 50}), (Names{"LaterImage", "Base"}));
}

TEST_F(Pointer, RaysUseScreenPixels) {
    app.setScreenSize({1920, 1080});
    image(canvasObj, "Box", {100, 100, 100, 100});  // screen 150..300
    // The screen is 1.5 times the 1280 x 720 reference, so the box of 100 to 200 units covers
    // pixels 150 to 300. Pixel 120 would be inside if the point were read as canvas units.
    EXPECT_EQ(hitNames({160, 160}), (Names{"Box"}));
    EXPECT_EQ(hitNames({299, 299}), (Names{"Box"}));
    EXPECT_TRUE(hitNames({120, 120}).empty());
}

TEST_F(Pointer, GroupWithBlocksRaycastsOffLetsClicksThrough) {
    int clicks = 0;
    button(canvasObj, "Play", {100, 100, 200, 80}, clicks);
    GameObject& fader = image(canvasObj, "Fader", {0, 0, 1280, 720}).gameObject();
    auto& group = fader.addComponent<CanvasGroup>();
    // Alpha 0 makes the fader invisible, but visibility and blocking are separate settings, so the
    // ray still stops at it.
    group.setAlpha(0);

    // A transparent overlay still blocks while its group blocks rays.
    ClickResult blocked = clickAt(app, {150, 150});
    // The topmost hit decides: the fader has no control at or above it, so the result is Missing
    // and names the fader instead of reaching Play behind it.
    EXPECT_EQ(blocked.outcome, ClickOutcome::Missing);
    EXPECT_NE(blocked.detail.find("Fader"), std::string::npos) << blocked.detail;
    EXPECT_EQ(clicks, 0);

    group.blocksRaycasts = false;
    EXPECT_TRUE(clickAt(app, {150, 150}).ok());
    EXPECT_EQ(clicks, 1);

    // A child group that ignores its parents blocks again.
    GameObject& card = image(fader, "Card", {100, 100, 100, 100}).gameObject();
    // ignoreParentGroups cuts off the fader's blocksRaycasts = false, and the card's own group
    // blocks by default. The fader itself still lets rays pass, so it is absent from the hits.
    card.addComponent<CanvasGroup>().ignoreParentGroups = true;
    EXPECT_EQ(hitNames({150, 150}), (Names{"Card", "Play"}));
}

// --- clicks at a point ---

TEST_F(Pointer, ClickAtPressesTheSelectableAtOrAboveTheHit) {
    int clicks = 0;
    Button& play = button(canvasObj, "Play", {100, 100, 200, 80}, clicks);
    Image& icon = image(play.gameObject(), "Icon", {10, 10, 20, 20});
    icon.gameObject().addComponent<Button>().setEnabled(false);  // a switched-off control is passed over

    // The icon covers 110 to 130 on both axes. The search starts at the icon, skips its disabled
    // button and goes up to Play.
    EXPECT_TRUE(clickAt(app, {115, 115}).ok());  // on the icon
    EXPECT_EQ(clicks, 1);

    GameObject& soundObj = image(canvasObj, "Sound", {400, 100, 50, 50}).gameObject();
    auto& sound = soundObj.addComponent<Toggle>();
    EXPECT_TRUE(clickAt(app, {420, 120}).ok());
    EXPECT_TRUE(sound.isOn());

    GameObject& volumeObj = image(canvasObj, "Volume", {600, 100, 200, 20}).gameObject();
    auto& volume = volumeObj.addComponent<Slider>();
    volume.maxValue = 100;
    EXPECT_TRUE(clickAt(app, {650, 110}).ok());
    // The bar runs from x 600 to 800, so a press at 650 is a quarter of the way: 0.25 * 100 = 25.
    EXPECT_FLOAT_EQ(volume.value(), 25.f);

    image(canvasObj, "Title", {0, 500, 300, 50});
    ClickResult onTitle = clickAt(app, {10, 510});
    // Hitting an image without a control and hitting nothing both give Missing; in the first case
    // the detail names the image.
    EXPECT_EQ(onTitle.outcome, ClickOutcome::Missing);
    EXPECT_NE(onTitle.detail.find("Title"), std::string::npos) << onTitle.detail;
    EXPECT_EQ(clickAt(app, {1000, 700}).outcome, ClickOutcome::Missing);

    play.interactable = false;
    // A control that is found but switched off is reported as such. The search does not carry on
    // to something else, and the count stays at 1.
    EXPECT_EQ(clickAt(app, {150, 150}).outcome, ClickOutcome::NotInteractable);
    EXPECT_EQ(clicks, 1);
}

// Three listeners run in the order they were added: the counter from the helper, the one that
// throws, and a second counter. The exception ends the round but does not reach the caller, and
// the log must name both the button and the error.
TEST_F(Pointer, ThrowingListenerIsLoggedAndTheClickStillCounts) {
    int clicks = 0;
    Button& quit = button(canvasObj, "QuitButton", {0, 0, 100, 100}, clicks);
    quit.onClick.addListener([] { throw std::runtime_error("store offline"); });
    quit.onClick.addListener([&clicks] { ++clicks; });
    // Emptied first so that the texts found below can come only from this click.
    eng::LogRecord::instance().clear();

    EXPECT_TRUE(clickAt(app, {50, 50}).ok());
    EXPECT_EQ(clicks, 1);  // the first listener ran; the one after the throw did not
    EXPECT_TRUE(eng::LogRecord::instance().contains("QuitButton"));
    EXPECT_TRUE(eng::LogRecord::instance().contains("store offline"));
}

// --- clicking an object ---

TEST_F(Pointer, ClickObjectPressesAtTheCentreOfItsRect) {
    // The button's centre is (200, 140) in canvas units, which is pixel (300, 210) at scale 1.5. A
    // centre left in canvas units would press pixel (200, 140), outside the button's 150 to 450 by
    // 150 to 270.
    app.setScreenSize({1920, 1080});
    int clicks = 0;
    Button& play = button(canvasObj, "Play", {100, 100, 200, 80}, clicks);
    auto& label = app.createObject("Label", &play.gameObject()).addComponent<Text>();
    label.text = "PLAY";
    EXPECT_TRUE(clickObject(app, play.gameObject()).ok());
    // The label fills the button and now becomes the topmost hit at the centre. The click still
    // counts because the search for a control goes up from the label to Play.
    label.raycastTarget = true;  // a label that takes rays is part of its button
    EXPECT_TRUE(clickObject(app, play.gameObject()).ok());
    EXPECT_EQ(clicks, 2);
}

TEST_F(Pointer, ClickObjectRefusesWhatAPointerCouldNotPress) {
    int clicks = 0;
    GameObject& menu = app.createObject("Menu", &canvasObj);
    Button& play = button(menu, "Play", {100, 100, 200, 80}, clicks);
    GameObject& playObj = play.gameObject();
    // Checks the reason as well as the refusal: the detail must name the object at fault, which
    // for a covered target is the one in front.
    auto expectOutcome = [&](GameObject& target, ClickOutcome outcome, const std::string& detailHas) {
        ClickResult r = clickObject(app, target);
        EXPECT_EQ(r.outcome, outcome) << r.detail;
        EXPECT_NE(r.detail.find(detailHas), std::string::npos) << r.detail;
    };

    // Each case undoes its change before the next one begins, so a refusal has one cause at a
    // time.
    menu.setActive(false);
    expectOutcome(playObj, ClickOutcome::Inactive, "Play");
    menu.setActive(true);

    auto& group = menu.addComponent<CanvasGroup>();
    group.interactable = false;
    expectOutcome(playObj, ClickOutcome::NotInteractable, "Play");
    group.interactable = true;

    GameObject& title = image(menu, "Title", {0, 0, 100, 20}).gameObject();
    expectOutcome(title, ClickOutcome::Missing, "Title");

    // Bare has an image and a button but no RectTransform, so there is no rectangle of its own to
    // aim at.
    GameObject& bare = app.createObject("Bare", &menu);
    bare.addComponent<Image>();
    bare.addComponent<Button>();
    expectOutcome(bare, ClickOutcome::NoRect, "Bare");
    bare.setActive(false);  // its image fills the menu
    // A width of 0 leaves no area to press, so this counts as having no rectangle although the
    // component is there.
    GameObject& flat = image(menu, "Flat", {300, 300, 0, 40}).gameObject();
    flat.addComponent<Button>();
    expectOutcome(flat, ClickOutcome::NoRect, "Flat");

    // A pop-up opened over the menu covers its buttons.
    GameObject& popup = image(canvasObj, "MyPopup", {0, 0, 1280, 720}).gameObject();
    expectOutcome(playObj, ClickOutcome::Covered, "MyPopup");
    // isClickable looks at the control and its parents and not at what lies in front, so it can be
    // true while clickObject reports Covered.
    EXPECT_TRUE(isClickable(playObj));  // clickable in itself, only covered
    popup.setActive(false);

    // A control nested inside the target takes the click at its centre.
    int innerClicks = 0;
    // Info lies at (150, 120) with size 100 x 40, so its centre (200, 140) is exactly the centre
    // of Play. Pressing there would reach Info, so the click on Play is refused and neither
    // counter moves.
    button(playObj, "Info", {50, 20, 100, 40}, innerClicks);
    expectOutcome(playObj, ClickOutcome::Covered, "Info");

    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(innerClicks, 0);
}

TEST_F(Pointer, ClickObjectOnATemplateCopyReachesTheCopy) {
    GameObject& popupTemplate = app.createTemplate("Popup");
    popupTemplate.addComponent<RectTransform>().setFill();
    popupTemplate.addComponent<Image>();
    GameObject& ok = app.createObject("OK", &popupTemplate);
    ok.addComponent<RectTransform>().setCentered({0, 0}, {200, 60});
    ok.addComponent<Image>();
    ok.addComponent<Button>();
    // Objects in a template count as inactive, so the original button cannot be pressed even
    // though it is fully set up.
    EXPECT_EQ(clickObject(app, ok).outcome, ClickOutcome::Inactive);

    GameObject& copy = app.instantiate(popupTemplate, &canvasObj);
    GameObject& copyOk = copy.transform().find("OK")->gameObject();
    bool closed = false;
    // Added to the copy's button alone, so closed can become true only if the click reaches the
    // copy.
    copyOk.getComponent<Button>()->onClick.addListener([&] { closed = true; });
    EXPECT_TRUE(clickObject(app, copyOk).ok());
    EXPECT_TRUE(closed);
}

TEST_F(Pointer, IsClickableNeedsAnInteractableEnabledSelectable) {
    int clicks = 0;
    Button& play = button(canvasObj, "Play", {0, 0, 100, 100}, clicks);
    GameObject& playObj = play.gameObject();
    EXPECT_TRUE(isClickable(playObj));
    // An image alone is no control, however visible it is.
    EXPECT_FALSE(isClickable(image(canvasObj, "Logo", {0, 0, 10, 10}).gameObject()));

    play.setEnabled(false);
    EXPECT_FALSE(isClickable(playObj));
    play.setEnabled(true);
    // The group sits on the canvas and not on the button: a switch on an ancestor is enough to
    // make the button unclickable, and so is an inactive ancestor further down.
    canvasObj.addComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(isClickable(playObj));
    canvasObj.getComponent<CanvasGroup>()->interactable = true;
    canvasObj.setActive(false);
    EXPECT_FALSE(isClickable(playObj));
}

}  // namespace
