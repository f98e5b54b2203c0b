/*
 * Measures a model's parts and turns them into scene objects. bounds() runs the vertices through
 * ModelPart::matrix(), while instantiateModel() hands the same position, rotation and scale to
 * each object's local transform.
 */
#include "engine/render/Model.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ShapeRenderer.hpp"

namespace eng {

// Scale applies first, then rotation, then position: unrotated, with scale 2 and position x 3, a
// vertex at x 1 lands at x 5.
Mat4 ModelPart::matrix() const {
    return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

Vec3 Model::point(std::string_view name, Vec3 fallback) const {
    auto it = points.find(name);
    return it != points.end() ? it->second : fallback;
}

Model::Bounds Model::bounds() const {
    Bounds b;
    bool any = false;
    for (const ModelPart& part : parts) {
        if (!part.mesh) continue;
        const Mat4 m = part.matrix();
        for (const Vec3& p : part.mesh->positions) {
            const Vec3 at = Vec3(m * Vec4(p, 1));
            // The first vertex replaces the zero box; otherwise the box of a model lying away from
            // the origin would still stretch back to it.
            b.min = any ? glm::min(b.min, at) : at;
            b.max = any ? glm::max(b.max, at) : at;
            any = true;
        }
    }
    return b;
}

GameObject& instantiateModel(Application& app, const Model& model, GameObject& parent, std::string name, int layer) {
    GameObject& root = app.createObject(std::move(name), &parent);
    root.layer = layer;
    for (const ModelPart& part : model.parts) {
        GameObject& obj = app.createObject(part.name, &root);
        obj.layer = layer;
        obj.transform().setLocalPosition(part.position);
        obj.transform().setLocalRotation(part.rotation);
        obj.transform().setLocalScale(part.scale);
        obj.addComponent<ShapeRenderer>(part.mesh, part.color, part.material);
    }
    return root;
}

}  // namespace eng
