#pragma once
// Small helpers for the builders of things made of shapes (the enemy, helicopter and diver templates):
// an empty part, a part drawn as a shape, and the small world-space health canvas over a character or
// a vehicle.

#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

std::shared_ptr<const eng::Mesh> sharedMesh(eng::Mesh mesh);

// An empty object below `parent`, at `position` in the parent's space.
eng::GameObject& makePart(eng::Application& app, std::string name, eng::GameObject& parent, const eng::Vec3& position);
// The same, drawn as `mesh` in `color` with `material`.
eng::GameObject& makeShape(eng::Application& app, std::string name, eng::GameObject& parent, const eng::Vec3& position,
                           std::shared_ptr<const eng::Mesh> mesh, const eng::Vec4& color, std::string material = {});

struct HealthCanvas {
    eng::GameObject* canvas = nullptr;
    eng::ui::Image* bar = nullptr;
    eng::ui::Image* pointer = nullptr;
};

// A world-space canvas "HealthCanvas" `height` above the root: the filled "HealthBar" along its bottom
// and the "mainTargetPointer" above it. `widthScale` widens it (a vehicle's bar is longer).
HealthCanvas makeHealthCanvas(eng::Application& app, eng::GameObject& root, float height, float widthScale = 1);

}  // namespace game
