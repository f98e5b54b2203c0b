#pragma once
// What the widget layer shows this frame, as a flat list in drawing order: every visible image, text,
// toggle mark and slider bar with its rectangle in window pixels and its final colour (the colour's
// alpha times every canvas group above, and the tint of the control it belongs to). The window paints
// the list as it is; this part is plain data, so the layout and the order are checked headless.
//
// Screen-space canvases: by sorting order, lowest first; equal orders in scene order (the scene's
// objects, then the objects that survive scene changes); within a canvas depth first, a parent before
// its children, so what a pointer ray hits first is what is drawn last.
//
// World-space canvases (the enemies' health bars) face the camera: the canvas is centred on its object,
// sized by its world size at its distance from the view, and the farthest is drawn first.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/render/RenderView.hpp"
#include "engine/ui/Pictures.hpp"
#include "engine/ui/Widgets.hpp"

namespace eng {

struct ScreenItem {
    enum class Kind {
        Image,       // a plain or filled rectangle (`sprite` names what a textured build would show)
        Text,        // a label laid out in `rect`
        ToggleMark,  // the check box of a toggle, ticked when `on`
        SliderBar,   // the filled part and the handle of a slider at `value` (0..1)
    };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    ui::Rect rect;  // pixels from the window's top-left corner, y down
    ui::Color color;

    std::string sprite;
    // No picture files ship with the game: a sprite-bearing image that nothing covers (no label of
    // its own, not a control) shows the sprite's name, so a gun's picture still says which gun it is.
    bool spriteCaption = false;
    // A picture made at run time (a downloaded image, engine/ui/Pictures.hpp) that the sprite names:
    // drawn instead of the caption. Valid for this frame.
    const ui::Picture* picture = nullptr;
    uint64_t pictureRevision = 0;
    // The sprite names a model picture (ModelPictures): the model is drawn over the image's colour.
    bool modelPicture = false;
    // (The sprite "vignette" is drawn, not captioned: its colour at the rectangle's edges, clear in
    // the middle, for flashes that must leave the view open.)
    float rotation = 0;  // degrees, counter-clockwise on screen (the object's turn about its z axis)
    // A tint over the whole window that takes no clicks (a flash, a darkening): the scope's black is
    // drawn over these, as the scope fills the eye.
    bool veil = false;
    ui::ImageType imageType = ui::ImageType::Simple;
    ui::FillMethod fillMethod = ui::FillMethod::Horizontal;
    float fillAmount = 1;

    std::string text;
    float fontPixels = 24;  // the text's size in canvas units times the canvas's scale
    ui::TextAlign alignment = ui::TextAlign::MiddleCenter;
    bool bold = false;

    bool on = false;
    float value = 0;
};

inline constexpr const char* kVignetteSprite = "vignette";
// Sprites "icon:<name>" are drawn as the interface's icon of that name (engine/platform/IconPainter):
// play, gun, cart, tasks, gear, trophy, grid, coin, star, medal, back.
inline constexpr std::string_view kIconSpritePrefix = "icon:";
inline bool isIconSprite(std::string_view sprite) { return sprite.starts_with(kIconSpritePrefix); }

// How a control's own graphic is tinted: as it is, under the pointer, pressed, or not interactable.
namespace tint {
inline constexpr float kHighlighted = 0.92f;
inline constexpr float kPressed = 0.75f;
inline constexpr float kDisabled = 0.7f;
inline constexpr float kDisabledAlpha = 0.5f;
}  // namespace tint

// Where the pointer is, for the controls' highlight. `present` false: no pointer (a locked cursor).
struct PointerState {
    bool present = false;
    Vec2 position{0, 0};
    bool held = false;
};

// The pointer of the run's input: absent while the cursor is locked.
PointerState pointerOf(Application& app);

// The screen-space canvases, in drawing order. Items that would be invisible (alpha 0, an empty fill,
// an empty text, a zero-sized rectangle) are left out.
std::vector<ScreenItem> screenSpaceItems(Application& app, const PointerState& pointer = {});

// The world-space canvases seen from `view`, farthest canvas first. Nothing without a camera; a canvas
// behind the view, beyond its far plane, wholly off the window or behind a wall (the kit's world
// layers between the camera and the canvas's centre, the canvas's own character aside) is left out.
std::vector<ScreenItem> worldSpaceItems(Application& app, const RenderView& view);

}  // namespace eng
