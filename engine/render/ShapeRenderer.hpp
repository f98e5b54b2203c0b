#pragma once
// What an object looks like: a mesh (shared between objects), a colour and a material name the window's
// renderer knows ("metal", "skin", "foliage", ... or empty for plain colour). Disabling the component
// hides the object. Nothing here draws.

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"

namespace eng {

class ShapeRenderer : public Component {
public:
    ShapeRenderer() = default;
    ShapeRenderer(std::shared_ptr<const Mesh> shape, Vec4 tint, std::string materialName = {})
        : mesh(std::move(shape)), color(tint), material(std::move(materialName)) {}

    std::shared_ptr<const Mesh> mesh;
    Vec4 color{1, 1, 1, 1};
    std::string material;
    bool castShadows = true;  // off for what is flat on a wall or far away: the sun's map leaves it out
    // Scenery round the world (the land beyond the play area, a far skyline): drawn after the rest in a
    // cheaper shading, without shadows.
    bool scenery = false;
    // Small detail is left out beyond this share of the view's draw distance (the graphics quality's), so a
    // lower quality draws less of it; 1: as far as the view reaches.
    float reach = 1;
    // A building's size (width, height, depth; the box standing on the object's origin): the renderer
    // draws rows of windows on its walls. Zero: none.
    Vec3 facadeBox{0};
};

}  // namespace eng
