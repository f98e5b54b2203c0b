// Widget layout, canvas scaling, group inheritance, widget values and event wiring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Widgets.hpp"

using eng::Application;
using eng::GameObject;
using eng::Vec2;
using namespace eng::ui;

namespace {

// Compares with a tolerance of 0.001 units by default, because scaled layouts do not come out
// exact in float.
void expectRect(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

// Leaves the screen size at its default, for which the layout tests expect a 1280 x 720 canvas at
// scale 1. Each test gets its own application, so a changed screen size does not carry over.
struct Ui : ::testing::Test {
    Application app;
    GameObject& canvasObj = app.createObject("Canvas");
    Canvas& canvas = canvasObj.addComponent<Canvas>();

    RectTransform& place(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        auto& rt = app.createObject(name, &parent).addComponent<RectTransform>();
        // The anchor also serves as the pivot: {1, 1} pins the bottom-right corner of the widget
        // to that of its parent.
        rt.setAnchored(anchor, pos, size);
        return rt;
    }
};

// --- layout ---

struct LayoutCase {
    // Shown by SCOPED_TRACE when a case fails, since all cases share the same assertion lines.
    const char* what;
    // The order here is the order of the values in the table's braces; swapping two members would
    // silently change the cases, as they all have the same type.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST_F(Ui, LayoutInsideTheCanvasFollowsAnchorsPivotAndOffsetYDown) {
    // The size is the anchor span plus sizeDelta. The pivot point lies at the pivot's share of
    // that span plus the offset, and the corner is the pivot point minus pivot times size. For
    // "stretch moved by its offset" the width is 1280 - 100 = 1180 and x is 640 + 30 - 590 = 80;
    // the height is 720 - 100 = 620 and y is 360 - 10 - 310 = 40.
    const LayoutCase cases[] = {
        {"centred default", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
        {"bottom-right corner, offset inwards", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40}, {1170, 660, 100, 40}},
        {"pivot at bottom-left of a centred box", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {640, 310, 100, 50}},
        {"top band stretched across", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-40, 60}, {20, 5, 1240, 60}},
        {"quarter-to-three-quarter stretch", {.25f, .5f}, {.75f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {320, 360, 640, 360}},
        {"stretch pinned at its left pivot", {0, .5f}, {1, .5f}, {0, .5f}, {10, 0}, {-20, 100}, {10, 310, 1260, 100}},
        {"stretch moved by its offset", {0, 0}, {1, 1}, {.5f, .5f}, {30, -10}, {-100, -100}, {80, 40, 1180, 620}},
    };
    // One rectangle serves all cases, so each case has to set all five values or it would inherit
    // some from the case before.
    auto& rt = app.createObject("w", &canvasObj).addComponent<RectTransform>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        expectRect(rt.canvasRect(), c.expected);
    }
}

TEST_F(Ui, ConvenienceSetUpsMatchTheirLayout) {
    auto& rt = app.createObject("w", &canvasObj).addComponent<RectTransform>();
    // The same object is set up three times, so each call must also replace the anchors and pivot
    // left by the previous one. The margin of 10 is taken from both sides: 1280 - 20 = 1260.
    rt.setFill(10);
    expectRect(rt.canvasRect(), {10, 10, 1260, 700});
    // The offset moves the centre: 640 + 100 - 200 / 2 = 640 across and 360 - 50 - 100 / 2 = 260
    // down.
    rt.setCentered({100, -50}, {200, 100});
    expectRect(rt.canvasRect(), {640, 260, 200, 100});
    // The right edge sits 20 inside the canvas, so x is 1280 - 20 - 60 = 1200.
    rt.setAnchored({1, 0}, {-20, 20}, {60, 40});
    expectRect(rt.canvasRect(), {1200, 20, 60, 40});
}

TEST_F(Ui, NestedRectsLayOutInTheirParentAndPlainObjectsAreTransparent) {
    auto& panel = place(canvasObj, "Panel", {0, 0}, {100, 50}, {400, 300});
    expectRect(panel.canvasRect(), {100, 50, 400, 300});

    auto& inset = app.createObject("Inset", &panel.gameObject()).addComponent<RectTransform>();
    inset.setFill(10);
    expectRect(inset.canvasRect(), {110, 60, 380, 280});

    // A grouping object without a rectangle fills its parent.
    auto& group = app.createObject("Group", &panel.gameObject());
    auto& corner = place(group, "Corner", {1, 1}, {0, 0}, {50, 50});
    // The corner widget ends where the panel ends, at (500, 350), so it starts at (450, 300). The
    // group in between adds no offset of its own.
    expectRect(corner.canvasRect(), {450, 300, 50, 50});
    expectRect(screenRectOf(group), {100, 50, 400, 300});

    auto& deep = place(inset.gameObject(), "Deep", {.5f, .5f}, {0, 0}, {20, 20});
    // Centred in the inset, not in the panel: 110 + 380 / 2 - 10 = 290 and 60 + 280 / 2 - 10 =
    // 190.
    expectRect(deep.canvasRect(), {290, 190, 20, 20});
}

TEST_F(Ui, NestedCanvasTakesItsOwnRectAndTheRootScale) {
    app.setScreenSize({1920, 1080});
    auto& panel = place(canvasObj, "Panel", {0, 0}, {100, 50}, {400, 300});
    auto& inner = panel.gameObject().addComponent<Canvas>();
    inner.matchWidthOrHeight = 0;  // only the root's settings count
    EXPECT_FALSE(inner.isRootCanvas());
    EXPECT_TRUE(canvas.isRootCanvas());
    EXPECT_FLOAT_EQ(inner.scaleFactor(), 1.5f);
    // A nested canvas keeps the rectangle of its RectTransform; it does not spread over the screen
    // as a root canvas does.
    expectRect(inner.rect(), {100, 50, 400, 300});

    auto& child = place(panel.gameObject(), "Child", {0, 0}, {10, 10}, {100, 20});
    expectRect(child.canvasRect(), {110, 60, 100, 20});
    // The root scale of 1.5 is applied once to the child's canvas rectangle: 110 becomes 165 and
    // 100 becomes 150. Scaling again at the inner canvas would give 247.5.
    expectRect(child.screenRect(), {165, 90, 150, 30});
}

TEST_F(Ui, RootCanvasDrivesTheRectOfItsOwnObject) {
    app.setScreenSize({1920, 1080});
    auto& own = canvasObj.addComponent<RectTransform>();
    own.setAnchored({0, 0}, {300, 300}, {10, 10});  // ignored: the canvas decides
    // The canvas is as large as the screen divided by the scale, 1920 / 1.5 = 1280, whatever the
    // object's own RectTransform asks for.
    expectRect(own.canvasRect(), {0, 0, 1280, 720});
    expectRect(own.screenRect(), {0, 0, 1920, 1080});
}

// --- scaling ---

TEST_F(Ui, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // The factor blends the ratios of screen to 1280 x 720. Match 0 takes the width ratio, 1024 /
    // 1280 = 0.8; match 1 takes the height ratio, 768 / 720; 0.5 takes their geometric mean, the
    // square root of the product. For 2560 x 720 the ratios are 2 and 1, which gives the root of
    // 2.
    const Case cases[] = {
        {{1280, 720}, .5f, 1.f},
        {{1920, 1080}, .5f, 1.5f},
        {{640, 360}, .5f, .5f},
        {{1024, 768}, 0.f, .8f},
        {{1024, 768}, 1.f, 768.f / 720.f},
        {{1024, 768}, .5f, std::sqrt(.8f * 768.f / 720.f)},
        {{2560, 720}, .5f, std::sqrt(2.f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        app.setScreenSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-5f);
        // Dividing the screen by the factor gives the canvas size, so 1024 x 768 at 0.8 is 1280 x
        // 960 units: one side keeps the reference size and the other grows.
        expectRect(canvas.rect(), {0, 0, c.screen.x / c.factor, c.screen.y / c.factor});
    }
}

TEST_F(Ui, ScreenRectScalesTheCanvasRect) {
    auto& button = place(canvasObj, "Button", {.5f, .5f}, {0, 0}, {200, 100});
    expectRect(button.screenRect(), {540, 310, 200, 100});
    app.setScreenSize({1920, 1080});
    // The layout in canvas units stays put when the screen grows in proportion; the pixels alone
    // change, 540 * 1.5 = 810.
    expectRect(button.canvasRect(), {540, 310, 200, 100});
    expectRect(button.screenRect(), {810, 465, 300, 150});
    app.setScreenSize({1024, 768});  // wider canvas in units than the screen's 4:3 suggests
    float s = std::sqrt(.8f * 768.f / 720.f);
    // A centred widget stays centred on the screen at (512, 384), and half its size, 100 by 50
    // units, is scaled by s to find its corner.
    expectRect(button.screenRect(), {512 - 100 * s, 384 - 50 * s, 200 * s, 100 * s});
}

TEST_F(Ui, MinimisedWindowKeepsTheLayoutFinite) {
    // With a screen of 0 x 0 the scale formula would give 0, and dividing the screen by it would
    // not yield a number. The scale is held at 1, so the canvas is simply empty.
    app.setScreenSize({0, 0});
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.f);
    expectRect(canvas.rect(), {0, 0, 0, 0});
}

TEST_F(Ui, WorldSpaceCanvasLaysOutInItsOwnUnits) {
    auto& bar = app.createObject("HealthCanvas").addComponent<Canvas>();
    bar.renderMode = RenderMode::WorldSpace;
    bar.worldSize = {1, 0.2f};
    app.setScreenSize({1920, 1080});
    EXPECT_FLOAT_EQ(bar.scaleFactor(), 1.f);
    // One world unit holds 100 canvas units, so 1 x 0.2 becomes 100 x 20. The screen size set
    // above has no influence.
    expectRect(bar.rect(), {0, 0, 100, 20});
    auto& fill = app.createObject("Fill", &bar.gameObject()).addComponent<RectTransform>();
    fill.setFill(2);
    expectRect(fill.canvasRect(), {2, 2, 96, 16});
}

// --- groups ---

TEST_F(Ui, GroupAlphaIsClampedAndMultipliesDownTheTree) {
    auto& outer = app.createObject("Outer", &canvasObj);
    auto& outerGroup = outer.addComponent<CanvasGroup>();
    auto& inner = app.createObject("Inner", &outer);
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    auto& image = app.createObject("Image", &inner).addComponent<Image>();
    // The graphic's own alpha is one of the factors, so it is set to something other than 1 to
    // make its share visible.
    image.color.a = 0.8f;

    outerGroup.setAlpha(1.7f);
    EXPECT_FLOAT_EQ(outerGroup.alpha(), 1.f);
    outerGroup.setAlpha(-0.3f);
    EXPECT_FLOAT_EQ(outerGroup.alpha(), 0.f);

    outerGroup.setAlpha(0.5f);
    innerGroup.setAlpha(0.5f);
    // All three factors count: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.2f);
    innerGroup.ignoreParentGroups = true;
    // The inner group cuts off the outer one but still applies itself: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.4f);
    // Put back first, so that the next 0.4 comes from the outer group alone and shows that a
    // disabled group contributes nothing.
    innerGroup.ignoreParentGroups = false;
    innerGroup.setEnabled(false);  // a switched-off group has no effect
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.4f);

