#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace eng::ui {

namespace {

// Whether every canvas group above `o` lets rays through (until one that ignores its parents).
bool groupsBlockRaycasts(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : p->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return true;
    }
    return true;
}

// Screen-space root canvases, topmost first: higher sorting order, then later in scene order.
std::vector<Canvas*> canvasesTopmostFirst(Application& app) {
    std::vector<Canvas*> canvases;
    app.forEachActive([&](GameObject& o) {
        for (Canvas* c : o.getComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpace) canvases.push_back(c);
        return true;
    });
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return canvases;
}

// The Selectable a click on `o` goes to: the nearest active and enabled one at or above it.
Selectable* selectableFor(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (Selectable* s : p->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

std::string describe(Vec2 p) { return fmt::format("({}, {})", p.x, p.y); }

bool isInSubtree(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// What a pointer press does to each kind of Selectable. A listener that throws is the listener's fault:
// it is logged and the click still counts.
ClickResult press(Selectable& s, Vec2 point) {
    const std::string& name = s.gameObject().name;
    try {
        if (auto* button = dynamic_cast<Button*>(&s))
            button->press();
        else if (auto* toggle = dynamic_cast<Toggle*>(&s))
            toggle->press();
        else if (auto* slider = dynamic_cast<Slider*>(&s))
            slider->pressAt(point);
    } catch (const std::exception& e) {
        logError("click on \"{}\": a listener failed: {}", name, e.what());
    } catch (...) {
        logError("click on \"{}\": a listener failed", name);
    }
    return {ClickOutcome::Clicked, name};
}

ClickResult covered(const GameObject& target, const GameObject& cover) {
    return {ClickOutcome::Covered, fmt::format("\"{}\" is covered by \"{}\"", target.name, cover.name)};
}

ClickResult pressIfInteractable(Selectable& s, Vec2 point) {
    if (!s.isInteractable()) return {ClickOutcome::NotInteractable, fmt::format("\"{}\" is not interactable", s.gameObject().name)};
    return press(s, point);
}

}  // namespace

std::vector<Graphic*> raycast(Application& app, Vec2 screenPoint) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : canvasesTopmostFirst(app)) {
        // Depth first is drawing order, so the last one drawn is the first one hit.
        std::vector<Graphic*> drawn = canvas->gameObject().getComponentsInChildren<Graphic>();
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (!screenRectOf(g->gameObject()).contains(screenPoint)) continue;
            if (!groupsBlockRaycasts(g->gameObject())) continue;
            hits.push_back(g);
        }
    }
    return hits;
}

ClickResult clickAt(Application& app, Vec2 screenPoint) {
    std::vector<Graphic*> hits = raycast(app, screenPoint);
    if (hits.empty()) return {ClickOutcome::Missing, "nothing under the pointer at " + describe(screenPoint)};
    const GameObject& top = hits.front()->gameObject();
    Selectable* target = selectableFor(top);
    if (!target) return {ClickOutcome::Missing, fmt::format("\"{}\" at {} has nothing to press", top.name, describe(screenPoint))};
    return pressIfInteractable(*target, screenPoint);
}

ClickResult clickObject(Application& app, GameObject& target) {
    if (!target.alive() || target.isTemplate() || !target.activeInHierarchy())
        return {ClickOutcome::Inactive, fmt::format("\"{}\" is not active", target.name)};
    Selectable* selectable = target.getComponent<Selectable>();
    if (!selectable) return {ClickOutcome::Missing, fmt::format("\"{}\" has no button, toggle or slider", target.name)};
    if (!target.getComponent<RectTransform>()) return {ClickOutcome::NoRect, fmt::format("\"{}\" has no rectangle", target.name)};
    Rect r = screenRectOf(target);
    if (r.width <= 0 || r.height <= 0) return {ClickOutcome::NoRect, fmt::format("\"{}\" has an empty rectangle", target.name)};

    Vec2 point = r.center();
    std::vector<Graphic*> hits = raycast(app, point);
    if (hits.empty())
        return {ClickOutcome::Missing, fmt::format("nothing of \"{}\" is under the pointer at {}", target.name, describe(point))};
    const GameObject& top = hits.front()->gameObject();
    // The hit must be the target or its own decoration (a label, an icon), not a control nested in it.
    if (!isInSubtree(top, target)) return covered(target, top);
    if (Selectable* receiver = selectableFor(top); receiver && &receiver->gameObject() != &target &&
                                                   isInSubtree(receiver->gameObject(), target))
        return covered(target, receiver->gameObject());
    return pressIfInteractable(*selectable, point);
}

bool isClickable(const GameObject& obj) {
    if (!obj.alive() || !obj.activeInHierarchy()) return false;
    for (const Selectable* s : obj.getComponents<Selectable>())
        if (s->enabled() && s->isInteractable()) return true;
    return false;
}

}  // namespace eng::ui
