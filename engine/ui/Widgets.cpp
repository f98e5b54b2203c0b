/*
 * Works out widget rectangles on demand and carries out presses on buttons, toggles and sliders. A
 * rectangle request climbs the parents until a root canvas or the bare screen gives a fixed
 * rectangle, and each RectTransform is then placed inside the result on the way back down. Layout
 * stays in canvas units until screenRectOf multiplies by the root canvas's scale. Alpha and
 * interactability also come from walking up the parents, so a changed field counts at the next
 * query.
 */
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

Canvas* canvasOn(const GameObject& o) { return o.getComponent<Canvas>(); }

// The outermost canvas at or above `o`, which decides the render mode and the scale.
const Canvas* rootCanvasOf(const GameObject& o) {
    const Canvas* root = nullptr;
    // There is no early exit: a canvas found higher up replaces the one below it, so the outermost
    // wins.
    for (const GameObject* p = &o; p; p = p->parent())
        if (const Canvas* c = canvasOn(*p)) root = c;
    return root;
}

// Declared ahead because it and parentRectOf call each other, climbing the hierarchy.
Rect rectPresentedBy(const GameObject& o);

// The rectangle `o` is laid out in. Without any canvas above, the screen itself at scale 1.
Rect parentRectOf(const GameObject& o) {
    if (const GameObject* parent = o.parent()) return rectPresentedBy(*parent);
    Vec2 screen = o.app().screenSize();
    return {0, 0, screen.x, screen.y};
}

// The rectangle an object offers its children: a canvas's rect, its own layout, or (with neither)
// its parent's, so that plain grouping objects are transparent to layout.
Rect rectPresentedBy(const GameObject& o) {
    if (const Canvas* c = canvasOn(o)) return c->rect();
    if (const RectTransform* rt = o.getComponent<RectTransform>()) return rt->canvasRect();
    return parentRectOf(o);
}

// In a 200 x 100 parent at the origin, with anchors and pivot at 0.5, sizeDelta (100, 50) and
// anchoredPosition (10, 0), the pivot lands at (110, 50) and the result is (60, 25, 100, 50).
Rect layoutIn(const RectTransform& rt, const Rect& p) {
    Vec2 boxMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    Vec2 boxMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    Vec2 size = (boxMax - boxMin) + rt.sizeDelta;
    Vec2 reference = boxMin + (boxMax - boxMin) * rt.pivot;
    Vec2 pivotPoint = reference + rt.anchoredPosition;
    Vec2 topLeft = pivotPoint - rt.pivot * size;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

// Canvas groups at and above `o`, nearest first, up to and including one that ignores its parents.
template <class F>
void forEachGroupAbove(const GameObject& o, F&& visit) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : p->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            // Only noted here, so that other groups on the same object are still visited before
            // the walk ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

// --- RectTransform ---

void RectTransform::setFill(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // The size is added to the anchors' span: an inset of 10 in a 200-wide parent gives 180,
    // centred, leaving 10 on each side.
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::setCentered(Vec2 position, Vec2 size) { setAnchored({0.5f, 0.5f}, position, size); }

void RectTransform::setAnchored(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::canvasRect() const {
    // A root canvas drives the rectangle of its own object.
    if (const Canvas* c = canvasOn(gameObject()); c && c->isRootCanvas()) return c->rect();
    return layoutIn(*this, parentRectOf(gameObject()));
}

Rect RectTransform::screenRect() const { return screenRectOf(gameObject()); }

Rect screenRectOf(const GameObject& obj) {
    Rect r = rectPresentedBy(obj);
    const Canvas* root = rootCanvasOf(obj);
    float s = root ? root->scaleFactor() : 1.f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// --- Canvas ---

bool Canvas::isRootCanvas() const {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (canvasOn(*p)) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvasOf(gameObject());
    // The search starts at this canvas's own object, so root is not null.
    if (root->renderMode == RenderMode::WorldSpace) return 1;
    Vec2 screen = app().screenSize();
    // A minimised window reports no size; keep the layout finite.
    if (screen.x <= 0 || screen.y <= 0 || root->referenceResolution.x <= 0 || root->referenceResolution.y <= 0) return 1;
    float logWidth = std::log(screen.x / root->referenceResolution.x);
    float logHeight = std::log(screen.y / root->referenceResolution.y);
    // Blending logarithms makes opposite stretches cancel: twice the reference width and half its
    // height give 1 at a match of 0.5.
    return std::exp(lerp(logWidth, logHeight, root->matchWidthOrHeight));
}

Rect Canvas::rect() const {
    if (!isRootCanvas()) {
        const RectTransform* rt = gameObject().getComponent<RectTransform>();
        return rt ? layoutIn(*rt, parentRectOf(gameObject())) : parentRectOf(gameObject());
    }
    if (renderMode == RenderMode::WorldSpace) return {0, 0, worldSize.x * kUnitsPerWorldUnit, worldSize.y * kUnitsPerWorldUnit};
    // Dividing by the scale keeps the layout near the reference size: a 2560 x 1440 window at
    // scale 2 is still 1280 x 720 units.
    Vec2 screen = app().screenSize() / scaleFactor();
    return {0, 0, screen.x, screen.y};
}

// --- CanvasGroup and graphics ---

void CanvasGroup::setAlpha(float a) { alpha_ = clamp01(a); }

float Graphic::effectiveAlpha() const {
    float a = color.a;
    forEachGroupAbove(gameObject(), [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

void Image::setFillAmount(float f) { fill_ = clamp01(f); }

// --- Selectables ---

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    bool groupsAllow = true;
    forEachGroupAbove(gameObject(), [&](const CanvasGroup& g) { groupsAllow = groupsAllow && g.interactable; });
    return groupsAllow;
}

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    // Stored before the event fires, so listeners that call isOn() see the new value.
    on_ = on;
    onValueChanged.invoke(on_);
}

void Toggle::press() {
    if (isInteractable()) setIsOn(!on_);
}

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order; sorting them allows a slider whose minValue is above
    // its maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float next = clampValue(v);
    // Compared after clamping, so pushing further past an end does not fire the event again.
    if (next == value_) return;
    value_ = next;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::pressAt(Vec2 screenPoint) {
    if (!isInteractable()) return;
    Rect r = screenRectOf(gameObject());
    if (r.width <= 0) return;
    // On a slider 200 wide starting at x = 100, a press at 150 is a quarter of the way, so a 0 to
    // 10 range gives 2.5.
    setValue(lerp(minValue, maxValue, (screenPoint.x - r.x) / r.width));
}

}  // namespace eng::ui