    // A group on the graphic's own object counts too.
    image.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    // The inner group is still off, so the factors are 0.8, the outer 0.5 and the new 0.5.
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.2f);
}

TEST_F(Ui, ImageFillAmountIsClamped) {
    auto& image = app.createObject("Bar", &canvasObj).addComponent<Image>();
    // An image starts completely filled; one that is to grow from nothing has to be set to 0
    // first.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
    image.setFillAmount(0.35f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.35f);
    image.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
    image.setFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.f);
}

TEST_F(Ui, InteractableNeedsOwnFlagActivityAndEveryGroupAbove) {
    auto& menu = app.createObject("Menu", &canvasObj);
    auto& menuGroup = menu.addComponent<CanvasGroup>();
    auto& row = app.createObject("Row", &menu);
    auto& button = app.createObject("Play", &row).addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    EXPECT_TRUE(button.isInteractable());
    menuGroup.interactable = false;
    EXPECT_FALSE(button.isInteractable());
    // press() checks the state itself: on a blocked button it does nothing and the listener is not
    // called.
    button.press();
    EXPECT_EQ(clicks, 0);

    auto& rowGroup = row.addComponent<CanvasGroup>();
    // The menu's group is still switched off. The row's group stops the search from going further
    // up, so the button works again.
    rowGroup.ignoreParentGroups = true;
    EXPECT_TRUE(button.isInteractable());
    button.press();
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    EXPECT_FALSE(button.isInteractable());
    button.interactable = true;
    button.setEnabled(false);
    EXPECT_FALSE(button.isInteractable());
    button.setEnabled(true);
    // The button's own object stays active; an inactive parent is enough to block it.
    row.setActive(false);
    EXPECT_FALSE(button.isInteractable());
    button.press();
    EXPECT_EQ(clicks, 1);
}

