/*
 * Flattens the active canvases into a list of items, ordered from back to front. Both entry points
 * gather root canvases with rootCanvases() and let a Collector walk each object tree, which
 * appends an object's own graphics and control marks before its children's. Screen-space canvases
 * go by sortingOrder and show hover and press tints; world-space ones are projected through the
 * RenderView, tested against walls and sorted far to near. All walks append to one vector, so the
 * order of the walks is the order of the items.
 */
#include "engine/render/ScreenItems.hpp"

#include <algorithm>
#include <functional>

#include "engine/fpskit/KitSettings.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/IconSprites.hpp"
#include "engine/render/ModelPictures.hpp"
#include "engine/ui/EventSystem.hpp"

namespace eng {

namespace {

using ui::Canvas;
using ui::Color;
using ui::Rect;

// The Selectable a click at the pointer would press: the nearest active one at or above the top hit.
const ui::Selectable* selectableUnder(Application& app, const PointerState& pointer) {
    if (!pointer.present) return nullptr;
    std::vector<ui::Graphic*> hits = ui::raycast(app, pointer.position);
    if (hits.empty()) return nullptr;
    // Climbing from the front hit lets a label inside a button lead to the button. The other hits
    // are not tried, so a control covered by a plain graphic is not hovered.
    for (const GameObject* o = &hits.front()->gameObject(); o; o = o->parent())
        for (const ui::Selectable* s : o->getComponents<ui::Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// A control's own graphic shows its state; labels and icons under it keep their colours.
Color tinted(Color c, const GameObject& o, const ui::Selectable* hovered, const PointerState& pointer) {
    const ui::Selectable* own = nullptr;
    for (const ui::Selectable* s : o.getComponents<ui::Selectable>())
        if (s->enabled()) own = s;
    if (!own) return c;
    float k = 1;
    // The disabled look wins over hovering, and only it lowers alpha; hover and press change the
    // brightness alone.
    if (!own->isInteractable()) {
        k = tint::kDisabled;
        c.a *= tint::kDisabledAlpha;
    } else if (own == hovered) {
        k = pointer.held ? tint::kPressed : tint::kHighlighted;
    }
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Whether something already says what the image is: a control on it, or a graphic below it.
bool holdsControlOrLabel(const GameObject& o) {
    // The object's own graphics do not count, since the image being asked about is one of them;
    // only its children's subtrees are searched.
    if (o.getComponent<ui::Selectable>()) return true;
    for (const GameObject* child : o.children())
        if (!child->getComponentsInChildren<ui::Graphic>().empty()) return true;
    return false;
}

// The object's turn about the screen's normal, -180..180 degrees (spinning markers).
float turnOnScreen(const GameObject& o) {
    const float z = quatToEuler(o.transform().rotation()).z;
    // 350 becomes -10, while 180 stays 180.
    return z > 180 ? z - 360 : z;
}

bool coversWindow(const Rect& r, Vec2 window) {
    // Half a pixel of slack on each side lets a rect that scaling left at 1279.7 of 1280 still
    // count as covering.
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= window.x - 0.5f && r.y + r.height >= window.y - 0.5f;
}

// Drops items that would paint nothing. Toggle marks and slider bars need only a size and some
// alpha, so a slider at value 0 is kept.
bool visible(const ScreenItem& item) {
    if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0) return false;
    if (item.kind == ScreenItem::Kind::Text) return !item.text.empty() && item.fontPixels > 0;
    if (item.kind == ScreenItem::Kind::Image && item.imageType == ui::ImageType::Filled) return item.fillAmount > 0;
    return true;
}

// Walks one canvas's tree and appends to `out`. It holds references, so the pointer state and the
// vector must outlive it; each canvas gets its own because the font scale, and in world space the
// placement, differ between canvases.
struct Collector {
    Application& app;
    const PointerState& pointer;
    const ui::Selectable* hovered;
    std::vector<ScreenItem>& out;
    // Canvas units to pixels: for screen-space canvases screenRectOf already scales, world-space ones
    // are placed by `toWindow`.
    std::function<Rect(const Rect&)> toWindow;
    float fontScale = 1;

    void add(ScreenItem item) {
        if (visible(item)) out.push_back(std::move(item));
    }

    void graphic(const ui::Graphic& g, const Rect& rect) {
        ScreenItem item;
        item.object = &g.gameObject();
        item.rect = rect;
        item.color = g.color;
        // Set before tinting, so that a disabled control's alpha factor multiplies the fade
        // instead of being overwritten by it.
        item.color.a = g.effectiveAlpha();
        item.color = tinted(item.color, g.gameObject(), hovered, pointer);
        if (const auto* image = dynamic_cast<const ui::Image*>(&g)) {
            item.kind = ScreenItem::Kind::Image;
            item.sprite = image->sprite;
            if (const IconSprite* icon = IconSprites::of(app).find(image->sprite)) {
                item.sprite = std::string(kIconSpritePrefix) + icon->icon;
                // The icon's colour replaces the image's, tint included, but the alphas multiply:
                // an opaque icon on an image faded to 0.5 is drawn at 0.5.
                item.color = {icon->color.r, icon->color.g, icon->color.b, icon->color.a * item.color.a};
            }
            if (const ui::Pictures* pictures = app.system<ui::Pictures>(); pictures && !image->sprite.empty()) {
                item.picture = pictures->find(image->sprite);
                item.pictureRevision = pictures->revision(image->sprite);
            }
            // A picture found above outranks a model registered under the same sprite name, so the
            // two are not both used.
            item.modelPicture = !image->sprite.empty() && !item.picture && ModelPictures::of(app).find(image->sprite);
            // The sprite's name is a last resort, for images that nothing else explains. The icon
            // test reads item.sprite because the prefix may have been put on just above;
            // image->sprite would lack it.
            item.spriteCaption = !image->sprite.empty() && image->sprite != kVignetteSprite && !item.picture &&
                                 !item.modelPicture && !isIconSprite(item.sprite) &&
                                 !holdsControlOrLabel(g.gameObject());
            item.rotation = turnOnScreen(g.gameObject());
            // A full-window image that lets clicks through counts as a veil; one that catches them
            // does not.
            item.veil = !g.raycastTarget && coversWindow(rect, app.screenSize());
            item.imageType = image->type;
            item.fillMethod = image->fillMethod;
            item.fillAmount = image->type == ui::ImageType::Filled ? image->fillAmount() : 1;
        } else if (const auto* text = dynamic_cast<const ui::Text*>(&g)) {
            item.kind = ScreenItem::Kind::Text;
            item.text = text->text;
            // Size 20 on a canvas at scale 1.5 becomes 30 pixels.
            item.fontPixels = float(text->fontSize) * fontScale;
            item.alignment = text->alignment;
            item.bold = text->bold;
        } else {
            return;
        }
        add(std::move(item));
    }

    // The parts a toggle or a slider draws over its own graphic: they fade with it.
    void decorations(const GameObject& o, const Rect& rect) {
        // These marks are not Graphics and have no effectiveAlpha() to ask, so the fade is worked
        // out from the object's groups.
        const float alpha = groupAlpha(o);
        for (const ui::Selectable* s : o.getComponents<ui::Selectable>()) {
            if (!s->enabled()) continue;
            ScreenItem item;
            item.object = &o;
            item.rect = rect;
            item.color = {1, 1, 1, alpha * (s->isInteractable() ? 1 : tint::kDisabledAlpha)};
            if (const auto* toggle = dynamic_cast<const ui::Toggle*>(s)) {
                item.kind = ScreenItem::Kind::ToggleMark;
                item.on = toggle->isOn();
            } else if (const auto* slider = dynamic_cast<const ui::Slider*>(s)) {
                item.kind = ScreenItem::Kind::SliderBar;
                item.value = slider->normalizedValue();
            } else {
                continue;
            }
            add(std::move(item));
        }
    }

    // Multiplies the alphas of the enabled groups from the object up to the root: 0.5 inside a
    // group at 0.8 gives 0.4. A group that ignores its parents still counts, as do others on the
    // same object, and then the climb ends.
    static float groupAlpha(const GameObject& o) {
        float a = 1;
        for (const GameObject* p = &o; p; p = p->parent()) {
            bool stop = false;
            for (const ui::CanvasGroup* g : p->getComponents<ui::CanvasGroup>()) {
                if (!g->enabled()) continue;
                a *= g->alpha();
                stop = stop || g->ignoreParentGroups;
            }
            if (stop) break;
        }
        return a;
    }

    // Goes depth first, parent before children. An inactive object or a disabled canvas drops its
    // whole subtree, while a disabled graphic drops only itself.
    void walk(const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        // A nested canvas switched off hides what it holds.
        for (const Canvas* c : o.getComponents<Canvas>())
            if (!c->enabled()) return;
        const Rect rect = toWindow(ui::screenRectOf(o));
        for (const ui::Graphic* g : o.getComponents<ui::Graphic>())
            if (g->enabled()) graphic(*g, rect);
        // Comes after the graphics, so a toggle's mark lies over its own box.
        decorations(o, rect);
        for (const GameObject* child : o.children()) walk(*child);
    }
};

// Nested canvases are left out because the walk from their root reaches them; listing them too
// would draw their contents twice.
std::vector<Canvas*> rootCanvases(Application& app, ui::RenderMode mode) {
    std::vector<Canvas*> canvases;
    app.forEachActive([&](GameObject& o) {
        for (Canvas* c : o.getComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == mode) canvases.push_back(c);
        return true;
    });
    return canvases;
}

}  // namespace

PointerState pointerOf(Application& app) {
    const Input& in = app.input();
    if (in.cursorLocked) return {};
    return {true, in.pointer(), in.getKey("Mouse0")};
}

std::vector<ScreenItem> screenSpaceItems(Application& app, const PointerState& pointer) {
    std::vector<Canvas*> canvases = rootCanvases(app, ui::RenderMode::ScreenSpace);
    // Stable, so canvases of equal sortingOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<ScreenItem> out;
    // Found once for the whole screen, so at most one control is highlighted across all canvases.
    const ui::Selectable* hovered = selectableUnder(app, pointer);
    for (const Canvas* canvas : canvases) {
        Collector collect{app, pointer, hovered, out, [](const Rect& r) { return r; }, canvas->scaleFactor()};
        collect.walk(canvas->gameObject());
    }
    return out;
}

std::vector<ScreenItem> worldSpaceItems(Application& app, const RenderView& view) {
    std::vector<ScreenItem> out;
    if (!view.hasCamera) return out;
    struct Placed {
        const Canvas* canvas;
        Vec2 centre;
        float depth;
        float pixelsPerCanvasUnit;
    };
    // Canvases are placed and culled first and walked later, because the far-to-near order needs
    // the depth of every one that remains.
    std::vector<Placed> placed;
    PhysicsWorld* physics = app.system<PhysicsWorld>();
    const LayerMask walls = fps::KitSettings::of(app).worldMask;
    for (const Canvas* canvas : rootCanvases(app, ui::RenderMode::WorldSpace)) {
        const Vec3 centre = canvas->gameObject().transform().position();
        const auto at = view.worldToScreen(centre);
        if (!at || at->depth > view.farClip) continue;
        // A bar behind a wall is not seen through it; what carries the bar does not hide it.
        if (physics) {
            const Vec3 toCentre = centre - view.cameraPosition;
            const float distance = glm::length(toCentre);
            // The character a bar floats over is the canvas's parent (a bar of its own: the canvas).
            const GameObject& self = canvas->gameObject();
            const GameObject* owner = self.parent() ? self.parent() : &self;
            // The distance check avoids dividing by nearly zero when the camera sits on the
            // canvas. The ray ends at the canvas's centre, so walls behind it do not hide it.
            if (distance > 0.01f &&
                physics->raycast(view.cameraPosition, toCentre / distance, distance, walls, QueryTriggers::Ignore,
                                 owner))
                continue;
        }
        // k is pixels per canvas unit at this depth: if a world unit spans 50 pixels and holds 100
        // canvas units, k is 0.5 and a 120-unit bar is 60 pixels wide.
        const float k = view.pixelsPerUnitAt(at->depth) / Canvas::kUnitsPerWorldUnit;
        const Rect r = canvas->rect();
        const Rect onWindow{at->pixel.x - r.width * k / 2, at->pixel.y - r.height * k / 2, r.width * k, r.height * k};
        if (onWindow.x > view.windowSize.x || onWindow.y > view.windowSize.y || onWindow.x + onWindow.width < 0 ||
            onWindow.y + onWindow.height < 0)
            continue;
        placed.push_back({canvas, at->pixel, at->depth, k});
    }
    // Farthest first, so nearer bars are appended later and lie over those behind them.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });

    const PointerState noPointer;
    for (const Placed& p : placed) {
        const Rect canvasRect = p.canvas->rect();
        // The canvas's top-left corner in the window, from which toWindow offsets each scaled
        // rect: origin (600, 300) and k 0.5 put a rect at (20, 10) at pixel (610, 305).
        const Vec2 origin = p.centre - Vec2(canvasRect.width, canvasRect.height) * (p.pixelsPerCanvasUnit / 2);
        const float k = p.pixelsPerCanvasUnit;
        auto toWindow = [origin, k](const Rect& r) {
            return Rect{origin.x + r.x * k, origin.y + r.y * k, r.width * k, r.height * k};
        };
        // With no pointer and no hovered control, nothing here is highlighted. k serves as the
        // font scale too, so text shrinks with distance as its bar does.
        Collector collect{app, noPointer, nullptr, out, toWindow, k};
        collect.walk(p.canvas->gameObject());
    }
    // They face the camera (the characters' turns are not theirs) and never cover the window.
    for (ScreenItem& item : out) {
        item.rotation = 0;
        item.veil = false;
    }
    return out;
}

}  // namespace eng
