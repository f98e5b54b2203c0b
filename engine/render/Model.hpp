#pragma once
// A model made of shapes, as plain data: parts (a mesh, where it sits, its colour and material) and
// named points (a gun's muzzle, where its cases leave). The same model can be put in the scene as
// objects (`instantiateModel`) and drawn as a picture on the screens (`ModelPictures`), so what the
// player holds and what a menu shows come from one description.
//
// Axes as everywhere: +x right, +y up, +z forward; a gun points its muzzle along +z.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/render/Mesh.hpp"

namespace eng {

struct ModelPart {
    std::string name;
    std::shared_ptr<const Mesh> mesh;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    Vec4 color{1, 1, 1, 1};
    std::string material;  // a ShapeRenderer material name, or empty for plain colour

    Mat4 matrix() const;
};

struct Model {
    std::vector<ModelPart> parts;
    std::map<std::string, Vec3, std::less<>> points;

    // The point's position, or `fallback` when the model does not name it.
    Vec3 point(std::string_view name, Vec3 fallback = Vec3(0)) const;
    // The smallest box holding every part's vertices (model space); empty model: a zero box at 0.
    struct Bounds {
        Vec3 min{0}, max{0};
        Vec3 centre() const { return (min + max) * 0.5f; }
        Vec3 size() const { return max - min; }
    };
    Bounds bounds() const;
};

// Makes `model` as objects under `parent`: one object per part, named as the part, each with its
// ShapeRenderer, all on `layer`. Returns the model's root object, named `name`.
GameObject& instantiateModel(Application& app, const Model& model, GameObject& parent, std::string name, int layer = 0);

}  // namespace eng