// --- widget values ---

TEST_F(Ui, ToggleFiresOnlyOnChange) {
    auto& toggle = app.createObject("Sound", &canvasObj).addComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.addListener([&](bool on) { seen.push_back(on); });

    // Starts from off. The first call reports true, the second changes nothing, press() flips to
    // off and reports false, and the silent setter turns it on again without a report. That leaves
    // two reports and a final state of on.
    toggle.setIsOn(true);
    toggle.setIsOn(true);
    toggle.press();
    toggle.setIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    toggle.interactable = false;
    // A press that went through would flip the toggle to off and add a third report.
    toggle.press();
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Ui, SliderClampsRoundsAndFiresOnlyOnChange) {
    auto& slider = app.createObject("Sensitivity", &canvasObj).addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    std::vector<float> seen;
    slider.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    // Each value is clamped and rounded first and then compared with the current one. The calls
    // give 3.4, 10, 10 again, 0, 7 and 7 again, so the two repeats are not reported; 2.4 is
    // rounded to 2 as well but set silently.
    slider.setValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3.4f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.34f);
    slider.setValue(20);
    slider.setValue(12);  // still clamped to the maximum: no change
    slider.setValue(-5);
    slider.wholeNumbers = true;
    slider.setValue(6.6f);
    slider.setValue(7.2f);  // rounds to the value it already has
    slider.setValueWithoutNotify(2.4f);
    EXPECT_FLOAT_EQ(slider.value(), 2.f);
    EXPECT_EQ(seen, (std::vector<float>{3.4f, 10, 0, 7}));

    // An empty range would mean a division by zero; the normalised value is 0 instead.
    slider.minValue = slider.maxValue = 4;
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.f);
}

