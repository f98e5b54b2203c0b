#pragma once
// Pointer input on the widgets: which graphic is under a point, and clicks.
//
// Rays go to screen-space canvases only, topmost first: canvases by sorting order, then later objects
// in the hierarchy drawn over earlier ones. A graphic is hit when it is active, raycastTarget, its
// rectangle holds the point, and no canvas group above it has blocksRaycasts off. The click goes to the
// nearest Selectable at or above the hit graphic; it fires only when that one is interactable.

#include <string>
#include <vector>

#include "engine/ui/Widgets.hpp"

namespace eng::ui {

// Graphics under a screen point, topmost first.
std::vector<Graphic*> raycast(Application& app, Vec2 screenPoint);

enum class ClickOutcome { Clicked, Missing, Inactive, NotInteractable, Covered, NoRect };

struct ClickResult {
    ClickOutcome outcome;
    std::string detail;  // what covered it, or why it failed
    bool ok() const { return outcome == ClickOutcome::Clicked; }
};

// A pointer click at a screen point: presses the Selectable under it (if any and interactable).
ClickResult clickAt(Application& app, Vec2 screenPoint);

// Presses `target` as a pointer would: at the centre of its rectangle, and only if the pointer ray
// there reaches it (not covered, active, interactable). The automation runner's `click`.
ClickResult clickObject(Application& app, GameObject& target);

// Whether `obj` holds a Selectable a pointer could press now (used to prefer clickable matches).
bool isClickable(const GameObject& obj);

}  // namespace eng::ui
