#pragma once
// The retained widget layer: canvases, rectangle layout and the widgets the game's screens hold in their
// fields. Widgets are components on scene objects; nothing here draws (the window's renderer reads them).
//
// Coordinates: a screen-space canvas lays out its children in canvas units, a 1280 x 720 reference
// scaled to the window (see Canvas::scaleFactor). Within a parent rectangle, x runs right and y runs
// DOWN; anchors and pivots are fractions of the parent (0,0 = top-left, 1,1 = bottom-right).

#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Event.hpp"

namespace eng::ui {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

// Placement of a widget inside its parent's rectangle. An object without one fills its parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // offset of the pivot from the anchor reference point
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span

    // Convenience set-ups.
    void setFill(float inset = 0);  // stretch over the whole parent
    void setCentered(Vec2 position, Vec2 size);  // anchored at the parent's centre
    void setAnchored(Vec2 anchor, Vec2 position, Vec2 size);  // anchor and pivot at `anchor`

    // This widget's rectangle in its canvas's units, and in screen pixels.
    Rect canvasRect() const;
    Rect screenRect() const;
};

// The rectangle of any object under a canvas in screen pixels: its RectTransform's, or (without one)
// the rectangle it fills.
Rect screenRectOf(const GameObject& obj);

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 = scale with width, 1 = with height, between: geometric blend
    Vec2 worldSize{1, 0.2f};          // world-space canvas: its size in world units, centred on the object
    static constexpr float kUnitsPerWorldUnit = 100;  // canvas units per world unit on a world-space canvas

    // Canvas units to screen pixels (1 at the reference resolution).
    float scaleFactor() const;
    // The canvas's own rectangle in canvas units: (0, 0, screen / scaleFactor).
    Rect rect() const;
    bool isRootCanvas() const;
};

// Fades and locks a subtree. Alpha multiplies down the tree; interactable and blocksRaycasts are
// and-ed down the tree unless a group ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);  // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1;
};

// Something drawn: a text or an image. Only graphics are hit by pointer rays.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Alpha of the colour times every canvas-group alpha above.
    float effectiveAlpha() const;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 24;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // sprite name, "" for a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount() const { return fill_; }
    void setFillAmount(float f);  // clamped to 0..1

private:
    float fill_ = 1;
};

// Base of everything a pointer can press.
class Selectable : public Component {
public:
    bool interactable = true;
    // Own flag and every canvas group above (until one that ignores its parents).
    bool isInteractable() const;
};

class Button : public Selectable {
public:
    Event<> onClick;
    void press();  // what a pointer click does: fires onClick when interactable
};

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    bool isOn() const { return on_; }
    void setIsOn(bool on);  // fires onValueChanged when the value changes
    void setIsOnWithoutNotify(bool on) { on_ = on; }
    void press();            // a click flips the value

private:
    bool on_ = false;
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    float value() const { return clampValue(value_); }
    void setValue(float v);  // clamped (and rounded for whole numbers); fires when it changes
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // A press at a point of the slider's rectangle moves the handle there.
    void pressAt(Vec2 screenPoint);

private:
    float clampValue(float v) const;
    float value_ = 0;
};

}  // namespace eng::ui