TEST_F(Ui, SliderPressMapsTheScreenXToItsRange) {
    app.setScreenSize({1920, 1080});
    auto& rt = place(canvasObj, "Volume", {0, 0}, {100, 100}, {200, 20});  // screen x 150..450
    auto& slider = rt.gameObject().addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    // The position is a share of the bar's width in pixels: x 375 lies 225 of 300 pixels in, and
    // 0.75 * 10 = 7.5.
    slider.pressAt({150 + 0.75f * 300, 160});
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    slider.pressAt({1000, 160});  // past the right end
    EXPECT_FLOAT_EQ(slider.value(), 10.f);
    slider.pressAt({0, 160});
    EXPECT_FLOAT_EQ(slider.value(), 0.f);
    slider.wholeNumbers = true;
    // The share 0.26 gives 2.6, which wholeNumbers rounds to 3.
    slider.pressAt({150 + 0.26f * 300, 160});
    EXPECT_FLOAT_EQ(slider.value(), 3.f);
    slider.interactable = false;
    // The right end would set 10, so an unchanged 3 shows that the press was refused.
    slider.pressAt({450, 160});
    EXPECT_FLOAT_EQ(slider.value(), 3.f);
}

// --- events ---

class Screen : public eng::Component {
public:
    // One list for all methods, so that a test can check the order of the calls as well as their
    // arguments.
    std::vector<std::string> calls;
    // The methods differ in how they take their argument: by value, by const reference, not at
    // all, or as the event's own value. Together they cover the forms of binding that addListener
    // accepts here.
    void OpenMenu(std::string name) { calls.push_back("OpenMenu:" + name); }
    void Hud(const std::string& key) { calls.push_back("Hud:" + key); }
    void Close() { calls.push_back("Close"); }
    void SetSound(bool on) { calls.push_back(on ? "SetSound:on" : "SetSound:off"); }
    // Records tenths as a whole number, so 0.5 becomes "5" and the expected text does not depend
    // on how a float is printed.
    void SetVolume(float v) { calls.push_back("SetVolume:" + std::to_string(int(v * 10))); }
};

