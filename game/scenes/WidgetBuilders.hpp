#pragma once
// Small helpers for scene builders: canvases and widgets placed with a RectTransform, so each scene
// file reads as a list of what is on screen and where.

#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

// Where a widget sits in its parent (canvas units, y down; see RectTransform).
struct Layout {
    static Layout fill(float inset = 0) { return {true, inset, {}, {}, {}}; }
    static Layout anchored(eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
        return {false, 0, anchor, position, size};
    }
    bool stretch;
    float inset;
    eng::Vec2 anchor, position, size;
};

// A screen-space canvas at the scene root, scaled from the 1280 x 720 reference.
eng::GameObject& makeCanvas(eng::Application& app, std::string name);
// An empty widget (a group of others).
eng::GameObject& makeGroup(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout);
eng::ui::Image& makeImage(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                          eng::ui::Color color);
eng::ui::Text& makeText(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                        std::string text, int fontSize);

}  // namespace game