TEST_F(Ui, EventListenersBindMethodsArgumentsAndFunctionsInOrder) {
    auto& screen = app.createObject("Menu").addComponent<Screen>();
    Event<> click;
    click.addListener(screen, &Screen::Close);
    // The argument is stored with the listener at wiring time. A string literal is accepted where
    // the method takes a std::string.
    click.addListener(screen, &Screen::OpenMenu, "GunStore");
    click.addListener(screen, &Screen::Hud, std::string("pause"));
    click.addListener([&] { screen.calls.push_back("free"); });
    EXPECT_EQ(click.listenerCount(), 4u);
    click.invoke();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"Close", "OpenMenu:GunStore", "Hud:pause", "free"}));

    screen.calls.clear();
    Event<bool> changed;
    changed.addListener(screen, &Screen::SetSound);
    changed.addListener(screen, &Screen::Close);  // ignores the value
    // A bound argument takes the place of the event's value: OpenMenu receives "Settings", not
    // false.
    changed.addListener(screen, &Screen::OpenMenu, "Settings");
    changed.invoke(false);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"SetSound:off", "Close", "OpenMenu:Settings"}));

    screen.calls.clear();
    Event<float> moved;
    moved.addListener(screen, &Screen::SetVolume);
    moved.invoke(0.5f);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"SetVolume:5"}));

    moved.removeAllListeners();
    moved.invoke(0.5f);
    // Still the one call from before the listeners were removed.
    EXPECT_EQ(screen.calls.size(), 1u);
}

TEST_F(Ui, ListenerOfADestroyedTargetIsSkipped) {
    auto& gone = app.createObject("Gone").addComponent<Screen>();
    auto& kept = app.createObject("Kept").addComponent<Screen>();
    Event<> click;
    click.addListener(gone, &Screen::Close);
    click.addListener(kept, &Screen::Close);
    int free = 0;
    click.addListener([&] { ++free; });

    // The frame after destroy() completes the removal. The reference gone must not be used from
    // then on, so the checks look at the other two listeners: the missing target is skipped
    // without stopping those after it.
    app.destroy(gone.gameObject());
    app.frame();
    click.invoke();
    EXPECT_EQ(kept.calls, (std::vector<std::string>{"Close"}));
    EXPECT_EQ(free, 1);
}

TEST_F(Ui, InstantiatedButtonCallsTheCopiesOfItsTargets) {
    // Not part of the template, so it stands for a target that all copies share.
    auto& outside = app.createObject("Hub").addComponent<Screen>();
    GameObject& popupTemplate = app.createTemplate("Popup");
    auto& templateScreen = popupTemplate.addComponent<Screen>();
    GameObject& okObj = app.createObject("OK", &popupTemplate);
    okObj.addComponent<RectTransform>();
    auto& ok = okObj.addComponent<Button>();
    // The wiring is done on the template before it is copied. In a copy, a listener aimed at an
    // object inside the template must point to that copy's counterpart, while one aimed outside
    // keeps its target.
    ok.onClick.addListener(templateScreen, &Screen::OpenMenu, "ok");
    ok.onClick.addListener(templateScreen, &Screen::Close);
    ok.onClick.addListener(outside, &Screen::Hud, "popup closed");

    GameObject& first = app.instantiate(popupTemplate, &canvasObj);
    GameObject& second = app.instantiate(popupTemplate, &canvasObj);
    first.transform().find("OK")->gameObject().getComponent<Button>()->press();

    // Pressing the first copy reaches its own screen and the shared one. The second copy and the
    // template must stay untouched.
    EXPECT_EQ(first.getComponent<Screen>()->calls, (std::vector<std::string>{"OpenMenu:ok", "Close"}));
    EXPECT_TRUE(second.getComponent<Screen>()->calls.empty());
    EXPECT_TRUE(templateScreen.calls.empty());
    EXPECT_EQ(outside.calls, (std::vector<std::string>{"Hud:popup closed"}));

    // The copy's wiring dies with the copy, not with its siblings.
    app.destroy(first);
    app.frame();
    Button* secondOk = second.transform().find("OK")->gameObject().getComponent<Button>();
    // Works after the first copy is gone, which shows that the second holds listeners to its own
    // screen and borrows nothing from its sibling.
    secondOk->press();
    EXPECT_EQ(second.getComponent<Screen>()->calls, (std::vector<std::string>{"OpenMenu:ok", "Close"}));
}

}  // namespace
